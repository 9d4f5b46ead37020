/*
 * Checks the little monkey by stepping the actor pool at 30 frames a second in a
 * ForestBeastsFixture, then reading the monkey's action, position and velocity along with the
 * fixture's record of hero strikes and played sounds. Each test builds its monkey through
 * addMonkey from a monkeyValues record, most of them after addBoss so that it starts walking
 * instead of dropping in. The random generator is seeded in the fixture's constructor, so leap
 * timings and walking speeds repeat from run to run. Table-driven tests clear the pool before each
 * case.
 */
#include "game/enemies/little_monkey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/game_random.h"
#include "game/enemies/forest_beasts_test_support.h"

namespace vosk::test {
namespace {

namespace types = actor_types;

// The dt given to every pool update here, so a frame count times kFrame is seconds: 90 frames is 3
// s.
constexpr float kFrame = 1.0f / 30;

// speed becomes speedRunMax. The tests rely on these values: attackDistance 40 sets the leap
// reach, slashDamage 10 against healthMax 10 makes one slash kill, and xpKill 3 is the XP
// expected.
OrbRecordValues monkeyValues(float speed = 3) {
    OrbRecordValues v;
    v.name = "config_little_monkey_test";
    v.healthMax = 10;
    v.speedRunMax = speed;
    v.weight = 15;
    v.enterTime = 0.5f;
    v.slashDamage = 10;
    v.damageTimerMax = 0.2f;
    v.attackDistance = 40;
    v.attackDamage = 5;
    v.xpKill = 3;
    return v;
}

// A 1000 wide arena; the hero stands where each test puts it.
class LittleMonkeyTest : public ForestBeastsFixture {
  protected:
    // A fixed seed, so the random turns, leap choices and speeds come out the same on every run.
    LittleMonkeyTest() : ForestBeastsFixture(100) { seedGameRandom(11); }

    // The default spot's y of 40 is the ground height the tests expect the monkey to land on.
    LittleMonkey* addMonkey(const OrbRecordValues& v = monkeyValues(), Vec2<float> at = {500, 40}) {
        return place<LittleMonkey>(
            [&] { return std::make_unique<LittleMonkey>(pool_.get(), &map_, at, v); });
    }
    // A boss in play, as when the phantom summons monkeys.
    void addBoss() {
        // An active actor of the gorilla type; while one is in the pool, a new monkey starts
        // walking where it is put instead of falling.
        pool_->placeCutPart([&] {
            return std::make_unique<FakeActor>(pool_.get(), &map_, types::kGorilla, Actor::kActive);
        });
    }
    // True while the pool holds any actor of the little-monkey type.
    bool alive() const { return !actorsOfType(types::kLittleMonkey).empty(); }
};

TEST_F(LittleMonkeyTest, WithABossItWalksFromWhereItIsPutElseItDropsInFrom350) {
    struct Case {
        bool boss;
        int action;
        float y;
    };
    for (const Case& c :
         {Case{true, LittleMonkey::kWalk, 40}, Case{false, LittleMonkey::kFall, 350}}) {
        SCOPED_TRACE(c.boss ? "boss" : "no boss");
        // Clearing first keeps the boss from the first case out of the second.
        pool_->clear();
        if (c.boss)
            addBoss();
        LittleMonkey* m = addMonkey(monkeyValues(), {500, 40});
        EXPECT_EQ(m->state(), Actor::kActive);
        EXPECT_EQ(m->action(), c.action);
        EXPECT_EQ(m->position(), Vec2<float>(500, c.y));
        EXPECT_EQ(m->facing(), 0) << "toward the hero on its left";
        EXPECT_EQ(m->typeCode(), types::kLittleMonkey);
    }
    // The drop lands on the ground and walks on.
    LittleMonkey* m = actorsOfType<LittleMonkey>(types::kLittleMonkey).front();
    // The monkey left is the one from the no-boss case, falling from 350. runUntil gives the frame
    // count when the condition is met, so a positive value means it was reached.
    EXPECT_GT(runUntil([&] { return m->action() == LittleMonkey::kLand; }), 0);
    EXPECT_FLOAT_EQ(m->position().y, 40);
    EXPECT_GT(runUntil([&] { return m->action() == LittleMonkey::kWalk; }), 0);
}

TEST_F(LittleMonkeyTest, ItLeapsFarAtADistantHeroAndShortAtANearOneAhead) {
    struct Case {
        const char* name;
        float heroX;
        bool targetable;
        float speed;
        float minVy, maxVy;  // 0, 0: no leap within 8 s
        float earliest;      // seconds of walking before the leap
    };
    // Monkey at x 500 facing left. A hero at 460 is exactly attackDistance 40 ahead. At 200 it is
    // neither near enough nor far enough. At -400 it is far, which gives the higher leap (vy 10 to
    // 15).
    const Case cases[] = {
        {"far: a long leap", -400, true, 3, 10, 15, 1},
        {"near and ahead: a short leap", 460, true, 0, 8, 10, 1},
        {"between: none", 200, true, 0, 0, 0, 0},
        {"near but not targetable: none", 460, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool_->clear();
        addBoss();
        heroes().position = {c.heroX, 40};
        heroes().targetable = c.targetable;
        LittleMonkey* m = addMonkey(monkeyValues(c.speed));
        // At most 240 frames (8 s); -1 means the leap never came.
        const int frames = runUntil([&] { return m->action() == LittleMonkey::kLeap; }, 240);
        if (c.maxVy == 0) {
            EXPECT_EQ(frames, -1);
            continue;
        }
        ASSERT_GT(frames, 0);
        EXPECT_GT(frames * kFrame, c.earliest);
        EXPECT_LE(frames * kFrame, 3.1f);
        EXPECT_GE(m->velocity().y, c.minVy);
        EXPECT_LE(m->velocity().y, c.maxVy);
        // One voice cue per leap. Clearing the record lets the next case count from zero.
        EXPECT_EQ(playedFrom(LittleMonkey::kSoundFolder).size(), 1u) << "its voice";
        played().clear();
    }
}

TEST_F(LittleMonkeyTest, ALeapTestsItsReachEveryFrameThenFallsAndLands) {
    addBoss();
    heroes().position = {460, 40};
    LittleMonkey* m = addMonkey(monkeyValues(0));
    ASSERT_GT(runUntil([&] { return m->action() == LittleMonkey::kLeap; }), 0);
    // Only strikes made during the leap are counted.
    heroes().struck.clear();
    std::vector<Rect<float>> expected;
    // Runs a single frame and reads leapRect through the predicate; that frame is the first
    // counted in leapFrames.
    runUntil(
        [&] {
            expected.push_back(m->leapRect());
            return false;
        },
        1);
    int leapFrames = 1;
    while (m->action() == LittleMonkey::kLeap) {
        expected.push_back(m->leapRect());
        pool_->update(kFrame, kFrame);
        ++leapFrames;
    }
    // One strike on the hero for every frame spent in the leap.
    ASSERT_EQ(static_cast<int>(heroes().struck.size()), leapFrames);
    // Facing left: from a reach ahead to 0.2 of one behind, from the y before the move.
    const Rect<float>& first = heroes().struck.front();
    EXPECT_FLOAT_EQ(first.origin.x, 500 - 40);
    EXPECT_FLOAT_EQ(first.origin.y, 40);
    // 48 is the reach of 40 ahead plus 0.2 × 40 behind.
    EXPECT_FLOAT_EQ(first.size.x, 48);
    EXPECT_FLOAT_EQ(first.size.y, 70);
    for (size_t i = 1; i < heroes().struck.size(); ++i)
        EXPECT_FLOAT_EQ(heroes().struck[i].origin.y, expected[i].origin.y) << i;
    EXPECT_EQ(m->action(), LittleMonkey::kFall) << "nothing stops a leap at the ground";
    EXPECT_GT(runUntil([&] { return m->action() == LittleMonkey::kWalk; }), 0);
    EXPECT_FLOAT_EQ(m->position().y, 40);
}

TEST_F(LittleMonkeyTest, ALeapThatMeetsTheHeroBouncesBackAndRecovers) {
    addBoss();
    heroes().position = {-400, 40};
    LittleMonkey* m = addMonkey();
    ASSERT_GT(runUntil([&] { return m->action() == LittleMonkey::kLeap; }), 0);
    // The walking speed at take-off. It is negative because the hero is to the left.
    const float walking = m->velocity().x;
    ASSERT_LT(walking, 0);
    // The fixture's hero now reports a hit, so the next leap frame meets it.
    heroes().hitAnswer = true;
    pool_->update(kFrame, kFrame);
    EXPECT_EQ(m->action(), LittleMonkey::kBounce);
    EXPECT_FLOAT_EQ(m->velocity().x, -walking);
    EXPECT_GE(m->velocity().y, 5);
    EXPECT_LE(m->velocity().y, 7);
    // Turned off again so the later frames of the bounce cannot hit a second time.
    heroes().hitAnswer = false;
    ASSERT_GT(runUntil([&] { return m->action() == LittleMonkey::kRecover; }), 0);
    EXPECT_FLOAT_EQ(m->velocity().x, walking) << "turned back on landing";
    EXPECT_FLOAT_EQ(m->position().y, 40);
    EXPECT_GT(runUntil([&] { return m->action() == LittleMonkey::kWalk; }), 0);
}

TEST_F(LittleMonkeyTest, AKillingSlashPlaysItsDeathAndRemovesItWithoutPieces) {
    // In Quest mode the kill's XP goes to questXp, which is checked below.
    world_.profile().play.gameMode = GameMode::Quest;
    addBoss();
    LittleMonkey* m = addMonkey(monkeyValues(0));
    // Only the sounds and slash points from this slash are recorded.
    played().clear();
    pool_->clearSlashPoints();
    // The slash runs from x 470 to x 530, crossing the monkey at x 500.
    EXPECT_TRUE(pool_->slashActors({470, 60}, {530, 64}, 0));
    EXPECT_EQ(m->action(), LittleMonkey::kDie);
    EXPECT_EQ(heroes().questXp, 3);
    EXPECT_EQ(heroes().countedKills, std::vector<int>{types::kLittleMonkey});
    EXPECT_EQ(playedFrom(120).size(), 1u) << "the hit";
    // A further cut changes nothing; the clip plays out, and it is gone.
    m->cutApart({470, 60}, {530, 64});
    EXPECT_EQ(m->action(), LittleMonkey::kDie);
    EXPECT_GT(runUntil([&] { return !alive(); }, 100), 0);
    // No actor of the next type code appears.
    EXPECT_TRUE(actorsOfType(types::kLittleMonkey + 1).empty()) << "never cut into pieces";
}

TEST_F(LittleMonkeyTest, TheStunHoldsOnlyAWalkingMonkey) {
    addBoss();
    heroes().position = {-400, 40};
    LittleMonkey* walker = addMonkey(monkeyValues(3), {500, 40});
    pool_->update(kFrame, kFrame);
    // The stun is expected to hold for more than 25 frames (0.83 s) and to be over within 35 (1.17
    // s).
    pool_->broadcastPowerEffect(1.0f);
    const float x = walker->position().x;
    runUntil([] { return false; }, 25);
    EXPECT_FLOAT_EQ(walker->position().x, x) << "held while the stun lasts";
    runUntil([] { return false; }, 10);
    EXPECT_LT(walker->position().x, x) << "then it walks on";

    // A falling monkey drops the stun at once.
    pool_->clear();
    // With no boss after the clear, this monkey starts falling from 350.
    LittleMonkey* faller = addMonkey();
    pool_->broadcastPowerEffect(1.0f);
    const float y = faller->position().y;
    pool_->update(kFrame, kFrame);
    EXPECT_LE(faller->stunTimer(), 0);
    pool_->update(kFrame, kFrame);
    EXPECT_LT(faller->position().y, y);
}

TEST_F(LittleMonkeyTest, WhileTheHeroIsUnavailableItIsFrozen) {
    heroes().unavailable = true;
    map_.arenaLeft = 600;  // it would otherwise be turned back into the arena
    LittleMonkey* m = addMonkey();
    const Vec2<float> at = m->position();
    const int facing = m->facing();
    runUntil([] { return false; }, 30);
    EXPECT_EQ(m->position(), at);
    EXPECT_EQ(m->facing(), facing);
    // The action clock does not advance while the hero is unavailable.
    EXPECT_EQ(m->actionTimer(), 0);
    heroes().unavailable = false;
    runUntil([] { return false; }, 2);
    // It has no boss, so once freed it starts its drop and y falls within two frames.
    EXPECT_LT(m->position().y, at.y);
}

// Its voice is loaded with it, so that a leap mid-wave reads nothing from the packs.
TEST_F(LittleMonkeyTest, ItPreloadsItsVoice) {
    // One monkey adds the shared enemy sounds plus its three voice cues to the preload list.
    const size_t before = world_.preloadList().size();
    addMonkey();
    EXPECT_EQ(world_.preloadList().size() - before,
              static_cast<size_t>(SingleBodyEnemy::kSharedSounds + LittleMonkey::kVoiceCues));
}

}  // namespace
}  // namespace vosk::test
