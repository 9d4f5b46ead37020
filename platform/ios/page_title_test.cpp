/*
 * Checks PageTitle against two tables of cases. One covers what extract() finds or refuses, and
 * the other covers how controlSum() reads numbers, including clamping at both ends of int.
 */
#include "platform/ios/page_title.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace vosk {
namespace {

// Covers case and attributes, look-alike tags, several titles, unclosed tags, an empty page and a
// title just past kMaxScan.
TEST(PageTitleTest, TheFirstTitleElementsText) {
    struct Case {
        std::string page, title;
    } cases[] = {
        {"<html><head><title>8</title></head></html>", "8"},
        {"<HEAD><Title lang=\"en\">\n  12 \t</TITLE>", "12"},
        {"<titles>no</titles><title>7</title>", "7"},
        {"<title>first</title><title>second</title>", "first"},
        {"<title>never closed", ""},
        {"<title", ""},
        {"no title at all", ""},
        {"", ""},
        {std::string(PageTitle::kMaxScan, ' ') + "<title>too far</title>", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageTitle::extract(c.page), c.title) << c.page.substr(0, 60);
}

// Values one past INT_MAX and far past either end must clamp, not wrap.
TEST(PageTitleTest, TheTitleAsANumberNeverOverflows) {
    struct Case {
        std::string title;
        int sum;
    } cases[] = {
        {"8", 8},
        {"  -42", -42},
        {"+7 new", 7},
        {"12abc", 12},
        {"News", 0},
        {"", 0},
        {"-", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999999999", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageTitle::controlSum(c.title), c.sum) << c.title;
}

}  // namespace
}  // namespace vosk
