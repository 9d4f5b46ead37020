#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "game/app/game_random.h"
#include "game/enemies/hangman_bullet.h"
#include "game/enemies/hangman_mine.h"
#include "game/enemies/hangman_test_support.h"

namespace vosk::test {
namespace {

namespace types = actor_types;

constexpr float kFrame = 1.0f / 30;
// One frame's move in ticks of 0.03 s.
constexpr float kTicks = kFrame * 33.333333333333336f;

// A reach of 30 gives a blast rectangle 36 wide and a hero test radius of 300. 15 is the damage
// every hit should report.
BodyRecordValues projectileValues() {
    BodyRecordValues v;
    v.name = "config_hangman_mine_test";
    v.healthMax = 1;
    v.weight = 5;
    v.slashDamage = 1;
    v.attackDistance = 30;
    v.attackDamage = 15;
    return v;
}

// The hangman's arena with a boss in the pool (so mines do not go off for want of one) and the
// hero at x 500.
class HangmanProjectileTest : public HangmanArenaFixture {
  protected:
    // The boss has full health, so bossHealthRatio stays above zero, and it answers slashes with a
    // miss.
    HangmanProjectileTest() : HangmanArenaFixture(500) {
        pool_->placeCutPart([&] {
            auto boss = std::make_unique<FakeActor>(pool_.get(), &map_, types::kHangman);
            boss->setHealth(1, 1);
            boss->answer = SlashAnswer::Miss;
            boss_ = boss.get();
            return boss;
        });
    }

    // The pool owns what it places. The raw pointer stays usable until the pool removes the actor.
    template <typename T>
    T* add(Vec2<float> at, Vec2<float> velocity) {
        T* made = nullptr;
        pool_->placeCutPart([&] {
            auto a = std::make_unique<T>(pool_.get(), &map_, at, velocity, projectileValues());
            made = a.get();
            return std::unique_ptr<Actor>(std::move(a));
        });
        return made;
    }
    // A mine lying armed at x, facing as asked (the facing is drawn at random).
    HangmanMine* lyingMine(float x, int facing, Vec2<float> velocity = {3, -10}) {
        // Each seed changes the facing drawn at construction. A mine with the wrong facing is
        // deleted before the next seed is tried.
        for (unsigned seed = 1;; ++seed) {
            seedGameRandom(seed);
            HangmanMine* m = add<HangmanMine>({x, 41}, velocity);
            if (m->facing() == facing) {
                // From y 41 falling 10 per tick, one frame of about 1.11 ticks moves it down some
                // 11, so it lands in this frame.
                frames(1);
                EXPECT_EQ(m->action(), HangmanMine::kLying);
                return m;
            }
            pool_->deleteType(types::kHangmanMine);
        }
    }
    // Real time and game time advance by the same step here.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            pool_->update(kFrame, kFrame);
    }
    // Counts the explosion cue among all the cues played so far, so a test compares the count
    // before and after.
    int explosions() const {
        int n = 0;
        for (const res::Id& id : played())
            n += id == res::Id(132, 4);
        return n;
    }

    FakeActor* boss_ = nullptr;
};

TEST_F(HangmanProjectileTest, AMineFliesStraightToTheFloorAndLiesThereArmed) {
    const Vec2<float> from(100, 200), v(3, -7);
    HangmanMine* m = add<HangmanMine>(from, v);
    EXPECT_EQ(m->state(), Actor::kActive);
    EXPECT_EQ(m->typeCode(), types::kHangmanMine);
    // The body offset lifts the cut outline so that its lowest point stands on the position.
    EXPECT_FLOAT_EQ(m->bodyOffset().y, -m->cutOutline().boundingRect().origin.y);
    // No gravity: every frame moves it by the same step until the floor stops it.
    int n = 0;
    Vec2<float> expected = from;
    // The limit of 100 frames bounds the loop if the mine never lands.
    while (m->action() == HangmanMine::kFlying && n < 100) {
        frames(1);
        ++n;
        expected = expected + v * kTicks;
        if (m->action() == HangmanMine::kFlying) {
            EXPECT_NEAR(m->position().y, expected.y, 1e-3);
        }
    }
    // From y 200 at 7 per tick, about 7.78 a frame, the 21st frame is the first at or below 40
    // (about 36.7). So the unclamped path lies within one step below the floor.
    EXPECT_GE(expected.y, 40 - 7 * kTicks);
    EXPECT_LE(expected.y, 40.0f) << "it lands in the first frame that reaches the floor";
    EXPECT_FLOAT_EQ(m->position().y, 40);
    EXPECT_NEAR(m->position().x, expected.x, 1e-3);
    // Landing zeroes only the vertical speed.
    EXPECT_EQ(m->velocity(), Vec2<float>(3, 0));
    EXPECT_EQ(played().back(), res::Id(132, 3));
    // Lying, it waits.
    frames(30);
    EXPECT_EQ(m->state(), Actor::kActive);
    EXPECT_TRUE(heroes().pushes.empty());
}

TEST_F(HangmanProjectileTest, ALyingMineBlastsAHeroInItsRectanglePushingAgainstItsFlight) {
    struct Case {
        const char* name;
        int facing;
        Vec2<float> velocity;
        float left;  // of the blast rectangle, from the mine
        Vec2<float> push;
    };
    // Facing alone sets the rectangle's left, -30 for 0 and -6 for 1. The sign of the horizontal
    // velocity alone sets the push, and zero pushes toward positive x.
    const Case cases[] = {
        {"facing left, thrown right", 0, {3, -10}, -30, {-2, 1}},
        {"facing right, thrown right", 1, {3, -10}, -6, {-2, 1}},
        {"facing left, thrown left", 0, {-3, -10}, -30, {2, 1}},
        {"thrown straight down", 1, {0, -10}, -6, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heroes().pushes.clear();
        heroes().calls.clear();
        map_.effects.clear();
        // At 20 from the mine the hero is well within the 300 test radius.
        heroes().position = {480, 40};
        heroes().hitAnswer = false;
        HangmanMine* m = lyingMine(500, c.facing, c.velocity);
        const Rect<float> r = m->blastRect();
        EXPECT_FLOAT_EQ(r.origin.x - m->position().x, c.left);
        EXPECT_FLOAT_EQ(r.size.x, 36);
        EXPECT_FLOAT_EQ(r.origin.y, 40);
        EXPECT_FLOAT_EQ(r.size.y, 70);
        // Missed: it stays.
        frames(1);
        EXPECT_EQ(m->state(), Actor::kActive);
        EXPECT_EQ(heroes().struck.back(), r) << "the hero tested in the rectangle";
        // From here the fake reports a hit, so this frame's test blasts.
        heroes().hitAnswer = true;
        const int before = explosions();
        frames(1);
        ASSERT_EQ(heroes().pushes.size(), 1u);
        const FakeHeroManager::Push& p = heroes().pushes[0];
        EXPECT_EQ(p.direction, c.push);
        EXPECT_FLOAT_EQ(p.speed, 40);
        EXPECT_FLOAT_EQ(p.damage, 15);
        EXPECT_EQ(p.area, r);
        EXPECT_EQ(heroes().calls.back(), "effect timer 2 0") << "the hero burns 2 s";
        EXPECT_EQ(explosions(), before + 1);
        // At the fixture's frame rate the slow count of 60 particles is thrown.
        EXPECT_EQ(map_.countSpray(1), 60) << "the burst below 60 frames a second";
        frames(1);
        EXPECT_TRUE(actorsOfType(types::kHangmanMine).empty());
    }
    // Tested only within ten times its reach.
    heroes().struck.clear();
    // At 350 from the mine the hero is beyond 10 times the reach of 30.
    heroes().position = {850, 40};
    lyingMine(500, 0);
    frames(2);
    EXPECT_TRUE(heroes().struck.empty());
}

TEST_F(HangmanProjectileTest,
       ALyingMineGoesOffHarmlesslyWithoutABossOrOnceArmedWhenTheHeroIsTaken) {
    struct Case {
        const char* name;
        bool unavailableOnLanding;
        bool armFirst;
        bool takeHero;
        bool bossGone;
        bool explodes;
    };
    const Case cases[] = {
        {"armed, then the hero is taken", false, true, true, false, true},
        {"landed while the hero was held, never armed", true, false, false, false, false},
        {"armed only once the hero was free, then taken", true, true, true, false, true},
        {"no boss left", false, false, false, true, true},
    };
    // At 60 frames a second the burst uses the fast count of 30.
    world_.fps = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map_.effects.clear();
        heroes().pushes.clear();
        heroes().frozen = false;
        // A hero who is unavailable from the start keeps the mine's action time from growing.
        heroes().unavailable = c.unavailableOnLanding;
        // At 400 from the mine the hero is never tested against its rectangle, so only harmless
        // blasts can happen.
        heroes().position = {100, 40};
        boss_->setHealth(1, 1);
        lyingMine(500, 0);
        // Three more lying frames show that the mine waits while nothing changes.
        frames(3);
        ASSERT_EQ(actorsOfType(types::kHangmanMine).size(), 1u);
        if (c.armFirst) {
            // One free frame is enough to arm the mine.
            heroes().unavailable = false;
            frames(1);
        }
        if (c.takeHero)
            heroes().freezeHero();
        // Zero health drops the boss's health ratio to zero, which sets the mine off.
        if (c.bossGone)
            boss_->setHealth(0, 1);
        frames(1);
        EXPECT_EQ(actorsOfType(types::kHangmanMine).empty(), c.explodes);
        EXPECT_EQ(map_.countSpray(1), c.explodes ? 30 : 0) << "the burst at 60 frames a second";
        EXPECT_TRUE(heroes().pushes.empty());
        // Removes a surviving mine so the next case starts with exactly one.
        pool_->deleteType(types::kHangmanMine);
    }
}

TEST_F(HangmanProjectileTest, SlashesAndPowersNeverTouchTheMineOrTheBullet) {
    HangmanMine* mine = lyingMine(300, 0);
    HangmanBullet* bullet = add<HangmanBullet>({600, 100}, {0, 0});
    heroes().position = {900, 40};
    for (Actor* a : {static_cast<Actor*>(mine), static_cast<Actor*>(bullet)}) {
        const Vec2<float> p = a->position();
        pool_->clearSlashPoints();
        // A segment 80 wide just above each projectile's position, crossing its small shape.
        EXPECT_FALSE(pool_->slashActors({p.x - 40, p.y + 8}, {p.x + 40, p.y + 10}, 0));
    }
    pool_->broadcastPowerStrike({300, 40});
    pool_->broadcastPowerEffect(3);
    frames(5);
    for (Actor* a : {static_cast<Actor*>(mine), static_cast<Actor*>(bullet)}) {
        EXPECT_EQ(a->health(), 1);
        EXPECT_EQ(a->state(), Actor::kActive);
    }
    EXPECT_TRUE(heroes().slashed.empty());
    EXPECT_EQ(map_.count(EffectKind::Spray), 0) << "nothing burns";
    EXPECT_EQ(map_.count(10) + map_.count(11), 0) << "no slash marks";
}

TEST_F(HangmanProjectileTest, ABulletFliesStraightAndKnocksBackAHeroItMeets) {
    // Built through the pool by its code.
    ASSERT_TRUE(pool_->spawn(types::kHangmanBullet, {100, 60}, {4, 0.5f}, true));
    Actor* spawned = pool_->actorAt(pool_->lastSpawnIndex());
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->typeCode(), types::kHangmanBullet);
    EXPECT_EQ(spawned->velocity(), Vec2<float>(4, 0.5f));
    pool_->clear();

    heroes().position = {900, 40};
    HangmanBullet* b = add<HangmanBullet>({500, 60}, {4, 0.5f});
    const Rect<float> first = b->hitRect();
    // At x 500 with a reach of 30, the hit rectangle starts 30 to the left, is twice the reach
    // wide and rises 30 from the position's y.
    EXPECT_EQ(first, Rect<float>(470, 60, 60, 30));
    frames(1);
    EXPECT_NEAR(b->position().x, 500 + 4 * kTicks, 1e-3);
    EXPECT_NEAR(b->position().y, 60 + 0.5f * kTicks, 1e-3);
    EXPECT_TRUE(heroes().struck.empty()) << "the hero is more than ten times its reach away";

    // Close, a miss flies on; a hit knocks back with the rectangle from before the move.
    heroes().position = b->position() + Vec2<float>(100, 0);
    frames(3);
    EXPECT_EQ(heroes().struck.size(), 3u);
    EXPECT_EQ(b->state(), Actor::kActive);
    const Rect<float> r = b->hitRect();
    heroes().hitAnswer = true;
    frames(1);
    EXPECT_EQ(heroes().calls.back(), "knockBack 8.000000");
    ASSERT_EQ(heroes().knockBacks.size(), 1u);
    // The knockback uses the rectangle from before this frame's move.
    EXPECT_EQ(heroes().knockBacks[0].area, r);
    EXPECT_FLOAT_EQ(heroes().knockBacks[0].damage, 15);
    EXPECT_FLOAT_EQ(heroes().struck.back().origin.x, r.origin.x);
    // A bullet that has hit stays active for this frame and is gone after the next.
    EXPECT_EQ(b->state(), Actor::kActive) << "gone the frame after";
    frames(1);
    EXPECT_TRUE(actorsOfType(types::kHangmanBullet).empty());
}

TEST_F(HangmanProjectileTest, ABulletOutOfReachIsRemoved) {
    struct Case {
        const char* name;
        Vec2<float> at;
        Vec2<float> hero;
        bool removed;
    };
    // The ground is at 40, so 19.9 falls below half of it and 20 does not. The width cases are
    // measured from the hero.
    const Case cases[] = {
        {"within the arena's width of the hero", {10, 100}, {990, 40}, false},
        {"inside the arena, farther from the hero than it is wide", {100, 100}, {1200, 40}, true},
        {"farther than the arena's width", {-20, 100}, {990, 40}, true},
        {"below half the ground", {500, 19.9f}, {100, 40}, true},
        {"at half the ground", {500, 20}, {100, 40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heroes().position = c.hero;
        add<HangmanBullet>(c.at, {0, 0});
        frames(1);
        EXPECT_EQ(actorsOfType(types::kHangmanBullet).empty(), c.removed);
        pool_->deleteType(types::kHangmanBullet);
    }
}

}  // namespace
}  // namespace vosk::test
