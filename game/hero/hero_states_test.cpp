/*
 * Tests the hero's state machine in two parts: what setState does on entry to each state (clip
 * shown, velocity, facing, stroke, body rotation), and which state each one leads to as frames
 * run. Each test builds a hero through the fixture's standingHero or makeHero, sets its internals
 * through HeroTestAccess, and then drives it with setState and update. It then reads the fake map
 * for effects, slashes and hints. runUntilStateChanges steps frames until the next transition, so
 * most tests check one transition at a time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/app/game_random.h"
#include "game/hero/hero.h"
#include "game/hero/hero_steps_test_support.h"
#include "game/hero/hero_test_access.h"

namespace vosk::test {
namespace {

// A table cell holding NaN means "not checked": the loop tests cells with std::isnan, because NaN
// compares unequal to every value, itself included.
constexpr float kAny = std::numeric_limits<float>::quiet_NaN();
// One frame at 30 per second, the same step runUntilStateChanges uses by default.
constexpr float kDt = 1.0f / 30;

using HeroStatesTest = HeroStatesTestOn<WorldTest>;

// ---- Entry actions ----

struct EntryCase {
    int state;
    int clip;  // shown after the entry; -1 unchanged
    // Expected velocity after entry, or kAny to skip a component; the loop negates vx for
    // kHeroLowSlashEnd, so that row's run / 2 means -3.
    float vx, vy;
    int facing;  // -1 unchanged
    // True when entry leaves the stroke with no points; standingHero always starts with two.
    bool strokeCleared;
};

// Every row starts from a fresh standing hero moving right at 3, so a 3 in the table means entry
// kept the velocity and a 0 means entry stopped the hero.
TEST_F(HeroStatesTest, EntryActions) {
    // Expected speeds for the rows whose entry sets velocity: kHeroRunToCut runs at run,
    // kHeroLowSlashEnd keeps half of it backwards, and kHeroDropForGesture falls at jump.
    const float jump = 12, run = 6;
    const EntryCase cases[] = {
        {kHeroWalkIn, Hero::kClipRunStart, 3, 0, 1, true},
        {kHeroStopWalkIn, Hero::kClipStop, 3, 0, -1, true},
        {kHeroArenaCleared, Hero::kClipRunStart, 3, 0, 1, true},
        {kHeroLeaveArena, -1, 3, 0, -1, false},
        {kHeroRunning, Hero::kClipRunStart, 3, 0, -1, true},
        {kHeroBraking, Hero::kClipStop, 3, 0, -1, true},
        {kHeroDown, Hero::kClipDown, 0, 0, -1, true},
        // Turning to the stroke stops the run.
        {kHeroRunToStroke, Hero::kClipRunStart, 0, 0, 1, false},
        {kHeroBrakeBeforeLeap, Hero::kClipStop, 3, 0, -1, false},
        {kHeroLeap, Hero::kClipDash, kAny, kAny, 1, false},
        {kHeroFallAfterSlash, Hero::kClipAir, 0, 0, -1, false},
        {kHeroLeapToCut, Hero::kClipAir, kAny, kAny, 1, false},
        {kHeroRunToCut, Hero::kClipRun, run, 0, 1, false},
        {kHeroLowSlashEnd, Hero::kClipStop, run / 2, 0, -1, true},
        {kHeroDropForGesture, Hero::kClipAir, 0, -jump, -1, true},
        {kHeroLandForGesture, Hero::kClipLand, 0, 0, -1, true},
        {kHeroGestureBegin, Hero::kClipGesture, 0, 0, -1, true},
        {kHeroGesture, -1, 3, 0, -1, false},
        {kHeroPowerDone, Hero::kClipPowerDone, 0, 0, -1, true},
        {kHeroKnockedBack, Hero::kClipKnockedBack, 3, 0, -1, true},
        {kHeroRecovering, Hero::kClipRecover, 0, 0, -1, true},
        {kHeroKnockedDownDead, -1, 0, 0, -1, true},
        {kHeroPushed, Hero::kClipPushed, 3, 0, -1, true},
        {kHeroPushedThroughAir, Hero::kClipPushedAir, 3, 0, -1, true},
        {kHeroPushedFar, Hero::kClipPushed, 3, 0, -1, true},
        {kHeroPushedFarThroughAir, Hero::kClipPushedAir, 3, 0, -1, true},
        {kHeroSlammed, Hero::kClipSlammed, 0, 0, -1, true},
        {kHeroFallFromEdge, Hero::kClipLying, 3, 0, -1, true},
        {kHeroGettingUp, Hero::kClipGetUp, 0, 0, -1, true},
        {kHeroLyingDead, Hero::kClipDead, 0, 0, -1, true},
        {kHeroSamuraiStandOff, Hero::kClipGesture, 3, 0, 1, true},
        {kHeroSamuraiDash, Hero::kClipAir, 3, 0, -1, true},
        {kHeroSamuraiWait, -1, 3, 0, -1, true},
        {kHeroSamuraiPass, Hero::kClipSlash, 3, 0, -1, true},
        {kHeroSamuraiReturn, Hero::kClipAir, 3, 0, -1, true},
        {kHeroFlyIn, Hero::kClipAir, kAny, kAny, -1, true},
        {kHeroLanded, Hero::kClipLand, 0, 0, -1, true},
    };
    for (const EntryCase& c : cases) {
        auto hero = standingHero();
        // Facing is zeroed so a row can tell whether entry set it: -1 in the table expects it to
        // stay 0, and 1 expects entry to turn the hero right.
        HeroTestAccess::motion(*hero).facing = 0;
        // Taken before the entry, for the rows whose clip is -1 and must stay as it was.
        const int shown = shownClip(*hero);
        hero->setState(c.state);
        EXPECT_EQ(hero->state(), c.state);
        // Always kHeroStanding, since each row begins from its own new standing hero.
        EXPECT_EQ(hero->previousState(), kHeroStanding) << c.state;
        EXPECT_EQ(shownClip(*hero), c.clip < 0 ? shown : c.clip) << c.state;
        if (!std::isnan(c.vx)) {
            EXPECT_FLOAT_EQ(hero->motion().velocity.x,
                            c.vx * (c.state == kHeroLowSlashEnd ? -1 : 1))
                << c.state;
        }
        if (!std::isnan(c.vy)) {
            EXPECT_FLOAT_EQ(hero->motion().velocity.y, c.vy) << c.state;
        }
        EXPECT_EQ(hero->motion().facing, c.facing < 0 ? 0 : c.facing) << c.state;
        EXPECT_EQ(hero->stroke().pointCount == 0, c.strokeCleared) << c.state;
        // No entry in the table may leave the body tilted; only slashing rotates it.
        EXPECT_EQ(hero->bodyNode()->rotation, 0) << c.state;
    }
}

// kHeroSlashStart is passed through: setState goes on into kHeroSlashing before returning, which
// is why previousState reads kHeroSlashStart and not kHeroStanding.
TEST_F(HeroStatesTest, SlashStartEntersSlashingInTheSameCall) {
    auto hero = standingHero();
    HeroTestAccess::identity(*hero).slashId = 10;
    hero->setState(kHeroSlashStart);
    EXPECT_EQ(hero->state(), kHeroSlashing);
    EXPECT_EQ(hero->previousState(), kHeroSlashStart);
    EXPECT_EQ(map.slashesBegun, std::vector<int>{10});
    EXPECT_EQ(map.kinds(), std::vector<int>{6});
    // Slashing faces the first cut point and turns the body toward it.
    EXPECT_EQ(hero->stroke().start, Vec2<float>(400, 10));
    EXPECT_EQ(hero->motion().facing, 1);
    // The hero at (300, 0) and the cut start at (400, 10) give an offset of (100, 10), so the body
    // turns by -atan2(10, 100), about -5.71 degrees.
    EXPECT_NEAR(hero->bodyNode()->rotation, -std::atan2(10.0, 100.0) * 180 / M_PI, 1e-3);
    EXPECT_EQ(shownClip(*hero), Hero::kClipSlash);
}

// State 77 has no table entry, so setState only records it and update changes neither the state
// nor the velocity.
TEST_F(HeroStatesTest, StatesOutsideTheTableAreStoredOnly) {
    auto hero = standingHero();
    const Vec2<float> v = hero->motion().velocity;
    hero->setState(77);
    EXPECT_EQ(hero->state(), 77);
    hero->update(kDt);
    EXPECT_EQ(hero->state(), 77);
    EXPECT_EQ(hero->motion().velocity, v);
}

// ---- Where states lead ----

TEST_F(HeroStatesTest, KnockedBackRecoversOrStaysDown) {
    // With health 50 the hero recovers and stands; with 0 it stays knocked down.
    for (float health : {50.0f, 0.0f}) {
        auto hero = standingHero();
        hero->setState(kHeroKnockedBack);
        HeroTestAccess::vitals(*hero).health = health;
        // Steps of 0.05 s: leaving the state after about 2 s means about 40 frames, with one frame
        // of slack.
        const int frames = runUntilStateChanges(*hero, 200, 0.05f);
        EXPECT_NEAR(frames * 0.05f, 2.0f, 0.051f) << health;
        EXPECT_EQ(hero->state(), health > 0 ? kHeroRecovering : kHeroKnockedDownDead);
        // A dead hero never leaves kHeroKnockedDownDead, so this run uses up all 100 frames and
        // the state stays the same.
        runUntilStateChanges(*hero, 100);
        EXPECT_EQ(hero->state(), health > 0 ? kHeroStanding : kHeroKnockedDownDead);
    }
}

// Each push starts at height 200 moving left at 20 from x 300, which reaches the view's left edge;
// the slam pins the hero at x 20 and zeroes its velocity.
TEST_F(HeroStatesTest, PushedIntoAViewEdgeIsSlammed) {
    for (int state : {kHeroPushed, kHeroPushedFar, kHeroPushedThroughAir}) {
        auto hero = standingHero();
        hero->setState(state);
        HeroTestAccess::motion(*hero).position.y = 200;
        HeroTestAccess::motion(*hero).velocity = {-20, 5};
        runUntilStateChanges(*hero, 100);
        // A ground push may pass through one other state before the slam, so it gets a second run;
        // the push through the air must slam on its first change.
        if (state != kHeroPushedThroughAir && hero->state() != kHeroSlammed)
            runUntilStateChanges(*hero, 100);
        EXPECT_EQ(hero->state(), kHeroSlammed) << state;
        EXPECT_FLOAT_EQ(hero->position().x, 20) << state;
        EXPECT_EQ(hero->motion().velocity, Vec2<float>()) << state;
        // A slammed hero next falls from the edge.
        runUntilStateChanges(*hero, 100);
        EXPECT_EQ(hero->state(), kHeroFallFromEdge);
    }
}

// From (500, 40) with a small sideways speed, the hero comes down to y 0, and its health picks
// between getting up and lying dead.
TEST_F(HeroStatesTest, PushedThroughTheAirLandsAliveOrDead) {
    for (float health : {10.0f, 0.0f}) {
        auto hero = standingHero();
        hero->setState(kHeroPushedThroughAir);
        HeroTestAccess::vitals(*hero).health = health;
        HeroTestAccess::motion(*hero).position = {500, 40};
        HeroTestAccess::motion(*hero).velocity = {2, 0};
        runUntilStateChanges(*hero, 200);
        EXPECT_EQ(hero->state(), health > 0 ? kHeroGettingUp : kHeroLyingDead);
        EXPECT_EQ(hero->position().y, 0);
    }
}

// The landed hero waits out the story panels, then stands off against the samurai where he
// waits; among his crew alone it stands free to run and cut, not frozen in a duel's stance.
TEST_F(HeroStatesTest, FlyInLandsThenWaitsForTheHint) {
    // Each case pairs a boss code with the state expected once the hint goes idle; -1 is the case
    // with no boss.
    const struct {
        int boss;
        int after;
    } cases[] = {{32, kHeroSamuraiStandOff}, {-1, kHeroStanding}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boss);
        // The place and arena are set before makeHero, because a hero made here begins in
        // kHeroFlyIn instead of standing.
        map.setPlace(PlaceId::ShipCargo);
        map.arenaLeft = 100;
        map.hintIdle = false;
        map.hintState = 0;
        map.bossCode = c.boss;
        auto hero = makeHero();
        ASSERT_EQ(hero->state(), kHeroFlyIn);
        EXPECT_EQ(hero->position(), Vec2<float>(-150, 350));
        // It enters off-screen at (-150, 350) with a speed of 15.
        EXPECT_NEAR(heroLength(hero->motion().velocity), 15, 1e-3);
        runUntilStateChanges(*hero, 400);
        EXPECT_EQ(hero->state(), kHeroLanded);
        EXPECT_EQ(hero->position().y, 0);
        EXPECT_EQ(map.hintState, 13);
        // While hintIdle is false, kHeroLanded holds frame after frame.
        for (int i = 0; i < 5; ++i)
            hero->update(kDt);
        EXPECT_EQ(hero->state(), kHeroLanded);
        const float landed = hero->position().x;
        map.hintIdle = true;
        // A single frame after the hint goes idle is enough to leave kHeroLanded.
        hero->update(kDt);
        EXPECT_EQ(hero->state(), c.after);
        // The stand-off's mark is 50 into the arena; a standing hero stays where it landed.
        EXPECT_EQ(hero->position().x, c.after == kHeroSamuraiStandOff ? 150 : landed);
    }
}

// Phase time at 2.99 plus a 0.02 step passes 3 s, which takes one scripted draw: 49 shows the
// fidget clip, 50 keeps the stand clip, and either way the phase time restarts at 0.
TEST_F(HeroStatesTest, IdleFidgetOnTheSeededDraw) {
    for (long draw : {49L, 50L}) {
        auto hero = standingHero();
        // The stroke is emptied so the standing hero does not start a run toward it in this
        // update.
        HeroTestAccess::stroke(*hero).pointCount = 0;
        ScriptedRandom random({draw});
        HeroTestAccess::phase(*hero).time = 2.99f;
        hero->update(0.02f);
        EXPECT_EQ(shownClip(*hero), draw < 50 ? Hero::kClipFidget : Hero::kClipStand) << draw;
        EXPECT_FLOAT_EQ(hero->phase().time, 0);
    }
}

// Twelve frames of 1/32 s come to 0.375 s, so dust rises at the first three tenths of a second but
// not at 0.4 s.
TEST_F(HeroStatesTest, RunningRaisesDustEveryTenthOfASecond) {
    auto hero = standingHero();
    HeroTestAccess::stroke(*hero).pointCount = 0;
    // The target lies far to the right so the run does not end within the test's frames.
    HeroTestAccess::motion(*hero).runTarget = {900, 0};
    hero->setState(kHeroRunning);
    HeroTestAccess::motion(*hero).runAcceleration = {1, 0};
    ScriptedRandom random({50, 51, 0});
    for (int i = 0; i < 12; ++i)
        hero->update(1.0f / 32);
    // 0.3 s of running: three puffs, of kind 3 while the draw is below 51.
    EXPECT_EQ(map.kinds(), (std::vector<int>{3, 4, 3}));
    // The first puff, raised while running right, is not mirrored and has scale 1.
    EXPECT_EQ(map.effects[0].spawn.mirrored, 0);
    EXPECT_EQ(map.effects[0].spawn.scale, 1);
}

// A standing hero with stroke points switches to kHeroRunToStroke in a single update, aiming at
// the stroke's first point.
TEST_F(HeroStatesTest, ANewStrokeStartsTheRunInTheSameFrame) {
    auto hero = standingHero();
    setStroke(*hero, {{400, 10}, {350, 10}});
    hero->update(kDt);
    EXPECT_EQ(hero->state(), kHeroRunToStroke);
    EXPECT_EQ(hero->motion().runTarget, Vec2<float>(400, 10));
}

TEST_F(HeroStatesTest, ReachingTheStrokeStartSlashesOrLeaps) {
    // A start at height 10 is low enough to slash straight from the run; at 60 the hero brakes and
    // then leaps.
    for (float height : {10.0f, 60.0f}) {
        auto hero = standingHero();
        setStroke(*hero, {{400, height}, {350, height}});
        hero->update(kDt);
        ASSERT_EQ(hero->state(), kHeroRunToStroke);
        runUntilStateChanges(*hero, 200);
        if (height < 40) {
            EXPECT_EQ(hero->state(), kHeroSlashing) << "straight into the cut";
            EXPECT_EQ(hero->previousState(), kHeroSlashStart);
            EXPECT_EQ(map.count(1), 1);
        } else {
            EXPECT_EQ(hero->state(), kHeroBrakeBeforeLeap);
            runUntilStateChanges(*hero, 200);
            EXPECT_EQ(hero->state(), kHeroLeap);
        }
        EXPECT_GE(hero->position().x, 400);
    }
}

// When the stroke runs on to the right, the slash starts before the hero reaches x 600 but no
// earlier than x 500.
TEST_F(HeroStatesTest, ReachesEarlyWhenTheStrokeGoesOnAhead) {
    auto hero = standingHero();
    setStroke(*hero, {{600, 10}, {700, 10}});
    hero->update(kDt);
    runUntilStateChanges(*hero, 300);
    EXPECT_EQ(hero->state(), kHeroSlashing);
    EXPECT_LT(hero->position().x, 600);
    EXPECT_GE(hero->position().x, 500);
}

// When the leap ends, the hero is placed exactly on the stroke start, and phase.older keeps
// kHeroLeap as the state before kHeroSlashStart.
TEST_F(HeroStatesTest, PassedTestPutsTheHeroOnItsTarget) {
    auto hero = standingHero();
    HeroTestAccess::stroke(*hero).start = {377.7f, 63.3f};
    hero->setState(kHeroLeap);
    runUntilStateChanges(*hero, 100);
    EXPECT_EQ(hero->state(), kHeroSlashing);
    EXPECT_EQ(hero->previousState(), kHeroSlashStart);
    EXPECT_EQ(hero->phase().older, kHeroLeap);
    EXPECT_EQ(hero->position(), Vec2<float>(377.7f, 63.3f));
}

// With no stroke to chase and no health left, one update takes the standing hero down.
TEST_F(HeroStatesTest, HealthGoneTakesAStandingHeroDown) {
    auto hero = standingHero();
    HeroTestAccess::stroke(*hero).pointCount = 0;
    HeroTestAccess::vitals(*hero).health = 0;
    hero->update(kDt);
    EXPECT_EQ(hero->state(), kHeroDown);
}

// With the stroke emptied, the boss code alone moves the standing hero to the stand-off, at x 50,
// in its first update.
TEST_F(HeroStatesTest, TheSamuraiCallsTheHeroToTheStandOff) {
    map.bossCode = 32;
    auto hero = standingHero();
    HeroTestAccess::stroke(*hero).pointCount = 0;
    hero->update(kDt);
    EXPECT_EQ(hero->state(), kHeroSamuraiStandOff);
    EXPECT_EQ(hero->position().x, 50);
}

}  // namespace
}  // namespace vosk::test
