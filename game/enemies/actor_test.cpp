/*
 * Unit tests of the Actor base class, run through FakeActor, whose slash answers, health, timers
 * and motion each test sets directly. The fixture's TestWorld supplies the role, the network id
 * counter and the recorded events. A FakeMap built from the world's context supplies the arena
 * edges and the heroes' damage boost and kill tally. Table-driven cases cover network ids, the
 * health ratio, slash testing and its cooldown, kill events, boosted damage and keeping an actor
 * inside the arena.
 */
#include "game/enemies/actor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/enemies/actor_test_support.h"

namespace vosk::test {
namespace {

class ActorTest : public ::testing::Test {
  protected:
    // Built with a null pool, so each actor meets only map_ and the world behind it.
    FakeActor actor(int type = actor_types::kSkipper) { return FakeActor(nullptr, &map_, type); }

    TestWorld world_;
    // Declared after world_ so that world_ exists when its context is handed to the map.
    FakeMap map_{world_.context()};
};

// Outside the host role no id is drawn: the actor reports -1 and the counter stays at its starting
// 1000.
TEST_F(ActorTest, OffTheHostNoRecordCarriesTheNetworkId) {
    for (TestWorld::Role role : {TestWorld::SinglePlayer, TestWorld::Guest}) {
        world_.setRole(role);
        FakeActor a(nullptr, &map_, actor_types::kSkipper);
        EXPECT_EQ(a.networkId(), -1) << role;
        EXPECT_FALSE(a.seen());
        EXPECT_EQ(world_.nextActorId(), 1000);
    }
}

// Each construction on the host takes the counter's value and advances it, so two actors get 1000
// and 1001 and the counter ends at 1002.
TEST_F(ActorTest, OnTheHostEachActorTakesTheNextNetworkId) {
    world_.setRole(TestWorld::Host);
    FakeActor a(nullptr, &map_, actor_types::kSkipper);
    FakeActor b(nullptr, &map_, actor_types::kBrute);
    EXPECT_EQ(a.networkId(), 1000);
    EXPECT_EQ(b.networkId(), 1001);
    EXPECT_EQ(world_.nextActorId(), 1002);
    EXPECT_FALSE(b.seen());
}

TEST_F(ActorTest, HealthRatioIsZeroWithoutAPositiveMaximum) {
    struct Case {
        float health, max, ratio;
    } cases[] = {{50, 100, 0.5f}, {0, 100, 0}, {-20, 100, -0.2f}, {10, 0, 0}, {10, -5, 0}};
    for (const Case& c : cases) {
        FakeActor a(nullptr, &map_, actor_types::kGorilla);
        a.setHealth(c.health, c.max);
        EXPECT_FLOAT_EQ(a.healthRatio(), c.ratio) << c.health << " / " << c.max;
        EXPECT_TRUE(std::isfinite(a.healthRatio()));
    }
}

// A hit needs a slash id other than kNoSlashId, a hit timer at or below 0 and both points from
// slashTest; then the actor is cut once and the timer restarts at 0.4. A running cooldown skips
// slashTest entirely, while a miss or a lone entry is tested but not cut.
TEST_F(ActorTest, SlashPathTestsCutsAndStartsTheCooldown) {
    struct Case {
        const char* name;
        SlashAnswer answer;
        int slashId;
        float hitTimer;
        bool hit;
        int tests, cuts;
        float timerAfter;
    } cases[] = {
        {"kill", SlashAnswer::Kill, 0, 0, true, 1, 1, 0.4f},
        {"second player's kill", SlashAnswer::Kill, 10, 0, true, 1, 1, 0.4f},
        {"ignored id", SlashAnswer::Kill, Actor::kNoSlashId, 0, false, 0, 0, 0},
        {"cooldown runs", SlashAnswer::Kill, 0, 0.01f, false, 0, 0, 0.01f},
        {"cooldown over", SlashAnswer::Kill, 0, -0.1f, true, 1, 1, 0.4f},
        {"no point set", SlashAnswer::Miss, 0, 0, false, 1, 0, 0},
        {"only the entry set", SlashAnswer::EntryOnly, 0, 0, false, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeActor a = actor();
        a.answer = c.answer;
        a.setHitTimer(c.hitTimer);
        EXPECT_EQ(a.hitBySlash({1, 2}, {3, 4}, c.slashId), c.hit);
        EXPECT_EQ(a.slashTests, c.tests);
        EXPECT_EQ(a.cuts, c.cuts);
        EXPECT_FLOAT_EQ(a.hitTimer(), c.timerAfter);
    }
}

TEST_F(ActorTest, CooldownCountsDownInRealTimeAndEndsAtExactlyZero) {
    FakeActor a = actor();
    a.answer = SlashAnswer::Miss;
    a.setHitTimer(Actor::kHitCooldown);
    // Slow motion: the game time is a hundredth of the real time, the cooldown still runs.
    a.update(0.2f, 0.002f);
    // After the first 0.2 s the cooldown still runs, so slashTest is not called.
    EXPECT_FALSE(a.hitBySlash({0, 0}, {1, 1}, 0));
    EXPECT_EQ(a.slashTests, 0);
    a.update(0.2f, 0.002f);
    // Compared exactly: the timer has to reach 0, and at 0 the next slash is tested again.
    ASSERT_EQ(a.hitTimer(), 0.0f);
    a.hitBySlash({0, 0}, {1, 1}, 0);
    EXPECT_EQ(a.slashTests, 1);
}

TEST_F(ActorTest, ClearingSlashPointsForgetsAHalfSlash) {
    FakeActor a = actor();
    a.answer = SlashAnswer::EntryOnly;
    a.hitBySlash({0, 0}, {1, 1}, 0);
    EXPECT_TRUE(a.hasSlashEntry());
    // Both points have to go; EntryOnly left an entry without an exit.
    a.clearSlashPointsForward();
    EXPECT_FALSE(a.hasSlashEntry());
    EXPECT_FALSE(a.hasSlashExit());
}

// A kill event goes out only when the cut kills a whole enemy: not for the bullet code, a part
// code (a kind plus 1), a cut that leaves it alive, or an actor already cut apart, which is not
// even tested.
TEST_F(ActorTest, CountingSlashCreditsTheSlashingPlayerWithCutEnemies) {
    struct Case {
        const char* name;
        int type;
        int state;
        int slashId;
        bool cutKills;
        bool hit;
        // The slash id a kill event carries, -1 for none.
        int killedBy;
    } cases[] = {
        {"first player's cut", actor_types::kSkipper, Actor::kActive, 0, true, true, 0},
        {"second player's cut", actor_types::kSamurai, Actor::kActive, 10, true, true, 10},
        {"the mine counts", actor_types::kHangmanMine, Actor::kActive, 0, true, true, 0},
        {"a gunslinger bullet does not", actor_types::kGunslingerBullet, Actor::kActive, 0, true,
         true, -1},
        {"a cut part does not", actor_types::kSkipper + 1, Actor::kActive, 0, true, true, -1},
        {"a cut that leaves it alive", actor_types::kBrute, Actor::kActive, 0, false, true, -1},
        {"already cut apart", actor_types::kSkipper, Actor::kCutApart, 0, true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world_.setRole(TestWorld::Host);
        // A cut in the entering state sends nothing away.
        FakeActor a(nullptr, &map_, c.type, c.cutKills ? c.state : Actor::kEntering);
        EXPECT_EQ(a.hitBySlashCounting({1, 2}, {3, 4}, c.slashId), c.hit);
        std::vector<WorldEvent> expected;
        if (c.killedBy >= 0)
            expected.push_back(WorldEvent::kill(c.type, c.killedBy));
        // takeEvents drains the record; comparing lines makes a failure print readable events.
        EXPECT_EQ(eventLines(world_.takeEvents()), eventLines(expected));
        if (c.state == Actor::kCutApart) {
            EXPECT_EQ(a.slashTests, 0);
        }
    }
}

// Without the boost the blow takes amount; with it, amount plus three times slashDamage: 100 - (30
// + 3 × 10) = 40, 20 - (5 + 30) = -15. Every blow that leaves health at or below 0 counts a kill
// of the actor's type, even on health already below 0.
TEST_F(ActorTest, DamageWithTheBoostCostsThreeSlashesMoreAndCountsEveryKillingBlow) {
    struct Case {
        bool boost;
        float health, amount, slashDamage;
        float after;
        int kills;
    } cases[] = {
        {false, 100, 30, 10, 70, 0},
        {true, 100, 30, 10, 40, 0},
        {false, 30, 30, 10, 0, 1},
        {true, 60, 30, 10, 0, 1},
        {true, 20, 5, 10, -15, 1},
        // Already down before the blow: the kill is counted again.
        {false, -5, 1, 10, -6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boost << " " << c.health << " " << c.amount);
        // map_ is shared across cases, so the tally starts empty each time.
        map_.heroes.countedKills.clear();
        map_.heroes.damageBoost = c.boost;
        FakeActor a = actor(actor_types::kChief);
        a.setHealth(c.health, 100);
        a.setSlashDamage(c.slashDamage);
        EXPECT_TRUE(a.takeDamage(c.amount));
        EXPECT_FLOAT_EQ(a.health(), c.after);
        ASSERT_EQ(map_.heroes.countedKills.size(), size_t(c.kills));
        if (c.kills) {
            EXPECT_EQ(map_.heroes.countedKills[0], actor_types::kChief);
        }
    }
}

// The arena runs from 100 to 600. Outside it, facing turns inward (1 on the left, 0 on the right),
// and an outward x velocity is reversed. A target beyond that edge moves onto it (-50 to 100, 900
// to 600). Standing on an edge counts as inside, and y is never touched.
TEST_F(ActorTest, KeepInViewTurnsBackIntoTheArenaAndClampsTheTarget) {
    struct Case {
        const char* name;
        float x, vx, targetX;
        int facing;
        int facingAfter;
        float vxAfter, targetAfter;
    } cases[] = {
        {"left, moving left", -10, -3, -50, 0, 1, 3, 100},
        {"left, moving right", -10, 3, 200, 0, 1, 3, 200},
        {"right, moving right", 700, 3, 900, 1, 0, -3, 600},
        {"right, moving left", 700, -3, 300, 1, 0, -3, 300},
        {"inside", 300, -3, 300, 1, 1, -3, 300},
        {"on the left edge", 100, -3, 100, 0, 0, -3, 100},
    };
    map_.arenaLeft = 100;
    map_.arenaRight = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeActor a = actor();
        a.setPosition({c.x, 40});
        a.setVelocity({c.vx, 2});
        a.setTarget({c.targetX, 40});
        a.setFacing(c.facing);
        a.keepInView(0.03f);
        EXPECT_EQ(a.facing(), c.facingAfter);
        EXPECT_EQ(a.velocity(), Vec2<float>(c.vxAfter, 2));
        EXPECT_EQ(a.target(), Vec2<float>(c.targetAfter, 40));
    }
}

}  // namespace
}  // namespace vosk::test
