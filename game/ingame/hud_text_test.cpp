/*
 * Tests the HUD text helpers. The clock, alpha and truncation cases call the plain functions with
 * no app, while the HudText cases use HudTest's app, so the built font pack is loaded and real
 * labels are laid out. Each HudText case builds onto a throwaway parent at (0, 0), so the label's
 * outline and glyph placements can be compared with the origin directly.
 */
#include "game/ingame/hud_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "engine/scene/label.h"
#include "engine/scene/node.h"
#include "game/ingame/hud_test_fixture.h"

namespace vosk {
namespace {

using HudTextTest = test::HudTest;

// The cases cover fractions being cut (59.99 gives 0:59), the zero padding chosen at s <= 9,
// minutes past nine (600 gives 10:00) and the "TIME " prefix.
TEST(HudTextFormatTest, ClockTexts) {
    struct Case {
        float seconds;
        bool prefix;
        const char* text;
    };
    for (const Case& c :
         {Case{0, false, "0:00"}, Case{59.99f, false, "0:59"}, Case{60, false, "1:00"},
          Case{600, false, "10:00"}, Case{125.9f, true, "TIME 2:05"}, Case{9.5f, false, "0:09"},
          Case{3599, false, "59:59"}}) {
        char text[32];
        formatClock(c.seconds, c.prefix, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
}

TEST(HudTextFormatTest, AlphaIsClampedBeforeItBecomesAByte) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        int alpha;
    };
    // -0.0001 and NaN both fail value > 0 and give 0, and 99.9 is truncated to 99.
    for (const Case& c : {Case{-0.0001, 0}, Case{-300, 0}, Case{0, 0}, Case{99.9, 99},
                          Case{255, 255}, Case{510, 255}, Case{nan, 0}}) {
        EXPECT_EQ(hudAlpha(c.value), c.alpha) << c.value;
    }
    EXPECT_EQ(truncateToInt(1e30), std::numeric_limits<int>::max());
    // -7.9 gives -7, not -8: the cast truncates toward zero rather than flooring.
    EXPECT_EQ(truncateToInt(-7.9), -7);
}

TEST_F(HudTextTest, StyleColoursAndEachAnchorPlaceTheBlock) {
    Node parent(-1);
    HudText text;
    ASSERT_TRUE(text.build(parent, kHudFont, 0, 0));
    Label& label = *text.label();
    EXPECT_EQ(label.color, Rgba(92, 15, 0, 255));
    EXPECT_EQ(label.bottomColor, Rgba(234, 1, 0, 255));
    EXPECT_EQ(label.secondPageColor, Rgba(255, 255, 255, 255));
    // setAlpha changes only the alpha byte of all three colours.
    text.setAlpha(40);
    EXPECT_EQ(label.color, Rgba(92, 15, 0, 40));
    EXPECT_EQ(label.bottomColor, Rgba(234, 1, 0, 40));
    EXPECT_EQ(label.secondPageColor, Rgba(255, 255, 255, 40));

    // Horizontal: -1 left edge at x, 0 centred, 1 right edge; vertical: 0 bottom edge at y,
    // 1 top edge at y, 2 centred.
    struct Case {
        unsigned anchor;
        int horizontal;
        int vertical;
    };
    // By the anchor bits, 1, 2 and 3 in bits 2-3 are left, centre and right; in bits 0-1, 0 and 3
    // put the bottom edge at y, 1 the top edge and 2 the centre.
    for (const Case& c : {Case{4, -1, 0}, Case{6, -1, 2}, Case{7, -1, 0}, Case{9, 0, 1},
                          Case{10, 0, 2}, Case{12, 1, 0}, Case{13, 1, 1}, Case{14, 1, 2}}) {
        SCOPED_TRACE(c.anchor);
        // The text is the same each time, so only the changed anchor makes setText lay out again.
        text.setText("HUD 12", c.anchor);
        const float w = label.width(), h = label.height();
        ASSERT_GT(w, 0);
        const Rect<float> box = label.outline(Transform()).boundingRect();
        const float left = box.origin.x, right = left + box.size.x;
        const float bottom = box.origin.y, top = bottom + box.size.y;
        // Edges are compared within a fifth of the line height rather than exactly.
        const float slack = 0.2f * h;
        if (c.horizontal < 0)
            EXPECT_NEAR(left, 0, slack);
        else if (c.horizontal > 0)
            EXPECT_NEAR(right, 0, slack);
        else
            EXPECT_NEAR((left + right) / 2, 0, slack);
        if (c.vertical == 0) {
            EXPECT_GE(bottom, -slack);
            EXPECT_LE(top, h + slack);
        } else if (c.vertical == 1) {
            EXPECT_LE(top, slack);
            EXPECT_GE(bottom, -h - slack);
        } else {
            EXPECT_GE(bottom, -h / 2 - slack);
            EXPECT_LE(top, h / 2 + slack);
        }
    }
}

TEST_F(HudTextTest, EachLineIsCentredInTheBlock) {
    Node parent(-1);
    HudText text;
    ASSERT_TRUE(text.build(parent, kHudFont, 0, 0));
    text.setText("1\n1111111", kAnchorLeft);
    // The short line's one glyph starts near the middle of the long line.
    std::map<float, std::vector<float>> lines;  // y -> the x of each glyph
    for (const GlyphPlacement& g : text.label()->placements())
        lines[g.y].push_back(g.x);
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<float>& first = lines.begin()->second;
    const std::vector<float>& second = lines.rbegin()->second;
    // Which key sorts first depends on the direction of y, so the lines are told apart by their
    // glyph counts rather than their order.
    const std::vector<float>& shortLine = first.size() == 1 ? first : second;
    const std::vector<float>& longLine = first.size() == 1 ? second : first;
    ASSERT_EQ(shortLine.size(), 1u);
    ASSERT_EQ(longLine.size(), 7u);
    const auto [left, right] = std::minmax_element(longLine.begin(), longLine.end());
    // The tolerance is a seventh of the long line's span, about one glyph's advance.
    EXPECT_NEAR(shortLine[0], (*left + *right) / 2, (*right - *left) / 7);
}

TEST_F(HudTextTest, UnchangedTextIsNotLaidOutAgainButAChangedAnchorIs) {
    Node parent(-1);
    HudText text;
    ASSERT_TRUE(text.build(parent, kHudFont, 0, 0));
    text.setText("12", kAnchorLeft);
    const float leftX = text.label()->placements().front().x;
    text.setText("12", kAnchorLeft);
    // The same text and anchor are skipped, so the first glyph keeps its x.
    EXPECT_EQ(text.label()->placements().front().x, leftX);
    text.setText("12", kAnchorRight);
    // A right anchor puts the block left of the origin, which shows that the layout was redone.
    EXPECT_LT(text.label()->placements().front().x, leftX);
    EXPECT_EQ(text.anchor(), kAnchorRight);
}

TEST_F(HudTextTest, ClockOnAText) {
    Node parent(-1);
    HudText text;
    ASSERT_TRUE(text.build(parent, kHudFont, 0, 0));
    setClockText(125.9f, text, kAnchorRightDown, true);
    EXPECT_EQ(text.text(), "TIME 2:05");
    HudText unbuilt;
    setClockText(5, unbuilt, kAnchorRightDown, false);
    // An unbuilt text returns before storing anything, so its text stays empty.
    EXPECT_EQ(unbuilt.text(), "");
}

}  // namespace
}  // namespace vosk
