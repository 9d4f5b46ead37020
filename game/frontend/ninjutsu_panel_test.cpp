/*
 * Drives the NINJUTSU panel through the real menu flow: the fixture opens the DOJO, taps its
 * NINJUTSU tab and runs frames. The price table has values 10, 20, 30, 40 and costs 100 × level +
 * 10 × slot XP, so every cost names the slot that paid. The tests cover the carousel's spin and
 * card placement, which swipes turn it, the cost, LOCKED and MASTERED labels, and purchases. They
 * also cover the gauge and the arrows, which touches reach the panel, and layouts built without
 * some nodes, which must warn once and keep working.
 */
#include "game/frontend/ninjutsu_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/animation_control.h"
#include "engine/scene/label.h"
#include "engine/scene/sector_sprite_drawable.h"
#include "game/frontend/front_end_test_fixture.h"
#include "game/frontend/upgrade_view.h"
#include "game/hero/power_slots.h"
#include "tests/support/log_capture.h"
#include "tools/democontent/layout_pack.h"

namespace vosk::test {
namespace {

using Stack = std::vector<std::string>;
// Frames are 1/60 s; every frame count below assumes it.
constexpr float kFrame = 1.0f / 60;
// Jutsu indexes in the panel's order; kEarth is the jutsu the panel opens on.
constexpr int kFire = 0, kWater = 1, kWind = 2, kEarth = 3, kFury = 4;

class NinjutsuTest : public MenuFlowTest {
  protected:
    NinjutsuTest() {
        // Four levels, so level 3 is the last one and shows MASTERED.
        app->tables().powerPriceCount = 4;
        // Every slot its own prices, so a purchase shows which slot paid.
        for (int slot = 0; slot < GameTables::kPowers; ++slot) {
            for (int level = 0; level < 4; ++level) {
                app->tables().powerPrices[slot][level].value =
                    10.0f * static_cast<float>(level + 1);
                // Level 0 costs nothing; slot 3 costs 130 at level 1 and 230 at level 2.
                app->tables().powerPrices[slot][level].xpCost =
                    level == 0 ? 0 : 100 * level + 10 * slot;
            }
            // Top equals entry 3's value of 40, so the last level's share is 1.
            app->tables().powerTopValues[slot] = 40;
            // Every slot is active, so no jutsu is LOCKED unless a test turns its flag off.
            profile().upgrades.powerActive[slot] = true;
        }
        profile().play.gameMode = GameMode::Quest;
    }

    // The DOJO with its NINJUTSU tab shown, the panel on top; no frame has updated it yet.
    NinjutsuPanel* openPanel() {
        pushScreen(*app, views(), ScreenKind::Upgrade, nullptr);
        settle();
        auto* screen = dynamic_cast<UpgradeView*>(below(1));
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return nullptr;
        tap(screen->ninjutsuTab());
        frame();  // the tab posts its call
        frame();  // which pushes the panel
        // Null when the tab did not push the panel; callers ASSERT on it.
        return dynamic_cast<NinjutsuPanel*>(views().top());
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            app->frame(kFrame);
    }
    // Frames until every card rests (at most five seconds); the frames run.
    int runUntilRest(NinjutsuPanel* panel) {
        int frames = 0;
        auto resting = [panel] {
            for (int i = 0; i < NinjutsuPanel::kJutsuCount; ++i) {
                if (panel->card(i)->state() != JutsuCardState::Idle)
                    return false;
            }
            return true;
        };
        // Capped at 300 frames, five seconds, so a carousel that never rests still ends the loop;
        // timing tests compare the count returned.
        while (!resting() && frames < 300) {
            app->frame(kFrame);
            ++frames;
        }
        return frames;
    }
    std::vector<float> angles(NinjutsuPanel* panel) {
        std::vector<float> out;
        for (int i = 0; i < NinjutsuPanel::kJutsuCount; ++i)
            out.push_back(panel->card(i)->angle());
        return out;
    }
    // A finger drawn dx to the side over the panel, in the panel's coordinates.
    void swipe(NinjutsuPanel* panel, float dx, int id = 0) {
        // Begin, move and end with no frame between them, so the swipe window cannot run out.
        panel->touchBegan(id, 220, 75);
        panel->touchMoved(id, 220 + dx, 75);
        panel->touchEnded(id, 220 + dx, 75);
    }
    Node* purchaseGlow(NinjutsuPanel* panel) {
        // Child 3 of the gauge group is the kPurchaseKey clip.
        return panel->root()->findChild(NinjutsuPanel::kGaugeGroup)->findChild(3);
    }
    static std::string text(Label* label) { return label ? textOf(*label) : "<none>"; }
};

// ---- The carousel ----

class CarouselTest : public NinjutsuTest, public ::testing::WithParamInterface<int> {};

TEST_P(CarouselTest, SpinsInTurnsOnePlacePerSwipeAndShowsTheFrontJutsu) {
    const int display = GetParam();
    useDisplay(display);
    NinjutsuPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // The frame that built the panel ran its first step of the spin: twice 200 degrees a
    // second.
    const std::vector<float> start = {-135, 45, -90, 0, -45};
    for (int i = 0; i < NinjutsuPanel::kJutsuCount; ++i)
        EXPECT_NEAR(panel->card(i)->angle(), start[static_cast<size_t>(i)] + 400 * kFrame, 1e-3);
    // The panel shows something else during the spin: the spin itself shows nothing.
    panel->showJutsu(kFire);
    // The + 1 counts the frame that built the panel.
    const int spin = 1 + runUntilRest(panel);
    // Five places of 6.75 frames each, every place's overshoot dropped: 35 frames, 0.58 s.
    EXPECT_EQ(spin, 35);
    EXPECT_EQ(angles(panel), start);
    // The spin ends on the same angles but does not reselect, so FIRE stays selected.
    EXPECT_EQ(panel->selectedJutsu(), kFire);
    panel->showJutsu(kEarth);

    // Ring radius and card scale double on display 1.
    const float r = display == kNormalDisplay ? 100 : 200;
    const float big = display == kNormalDisplay ? 1 : 2;
    Node* earth = panel->card(kEarth)->node();
    const Vec2<float> base(earth->x, earth->y);
    const std::optional<Spot> place = element(NinjutsuPanel::kLayout, NinjutsuPanel::kFrontPlace);
    ASSERT_TRUE(place);
    EXPECT_EQ(base.x, place->x);
    EXPECT_EQ(base.y, place->y);
    EXPECT_EQ(earth->scaleX, big);
    // A card at +45 degrees is drawn at 45 + 0.6 × 45 = 72 degrees; with r = 100, WATER lands at
    // about base.x + 34.5, base.y − 56.3.
    const float phi = (45 + 0.6f * 45) * 3.14159265f / 180;
    const float side = r * std::sqrt(2.0f);
    Node* water = panel->card(kWater)->node();
    Node* fury = panel->card(kFury)->node();
    EXPECT_NEAR(water->x, base.x - r + side * std::sin(phi), 1e-3);
    EXPECT_NEAR(water->y, base.y - r + side * std::cos(phi), 1e-3);
    // FURY at −45 uses 18 degrees: about base.x − 56.3, base.y + 34.5 for r = 100.
    const float furyPhi = (45 - 0.6f * 45) * 3.14159265f / 180;
    EXPECT_NEAR(fury->x, base.x - r + side * std::sin(furyPhi), 1e-3);
    EXPECT_NEAR(fury->y, base.y - r + side * std::cos(furyPhi), 1e-3);
    EXPECT_GT(water->x, base.x) << "+45 lies to the side of larger x";
    EXPECT_LT(fury->x, base.x);
    for (Node* n : {water, fury})
        EXPECT_FLOAT_EQ(n->scaleX, 0.625f * big);
    // WIND at −90 and FIRE at −135 lie at 90 degrees or beyond and are hidden by a scale of 0.
    for (int hidden : {kWind, kFire})
        EXPECT_EQ(panel->card(hidden)->node()->scaleX, 0);

    // Left: the +45 card comes to the front in 0.225 s and the panel shows it.
    swipe(panel, -60);
    int frames = 0;
    for (; panel->card(kWater)->state() != JutsuCardState::Idle && frames < 60; ++frames)
        app->frame(kFrame);
    EXPECT_EQ(frames, 14);  // 13.5 frames, the last overshoot taken off
    EXPECT_EQ(panel->card(kWater)->angle(), 0);
    EXPECT_EQ(water->x, base.x);
    EXPECT_EQ(panel->selectedJutsu(), kWater);
    EXPECT_EQ(text(panel->nameLabel()), "WATERJUTSU");
    EXPECT_EQ(angles(panel), (std::vector<float>{45, 0, 90, -45, 135}));
    // Right twice: back past EARTH to FURY.
    for (int i = 0; i < 2; ++i) {
        swipe(panel, 60);
        runUntilRest(panel);
    }
    // Two right places from WATER: EARTH first, then FURY.
    EXPECT_EQ(panel->selectedJutsu(), kFury);
    EXPECT_EQ(text(panel->nameLabel()), "FURYJUTSU");
    // A wrapped card is never drawn on its way round.
    for (int i = 0; i < NinjutsuPanel::kJutsuCount; ++i) {
        const float a = panel->card(i)->angle();
        if (std::fabs(a) >= 90) {
            EXPECT_EQ(panel->card(i)->node()->scaleX, 0) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, CarouselTest, ::testing::Values(0, 1));

// The boundary cases fix snap's thresholds: 34 goes up to 45 but 33 drops to 0, and 56.2 comes
// back to 45.
TEST(JutsuCardSnap, TheLastFramesOvershootIsTakenOff) {
    const struct {
        float angle, snapped;
    } cases[] = {{46.6f, 45},   {56.2f, 45}, {34.0f, 45}, {33.0f, 0},  {-46.6f, -45},
                 {-34.0f, -45}, {-33.0f, 0}, {0.0f, 0},   {91.0f, 90}, {-136.0f, -135}};
    for (const auto& c : cases)
        EXPECT_EQ(JutsuCard::snap(c.angle), c.snapped) << c.angle;
}

// ---- Swipes ----

struct CardSwipeCase {
    const char* name;
    // Whether the opening spin has finished before the touch begins.
    bool afterIntro;
    float dx;
    float heldSeconds;  // between the touch's start and its end
    // Ends through touchCancelled instead of touchEnded.
    bool cancelled;
    // Whether the test expects the carousel to turn.
    bool turns;
};

class CardSwipeTest : public NinjutsuTest, public ::testing::WithParamInterface<CardSwipeCase> {};

// Only begin and end are sent, so the end position alone decides; the single frame of heldSeconds
// between them spends that much of the 2.5 s window.
TEST_P(CardSwipeTest, TurnsOnePlaceOnlyForALongQuickSwipeOverRestingCards) {
    const CardSwipeCase c = GetParam();
    NinjutsuPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    if (c.afterIntro)
        runUntilRest(panel);
    else
        run(3);
    panel->touchBegan(0, 200, 75);
    app->frame(c.heldSeconds);
    if (c.cancelled)
        panel->touchCancelled(0, 200 + c.dx, 75);
    else
        panel->touchEnded(0, 200 + c.dx, 75);
    runUntilRest(panel);
    if (c.turns) {
        EXPECT_EQ(panel->selectedJutsu(), c.dx < 0 ? kWater : kFury);
    } else {
        // No turn: EARTH stays at the front and the angles are the starting ones.
        EXPECT_EQ(panel->selectedJutsu(), kEarth);
        EXPECT_EQ(angles(panel), (std::vector<float>{-135, 45, -90, 0, -45}));
    }
}

// Right51, held 2.4 s, is still inside the 2.5 s window. Exactly50 fails because the distance must
// exceed 50. ThreeSecondsLate runs the window out. DuringTheIntroSpin is lost because no card
// rests.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardSwipeTest,
    ::testing::Values(CardSwipeCase{"Left51", true, -51, 0.1f, false, true},
                      CardSwipeCase{"Right51", true, 51, 2.4f, false, true},
                      CardSwipeCase{"Exactly50", true, -50, 0.1f, false, false},
                      CardSwipeCase{"ThreeSecondsLate", true, -80, 3.0f, false, false},
                      CardSwipeCase{"DuringTheIntroSpin", false, -80, 0.05f, false, false},
                      CardSwipeCase{"CancelledLikeEnded", true, -80, 0.1f, true, true}),
    [](const ::testing::TestParamInfo<CardSwipeCase>& info) { return info.param.name; });

TEST_F(NinjutsuTest, AHeldDragTurnsAgainOnlyAtRestAndOtherFingersAndOutsideMovesAreIgnored) {
    NinjutsuPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    runUntilRest(panel);
    panel->touchBegan(0, 300, 75);
    // 60 from the start is more than 50, so one place left.
    panel->touchMoved(0, 240, 75);  // one place left
    run(3);
    // 70 from the start, but the cards are still turning, so nothing happens.
    panel->touchMoved(0, 230, 75);  // still turning: nothing more
    // touchBegan returns while finger 0 is tracked, and finger 1's move goes through touchBegan
    // too and is ignored.
    panel->touchBegan(1, 100, 75);  // a second finger, then its moves
    panel->touchMoved(1, 10, 75);
    runUntilRest(panel);
    EXPECT_EQ(panel->selectedJutsu(), kWater);
    // A negative x or y lies outside the panel and is dropped before any test.
    panel->touchMoved(0, -5, 75);   // outside the panel
    panel->touchMoved(0, 230, -1);  // outside too
    run(2);
    EXPECT_EQ(panel->selectedJutsu(), kWater);
    // Still measured from the start at 300, giving 80 left, and the cards rest inside the window,
    // so FIRE comes to the front.
    panel->touchMoved(0, 220, 75);  // at rest again: one more place
    runUntilRest(panel);
    EXPECT_EQ(panel->selectedJutsu(), kFire);
    panel->touchEnded(0, 220, 75);
}

// ---- Labels and purchases ----

struct JutsuLabelCase {
    const char* name;
    // The level saved in the profile, which may lie outside the table.
    int level;
    bool active;
    bool nextEqual;  // the next entry adds nothing
    // The expected cost caption.
    const char* cost;
    const char* levelText;
    // Whether the buy button is expected enabled and in its laid-out place.
    bool offered;
};

class JutsuLabelTest : public NinjutsuTest, public ::testing::WithParamInterface<JutsuLabelCase> {};

TEST_P(JutsuLabelTest, CostLockedOrMastered) {
    const JutsuLabelCase c = GetParam();
    NinjutsuPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // WATER reads slot 1, so its cost at level l is 100 × l + 10.
    const int slot = kPowerSlotTable[kWater].profileSlot;
    profile().upgrades.powerLevel[slot] = c.level;
    profile().upgrades.powerActive[kPowerSlotTable[kWater].activeFlag] = c.active;
    // Entry 2 is made equal to entry 1, so the step up from level 1 adds nothing.
    if (c.nextEqual)
        app->tables().powerPrices[slot][2].value = app->tables().powerPrices[slot][1].value;
    panel->showJutsu(kWater);
    EXPECT_EQ(text(panel->costLabel()), c.cost);
    EXPECT_EQ(text(panel->levelLabel()), c.levelText);
    EXPECT_EQ(panel->buyButton()->enabled(), c.offered);
    const Node* buy = panel->root()->findChild(NinjutsuPanel::kBuyButton);
    const std::optional<Spot> place = element(NinjutsuPanel::kLayout, NinjutsuPanel::kBuyButton);
    // −10000 is the panel's kOutOfSight.
    EXPECT_EQ(buy->y, c.offered ? place->y : -10000);
}

// Buyable at level 1 shows entry 2's 210 and LVL2. Level 3 is count − 1, so it shows MASTERED
// whether locked or not. A saved −1 is held to 0 (cost 110, LVL1), and a saved 9 is held to 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, JutsuLabelTest,
    ::testing::Values(
        JutsuLabelCase{"Buyable", 1, true, false, "COST: 210XP", "LVL2", true},
        JutsuLabelCase{"Locked", 1, false, false, "LOCKED", "", false},
        JutsuLabelCase{"LastLevel", 3, true, false, "MASTERED", "LVL4", false},
        JutsuLabelCase{"LockedAtTheLastLevel", 3, false, false, "MASTERED", "LVL4", false},
        JutsuLabelCase{"NextAddsNothing", 1, true, true, "MASTERED", "LVL2", false},
        JutsuLabelCase{"SavedBelowTheTable", -1, true, false, "COST: 110XP", "LVL1", true},
        JutsuLabelCase{"SavedAboveTheTable", 9, true, false, "MASTERED", "LVL4", false}),
    [](const ::testing::TestParamInfo<JutsuLabelCase>& info) { return info.param.name; });

TEST_F(NinjutsuTest, OpensOnEarthWithItsOwnSlotAndWrapsTheDescription) {
    // EARTH reads slot 2 for its level and price; WIND's slot says nothing about it.
    profile().upgrades.powerLevel[2] = 1;
    profile().upgrades.powerLevel[3] = 0;
    profile().upgrades.powerActive[3] = false;
    NinjutsuPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->selectedJutsu(), kEarth);
    EXPECT_EQ(text(panel->nameLabel()), "EARTHJUTSU");
    // EARTH's slot 2 at level 1 pays entry 2: 200 + 20 = 220.
    EXPECT_EQ(text(panel->costLabel()), "COST: 220XP");
    EXPECT_EQ(text(panel->levelLabel()), "LVL2");
    // The level starts at its node: nothing of it lies left of the node.
    for (const GlyphPlacement& g : panel->levelLabel()->placements())
        EXPECT_GE(g.x, 0);
    const std::optional<Spot> description =
        element(NinjutsuPanel::kLayout, NinjutsuPanel::kDescription);
    // The description wraps at its node's horizontal scale.
    EXPECT_EQ(panel->descriptionWidth(), description->scaleX);
    EXPECT_GT(lines(*panel->descriptionLabel()).size(), 1u);
    EXPECT_LE(panel->descriptionLabel()->width(), description->scaleX);
}

TEST_F(NinjutsuTest, TheJutsuTheStoryTaughtIsTheOneOpen) {
    // The tutorial's power lesson shows chapter picture 2 and unlocks the third power figure,
    // which fires WIND: the DOJO offers WIND and keeps the others locked.
    for (bool& active : profile().upgrades.powerActive)
        active = false;
    app->postChapterPicture(2);
    settle();
    NinjutsuPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    for (int jutsu : {kFire, kWater, kWind, kEarth, kFury}) {
        panel->showJutsu(jutsu);
        EXPECT_EQ(text(panel->costLabel()) == "LOCKED", jutsu != kWind)
            << kPowerSlotTable[jutsu].label << ": " << text(panel->costLabel());
    }
}

struct JutsuBuyCase {
    const char* name;
    int jutsu;
    int level;
    int xp;
    // Slot level and XP expected after onBuy.
    int levelAfter, xpAfter;
    bool glow;  // the purchase animation restarted and the sound played
    // The cost caption expected after the purchase.
    const char* cost;
};

class JutsuBuyTest : public NinjutsuTest, public ::testing::WithParamInterface<JutsuBuyCase> {};

TEST_P(JutsuBuyTest, BuysTheFrontJutsusSlot) {
    const JutsuBuyCase c = GetParam();
    const int slot = kPowerSlotTable[c.jutsu].profileSlot;
    profile().upgrades.powerLevel[slot] = c.level;
    profile().upgrades.xp = c.xp;
    NinjutsuPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // Frames run before the purchase, so the held clip's clock is at or past kPurchaseEnd.
    run(2);
    panel->showJutsu(c.jutsu);
    // Held at its end: a non-looping clip's clock runs on past its length.
    EXPECT_GE(AnimationControl(purchaseGlow(panel)).time(), NinjutsuPanel::kPurchaseEnd);
    // Cleared so that the player count afterwards counts only the purchase sound.
    app->soundManager().clear();
    // A second slot that must not change, showing that only the selected jutsu's slot paid.
    const int otherSlot = kPowerSlotTable[c.jutsu == kWind ? kEarth : kWind].profileSlot;
    const int otherLevel = profile().upgrades.powerLevel[otherSlot];
    panel->onBuy(views());
    EXPECT_EQ(profile().upgrades.powerLevel[slot], c.levelAfter);
    EXPECT_EQ(profile().upgrades.powerLevel[otherSlot], otherLevel);
    EXPECT_EQ(profile().upgrades.xp, c.xpAfter);
    if (c.glow)
        EXPECT_EQ(AnimationControl(purchaseGlow(panel)).time(), 0);
    else
        EXPECT_GE(AnimationControl(purchaseGlow(panel)).time(), NinjutsuPanel::kPurchaseEnd);
    EXPECT_EQ(app->soundManager().playerCount(), c.glow ? 1 : 0);
    EXPECT_EQ(text(panel->costLabel()), c.cost);
}

// EARTH 0 → 1 pays 120 of 500, leaving 380, and the next cost is 220. FIRE, slot 0, pays exactly
// 200 going 1 → 2. WATER 2 → 3 pays 310, leaving 90; it reaches MASTERED and expects neither glow
// nor sound. FURY, slot 4, needs 140, so 139 buys nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, JutsuBuyTest,
    ::testing::Values(
        // WIND is the hero's slot 3: its price (130) is spent and slot 3 grows.
        JutsuBuyCase{"WindPaysAndRaisesSlot3", kWind, 0, 500, 1, 370, true, "COST: 230XP"},
        JutsuBuyCase{"EarthPaysAndRaisesSlot2", kEarth, 0, 500, 1, 380, true, "COST: 220XP"},
        JutsuBuyCase{"ExactXp", kFire, 1, 200, 2, 0, true, "COST: 300XP"},
        JutsuBuyCase{"TheLastLevel", kWater, 2, 400, 3, 90, false, "MASTERED"},
        JutsuBuyCase{"XpShort", kFury, 0, 139, 0, 139, false, "COST: 140XP"}),
    [](const ::testing::TestParamInfo<JutsuBuyCase>& info) { return info.param.name; });

TEST_F(NinjutsuTest, TheWindJutsuBoughtIsTheLevelTheHerosWindReads) {
    // The panel's slot for each jutsu must be the slot the hero's power of that name reads.
    EXPECT_EQ(powerSlotOf(kPowerWind)->profileSlot, NinjutsuPanel::slotOf(kWind));
    EXPECT_EQ(powerSlotOf(kPowerEarth)->profileSlot, NinjutsuPanel::slotOf(kEarth));
}

// ---- The gauge and the arrows ----

TEST_F(NinjutsuTest, TheGaugeSweepsToTheShownJutsusShare) {
    // FIRE is saved at its last level so the gauge can later sweep to full.
    profile().upgrades.powerLevel[kPowerSlotTable[kFire].profileSlot] = 3;
    NinjutsuPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    JutsuLevelGauge* gauge = panel->levelGauge();
    ASSERT_NE(gauge, nullptr);
    // Up from 0 at 0.4 per second from the first frame on.
    const float first = gauge->shown();
    // One frame at 0.4 per second is 0.4 / 60 ≈ 0.0067.
    EXPECT_NEAR(first, 0.4f * kFrame, 1e-6);
    run(6);
    // Six more frames add 6 × 0.4 / 60 = 0.04.
    EXPECT_NEAR(gauge->shown(), first + 0.04f, 1e-4);
    EXPECT_NEAR(gauge->sector()->startAngle, (1 - gauge->shown()) * 360, 0.01);
    EXPECT_EQ(gauge->sector()->endAngle, 360);
    run(60);
    EXPECT_NEAR(gauge->shown(), 0.1f, 1e-6) << "EARTH at level 0 stops at the floor";
    panel->showJutsu(kFire);  // at its last level: all the way round
    run(60);
    // From 0.1 toward FIRE's target of 1, 60 frames add 0.4, giving 0.5.
    EXPECT_NEAR(gauge->shown(), 0.5f, 1e-4);
    run(120);
    // 120 more frames would add 0.8, but the value stops at the target of 1, so the sector starts
    // at 0 degrees.
    EXPECT_FLOAT_EQ(gauge->shown(), 1.0f);
    EXPECT_NEAR(gauge->sector()->startAngle, 0, 1e-3);
}

TEST(JutsuLevelGaugeShare, ATableWithoutAWayToGoIsFull) {
    UpgradePrice flat[4] = {{5, 0}, {5, 10}, {5, 20}, {5, 30}};
    UpgradePrice rising[4] = {{10, 0}, {20, 10}, {30, 20}, {50, 30}};
    // All values are equal, so there is no way to go and the gauge is full.
    EXPECT_EQ(JutsuLevelGauge::share(flat, 4, 5, 1), 1.0f);
    // (20 − 10) / (50 − 10) = 0.25.
    EXPECT_EQ(JutsuLevelGauge::share(rising, 4, 50, 1), 0.25f);
    // Level 9 is held to entry 3: (50 − 10) / 40 = 1.
    EXPECT_EQ(JutsuLevelGauge::share(rising, 4, 50, 9), 1.0f);
    // A count of 0 returns 1 before the table is read.
    EXPECT_EQ(JutsuLevelGauge::share(rising, 0, 50, 0), 1.0f);
}

TEST_F(NinjutsuTest, TheArrowsShowBlinkAndGoForGood) {
    NinjutsuPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    const std::optional<Spot> left = element(NinjutsuPanel::kLayout, 8);
    ASSERT_TRUE(left);
    // Seconds after opening, and whether the arrows show then.
    const struct {
        float at;
        bool shown;
    } script[] = {{0.5f, true}, {1.95f, true}, {2.07f, false}, {2.2f, true},   {2.32f, false},
                  {3.7f, true}, {3.8f, false}, {4.2f, false},  {4.45f, false}, {9.0f, false}};
    // Between 2 and 4 s the arrows show when floor(8t) is odd: 2.2 gives 17 and shows, 2.32 gives
    // 18 and hides; from 4 s on they stay hidden.
    float t = 0;
    for (const auto& s : script) {
        // Frames run until the clock is within half a frame of each scripted time, so each check
        // lands on the nearest frame.
        while (t < s.at - kFrame / 2) {
            app->frame(kFrame);
            t += kFrame;
        }
        for (int key : {8, 9}) {
            const Node* arrow = panel->root()->findChild(key);
            // −10000 is the panel's kOutOfSight.
            EXPECT_EQ(arrow->y == -10000, !s.shown) << "at " << s.at << " key " << key;
        }
    }
    EXPECT_EQ(panel->root()->findChild(8)->y, -10000);
    (void)left;
}

// ---- Touches reaching the panel ----

TEST_F(NinjutsuTest, TheTouchAreaTakesTheSwipesTheButtonItsTouchesAndTheRestGoesBelow) {
    NinjutsuPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    auto* screen = dynamic_cast<UpgradeView*>(below(1));
    const Rect<float> area = panel->hitRect();
    EXPECT_GT(area.size.x, 0);
    // One unit left of the area is outside it, so the touch goes below.
    EXPECT_EQ(panel->hitTest(area.origin.x - 1, area.origin.y + 10), nullptr);
    EXPECT_EQ(panel->hitTest(area.origin.x + 5, area.origin.y + 5), panel);
    const Rect<float> buy = panel->buyButton()->rect();
    const Vec2<float> at = panel->absolutePosition();
    // The buy button's rect is local to the panel, so the panel's absolute position is added to
    // reach its centre, and hitTest returns the button rather than the panel.
    EXPECT_EQ(
        panel->hitTest(at.x + buy.origin.x + buy.size.x / 2, at.y + buy.origin.y + buy.size.y / 2),
        panel->buyButton());
    // The tabs and DONE below still work.
    tap(screen->heroTab());
    frame();
    frame();
    // Tapping the hero tab below the panel replaced the panel with the hero panel.
    EXPECT_EQ(stack(), (Stack{"HeroUpgradePanel", "UpgradeView"}));
}

TEST_F(NinjutsuTest, ASwipeThroughTheStackTurnsTheCards) {
    NinjutsuPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    runUntilRest(panel);
    const Rect<float> area = panel->hitRect();
    // Over the cards, clear of the buy button.
    const float x = area.origin.x + 120, y = area.origin.y + area.size.y / 2;
    // The events go through the queue and the stack's hit testing instead of straight to the
    // panel; the move covers 40 and the end 80, which passes the distance.
    queue.touch(Event::TOUCH_BEGAN, 0, x, y);
    queue.touch(Event::TOUCH_MOVED, 0, x - 40, y);
    queue.touch(Event::TOUCH_ENDED, 0, x - 80, y);
    frame();
    // One frame delivers all three events and starts WATER's left turn.
    EXPECT_EQ(panel->card(kWater)->state(), JutsuCardState::TurningLeft);
    runUntilRest(panel);
    EXPECT_EQ(panel->selectedJutsu(), kWater);
}

// ---- A layout with parts missing ----

struct PanelMissingCase {
    const char* name;
    int panelKeys;  // the panel's layout has nodes 0 to panelKeys - 1
    bool cards;     // the card layouts are there
    const char* warning;
    int warnings;
};

class PanelMissingPartTest : public NinjutsuTest,
                             public ::testing::WithParamInterface<PanelMissingCase> {
  protected:
    using Builder = tools::democontent::LayoutBuilder;
    // A pack 5 of plain parts: the screen's tabs and panel area, the panel's first keys.
    void writePanelPack(int keys) {
        tools::democontent::LayoutPack pack;
        pack.add(0, [](Builder& l) {
            // Layout 0 of pack 5: keys 3 and 5 are buttons, key 11 is a 440 × 150 spot, and the
            // rest are small spots.
            for (int key = 0; key < 12; ++key) {
                if (key == 3 || key == 5)
                    l.button(static_cast<float>(key * 20), 120);
                else if (key == 11)
                    l.spot(0, -40, 440, 150);
                else
                    l.spot(0, static_cast<float>(key), 60, 20);
            }
        });
        // Layout 2 is the panel, and only keys below the given count are written.
        pack.add(2, [keys](Builder& l) {
            for (int key = 0; key < keys; ++key) {
                if (key == 0)
                    l.group(100, 0, [](Builder& g) {
                        g.spot(0, 0, 1, 1).spot(0, 0, 1, 1).bar(0, 0, Rgba(1, 1, 1, 255));
                    });
                else if (key == 1)
                    l.spot(-100, 10, 10, 10);
                else if (key == 6)
                    l.button(0, -50);
                else if (key == 7)
                    l.spot(0, 0, 300, 100);
                else
                    l.spot(0, static_cast<float>(key), 60, 20);
            }
        });
        bundle.writeFile("5", "mp", pack.build(5, 1));
    }
};

TEST_P(PanelMissingPartTest, OneWarningAndThatPartNotMadeWhileTheRestWorks) {
    const PanelMissingCase c = GetParam();
    writePanelPack(c.panelKeys);
    if (!c.cards) {
        // Only FIRE's card is left.
        tools::PackWriter cards;
        // Only composition 0 is written, so the other four cards find no layout and give four
        // warnings.
        cards.addComposition(0, 0, tools::RecordBuilder().u32(0));
        bundle.writeFile("83", "mp", cards.build());
    }
    LogCapture log;
    NinjutsuPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    runUntilRest(panel);
    swipe(panel, -80);
    runUntilRest(panel);
    int warnings = 0;
    for (const std::string& line : log.lines())
        warnings += line.find(c.warning) != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, c.warnings) << ::testing::PrintToString(log.lines());
    // The ring turns with or without its cards.
    EXPECT_EQ(panel->selectedJutsu(), kWater);
    const Rect<float> area = panel->hitRect();
    // Without node 7 the hit rect is the whole panel.
    if (c.panelKeys <= NinjutsuPanel::kTouchArea) {
        EXPECT_EQ(area.size.x, panel->rect().size.x);
        EXPECT_EQ(area.origin.y, panel->rect().origin.y);
    } else {
        EXPECT_EQ(area.size.x, 300);
    }
    // Without node 1 the cards are centred on (0, 0), where WATER sits once it reaches the front.
    if (c.panelKeys <= NinjutsuPanel::kFrontPlace) {
        EXPECT_EQ(panel->card(kWater)->node()->x, 0);
        EXPECT_EQ(panel->card(kWater)->node()->y, 0);
    }
    if (!c.cards) {
        EXPECT_NE(panel->card(kFire)->node(), nullptr);
        // A card without a layout keeps a null node, yet the ring still turns.
        EXPECT_EQ(panel->card(kWater)->node(), nullptr);
    }
}

// Each case names the warning text expected and how many times it should appear.
INSTANTIATE_TEST_SUITE_P(
    Keys, PanelMissingPartTest,
    ::testing::Values(PanelMissingCase{"TouchArea", 7, true, "{5, 2} has no node 7", 1},
                      PanelMissingCase{"FrontPlace", 1, true, "{5, 2} has no node 1", 1},
                      PanelMissingCase{"Cards", 10, false, "JutsuCard", 4}),
    [](const ::testing::TestParamInfo<PanelMissingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vosk::test
