/*
 * Tests the hero's powers: which power each gesture code fires and what it costs, how each power's
 * timer reads the price table at the profile's clamped level, the frame-by-frame course of WIND,
 * FURY, WATER, EARTH and FIRE, when a gesture may start, and when the manager's power buttons
 * start one. The fixture writes an effect pack and a price table whose values can be told apart,
 * and fills the first slot's charge. Its helpers build a standing hero or one already in its
 * gesture, and step frames until a condition holds. PowerHero records every power sound in play
 * order, so a test can compare the whole list at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/hero/hero.h"
#include "game/hero/hero_manager.h"
#include "game/hero/hero_test_access.h"
#include "game/hero/hero_test_support.h"
#include "game/hero/power_slots.h"

namespace vosk::test {
namespace {

// One frame at 30 frames a second; the frame limits and the NEAR tolerances below are counted in
// this step.
constexpr float kDt = 1.0f / 30;
using Sounds = std::vector<std::string>;

// A hero that notes the power sounds it plays.
class PowerHero : public Hero {
  public:
    using Hero::Hero;
    void playWindSound() override {
        sounds.push_back("wind");
        Hero::playWindSound();
    }
    void playWaterSound() override {
        sounds.push_back("water");
        Hero::playWaterSound();
    }
    void playPowerShout() override {
        sounds.push_back("shout");
        Hero::playPowerShout();
    }
    void playLandingSound() override {
        sounds.push_back("landing");
        Hero::playLandingSound();
    }
    void playEarthSound() override {
        sounds.push_back("earth");
        Hero::playEarthSound();
    }
    void playFireSound() override {
        sounds.push_back("fire");
        Hero::playFireSound();
    }
    void playNoPowerSound() override {
        sounds.push_back("no power");
        Hero::playNoPowerSound();
    }

    // Compared whole, so a sound played twice or not at all fails the test as surely as a wrong
    // one.
    Sounds sounds;
};

// Effect clip i of pack 79 lasts (i + 1) / 10 s: clip 0 0.1 s, clip 11 1.2 s, clip 12 1.3 s.
// Power slot s lasts 10 s + level + 1 at each level, so every slot and level differ.
class HeroPowerTest : public HeroTest {
  protected:
    HeroPowerTest() {
        // Writes the effect pack whose clip lengths the comment above gives; clipLength reads them
        // back through the hero's effect node.
        bundle.writeFile("79", "mp", fakeHeroPack(79, 16, 16, false));
        for (int s = 0; s < GameTables::kPowers; ++s)
            for (int l = 0; l < GameTables::kPowerPriceLevels; ++l)
                world.tables().powerPrices[s][l].value = price(s, l);
        fillCharge();
    }

    // Example: slot 2 at level 0 gives 21 and slot 4 at level 3 gives 44, so a timer holding the
    // value of the wrong slot or level shows up as a wrong number.
    static float price(int slot, int level) { return 10.0f * slot + level + 1; }

    void fillCharge() {
        // Reset first and then add the maximum, so the charge fraction reads exactly 1.0;
        // GestureCodesFireTheirPowers compares it with 1.0 and 0.0 exactly.
        profile().resetPowerCharges(0);
        profile().addPowerCharge(profile().powerChargeMax(0, 0), 0);
    }

    std::unique_ptr<PowerHero> standingHero() {
        auto hero = std::make_unique<PowerHero>(&manager, &map, Vec2<float>(300, map.ground), 0,
                                                kFirstPlayerHeroId);
        manager.first = hero.get();
        hero->setState(kHeroStanding);
        // Puts the hero on the map's ground, so the leaping powers start from standing and the
        // WATER strike starts kWaterStart above that ground.
        HeroTestAccess::motion(*hero).position = {300, map.ground};
        // The hero's construction starts the charge afresh.
        fillCharge();
        return hero;
    }

    // A hero whose gesture overlay is open.
    std::unique_ptr<PowerHero> gestureHero() {
        auto hero = standingHero();
        HeroTestAccess::phase(*hero).state = kHeroGesture;
        return hero;
    }

    // Frames until done answers true, at most limit seconds; the number of frames run.
    static int runUntil(Hero& hero, const std::function<bool()>& done, float limit = 20) {
        int frames = 0;
        // done is checked before each frame, so a condition that already holds runs no frames; the
        // default limit of 20 s is 600 frames.
        while (!done() && frames * kDt < limit) {
            hero.update(kDt);
            ++frames;
        }
        return frames;
    }

    // Reads whichever clip the effect node holds now, so calling it again after a clip change
    // gives the new clip's length.
    static float clipLength(Hero& hero) { return AnimationControl(hero.effectNode()).length(); }
};

// Gestures 5 and -1 have no power, so activatePowerOfGesture returns before spending charge and
// the hero stays in its gesture; a failed gesture only ends the gesture. WATER alone stays in
// kHeroGesture, because its strike is still to fall.
TEST_F(HeroPowerTest, GestureCodesFireTheirPowers) {
    const struct {
        int gesture;
        bool success;
        int power;
        int state;
        bool chargeUsed;
    } cases[] = {
        {0, true, kPowerFire, kHeroPowerDone, true}, {1, true, kPowerWater, kHeroGesture, true},
        {2, true, kPowerWind, kHeroPowerDone, true}, {3, true, kPowerEarth, kHeroPowerDone, true},
        {4, true, kPowerFury, kHeroPowerDone, true}, {2, false, kPowerNone, kHeroPowerDone, false},
        {5, true, kPowerNone, kHeroGesture, false},  {-1, true, kPowerNone, kHeroGesture, false},
    };
    for (const auto& c : cases) {
        auto hero = gestureHero();
        // Reset for each case, so the expected count of one shows that a single charge is spent
        // per power and none for a gesture without a power.
        profile().achievements.usePowerUpNumber = 0;
        hero->finishPowerGesture(c.gesture, c.success);
        EXPECT_EQ(hero->powers().code, c.power) << c.gesture << " " << c.success;
        EXPECT_EQ(hero->state(), c.state) << c.gesture << " " << c.success;
        // A fraction of 0 after one use means a power spends the whole charge of slot 0.
        EXPECT_EQ(profile().powerChargeFraction(0, 0), c.chargeUsed ? 0.0f : 1.0f) << c.gesture;
        EXPECT_EQ(profile().achievements.usePowerUpNumber, c.chargeUsed ? 1 : 0) << c.gesture;
    }
}

// Each power's timer holds its slot's value at the profile's level, read when the timer starts;
// the slot is the one the upgrade screen's caption of that power names.
TEST_F(HeroPowerTest, TimersReadTheirSlotAtTheProfileLevel) {
    // The FURY case holds level 9 and reads at 3, and the EARTH case holds -3 and reads at 0:
    // powerDuration clamps the level into 0 to kPowerPriceLevels - 1. In the tutorial place EARTH
    // takes kTutorialEarthTime and reads no slot.
    const struct {
        int gesture;
        const char* label;
        int slot;
        int level;    // as the profile holds it
        int readsAt;  // the level it counts as
        int timer;
        bool tutorial;
        float expected;  // 0: the slot's price at readsAt
    } cases[] = {
        {2, "WINDJUTSU", 3, 1, 1, 0, false, 0},     {4, "FURYJUTSU", 4, 9, 3, 1, false, 0},
        {1, "WATERJUTSU", 1, 2, 2, 2, false, 0},    {3, "EARTHJUTSU", 2, -3, 0, 3, false, 0},
        {3, "EARTHJUTSU", 2, 1, 1, 3, true, 60000},
    };
    for (const auto& c : cases) {
        map.setPlace(c.tutorial ? PlaceId::Tutorial : PlaceId::BambooForest);
        std::fill(std::begin(profile().upgrades.powerLevel),
                  std::end(profile().upgrades.powerLevel), 0);
        profile().upgrades.powerLevel[c.slot] = c.level;
        auto hero = gestureHero();
        // Ties the gesture code to the caption of the power it fires, so the slot column really
        // belongs to that power.
        ASSERT_STREQ(powerOfGesture(c.gesture)->label, c.label);
        const float expected = c.expected > 0 ? c.expected : price(c.slot, c.readsAt);
        hero->finishPowerGesture(c.gesture, true);
        // WATER and EARTH start their timer when their strike is over.
        runUntil(*hero, [&] { return hero->powers().timers[c.timer] > 0; });
        EXPECT_FLOAT_EQ(hero->powers().timers[c.timer], expected) << c.label;
        // Only the fired power's own timer may start; the four timers are indexed 0 to 3 as
        // activatePower and its strikes set them.
        for (int t = 0; t < 4; ++t) {
            if (t != c.timer) {
                EXPECT_LE(hero->powers().timers[t], 0) << c.label << " timer " << t;
            }
        }
    }
}

TEST_F(HeroPowerTest, WindEndsWithItsClipWhileItsTimerRunsOn) {
    auto hero = gestureHero();
    hero->finishPowerGesture(2, true);
    EXPECT_EQ(hero->sounds, Sounds{"wind"});
    // Clip 0 lasts 0.1 s, so WIND gives up its code after about three frames.
    EXPECT_NEAR(clipLength(*hero), 0.1f, 1e-5f) << "effect clip 0";
    EXPECT_EQ(hero->motion().effectAnchor, hero->position());
    const int frames = runUntil(*hero, [&] { return hero->powers().code == kPowerNone; });
    EXPECT_NEAR(frames * kDt, 0.1f, kDt + 1e-4f) << "the frame the 0.1 s clip has run out";
    // The WIND timer holds price(3, 0), which is 31, so it still runs long after the clip has
    // ended.
    EXPECT_GT(hero->powers().timers[0], 30);
}

TEST_F(HeroPowerTest, FuryDoublesSpeedsFreesStrokesAndStopsItsLoopWithItsTimer) {
    // A 0.25 s timer runs out after about eight frames, which keeps the loop below short.
    world.tables().powerPrices[4][0].value = 0.25f;
    auto hero = gestureHero();
    hero->finishPowerGesture(4, true);
    EXPECT_EQ(hero->sounds, Sounds{"shout"});
    EXPECT_TRUE(HeroTestAccess::powerLoop(*hero).isPlaying());
    hero->update(kDt);
    // updatePower drops the FURY code on the first frame; from then on only timer 1 carries the
    // power.
    EXPECT_EQ(hero->powers().code, kPowerNone);
    EXPECT_FLOAT_EQ(hero->motion().runSpeed, 12);
    EXPECT_FLOAT_EQ(hero->motion().jumpSpeed, 24);
    EXPECT_FLOAT_EQ(hero->motion().slashSpeed, 60);
    const float stamina = hero->vitals().stamina;
    hero->touchBegan({100, 100}, {0, 0}, 0);
    hero->touchMoved({160, 100}, {0, 0}, 0);
    ASSERT_EQ(hero->stroke().pointCount, 2);
    EXPECT_EQ(hero->vitals().stamina, stamina) << "strokes cost nothing";
    hero->clearStroke();

    // The loop stops in the frame the timer goes below zero, which is the frame the sound loop
    // must stop in.
    while (hero->powers().timers[1] >= 0) {
        EXPECT_TRUE(HeroTestAccess::powerLoop(*hero).isPlaying()) << hero->powers().timers[1];
        hero->update(kDt);
    }
    EXPECT_FALSE(HeroTestAccess::powerLoop(*hero).isPlaying())
        << "stops in the frame the timer runs out";
    // Speeds return to their normal values one frame after the loop has stopped, as the run speed
    // of 6 shows.
    hero->update(kDt);
    EXPECT_FLOAT_EQ(hero->motion().runSpeed, 6);
}

TEST_F(HeroPowerTest, WaterStrikeFallsToTheSameHeightOverAnyGround) {
    // The strike starts at ground + 400 but always falls to y = 100: over ground 0 it falls 300 at
    // 14 a frame, about 22 frames, and over ground 260 it falls 560, 40 frames.
    for (float ground : {0.0f, 40.0f, 260.0f}) {
        map.ground = ground;
        auto hero = gestureHero();
        hero->finishPowerGesture(1, true);
        EXPECT_EQ(hero->motion().strikePosition, Vec2<float>(300, ground + 400)) << ground;
        EXPECT_NEAR(clipLength(*hero), 1.2f, 1e-5f) << "effect clip 11";
        float previous = hero->motion().strikePosition.y;
        while (hero->motion().strikePosition.y > 100) {
            hero->update(kDt);
            // The frame that would pass y = 100 clamps to it, as updateWaterStrike does with
            // kWaterFloor.
            const float expected = std::max(100.0f, previous - 420 * kDt);
            EXPECT_NEAR(hero->motion().strikePosition.y, expected, 1e-3f) << ground;
            EXPECT_EQ(hero->state(), kHeroGesture);
            previous = hero->motion().strikePosition.y;
        }
        EXPECT_EQ(hero->motion().strikePosition.y, 100) << ground;
        // The water sound plays once, in the frame the strike reaches the floor; activating WATER
        // plays none.
        EXPECT_EQ(hero->sounds, (Sounds{"water"})) << ground;
        EXPECT_NEAR(clipLength(*hero), 1.3f, 1e-5f) << "effect clip 12, once";
        EXPECT_EQ(hero->powers().code, kPowerWater);

        const int frames = runUntil(*hero, [&] { return hero->powers().code == kPowerNone; });
        // Two frames of slack: the burst clip's end is only seen in the first update after its
        // time has reached its length.
        EXPECT_NEAR(frames * kDt, 1.3f, 2 * kDt) << ground;
        EXPECT_EQ(hero->state(), kHeroPowerDone);
        // price(1, 0) is 11: the healing timer starts only once the burst clip is over.
        EXPECT_FLOAT_EQ(hero->powers().timers[2], price(1, 0));
        EXPECT_EQ(hero->motion().strikePosition.y, 100);
    }
}

// EARTH and FIRE leap from standing, turn 200 above the ground and act when they stand again.
TEST_F(HeroPowerTest, EarthAndFireLeapAndStrikeOnLanding) {
    const struct {
        int gesture;
        float ground;
    } cases[] = {{3, 0}, {3, 40}, {0, 0}, {0, 40}};
    for (const auto& c : cases) {
        map.ground = c.ground;
        map.shakes.clear();
        map.earthEffects.clear();
        map.fireStrikes.clear();
        map.mediumShakes = 0;
        auto hero = gestureHero();
        const int power = c.gesture == 3 ? kPowerEarth : kPowerFire;
        hero->finishPowerGesture(c.gesture, true);
        EXPECT_EQ(hero->sounds, Sounds{"shout"});
        EXPECT_EQ(hero->score().earthUses, power == kPowerEarth ? 1 : 0);

        // The first entry is kHeroPowerDone, set by activatePower; the hero then stands before the
        // leap begins.
        std::vector<int> states{hero->state()};
        float top = hero->position().y;
        int frames = 0;
        while (hero->powers().code == power && frames < 600) {
            // No shake with a duration may come before the landing; FIRE's per-frame medium shakes
            // are counted apart in mediumShakes.
            EXPECT_TRUE(map.shakes.empty());
            hero->update(kDt);
            ++frames;
            if (states.back() != hero->state())
                states.push_back(hero->state());
            top = std::max(top, hero->position().y);
        }
        const std::string name = (power == kPowerEarth ? "EARTH over " : "FIRE over ") +
                                 std::to_string(static_cast<int>(c.ground));
        EXPECT_EQ(states, (std::vector<int>{kHeroPowerDone, kHeroStanding, kHeroLeap,
                                            kHeroFallAfterSlash, kHeroStanding}))
            << name;
        // The hero turns once it is 200 above the ground, before it reaches the leap target 250
        // above it.
        EXPECT_GE(top, c.ground + 200) << name;
        EXPECT_LT(top, c.ground + 250) << name;
        // At the turn stepTime is set to kTopReached, and the landing check needs stepTime above
        // kBeforeTop.
        EXPECT_GE(hero->powers().stepTime, 100) << name;
        EXPECT_EQ(hero->position().y, c.ground) << name;
        if (power == kPowerEarth) {
            const float d = price(2, 0);
            EXPECT_EQ(hero->sounds, (Sounds{"shout", "landing", "earth"})) << name;
            EXPECT_EQ(map.shakes, std::vector<float>{d}) << name;
            EXPECT_EQ(map.earthEffects, std::vector<float>{d}) << name;
            EXPECT_FLOAT_EQ(hero->powers().timers[3], d) << name;
            EXPECT_TRUE(map.fireStrikes.empty()) << name;
            EXPECT_EQ(map.mediumShakes, 0) << name;
        } else {
            EXPECT_EQ(hero->sounds, (Sounds{"shout", "landing", "fire"})) << name;
            EXPECT_EQ(map.shakes, std::vector<float>{1.0f}) << name;
            EXPECT_EQ(map.fireStrikes, std::vector<Vec2<float>>{hero->position()}) << name;
            EXPECT_TRUE(map.earthEffects.empty()) << name;
            // One medium shake comes from activatePower and one from each updateLeapingPower
            // frame, the landing frame included, because that shake runs after the code is
            // cleared.
            EXPECT_EQ(map.mediumShakes, 1 + frames) << "at the start and every frame, " << name;
        }
        const int shakes = map.mediumShakes;
        // With the code back to kPowerNone, updatePower does nothing for this power.
        hero->update(kDt);
        EXPECT_EQ(map.mediumShakes, shakes) << "nothing after the landing, " << name;
        EXPECT_EQ(map.shakes.size(), 1u) << name;
    }
}

TEST_F(HeroPowerTest, KnockedOutOfTheLeapKeepsTheCodeUntilItStands) {
    auto hero = gestureHero();
    hero->finishPowerGesture(3, true);
    // A height above 60 shows the leap has begun but has not yet reached the turn 200 above the
    // ground.
    runUntil(*hero, [&] { return hero->state() == kHeroLeap && hero->position().y > 60; });
    ASSERT_EQ(hero->state(), kHeroLeap);
    // With no velocity the hero cannot rise to the turn height while knocked back, so the power
    // has to wait until it stands.
    HeroTestAccess::motion(*hero).velocity = Vec2<float>();
    hero->setState(kHeroKnockedBack);
    int knockedFrames = 0;
    // stepTime counts seconds while kBeforeTop is 50, so a hero standing again within 50 s still
    // reads as before the top and leaps anew instead of striking at once.
    while (hero->state() != kHeroStanding && knockedFrames < 300) {
        hero->update(kDt);
        ++knockedFrames;
        EXPECT_EQ(hero->powers().code, kPowerEarth) << "frame " << knockedFrames;
    }
    // More than 2 s shows the knock-back and the recovery ran their course before the hero stood.
    EXPECT_GT(knockedFrames * kDt, 2) << "the knock-back and the recovery ran";
    EXPECT_TRUE(map.earthEffects.empty());
    // Standing again, it leaps anew and the power lands.
    runUntil(*hero, [&] { return hero->powers().code == kPowerNone; });
    EXPECT_EQ(map.earthEffects.size(), 1u);
    EXPECT_EQ(hero->state(), kHeroStanding);
}

// Only a missing selection or too little charge plays the no-power sound; a running power, zero
// health or a state already in or past the gesture leaves the state alone and plays nothing. A
// hero 39 above the ground begins in place, while one 40 above drops first.
TEST_F(HeroPowerTest, StartingTheGesture) {
    const struct {
        const char* name;
        float charge;  // share of the maximum
        int first, second;
        float height;  // above the ground
        int state;
        int power;
        float health;
        int expected;
        bool noPower;
    } cases[] = {
        {"near the ground", 1, 0, 1, 0, kHeroStanding, 0, 100, kHeroGestureBegin, false},
        {"just under the jump height", 1, 0, 1, 39, kHeroLeap, 0, 100, kHeroGestureBegin, false},
        {"above the jump height", 1, 0, 1, 40, kHeroLeap, 0, 100, kHeroDropForGesture, false},
        {"second selection only", 1, -1, 5, 0, kHeroStanding, 0, 100, kHeroGestureBegin, false},
        {"first selection only", 1, 4, 6, 0, kHeroStanding, 0, 100, kHeroGestureBegin, false},
        {"no selection", 1, 6, -1, 0, kHeroStanding, 0, 100, kHeroStanding, true},
        {"short of charge", 0.99f, 0, 1, 0, kHeroStanding, 0, 100, kHeroStanding, true},
        {"already beginning", 1, 0, 1, 0, kHeroGestureBegin, 0, 100, kHeroGestureBegin, false},
        {"already in the gesture", 1, 0, 1, 0, kHeroGesture, 0, 100, kHeroGesture, false},
        {"state 24", 1, 0, 1, 0, 24, 0, 100, 24, false},
        {"a power runs", 1, 0, 1, 0, kHeroStanding, kPowerWind, 100, kHeroStanding, false},
        {"no health", 1, 0, 1, 0, kHeroStanding, 0, 0, kHeroStanding, false},
    };
    for (const auto& c : cases) {
        auto hero = standingHero();
        // Set after standingHero, whose own fillCharge would otherwise overwrite the charge under
        // test.
        profile().resetPowerCharges(0);
        profile().addPowerCharge(c.charge * profile().powerChargeMax(0, 0), 0);
        profile().powers.first = c.first;
        profile().powers.second = c.second;
        // The height is measured from the map's ground, so the 39 and 40 cases sit on either side
        // of the threshold.
        HeroTestAccess::motion(*hero).position.y = map.ground + c.height;
        HeroTestAccess::phase(*hero).state = c.state;
        HeroTestAccess::powers(*hero).code = c.power;
        HeroTestAccess::vitals(*hero).health = c.health;
        hero->startPowerGesture();
        EXPECT_EQ(hero->state(), c.expected) << c.name;
        EXPECT_EQ(hero->sounds, c.noPower ? Sounds{"no power"} : Sounds{}) << c.name;
    }
}

// The manager's power buttons: dead while EARTH or FIRE runs and on two places.
TEST_F(HeroPowerTest, PowerButtonsOfTheManager) {
    const struct {
        const char* name;
        int power;
        bool shipCargo, sakuraVariant;
        int player;
        bool starts;
    } cases[] = {
        {"ready", kPowerNone, false, false, 0, true},
        {"EARTH runs", kPowerEarth, false, false, 0, false},
        {"FIRE runs", kPowerFire, false, false, 0, false},
        {"ship cargo", kPowerNone, true, false, 0, false},
        {"sakura variant", kPowerNone, false, true, 0, false},
        {"no second player", kPowerNone, false, false, 1, false},
    };
    for (const auto& c : cases) {
        // Each case runs once for each of the two buttons, called through a pointer to member.
        for (auto button : {&HeroManager::powerButtonA, &HeroManager::powerButtonB}) {
            // The hero is spawned in an ordinary place; the place under test is set only after it
            // exists, so only the button sees that place.
            map.setPlace(PlaceId::BambooForest);
            HeroManager heroes(&map);
            ASSERT_TRUE(heroes.spawnHero({300, 0}));
            // Filled after the spawn, because building the hero starts the charge afresh.
            fillCharge();
            Hero* hero = heroes.firstPlayerHero();
            hero->setState(kHeroStanding);
            HeroTestAccess::powers(*hero).code = c.power;
            map.setPlace(c.shipCargo       ? PlaceId::ShipCargo
                         : c.sakuraVariant ? PlaceId::SakuraVariant
                                           : PlaceId::BambooForest);
            (heroes.*button)(c.player);
            EXPECT_EQ(hero->state(), c.starts ? kHeroGestureBegin : kHeroStanding) << c.name;
            // The button at most begins the gesture; it never changes the running power's code.
            EXPECT_EQ(hero->powers().code, c.power) << c.name;
        }
    }
}

}  // namespace
}  // namespace vosk::test
