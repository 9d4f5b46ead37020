/*
 * Checks HudCounters against a parent with placeholders A and B. The tests cover which text each
 * game mode puts in the first three labels, where the two-player kill slots land and which skin
 * owns which, and how the two timed messages are ordered and faded.
 */
#include "game/ingame/hud_counters.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/composition.h"
#include "engine/scene/key_value.h"
#include "engine/scene/node.h"
#include "game/ingame/hud_test_fixture.h"

namespace vosk {
namespace {

class HudCountersTest : public test::HudTest {
  protected:
    // Placeholder 1 (A) is 60 by 20 at (100, 140), and placeholder 2 (B) is 40 by 20 at (180,
    // 140).
    std::unique_ptr<HudCounters> build(Node& parent) {
        addPlaceholder(parent, 1, 100, 140, 60, 20);
        addPlaceholder(parent, 2, 180, 140, 40, 20);
        return std::make_unique<HudCounters>(&level, parent, 1, 2, profile(), app->displayType_);
    }
    test::FakeHudLevel level;
};

TEST_F(HudCountersTest, LabelsByGameMode) {
    struct Case {
        int mode;
        float matchTime;
        const char* label1;
        const char* label2;
        const char* label3;
    };
    level.kills = 7;
    level.survival = 125.9f;
    level.objective = "3/20 orbs";
    level.timeLeft = 61;
    // For the competitive cases the clock shows the match length minus matchTime, floored at 0.
    // The 60-second mode at 59.5 leaves 0.5 seconds, shown as "0:00", and at 75 it shows 0 rather
    // than a negative clock.
    for (const Case& c : {
             Case{0, 0, "40", "XP", ""},
             Case{1, 0, "12 SP", "", "LEVEL 3"},
             Case{2, 0, "KILLS: 7", "", ""},
             Case{3, 0, "TIME 2:05", "", ""},
             Case{4, 0, "3/20 orbs", "", "1:01"},
             Case{5, 0, "4", "9", "0:00"},
             Case{5, 75, "4", "9", "1:15"},
             Case{6, 0, "", "", ""},
             Case{7, 0, "4", "9", "1:00"},
             Case{7, 59.5f, "4", "9", "0:00"},
             Case{7, 75, "4", "9", "0:00"},
             Case{8, 30, "4", "9", "2:00"},
             Case{9, 0, "4", "9", "5:00"},
             Case{42, 0, "", "", ""},
         }) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.matchTime);
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().upgrades.xp = 40;
        profile().play.xp = 12;
        profile().tower.score = 3;
        profile().twoPlayer.matchTime = c.matchTime;
        profile().twoPlayer.firstPlayerSkin = 0;
        profile().twoPlayer.firstPlayerKills = 4;
        profile().twoPlayer.secondPlayerKills = 9;
        // A fresh parent and widget for each case, because the constructor reads the mode to
        // decide which labels to build.
        Node parent(-1);
        std::unique_ptr<HudCounters> counters = build(parent);
        // One node update runs the widget's animator, so update runs again after the constructor's
        // own call.
        parent.update(1.0f / 60);
        EXPECT_EQ(counters->label(1).text(), c.label1);
        EXPECT_EQ(counters->label(2).text(), c.label2);
        EXPECT_EQ(counters->label(3).text(), c.label3);
    }
}

TEST_F(HudCountersTest, KillSlotsBelongToSkinsAndSitOnTheTwoPlayerPanel) {
    profile().play.gameMode = GameMode::Coop;
    profile().twoPlayer.firstPlayerKills = 4;
    profile().twoPlayer.secondPlayerKills = 9;
    Node parent(-1);
    std::unique_ptr<HudCounters> counters = build(parent);

    // Each label sits at its slot of {81, 15}, placed about placeholder B (180, 140, h 20).
    const std::shared_ptr<Composition> panel = getComposition(HudCounters::kTwoPlayerLayout);
    ASSERT_NE(panel, nullptr);
    // The expected positions repeat buildTwoPlayerSlots's formulas with the panel read back from
    // the data, taking each slot element's scaleX as its width.
    for (int i = 0; i < 2; ++i) {
        const auto* slot = dynamic_cast<const TransformValue*>(
            panel->elements[HudCounters::kKillSlotKeys[i]].get());
        ASSERT_NE(slot, nullptr);
        EXPECT_FLOAT_EQ(counters->label(i + 1).node()->x,
                        180 + slot->x + slot->scaleX / 2 - panel->width / 2);
        EXPECT_FLOAT_EQ(counters->label(i + 1).node()->y, 140 + slot->y + 20 - panel->height / 2);
    }
    struct Case {
        int skin;
        const char* label1;
        const char* label2;
    };
    // Skin 2 leaves both labels as skin 1 set them, because update rewrites the kill slots only
    // for skins 0 and 1 and Coop's switch case touches neither.
    for (const Case& c : {Case{0, "4", "9"}, Case{1, "9", "4"}, Case{2, "9", "4"}}) {
        profile().twoPlayer.firstPlayerSkin = c.skin;
        parent.update(1.0f / 60);
        EXPECT_EQ(counters->label(1).text(), c.label1) << c.skin;
        EXPECT_EQ(counters->label(2).text(), c.label2) << c.skin;
    }
}

TEST_F(HudCountersTest, NewestMessageAboveTheOlderOneFadingInItsLastSecond) {
    Node parent(-1);
    std::unique_ptr<HudCounters> counters = build(parent);
    // Messages are listed oldest first; label 4 takes the newest and is fully opaque while 3
    // remains on it.
    profile().play.messages = {{"older", 5}, {"newest", 3}};
    parent.update(0);
    EXPECT_EQ(counters->label(4).text(), "newest");
    EXPECT_EQ(counters->label(5).text(), "older");
    EXPECT_EQ(counters->label(4).label()->color.a, 255);

    // With 0.6 left on the newest message, its label drops to alpha 153 for the top and bottom
    // colours alike, while the older one stays at 255.
    profile().play.messages = {{"older", 5}, {"newest", 0.6f}};
    parent.update(0);
    EXPECT_EQ(counters->label(4).label()->color.a, 153);
    EXPECT_EQ(counters->label(4).label()->bottomColor.a, 153);
    EXPECT_EQ(counters->label(5).label()->color.a, 255);

    // With no messages, both labels are blanked.
    profile().play.messages.clear();
    parent.update(0);
    EXPECT_EQ(counters->label(4).text(), "");
    EXPECT_EQ(counters->label(5).text(), "");
}

}  // namespace
}  // namespace vosk
