#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vosk {

class Profile;

// One report to the social-gaming service: the kill leaderboard's score or an achievement's
// progress.
struct ProgressReport {
    bool leaderboard = false;
    std::string id;
    int64_t score = 0;      // leaderboard
    double percent = 0;     // achievement
    bool complete = false;  // achievement: percent is 100
    bool operator==(const ProgressReport& o) const {
        return leaderboard == o.leaderboard && id == o.id && score == o.score &&
               percent == o.percent && complete == o.complete;
    }
};

// What the achievements are measured against: the game's challenge count and the level counts
// of its upgrade price tables (0 for a table the game has not read).
struct ProgressTables {
    int challengeCount = 0;
    int lifeLevels = 0;
    int staminaLevels = 0;
    int powerLevels = 0;
};

// The number of achievements and the leaderboard reported after each save.
constexpr int kReportedAchievements = 44;
constexpr const char* kKillLeaderboard = "410016";
// The achievement id of report cache entry i (0 to 43), in report order.
const char* achievementId(int i);

// What changed since the profile's last report, in report order: the leaderboard first, then
// the achievements. Updates the report cache as if each report had been sent, so a change is
// reported once. An achievement measured against a goal of 0 (no challenge table, no price
// tables) is never reported: it cannot have been earned.
std::vector<ProgressReport> collectProgressReports(Profile& profile, const ProgressTables& tables);

// Sends the reports through the game's bridge, in order. Where the bridge has a main thread,
// they are handed to it together and this returns without waiting for them.
void sendProgressReports(const std::vector<ProgressReport>& reports);

}  // namespace vosk
