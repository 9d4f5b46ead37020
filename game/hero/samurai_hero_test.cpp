#include "game/hero/samurai_hero.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "game/app/game_random.h"
#include "game/hero/hero_steps_test_support.h"

namespace vosk::test {
namespace {

constexpr float kDt = 0.1f;
constexpr float kAny = std::numeric_limits<float>::quiet_NaN();

class SamuraiHeroTest : public SamuraiHeroTestOn<WorldTest> {
  protected:
    // A standing samurai at (400, 50) facing right, moving right at 3, its run target and the
    // cut of its stroke at (300, 60), behind it.
    std::unique_ptr<SamuraiHero> turnedSamurai() {
        auto s = makeSamurai();
        HeroTestAccess::motion(*s).facing = 1;
        HeroTestAccess::motion(*s).velocity = {3, 0};
        HeroTestAccess::motion(*s).runTarget = {300, 60};
        setStroke(*s, {{300, 60}, {250, 60}});
        return s;
    }
};

// Where the samurai's entries differ from the player's hero's: its own clip numbers, facing
// the player on standing, and no entry work in the player's walk, hit, duel and fly-in states.
TEST_F(SamuraiHeroTest, EntryActions) {
    const struct {
        int state;
        int clip;  // shown after the entry; -1 unchanged
        float vx, vy;
        int facing;
        bool strokeCleared;
    } cases[] = {
        {kHeroRunning, Hero::kClipRunStart, 3, 0, 1, true},
        {kHeroBraking, Hero::kClipStop, 3, 0, 1, true},
        // Standing turns to the player's hero at x 100.
        {kHeroStanding, Hero::kClipStand, 0, 0, 0, true},
        {kHeroDown, 10, 0, 0, 1, true},
        // Turning to the stroke stops the run.
        {kHeroRunToStroke, Hero::kClipRunStart, 0, 0, 0, false},
        {kHeroBrakeBeforeLeap, Hero::kClipStop, 3, 0, 1, false},
        {kHeroLeap, Hero::kClipDash, kAny, kAny, 0, false},
        {kHeroFallAfterSlash, Hero::kClipAir, 0, 0, 1, false},
        {kHeroLeapToCut, Hero::kClipAir, kAny, kAny, 0, false},
        {kHeroRunToCut, Hero::kClipRun, -5, 0, 0, false},
        {kHeroLowSlashEnd, Hero::kClipStop, 2.5f, 0, 1, true},
        {kHeroDropForGesture, Hero::kClipAir, 0, -12, 1, true},
        {kHeroLandForGesture, Hero::kClipLand, 0, 0, 1, true},
        {kHeroGestureBegin, 11, 0, 0, 1, true},
        {kHeroGesture, -1, 3, 0, 1, false},
        {kHeroPowerDone, 12, 0, 0, 1, true},
    };
    std::vector<int> plain;
    for (int state = 0; state < kHeroStateCount; ++state)
        plain.push_back(state);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        plain.erase(std::find(plain.begin(), plain.end(), c.state));
        auto s = turnedSamurai();
        const int shown = shownClip(*s);
        s->setState(c.state);
        EXPECT_EQ(s->state(), c.state);
        EXPECT_EQ(s->previousState(), kHeroStanding);
        EXPECT_EQ(shownClip(*s), c.clip < 0 ? shown : c.clip);
        if (!std::isnan(c.vx)) {
            EXPECT_FLOAT_EQ(s->motion().velocity.x, c.vx);
        }
        if (!std::isnan(c.vy)) {
            EXPECT_FLOAT_EQ(s->motion().velocity.y, c.vy);
        }
        EXPECT_EQ(s->motion().facing, c.facing);
        EXPECT_EQ(s->stroke().pointCount == 0, c.strokeCleared);
        EXPECT_EQ(s->bodyNode()->rotation, 0);
    }
    // Every other state (bar the slash start, which slashes at once) is only noted.
    plain.erase(std::find(plain.begin(), plain.end(), kHeroSlashStart));
    plain.erase(std::find(plain.begin(), plain.end(), kHeroSlashing));
    for (int state : plain) {
        SCOPED_TRACE(state);
        auto s = turnedSamurai();
        const int shown = shownClip(*s);
        s->setState(state);
        EXPECT_EQ(s->state(), state);
        EXPECT_EQ(shownClip(*s), shown);
        EXPECT_EQ(s->motion().velocity, Vec2<float>(3, 0));
        EXPECT_EQ(s->position(), Vec2<float>(400, 50));
        EXPECT_EQ(s->motion().facing, 1);
        EXPECT_EQ(s->stroke().pointCount, 2);
    }
}

TEST_F(SamuraiHeroTest, SlashStartSlashesTowardTheCutInTheSameCall) {
    auto s = turnedSamurai();
    s->setState(kHeroSlashStart);
    EXPECT_EQ(s->state(), kHeroSlashing);
    EXPECT_EQ(s->previousState(), kHeroSlashStart);
    EXPECT_EQ(map.slashesBegun, std::vector<int>{100});
    // No slash-start effect, unlike the player's hero.
    EXPECT_TRUE(map.kinds().empty());
    EXPECT_EQ(s->motion().runTarget, Vec2<float>(300, 60));
    EXPECT_EQ(s->motion().facing, 0);
    EXPECT_NEAR(s->bodyNode()->rotation, std::atan2(-10.0, -100.0) * 180 / M_PI, 1e-3);
    EXPECT_FLOAT_EQ(s->motion().velocity.x, 0);
    // Clip 8 once, then the slash looped.
    EXPECT_EQ(shownClip(*s), 8);
}

// The samurai's falls, the end of a low slash and the slam drop its stroke every frame, and
// lead on as the player's hero's do.
TEST_F(SamuraiHeroTest, FallsDropTheStrokeEveryFrame) {
    const struct {
        int state;
        int next;  // after the clip has ended; the state itself when it stays
    } cases[] = {
        {kHeroLowSlashEnd, kHeroStanding},
        {kHeroRecovering, kHeroStanding},
        {kHeroKnockedDownDead, kHeroKnockedDownDead},
        {kHeroPushed, kHeroPushedThroughAir},
        {kHeroPushedFar, kHeroPushedFarThroughAir},
        {kHeroPushedFarThroughAir, kHeroPushedFarThroughAir},
        {kHeroSlammed, kHeroFallFromEdge},
        {kHeroGettingUp, kHeroStanding},
        {kHeroLyingDead, kHeroLyingDead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        auto s = turnedSamurai();
        s->setState(c.state);
        // High above the ground, so no landing cuts the chain short.
        HeroTestAccess::motion(*s).position = {400, 1000};
        HeroTestAccess::motion(*s).velocity = Vec2<float>();
        setStroke(*s, {{300, 60}, {250, 60}});
        s->update(kDt);
        EXPECT_EQ(s->stroke().pointCount, 0);
        for (int i = 0; i < 40 && s->state() == c.state; ++i)
            s->update(kDt);
        EXPECT_EQ(s->state(), c.next);
    }
}

// The player's walk-in, arena exit, duel and fly-in states have no step for the samurai.
TEST_F(SamuraiHeroTest, ThePlayersOwnStatesDoNothingEachFrame) {
    for (int state : {kHeroWalkIn, kHeroStopWalkIn, kHeroArenaCleared, kHeroLeaveArena,
                      kHeroSamuraiStandOff, kHeroSamuraiDash, kHeroSamuraiWait, kHeroSamuraiPass,
                      kHeroSamuraiReturn, kHeroFlyIn, kHeroLanded}) {
        SCOPED_TRACE(state);
        auto s = turnedSamurai();
        s->setState(state);
        HeroTestAccess::motion(*s).runTarget = {1000, 50};
        s->update(kDt);
        EXPECT_EQ(s->state(), state);
        EXPECT_EQ(s->position(), Vec2<float>(400, 50));
        EXPECT_EQ(s->stroke().pointCount, 2);
    }
}

TEST_F(SamuraiHeroTest, AComputerDrivenSamuraiInSkinOnesArt) {
    auto s = makeSamurai();
    EXPECT_EQ(s->identity().slashId, 100);
    EXPECT_EQ(s->identity().heroId, SamuraiHero::kHeroId);
    EXPECT_EQ(s->identity().skin, 1);
    EXPECT_EQ(s->typeCode(), 32);
    EXPECT_EQ(s->isComputerDriven(), 1);
    EXPECT_EQ(s->state(), kHeroStanding);
    EXPECT_TRUE(s->facingLeft());
    EXPECT_EQ(s->position(), Vec2<float>(400, 50));
    EXPECT_FLOAT_EQ(s->vitals().health, 200);
    EXPECT_FLOAT_EQ(s->healthRatio(), 1);
    // The power step starts cleared, as the player's hero's does; nothing else is set.
    EXPECT_FLOAT_EQ(s->powers().stepTime, 0);
    // Clips 0-12 come from folder 77 (entry 2 four times as fast), 13-20 stay empty.
    for (int i = 0; i < Hero::kUsedClips; ++i)
        EXPECT_EQ(s->clip(i).animation != nullptr, i <= 12) << i;
    EXPECT_FLOAT_EQ(s->clip(Hero::kClipRunStart).speed, 4);
    EXPECT_TRUE(s->effectClip(0).animation);
}

TEST_F(SamuraiHeroTest, AtFullHealthItStandsThreeAndAHalfSecondsThenRunsToItsStroke) {
    auto s = makeSamurai();
    // Draws of 5: no fidget (5 mod 101), pattern 1, a jitter of -2.
    ScriptedRandom random({5});
    int frames = 0;
    while (s->state() == kHeroStanding && frames < 100) {
        s->update(kDt);
        ++frames;
        EXPECT_FLOAT_EQ(s->vitals().stamina, s->vitals().topStamina);
        EXPECT_FLOAT_EQ(s->vitals().strokeCostFactor, 0);
    }
    // 3.5 s of standing make the stroke; the next frame starts the run.
    EXPECT_GE(frames, 36);
    EXPECT_LE(frames, 37);
    EXPECT_EQ(s->state(), kHeroRunToStroke);
    EXPECT_EQ(s->stroke().pointCount, 31);
    EXPECT_FLOAT_EQ(s->vitals().stamina, s->vitals().topStamina);
}

TEST_F(SamuraiHeroTest, PatternThreeCrossesTheArenaFromItsMiddle) {
    auto s = makeSamurai();
    ScriptedRandom random({2});  // no jitter
    s->makeStroke(3);
    ASSERT_EQ(s->stroke().pointCount, 51);
    EXPECT_FLOAT_EQ(s->stroke().points[0].x, 240);
    EXPECT_FLOAT_EQ(s->stroke().points[0].y, 260);
    EXPECT_FLOAT_EQ(s->stroke().points[50].x, 200);
    EXPECT_FLOAT_EQ(s->stroke().points[50].y, 270);
    EXPECT_FLOAT_EQ(s->stroke().points[10].x, 400);
    EXPECT_FLOAT_EQ(s->stroke().points[10].y, 230);
    // Five legs of a fifth of the stroke time each.
    EXPECT_NEAR(s->stroke().time, 0.2f, 1e-5);
    EXPECT_EQ(s->stroke().points[50].status, 1);
}

TEST_F(SamuraiHeroTest, ItSlashesItsStrokeWithItsOwnId) {
    auto s = makeSamurai();
    map.slashAnswer = 0;
    ScriptedRandom random({2});
    s->makeStroke(3);
    for (int i = 0; i < 200 && s->stroke().pointCount > 0; ++i)
        s->update(1.0f / 30);
    ASSERT_FALSE(map.cuts.empty());
    for (const FakeMap::Cut& c : map.cuts)
        EXPECT_EQ(c.slashId, 100);
    EXPECT_EQ(map.slashesBegun.front(), 100);
}

}  // namespace
}  // namespace vosk::test
