#include "engine/scene/text_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/font_test_support.h"

namespace vosk {
namespace {

using fonttest::bitmapFont;
using fonttest::glyph;
using fonttest::letters;

constexpr float kNoLimit = std::numeric_limits<float>::infinity();

std::vector<std::string> linesOf(const TextLayout& layout) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < layout.lines().size(); ++i) {
        lines.emplace_back(layout.lineBegin(i), layout.lineEnd(i));
    }
    return lines;
}

// Letters advance 10, space 5, '?' 7; 'W' is 50 wide, 'j' reaches 2 left of the pen.
class TextLayoutTest : public ::testing::Test {
  protected:
    std::shared_ptr<BitmapFont> font_ =
        bitmapFont(letters({glyph('W', 50), glyph('j', 10, -2)}), 20);
};

TEST_F(TextLayoutTest, BreaksLinesAsWidthAndBreaksDemand) {
    struct Case {
        std::string text;
        float maxWidth;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb", kNoLimit, {"a", "b"}},
        {"a\n\rb", kNoLimit, {"a", "", "b"}},
        {"a\rb\r", kNoLimit, {"a", "b"}},
        {"a\n", kNoLimit, {"a"}},
        {"\n", kNoLimit, {""}},
        {"", 100, {""}},
        {"   ", 100, {""}},
        {"  ab\n  cd", kNoLimit, {"ab", "cd"}},
        {"ab cd", 45, {"ab cd"}},        // a line may reach the width exactly
        {"ab cd", 44.9f, {"ab", "cd"}},  // the space before the wrap ends no line
        {"ab  cd", 30, {"ab", "cd"}},
        {"ab  \ncd", kNoLimit, {"ab  ", "cd"}},
        {"ab  ", 100, {"ab  "}},
        {"abcdefgh", 35, {"abc", "def", "gh"}},
        {"abc defg", 35, {"abc ", "def", "g"}},  // spaces before a split word stay
        {"W", 35, {"", "W"}},
        {"aW", 35, {"a", "W"}},
        {"ab  ab  ab", 30, {"ab", "ab", "ab"}},  // a space past the width wraps
        {"a j", 25, {"a j"}},                    // 'j' reaches left only at a line start
        {"a j", 24.9f, {"a", "j"}},
    };
    for (const Case& c : cases) {
        const TextLayout layout(font_, c.text, c.maxWidth, false);
        EXPECT_EQ(c.lines, linesOf(layout)) << '"' << c.text << "\" at " << c.maxWidth;
        EXPECT_EQ(20.0f * c.lines.size(), layout.height()) << c.text;
        EXPECT_EQ(c.maxWidth, layout.width()) << c.text;
    }
}

TEST_F(TextLayoutTest, FitWidthTakesTheWidestLine) {
    const TextLayout layout(font_, "abcd\nja\n\nabcde", 1000, true);
    EXPECT_EQ(50.0f, layout.width());
    EXPECT_EQ(80.0f, layout.height());
    EXPECT_EQ(14u, layout.count());
    EXPECT_EQ(22.0f, layout.lineWidth(1));
    EXPECT_EQ(0.0f, TextLayout(font_, "", 1000, true).width());
    EXPECT_EQ(20.0f, TextLayout(font_, "", 1000, true).height());
}

TEST_F(TextLayoutTest, OtherWhiteSpaceIsSpacedAndNeverStalls) {
    struct Case {
        std::string text;
        float maxWidth;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\tb", kNoLimit, {"a\tb"}},
        {"a\tb", 12, {"a", "b"}},
        {"\t\v\fab", kNoLimit, {"ab"}},
        {"a\v\fb", 100, {"a\v\fb"}},
        {"a\t", 100, {"a\t"}},
        {"\t", 0, {""}},
        {"ab\t\t\tcd", 0, {"", "a", "b", "", "c", "d"}},
    };
    for (const Case& c : cases) {
        const TextLayout layout(font_, c.text, c.maxWidth, false);
        EXPECT_EQ(c.lines, linesOf(layout)) << c.text;
    }
    // Each blank takes a space's room.
    EXPECT_EQ(30.0f, TextLayout(font_, "a\t\vb", kNoLimit, true).width());
}

TEST_F(TextLayoutTest, LaysOutBrokenUtf8AndOddWidthsSafely) {
    const std::string texts[] = {
        "\xC3",   "a\xE2\x82",    "\x80\x80 \xBF",   "\xC3\nb",
        "ab\xF0", "\xFF\xFE\xFD", "x\xE2\x82\xAC y",
    };
    const float widths[] = {kNoLimit, 100, 10, 5, 0, -1, std::nanf("")};
    for (const std::string& t : texts) {
        for (float w : widths) {
            // An exactly sized copy would not help here: the layout keeps its own copy. The
            // lines must tile the text in order and stay inside it.
            const TextLayout layout(font_, t, w, true);
            size_t last = 0;
            for (const TextLayout::Line& line : layout.lines()) {
                EXPECT_LE(last, line.first) << t;
                EXPECT_LE(line.first, line.second) << t;
                EXPECT_LE(line.second, t.size()) << t;
                last = line.second;
            }
            EXPECT_EQ(20.0f * layout.lines().size(), layout.height());
        }
    }
    // A lead byte takes the newline after it as its follower: one line.
    EXPECT_EQ(1u, TextLayout(font_, "\xC3\nb", kNoLimit, false).lines().size());
    // Stray bytes measure as '?'.
    EXPECT_EQ(14.0f, TextLayout(font_, "\x80\xBF", kNoLimit, true).width());
}

}  // namespace
}  // namespace vosk
