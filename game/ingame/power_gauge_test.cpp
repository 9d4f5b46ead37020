/*
 * Tests the power gauge on the HUD fixture: its state when built, fill and empty timing with the
 * full cue, clamping above full, and hiding in the quest's tutorial step 0. A last test checks
 * that an XpCounter takes its two placeholders.
 */
#include "game/ingame/power_gauge.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/animation_control.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/ingame/hud_test_fixture.h"
#include "game/ingame/xp_counter.h"

namespace vosk {
namespace {

class PowerGaugeTest : public test::HudTest {
  protected:
    PowerGaugeTest() {
        // With a maximum of 100, setCharge(100) is a full charge, as every test below relies on.
        profile().powers.chargeMax[0][0] = 100;
        // The gauge's layout node takes this placeholder's 30, -40.
        addPlaceholder(parent, PowerGauge::kPlaceholderKey, 30, -40, 10, 10);
    }
    void setCharge(float charge) { profile().powers.charge[0][0] = charge; }

    Node parent{-1};
};

// Built at full, shown_ starts at 1, so neither construction nor later frames count as reaching
// full.
TEST_F(PowerGaugeTest, BuiltFullShowsFullAtOnceWithoutTheSound) {
    setCharge(100);
    const int before = sounds();
    PowerGauge gauge(parent, profile(), *app, app->worldContext().sound());
    EXPECT_EQ(gauge.shown(), 1.0f);
    ASSERT_NE(gauge.bar(), nullptr);
    EXPECT_EQ(gauge.bar()->cropBottom, 0);
    // takePlaceholder deletes the placeholder child.
    EXPECT_EQ(parent.findChild(PowerGauge::kPlaceholderKey), nullptr);
    ASSERT_NE(gauge.layoutNode(), nullptr);
    EXPECT_EQ(gauge.layoutNode()->x, 30);
    EXPECT_EQ(gauge.layoutNode()->y, -40);
    EXPECT_EQ(gauge.layoutNode()->scaleX, 0.75f);
    frames(parent, 10);
    EXPECT_EQ(sounds(), before);
}

TEST_F(PowerGaugeTest, FillsInFiveSecondsSoundsWhenFullEmptiesFastAndSoundsAgainOnRefill) {
    setCharge(0);
    PowerGauge gauge(parent, profile(), *app, app->worldContext().sound());
    // The charge rises after construction, so the fill starts from an empty gauge.
    setCharge(100);
    const int before = sounds();
    int framesToFull = 0;
    // The 400-frame cap ends the loop should the gauge never fill.
    while (gauge.shown() < 1.0f && framesToFull < 400) {
        parent.update(1.0f / 60);
        ++framesToFull;
        // The sound comes in exactly the frame that reaches full.
        EXPECT_EQ(sounds(), before + (gauge.shown() == 1.0f ? 1 : 0)) << framesToFull;
    }
    // At 0.2 per second and 1/60 s a frame, 1 / (0.2 / 60) = 300 frames; rounding in the float sum
    // allows two either way.
    EXPECT_NEAR(framesToFull, 300, 2);
    EXPECT_EQ(gauge.bar()->cropBottom, 0);

    // Used up: empty within 0.1 s, and the full-charge animations are held at their start.
    setCharge(0);
    // Six frames at 10 per second remove more than the whole bar, and the clamp stops at 0.
    frames(parent, 6);
    EXPECT_EQ(gauge.shown(), 0.0f);
    EXPECT_EQ(gauge.bar()->cropBottom, 1);
    for (int key : PowerGauge::kFullKeys) {
        Node* glow = gauge.layoutNode()->findChild(key);
        ASSERT_NE(glow, nullptr);
        // A target below 1 rewinds both animations in every update.
        EXPECT_EQ(AnimationControl(glow).time(), 0);
    }

    setCharge(100);
    // The refill takes about 300 frames, and 310 leave room for the second cue.
    frames(parent, 310);
    EXPECT_EQ(sounds(), before + 2);
}

TEST_F(PowerGaugeTest, ChargeAboveFullShowsFullAndFullAnimationsRun) {
    setCharge(150);
    PowerGauge gauge(parent, profile(), *app, app->worldContext().sound());
    // A charge of 150 is clamped to a target of 1, so nothing rewinds the full-charge animation
    // and its time grows.
    frames(parent, 30);
    EXPECT_EQ(gauge.shown(), 1.0f);
    EXPECT_EQ(gauge.bar()->cropBottom, 0);
    EXPECT_GT(AnimationControl(gauge.layoutNode()->findChild(4)).time(), 0.4f);
}

TEST_F(PowerGaugeTest, OutOfSightInTheQuestWhileTheTutorialPhaseIsZeroExceptOnTheGuest) {
    struct Case {
        int mode;
        int tutorialPhase;
        bool guest;
        bool hidden;
    };
    // Only the first case is hidden; step -1 or 2, mode 2 or a guest leave the gauge at -40.
    for (const Case& c :
         {Case{0, 0, false, true}, Case{0, -1, false, false}, Case{0, 2, false, false},
          Case{2, 0, false, false}, Case{0, 0, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.tutorialPhase << " " << c.guest);
        Node panel(-1);
        addPlaceholder(panel, PowerGauge::kPlaceholderKey, 30, -40, 10, 10);
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().story.tutorialStep = c.tutorialPhase;
        // With host_ false, multiplayerActive_ alone decides between guest and solo.
        app->multiplayerActive_ = c.guest;
        app->host_ = false;
        PowerGauge gauge(panel, profile(), *app, app->worldContext().sound());
        EXPECT_EQ(gauge.layoutNode()->y, c.hidden ? -100000 : -40);
    }
}

using XpCounterTest = test::HudTest;

// Both placeholders are removed, and the number follows the profile's xp, negative values
// included.
TEST_F(XpCounterTest, ShowsTheWorkingXpRightOfCentreAndTheWordAfterIt) {
    Node parent(-1);
    addPlaceholder(parent, 7, 100, 50, 40, 20);
    addPlaceholder(parent, 8, 200, 50, 40, 20);
    XpCounter counter(parent, 7, 8, profile());
    EXPECT_EQ(counter.number().text(), "0");
    EXPECT_EQ(counter.number().node()->x, 120);
    EXPECT_EQ(counter.number().node()->y, 60);
    EXPECT_EQ(counter.word().text(), "XP");
    EXPECT_EQ(counter.word().node()->x, 180);
    EXPECT_EQ(counter.word().node()->y, 55);
    EXPECT_EQ(parent.findChild(7), nullptr);
    EXPECT_EQ(parent.findChild(8), nullptr);
    for (int xp : {0, -5, 12345}) {
        profile().upgrades.xp = xp;
        parent.update(1.0f / 60);
        EXPECT_EQ(counter.number().text(), std::to_string(xp));
    }
}

}  // namespace
}  // namespace vosk
