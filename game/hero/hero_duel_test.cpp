#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/app/game_random.h"
#include "game/hero/hero_test_support.h"

namespace vosk::test {
namespace {

constexpr float kDt = 1.0f / 30;

class HeroDuelTest : public HeroTest {
  protected:
    // The first player's hero in a duel state at a place, with no stroke.
    std::unique_ptr<Hero> heroIn(int state, Vec2<float> at) {
        map.bossCode = 32;
        auto hero = makeHero(at);
        hero->setState(state);
        HeroTestAccess::motion(*hero).position = HeroTestAccess::motion(*hero).previousPosition =
            at;
        HeroTestAccess::stroke(*hero).pointCount = 0;
        return hero;
    }
    static float speedOf(const Hero& h) { return std::hypot(h.velocity().x, h.velocity().y); }
    // Frames until the state changes (at most n); the state it reached.
    static int runUntilStateChanges(Hero& hero, int n = 400) {
        const int from = hero.state();
        for (int i = 0; i < n && hero.state() == from; ++i)
            hero.update(kDt);
        return hero.state();
    }
};

TEST_F(HeroDuelTest, FromTheStandOffTheHeroDashesFourHundredEightyShortOfThePoint) {
    auto hero = heroIn(kHeroSamuraiStandOff, {50, 0});
    EXPECT_TRUE(hero->samuraiDashTarget({1000, 60}));
    EXPECT_EQ(hero->state(), kHeroSamuraiDash);
    EXPECT_EQ(hero->motion().dashTarget, Vec2<float>(520, 60));
    EXPECT_NEAR(speedOf(*hero), 60, 0.05);
    EXPECT_GT(hero->velocity().x, 0);
    EXPECT_TRUE(!hero->facingLeft());
    // It waits on the target, its stroke dropped on the way.
    setStroke(*hero, {{100, 10}, {150, 10}});
    EXPECT_EQ(runUntilStateChanges(*hero), kHeroSamuraiWait);
    EXPECT_EQ(hero->position(), Vec2<float>(520, 60));
    EXPECT_EQ(hero->stroke().pointCount, 0);
}

TEST_F(HeroDuelTest, OutsideItsStatesADashCallChangesNothing) {
    struct Case {
        int state;
        bool target, step;
    } cases[] = {{kHeroStanding, false, false},       {kHeroRunning, false, false},
                 {kHeroSamuraiDash, false, false},    {kHeroSamuraiPass, false, false},
                 {kHeroSamuraiReturn, false, false},  {kHeroKnockedBack, false, false},
                 {kHeroSamuraiStandOff, true, false}, {kHeroSamuraiWait, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        {
            auto hero = heroIn(c.state, {200, 0});
            HeroTestAccess::motion(*hero).velocity = {1, 2};
            EXPECT_EQ(hero->samuraiDashStep(), c.step);
            if (!c.step) {
                EXPECT_EQ(hero->state(), c.state);
                EXPECT_EQ(hero->velocity(), Vec2<float>(1, 2));
            }
        }
        auto hero = heroIn(c.state, {200, 0});
        HeroTestAccess::motion(*hero).velocity = {1, 2};
        EXPECT_EQ(hero->samuraiDashTarget({300, 100}), c.target);
        if (!c.target) {
            EXPECT_EQ(hero->state(), c.state);
            EXPECT_EQ(hero->position(), Vec2<float>(200, 0));
            EXPECT_EQ(hero->velocity(), Vec2<float>(1, 2));
        }
    }
}

TEST_F(HeroDuelTest, FromTheWaitItReappearsOnTheFarSideAndDashesThrough) {
    struct Case {
        float x;
        long draw;
        Vec2<float> placed;
        float beyond;
    } cases[] = {
        // Left of the arena: placed on the left, through to the right edge.
        {-300, 15, {300 - 480, 100}, 1060},
        // Right of it: placed on the right at up to 15 degrees.
        {1300, 15, {300 + 480, 100}, -60},
        {1300, 30, {300 + 480 * std::cos(0.2617994f), 100 - 480 * std::sin(0.2617994f)}, -60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        auto hero = heroIn(kHeroSamuraiWait, {c.x, 0});
        {
            ScriptedRandom random({c.draw});
            EXPECT_TRUE(hero->samuraiDashTarget({300, 100}));
        }
        EXPECT_EQ(hero->state(), kHeroSamuraiPass);
        EXPECT_NEAR(hero->position().x, c.placed.x, 0.01);
        EXPECT_NEAR(hero->position().y, c.placed.y, 0.01);
        EXPECT_NEAR(speedOf(*hero), 60, 0.05);
        EXPECT_EQ(hero->facingLeft(), c.beyond < 0);
        EXPECT_EQ(runUntilStateChanges(*hero), kHeroSamuraiWait);
        EXPECT_TRUE(c.beyond < 0 ? hero->position().x < c.beyond : hero->position().x > c.beyond);
    }
}

TEST_F(HeroDuelTest, TheStepHomeReturnsToTheStandOff) {
    auto hero = heroIn(kHeroSamuraiWait, {1100, 200});
    EXPECT_TRUE(hero->samuraiDashStep());
    EXPECT_EQ(hero->state(), kHeroSamuraiReturn);
    EXPECT_EQ(hero->motion().dashTarget, Vec2<float>(50, 0));
    EXPECT_NEAR(speedOf(*hero), 30, 0.05);
    EXPECT_TRUE(hero->facingLeft());
    EXPECT_EQ(runUntilStateChanges(*hero), kHeroSamuraiStandOff);
    EXPECT_EQ(hero->position(), Vec2<float>(50, 0));
}

TEST_F(HeroDuelTest, InTheStandOffTheStrokeCutsWhereItLiesUntilItAges) {
    auto hero = heroIn(kHeroSamuraiStandOff, {50, 0});
    map.slashAnswer = 0;
    // Two pieces to be slashed, one piece of a short segment, and a repeated point.
    setStroke(*hero, {{100, 50}, {150, 60}, {150, 60}, {200, 70}});
    HeroTestAccess::stroke(*hero).points[3].segment = 1;
    HeroTestAccess::stroke(*hero).active = true;
    // Held, the stroke is cut again every frame, however old.
    for (int i = 0; i < 3; ++i)
        hero->update(0.01f);
    EXPECT_EQ(map.cuts.size(), 3u);
    EXPECT_EQ(hero->stroke().pointCount, 4);
    EXPECT_EQ(hero->stroke().points[0].status, 1);
    // Lifted, it goes in the first frame its first point is older than half a tick.
    HeroTestAccess::stroke(*hero).active = false;
    for (StrokePoint& p : HeroTestAccess::stroke(*hero).points)
        p.age = 0;
    hero->update(0.01f);  // 0.33 of a tick
    EXPECT_EQ(hero->stroke().pointCount, 4);
    hero->update(0.01f);  // 0.67
    EXPECT_EQ(hero->stroke().pointCount, 0);
    EXPECT_EQ(map.cuts.size(), 5u);
    EXPECT_EQ(map.cuts[0].p0, Vec2<float>(100, 50));
    EXPECT_EQ(map.cuts[0].p1, Vec2<float>(150, 60));
    EXPECT_EQ(map.cuts[0].slashId, 0);
    EXPECT_EQ(hero->state(), kHeroSamuraiStandOff);
}

// FIRE fired in the duel: the hero stands in the stand-off, never in state 6, so the stand-off
// counts as standing for the leap and the strike.
TEST_F(HeroDuelTest, AFirePowerInTheDuelLeapsAndStrikes) {
    auto hero = heroIn(kHeroStanding, {50, 0});
    HeroTestAccess::powers(*hero).code = kPowerFire;
    HeroTestAccess::powers(*hero).stepTime = 0;
    hero->update(kDt);
    EXPECT_EQ(hero->state(), kHeroLeap);

    auto landed = heroIn(kHeroSamuraiStandOff, {50, 0});
    HeroTestAccess::powers(*landed).code = kPowerFire;
    HeroTestAccess::powers(*landed).stepTime = 100;
    landed->update(kDt);
    EXPECT_EQ(landed->powers().code, kPowerNone);
    EXPECT_EQ(map.fireStrikes.size(), 1u);
}

}  // namespace
}  // namespace vosk::test
