#include "game/app/csv_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "tests/support/log_capture.h"

namespace vosk {

namespace {

std::vector<std::vector<std::string>> readAll(const std::string& text) {
    std::istringstream in(text);
    CsvReader csv(in, "t.csv");
    std::vector<std::vector<std::string>> lines;
    while (csv.next()) {
        EXPECT_EQ(static_cast<int>(lines.size()), csv.lineIndex());
        lines.push_back(csv.cells());
    }
    return lines;
}

using Lines = std::vector<std::vector<std::string>>;

TEST(CsvReaderTest, SplitsLinesAtLineFeedsAndCellsAtEveryComma) {
    struct Case {
        const char* text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {{"a"}}},                    // a last line without a line feed is read
        {"a\n", {{"a"}}},                  // a final line feed adds no empty line
        {"a\n\nb\n", {{"a"}, {}, {"b"}}},  // a blank line counts as a line
        {"1,,2", {{"1", "", "2"}}},
        {"1,2,", {{"1", "2"}}},
        {",", {{""}}},
        {"\"a,b\",c", {{"\"a", "b\"", "c"}}},  // no quoting
        {"x,y\r\nz", {{"x", "y\r"}, {"z"}}},   // a carriage return stays in the last cell
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.lines, readAll(c.text)) << c.text;
    }
}

TEST(CsvReaderTest, ReadsNumbersAsTheCLibraryDoes) {
    struct Case {
        const char* cell;
        int integer;
        float real;
    } cases[] = {
        {"12abc", 12, 12.0f},
        {"abc", 0, 0.0f},
        {"", 0, 0.0f},
        {"3.7", 3, 3.7f},
        {"-2.5", -2, -2.5f},
        {"  42", 42, 42.0f},
        {"7\r", 7, 7.0f},
        {"1.5\r", 1, 1.5f},
        {"\"3\"", 0, 0.0f},
        {"99999999999", 2147483647, 99999999999.0f},
        {"-99999999999", -2147483647 - 1, -99999999999.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.integer, csvInt(c.cell)) << c.cell;
        EXPECT_FLOAT_EQ(c.real, csvFloat(c.cell)) << c.cell;
    }
    EXPECT_EQ(std::numeric_limits<float>::infinity(), csvFloat("1e300"));
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), csvFloat("-1e300"));
}

TEST(CsvReaderTest, CellLooksUpOnlyTheCellsTheLineHas) {
    std::istringstream in("a,b\n");
    CsvReader csv(in, "t.csv");
    ASSERT_TRUE(csv.next());
    ASSERT_NE(nullptr, csv.cell(1));
    EXPECT_EQ("b", *csv.cell(1));
    EXPECT_EQ(nullptr, csv.cell(2));
    EXPECT_FALSE(csv.next());
    EXPECT_EQ(nullptr, csv.cell(0));
}

TEST(CsvReaderTest, AClosedStreamGivesNoLines) {
    std::ifstream missing;
    CsvReader csv(missing, "missing.csv");
    EXPECT_FALSE(csv.next());
    EXPECT_EQ(-1, csv.lineIndex());
}

TEST(CsvReaderTest, DroppedDataIsReportedOncePerTable) {
    test::LogCapture log;
    {
        std::istringstream in("a\n");
        CsvReader csv(in, "combos.csv");
        csv.noteOverflow();
        csv.noteOverflow();
    }
    {
        std::istringstream in("a\n");
        CsvReader csv(in, "dojo.csv");
    }
    std::vector<std::string> lines = log.messages();
    ASSERT_EQ(1u, lines.size());
    EXPECT_TRUE(log.has(
        "WARNING", "Table 'combos.csv' holds more than its room; what does not fit was dropped"));
}

}  // namespace

}  // namespace vosk
