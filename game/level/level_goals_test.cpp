/*
 * Checks the challenge goals of Level through the test level and its fake map. GoalTest fills one
 * challenge record and the fake hero manager, pool and profile from each table row, runs update
 * and then checks what the end wrote: result, rank, stored result, best value and best rank.
 * LevelGoalTest calls the rating, star, time-left and objective queries directly on a record it
 * rewrites between cases. TimeWarningTest plays the warnings on a real audio device and counts the
 * players the sound manager holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sound/audio_device.h"
#include "engine/sound/manager.h"
#include "game/level/level_test_support.h"
#include "tests/support/sound_test_support.h"

namespace vosk {
namespace {

// The record index every test fills, also passed to makeLevel as the level number; it stays below
// the challengeCount of 5 the tests set.
constexpr int kChallenge = 3;

// A challenge in play: the record, what the heroes and the profile say, and the expected end.
struct GoalCase {
    const char* what;
    int goal;
    float th[3];
    float limit;
    float target;
    float bestBefore;
    // Progress.
    float t;
    bool down, finishing;
    int kills, combo, earth, orbs;
    float healthRatio;
    int fireKills, bruteKills, monkeyKills, chiefKills;
    int bossType;
    // Expected.
    int result;
    // A rank of -5 is never written by the level, so a case left unrated can be told apart from a
    // failure, which writes -1.
    int rank;     // the profile's rank after the end (-5: not set)
    float value;  // the profile's challenge result (-1 while running)
    // The record's bestValue after the update, compared with bestBefore to show whether the end
    // replaced it.
    float bestAfter;
};

// Gives each parameter's failure output and test name the case's description instead of a dump of
// its fields.
void PrintTo(const GoalCase& c, std::ostream* out) {
    *out << c.what;
}

class GoalTest : public test::LevelTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(GoalTest, EndsAndRates) {
    const GoalCase& c = GetParam();
    profile().play.gameMode = GameMode::Challenge;
    profile().play.challengeIndex = kChallenge;
    // The -5 sentinel: it survives only when the level ends without rating, or keeps running.
    profile().challenges.lastRank = -5;
    profile().achievements.killSamuraiInSayonaraChallenge = 0;
    // Five challenges in the table, so index 3 lies inside it.
    app->tables().challengeCount = 5;
    ChallengeRecord& record = app->tables().challenges[kChallenge];
    record.goal = c.goal;
    for (int i = 0; i < 3; ++i)
        record.rankThresholds[i] = c.th[i];
    record.timeLimit = c.limit;
    record.goalTarget = c.target;
    record.bestValue = c.bestBefore;
    // Starts at -1 so the check below can tell whether this end raised it.
    record.bestRank = -1;
    auto level = makeLevel(kChallenge);

    // The fake fields the level reads back as progress: survived becomes t, best becomes
    // bestCombo, powerUses becomes earthUses.
    test::FakeHeroManager& a = map().heroes;
    a.survived = c.t;
    a.down = c.down;
    a.finishing = c.finishing;
    a.kills = c.kills;
    a.best = c.combo;
    a.powerUses = c.earth;
    a.orbs = c.orbs;
    a.health = c.healthRatio;
    // With a max of 1 the health ratio is compared directly: 1 counts as unhurt, 0.9 as hurt.
    a.maxHealth = 1;
    // -1 means no boss; the monkey case sets 26 so bossAlive holds and the goal keeps running.
    map().recordingPool.boss = c.bossType;
    profile().play.fireKills = c.fireKills;
    profile().play.bruteKills = c.bruteKills;
    profile().play.monkeyKills = c.monkeyKills;
    profile().play.chiefKills = c.chiefKills;

    // Example, "time: not finished by the limit": t 90 is not below the limit 90 and finishing is
    // false, so the goal fails with value 90, lower better; the best of -1 counts as none and
    // becomes 90. With a best of 50, 90 is not lower and 50 stays.
    EXPECT_EQ(level->update(0.03f), c.result);
    if (c.result != 0) {
        // The end is latched: a changed state neither reopens nor rates it again.
        a.down = !a.down;
        a.survived = 0;
        a.kills = 1000;
        EXPECT_EQ(level->update(0.03f), c.result);
    }
    EXPECT_EQ(profile().challenges.lastRank, c.rank);
    // Example, "survive: down at 65.7": down at 65.7, past the first threshold 30, succeeds. The
    // stored result keeps 65.7, but the rating is made from int 65, so bestValue becomes 65 and
    // the rank is 1 (65 >= 60, below 90).
    EXPECT_FLOAT_EQ(profile().challenges.lastResult, c.value);
    EXPECT_FLOAT_EQ(record.bestValue, c.bestAfter);
    // Only a success rates, so only then can bestRank rise above -1; a failure writes lastRank -1
    // and leaves bestRank alone.
    EXPECT_EQ(record.bestRank, c.result == 2 ? std::max(-1, c.rank) : -1);
    // The end stops the hero loop sounds once; a run still going never does, and the latched
    // second update does not repeat it.
    EXPECT_EQ(std::count(map().log.begin(), map().log.end(), "stopHeroLoopSounds"),
              c.result == 0 ? 0 : 1);
    // Goal 14 sets the achievement only when the hero is finishing, not when the heroes are down.
    if (c.goal == 14) {
        EXPECT_EQ(profile().achievements.killSamuraiInSayonaraChallenge, c.finishing ? 1 : 0);
    }
}

// Columns after the name: goal, thresholds, limit, target, best before; t, down, finishing,
// kills, combo, earth uses, orbs, health ratio, fire, brute, monkey and chief kills, boss type;
// expected result, rank, challenge result, best after.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Goals, GoalTest,
    ::testing::Values(
        GoalCase{"kill: 25 at the limit", 0, {10, 20, 30}, 60, 0, 5,
                 60, false, false, 25, 0, 0, 0, 1, 0, 0, 0, 0, -1, 2, 1, 25, 25},
        GoalCase{"kill: 9 at the limit", 0, {10, 20, 30}, 60, 0, 5,
                 60, false, false, 9, 0, 0, 0, 1, 0, 0, 0, 0, -1, 1, -1, 9, 9},
        GoalCase{"kill: 9 with a better best", 0, {10, 20, 30}, 60, 0, 12,
                 60, false, false, 9, 0, 0, 0, 1, 0, 0, 0, 0, -1, 1, -1, 9, 12},
        GoalCase{"kill: running", 0, {10, 20, 30}, 60, 0, 5,
                 30, false, false, 25, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, -5, -1, 5},
        GoalCase{"time: finished at 40", 1, {60, 45, 30}, 90, 0, -1,
                 40, false, true, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 2, 1, 40, 40},
        GoalCase{"time: not finished by the limit", 1, {60, 45, 30}, 90, 0, -1,
                 90, false, false, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 1, -1, 90, 90},
        GoalCase{"time: failure keeps a lower best", 1, {60, 45, 30}, 90, 0, 50,
                 90, false, false, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 1, -1, 90, 50},
        GoalCase{"combo: 35 when down", 2, {10, 20, 30}, 60, 0, 0,
                 20, true, false, 0, 35, 0, 0, 1, 0, 0, 0, 0, -1, 2, 2, 35, 35},
        GoalCase{"no kill: a kill at 12", 3, {30, 60, 90}, 120, 0, 0,
                 12, false, false, 1, 0, 0, 0, 1, 0, 0, 0, 0, -1, 1, -1, 12, 12},
        GoalCase{"no kill: a kill at 31", 3, {30, 60, 90}, 120, 0, 0,
                 31, false, false, 1, 0, 0, 0, 1, 0, 0, 0, 0, -1, 2, 0, 31, 31},
        GoalCase{"damage: hurt at 5", 4, {30, 60, 90}, 120, 0, 0,
                 5, false, false, 0, 0, 0, 0, 0.9f, 0, 0, 0, 0, -1, 1, -1, 5, 5},
        GoalCase{"damage: unhurt to the limit", 4, {30, 60, 90}, 120, 0, 0,
                 120, false, false, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 2, 2, 120, 120},
        GoalCase{"xp: running while up", 5, {30, 60, 90}, 120, 0, 0,
                 50, false, false, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, -5, -1, 0},
        GoalCase{"xp: down early", 5, {30, 60, 90}, 120, 0, 0,
                 10, true, false, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 1, -1, 10, 10},
        GoalCase{"xp: up to the limit", 5, {30, 60, 90}, 120, 0, 0,
                 120, false, false, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 2, 2, 120, 120},
        GoalCase{"survive: down at 65.7", 6, {30, 60, 90}, 120, 0, 0,
                 65.7f, true, false, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 2, 1, 65.7f, 65},
        GoalCase{"earth: three uses, finishing", 7, {2, 4, 6}, 120, 0, 0,
                 50, false, true, 0, 0, 3, 0, 1, 0, 0, 0, 0, -1, 2, 0, 3, 3},
        GoalCase{"fire: 7 kills at the limit", 8, {5, 10, 15}, 60, 0, 0,
                 60, false, false, 0, 0, 0, 0, 1, 7, 0, 0, 0, -1, 2, 0, 7, 7},
        GoalCase{"monkey: runs while the boss lives", 9, {3, 4, 5}, 60, 0, 0,
                 30, false, false, 0, 0, 0, 0, 1, 0, 0, 4, 0, 26, 0, -5, -1, 0},
        GoalCase{"monkey: boss gone", 9, {3, 4, 5}, 60, 0, 0,
                 30, false, false, 0, 0, 0, 0, 1, 0, 0, 4, 0, -1, 2, 1, 4, 4},
        GoalCase{"brute: killed at 10", 10, {30, 60, 90}, 120, 0, 0,
                 10, false, false, 0, 0, 0, 0, 1, 0, 1, 0, 0, -1, 1, -1, 10, 10},
        GoalCase{"kill no brute: a brute ends it", 11, {10, 20, 30}, 120, 0, 0,
                 40, false, false, 12, 0, 0, 0, 1, 0, 1, 0, 0, -1, 2, 0, 11, 11},
        GoalCase{"orb: 20 at 50", 12, {60, 45, 30}, 120, 20, -1,
                 50, false, false, 0, 0, 0, 20, 1, 0, 0, 0, 0, -1, 2, 0, 50, 50},
        GoalCase{"orb: 19 at the limit", 12, {60, 45, 30}, 120, 20, -1,
                 120, false, false, 0, 0, 0, 19, 1, 0, 0, 0, 0, -1, 1, -1, 120, 120},
        GoalCase{"chief: killed after the first threshold", 13, {30, 60, 90}, 120, 0, 0,
                 40, false, false, 0, 0, 0, 0, 1, 0, 0, 0, 1, -1, 2, 0, 40, 40},
        GoalCase{"samurai: finished at 50", 14, {30, 60, 90}, 120, 0, 0,
                 50, false, true, 0, 0, 0, 0, 1, 0, 0, 0, 0, 32, 2, 0, 50, 50},
        GoalCase{"samurai: down at 20", 14, {30, 60, 90}, 120, 0, 0,
                 20, true, false, 0, 0, 0, 0, 1, 0, 0, 0, 0, 32, 1, -1, 20, 20},
        GoalCase{"unknown goal: up", 20, {30, 60, 90}, 10, 0, 0,
                 500, false, true, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, -5, -1, 0},
        GoalCase{"unknown goal: down, unrated", 20, {30, 60, 90}, 10, 0, 0,
                 500, true, false, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 1, -5, -1, 0}));
// clang-format on

class LevelGoalTest : public test::LevelTest {
  protected:
    // Challenge mode and index 3 for every test; each case then writes the record's goal,
    // thresholds, limit and target through setRecord.
    LevelGoalTest() {
        profile().play.gameMode = GameMode::Challenge;
        profile().play.challengeIndex = kChallenge;
        app->tables().challengeCount = 5;
    }
    ChallengeRecord& record() { return app->tables().challenges[kChallenge]; }
    void setRecord(int goal, float th1, float th2, float th3, float limit = 60, float target = 0) {
        record().goal = goal;
        record().rankThresholds[0] = th1;
        record().rankThresholds[1] = th2;
        record().rankThresholds[2] = th3;
        record().timeLimit = limit;
        record().goalTarget = target;
    }
};

// 65.7 is cut to 65 before rating; 65 reaches 60 but not 90, so rank 1. A later 20 misses every
// threshold: lastRank is -1, while best and bestRank keep 65 and 1.
TEST_F(LevelGoalTest, RatingKeepsTheBestAndTruncatedValues) {
    setRecord(6, 30, 60, 90);
    record().bestValue = 0;
    record().bestRank = -1;
    auto level = makeLevel(kChallenge);
    level->rateChallengeHigherBetter(kChallenge, static_cast<int>(65.7f));
    EXPECT_EQ(record().bestValue, 65.0f);
    EXPECT_EQ(profile().challenges.lastRank, 1);
    EXPECT_EQ(record().bestRank, 1);
    level->rateChallengeHigherBetter(kChallenge, 20);
    EXPECT_EQ(record().bestValue, 65.0f);
    EXPECT_EQ(profile().challenges.lastRank, -1);
    EXPECT_EQ(record().bestRank, 1);

    // Lower-better run: a best of -1 gives way to 50 (rank 0, since 50 <= 60), then 30 reaches the
    // third threshold (rank 2), and 70 misses them all without replacing 30. The two bad indexes
    // return before reading the table; nothing is asserted about them.
    setRecord(1, 60, 45, 30);
    record().bestValue = -1;
    record().bestRank = 0;
    level->rateChallengeLowerBetter(kChallenge, 50);
    EXPECT_EQ(record().bestValue, 50.0f);
    EXPECT_EQ(profile().challenges.lastRank, 0);
    level->rateChallengeLowerBetter(kChallenge, 30);
    EXPECT_EQ(record().bestValue, 30.0f);
    EXPECT_EQ(record().bestRank, 2);
    level->rateChallengeLowerBetter(kChallenge, 70);
    EXPECT_EQ(record().bestValue, 30.0f);
    EXPECT_EQ(profile().challenges.lastRank, -1);
    // Indexes outside the table are ignored.
    level->rateChallengeHigherBetter(-1, 5);
    level->rateChallengeLowerBetter(GameTables::kChallenges, 5);
}

// Higher-better goals count kills against the thresholds (29 gives 2 stars); timed goals compare t
// (61 > 60 gives 0, 60 gives 1; 10 <= 30 gives the orb goal 3). Goal 5 and the unknown goal 20
// fall in neither group and give 0.
TEST_F(LevelGoalTest, StarsFollowTheValueOrTheTime) {
    struct Case {
        int goal;
        float th1, th2, th3;
        int kills;
        float t;
        int stars;
    } cases[] = {
        {0, 10, 20, 30, 9, 0, 0},  {0, 10, 20, 30, 10, 0, 1}, {0, 10, 20, 30, 29, 0, 2},
        {0, 10, 20, 30, 30, 0, 3}, {6, 30, 60, 90, 0, 65, 2}, {1, 60, 45, 30, 0, 61, 0},
        {1, 60, 45, 30, 0, 60, 1}, {1, 60, 45, 30, 0, 45, 2}, {12, 60, 45, 30, 0, 10, 3},
        {5, 1, 2, 3, 50, 50, 0},   {20, 1, 2, 3, 50, 50, 0},
    };
    auto level = makeLevel(kChallenge);
    for (const Case& c : cases) {
        setRecord(c.goal, c.th1, c.th2, c.th3);
        map().heroes.kills = c.kills;
        map().heroes.survived = c.t;
        EXPECT_EQ(level->challengeStars(), c.stars) << c.goal << " " << c.kills << " " << c.t;
    }
}

// Limits of 0 and -1 both mean none, so the elapsed time comes back; past the limit the answer
// stops at 0 (75 of 60) rather than going negative.
TEST_F(LevelGoalTest, TimeLeftCountsDownOrUpWithoutALimit) {
    auto level = makeLevel(kChallenge);
    struct Case {
        float limit, t, left;
    } cases[] = {{60, 20, 40}, {60, 60, 0}, {60, 75, 0}, {0, 33, 33}, {-1, 12, 12}};
    for (const Case& c : cases) {
        record().timeLimit = c.limit;
        map().heroes.survived = c.t;
        EXPECT_EQ(level->challengeTimeLeft(), c.left) << c.limit << " " << c.t;
    }
}

// The fire line counts the profile's 3 fire kills, not the hero's 12; the no-brute line subtracts
// the 1 brute from 12. The float target 123456789 is held as 123456792 and printed whole at 9
// significant digits; 20.5 keeps its decimal. Goals 6 and 1 have no line.
TEST_F(LevelGoalTest, ObjectiveTextByGoal) {
    struct Case {
        int goal;
        float target;
        std::string text;
    } cases[] = {
        {0, 0, "12 kills"},
        {2, 0, "5 combo"},
        {7, 0, "2 earth"},
        {8, 0, "3 kills"},
        {11, 0, "11 kills"},
        {12, 20, "7/20 orbs"},
        {12, 20.5f, "7/20.5 orbs"},
        {12, 123456789.0f, "7/123456792 orbs"},
        {6, 0, ""},
        {1, 0, ""},
    };
    auto level = makeLevel(kChallenge);
    map().heroes.kills = 12;
    map().heroes.best = 5;
    map().heroes.powerUses = 2;
    map().heroes.orbs = 7;
    profile().play.fireKills = 3;
    profile().play.bruteKills = 1;
    for (const Case& c : cases) {
        setRecord(c.goal, 1, 2, 3, 60, c.target);
        EXPECT_EQ(level->objectiveText(), c.text) << c.goal;
    }
}

// The warnings play on OpenAL Soft's null device.
class TimeWarningTest : public test::WithAudioDevice<test::LevelTest> {
  protected:
    void SetUp() override { writeSoundPack(9); }
};

// Each flag latches on its own: the second call of each kind adds no player, and true after false
// still plays nothing. A new level starts with both flags clear, so it warns again.
TEST_F(TimeWarningTest, EachWarningPlaysOncePerLevel) {
    auto level = makeLevel(1);
    level->timeWarning(true);
    level->timeWarning(true);
    EXPECT_EQ(app->soundManager().playerCount(), 1);
    level->timeWarning(false);
    level->timeWarning(false);
    level->timeWarning(true);
    EXPECT_EQ(app->soundManager().playerCount(), 2);
    // A new level warns again.
    auto next = makeLevel(1);
    next->timeWarning(true);
    EXPECT_EQ(app->soundManager().playerCount(), 3);
    app->stopAllSounds();
}

}  // namespace
}  // namespace vosk
