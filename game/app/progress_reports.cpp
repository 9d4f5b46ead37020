/*
 * Turns a profile's counters and the game's tables into reports for the social-gaming service,
 * then sends them. collectProgressReports builds one Inputs from the profile, the tables and the
 * counts from countChallenges. It measures each entry of kAchievements through its Measure
 * functions against that Inputs. Each result is checked against the profile's report cache, where
 * entry i belongs to table entry i. Only changes become reports, and the cache is updated at once.
 * sendProgressReports hands the list to sendEach, either posted to the main thread or run in
 * place.
 */
#include "game/app/progress_reports.h"

#include <algorithm>

#include "game/app/profile.h"
#include "game/app/social_bridge.h"

namespace vosk {

namespace {

// Counts over the challenge results of the game's table.
struct ChallengeCounts {
    int completed = 0;  // rank 0 or better
    int ranked1 = 0;    // rank above 0
    int ranked2 = 0;    // rank 2
};

// Built once per collection and holding references to the profile and tables, so it must not
// outlive that call.
struct Inputs {
    const Profile& p;
    const ProgressTables& tables;
    ChallengeCounts counts;
};

// A one-shot achievement answers 1 when its condition holds; a graded one its value.
using Measure = double (*)(const Inputs&);

struct Achievement {
    const char* id;
    Measure value;
    // Graded only: the goal and the divisor of its percentage (the goal when 0).
    Measure goal = nullptr;
    double divisor = 0;
};

double flag(bool condition) {
    return condition ? 1.0 : 0.0;
}

// Reads savedUpgrades, not the working upgrades, and asks each level to reach the last index of
// its table: with 4 levels, every level must be at least 3.
bool allUpgradesBought(const Inputs& in) {
    const ProgressTables& t = in.tables;
    // Without the price tables there is nothing to have bought.
    if (t.lifeLevels <= 0 || t.staminaLevels <= 0 || t.powerLevels <= 0)
        return false;
    if (in.p.savedUpgrades.staminaLevel < t.staminaLevels - 1 ||
        in.p.savedUpgrades.healthLevel < t.lifeLevels - 1)
        return false;
    // Slot 5 belongs to no power.
    for (int slot = 0; slot < 5; ++slot)
        if (in.p.savedUpgrades.powerLevel[slot] < t.powerLevels - 1)
            return false;
    return true;
}

double kills(const Inputs& in) {
    return in.p.achievements.zombieKilledNumber;
}
// Serves as a goal: with no challenge table it is 0, and the graded challenge achievements are
// skipped.
double challenges(const Inputs& in) {
    return in.tables.challengeCount;
}
double revives(const Inputs& in) {
    return in.p.achievements.multiplayerReviveNumber;
}
double wins(const Inputs& in) {
    return in.p.achievements.multiplayerWinNumber;
}
double fireKills(const Inputs& in) {
    return in.p.achievements.zombiesKilledWithFirePowerUpGlobal;
}

// A goal fixed at N, written as a function so it fits the Measure pointer.
template <int N>
double constant(const Inputs&) {
    return N;
}

// The lambda captures nothing, so it converts to a Measure; condition is written in terms of its
// parameter in.
#define ONE_SHOT(id, condition)                              \
    Achievement {                                            \
        id, [](const Inputs& in) { return flag(condition); } \
    }
// For a counter or flag field: the achievement holds once the field is above 0.
#define FIELD_SET(id, field) ONE_SHOT(id, in.p.field > 0)

// Entry order is the report cache's order: entry i reads and writes profile.reports.percent[i].
// Inserting or reordering entries would move every cached percentage onto another achievement.
const Achievement kAchievements[kReportedAchievements] = {
    FIELD_SET("520362", achievements.zombieKilledInQuestModeNumber),
    {"520662", kills, constant<100>},
    {"520672", kills, constant<1000>},
    {"520682", kills, constant<10000>},
    FIELD_SET("520372", achievements.completeQuestBambooForest),
    FIELD_SET("520382", achievements.completeQuestVillage),
    FIELD_SET("520402", achievements.completeQuestPort),
    FIELD_SET("520412", achievements.completeQuestShipCargo),
    FIELD_SET("520422", achievements.completeQuestStairway),
    FIELD_SET("520432", achievements.completeQuestEasy),
    FIELD_SET("520442", achievements.completeQuestMedium),
    FIELD_SET("520452", achievements.completeQuestHard),
    ONE_SHOT("520462", allUpgradesBought(in)),
    FIELD_SET("520472", achievements.survive1MinuteInHardcoreMode),
    FIELD_SET("520482", achievements.survive3MinuteInHardcoreMode),
    FIELD_SET("520492", achievements.survive5MinuteInHardcoreMode),
    FIELD_SET("520502", achievements.survive1MinuteWithoutWoundInHardcoreMode),
    FIELD_SET("520512", achievements.survive2MinuteWithoutWoundInHardcoreMode),
    ONE_SHOT("520522", in.counts.completed > 0),
    // Its percentage below the goal counts in twentieths: 5 to 45, then 100.
    {"520532", [](const Inputs& in) -> double { return in.counts.completed; }, constant<10>, 20},
    {"520542", [](const Inputs& in) -> double { return in.counts.completed; }, challenges},
    {"520552", [](const Inputs& in) -> double { return in.counts.ranked1; }, challenges},
    {"520562", [](const Inputs& in) -> double { return in.counts.ranked2; }, challenges},
    ONE_SHOT("520582", in.p.bests.tower >= 5),
    ONE_SHOT("520592", in.p.bests.tower >= 10),
    ONE_SHOT("520602", in.p.bests.tower >= 15),
    {"520652", [](const Inputs& in) -> double { return in.p.achievements.usePowerUpNumber; },
     constant<200>},
    FIELD_SET("520742", achievements.dieInLevelOneInFirstWave),
    FIELD_SET("520752", achievements.watchCredits),
    FIELD_SET("520762", achievements.killFinalBossInLessThan90Seconds),
    FIELD_SET("520772", achievements.useEarthPowerUpOnGunslinger),
    FIELD_SET("520612", achievements.kill5ZombiesWith1Slash),
    FIELD_SET("520622", achievements.kill10ZombiesWith1Slash),
    FIELD_SET("520632", achievements.kill20ZombiesWith1Slash),
    FIELD_SET("520642", achievements.kill15ZombiesWithFirePowerUp),
    FIELD_SET("520722", achievements.multiplayerReviveNumber),
    {"520732", revives, constant<20>},
    FIELD_SET("520692", achievements.multiplayerWinNumber),
    {"520702", wins, constant<10>},
    {"520712", wins, constant<50>},
    FIELD_SET("580552", achievements.killSamuraiInSayonaraChallenge),
    {"640472", fireKills, constant<50>},
    {"640482", fireKills, constant<100>},
    {"640492", fireKills, constant<250>},
};

#undef FIELD_SET
#undef ONE_SHOT

// Clamping keeps the loop inside the results array, and a negative count gives all zeros. Ranks 0,
// 1 and 2 give completed 3, ranked1 2 and ranked2 1; a rank of -1 counts nowhere.
ChallengeCounts countChallenges(const Profile& p, int count) {
    ChallengeCounts counts;
    const int n = std::clamp(count, 0, Profile::kChallengeSlots);
    for (int i = 0; i < n; ++i) {
        const int rank = p.challenges.results[i].rank;
        counts.completed += rank >= 0 ? 1 : 0;
        counts.ranked1 += rank > 0 ? 1 : 0;
        counts.ranked2 += rank > 1 ? 1 : 0;
    }
    return counts;
}

// complete is true only at exactly 100, which collectProgressReports passes for a reached goal or
// a holding condition.
ProgressReport achievementReport(const char* id, double percent) {
    ProgressReport report;
    report.id = id;
    report.percent = percent;
    report.complete = percent == 100.0;
    return report;
}

// Each report through its own bridge call, in order.
void sendEach(const std::vector<ProgressReport>& reports) {
    // A report whose bridge hook is unset is dropped without notice.
    for (const ProgressReport& report : reports) {
        if (report.leaderboard) {
            if (GameBridge::sendHighscores)
                GameBridge::sendHighscores(report.id.c_str(), report.score, true);
        } else if (GameBridge::updateAchievement) {
            GameBridge::updateAchievement(report.id.c_str(), report.percent, report.complete);
        }
    }
}

}  // namespace

// An index out of range gives the empty string rather than failing.
const char* achievementId(int i) {
    return i >= 0 && i < kReportedAchievements ? kAchievements[i].id : "";
}

std::vector<ProgressReport> collectProgressReports(Profile& profile, const ProgressTables& tables) {
    static_assert(kReportedAchievements == Profile::kAchievements);
    std::vector<ProgressReport> reports;
    const int kills = profile.achievements.zombieKilledNumber;
    // A kill count of 0 is never sent, and the leaderboard report always comes before any
    // achievement.
    if (kills > 0 && kills != profile.reports.kills) {
        profile.reports.kills = kills;
        ProgressReport board;
        board.leaderboard = true;
        board.id = kKillLeaderboard;
        board.score = kills;
        reports.push_back(board);
    }
    // Challenge counts are taken once and shared by every measure below.
    const Inputs in{profile, tables, countChallenges(profile, tables.challengeCount)};
    for (int i = 0; i < kReportedAchievements; ++i) {
        const Achievement& a = kAchievements[i];
        // Written as soon as a report is queued, before anything is sent, so a second collection
        // finds nothing new.
        float& cached = profile.reports.percent[i];
        const double value = a.value(in);
        // A one-shot stands at 100 or 0; at 0 nothing is reported and the cache is left alone.
        double percent = value > 0 ? 100.0 : 0.0;
        if (a.goal) {
            const double goal = a.goal(in);
            // A goal of 0 or less leaves the cache untouched and reports nothing, whatever the
            // value.
            if (goal <= 0)
                continue;
            if (value < goal) {
                // With 150 kills and a goal of 1000 this is 15. For the entry with divisor 20, 3
                // completed challenges give 15 and 9 give 45, while reaching the goal of 10 jumps
                // to 100.
                percent = value * 100.0 / (a.divisor > 0 ? a.divisor : goal);
                // Compared as float, the cache's type: a share that rounds to the cached float is
                // not sent again.
                if (static_cast<float>(percent) != cached) {
                    cached = static_cast<float>(percent);
                    reports.push_back(achievementReport(a.id, percent));
                }
                continue;
            }
            percent = 100.0;
        }
        // Once the cache holds 100, a one-shot that later measures 0 is neither reported nor
        // reset.
        if (percent == 100.0 && cached != 100.0f) {
            cached = 100.0f;
            reports.push_back(achievementReport(a.id, 100.0));
        }
    }
    return reports;
}

// The lambda copies reports, so the posted task keeps its own list after the caller's vector is
// gone. Without a main-thread hook, every send is done before returning.
void sendProgressReports(const std::vector<ProgressReport>& reports) {
    if (reports.empty())
        return;
    // Each call would make the saving frame wait for the main thread (45 times at a first
    // save); the whole save's reports go over at once and the frame goes on.
    if (GameBridge::postToMainThread)
        GameBridge::postToMainThread(makeFunction<void()>([reports] { sendEach(reports); }));
    else
        sendEach(reports);
}

}  // namespace vosk
