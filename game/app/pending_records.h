/*
 * Declares plain record types for the game's tables: arena entries and rows, challenge records,
 * combo ranges, upgrade prices and dojo tables. Each table has a fixed capacity, so a reader fills
 * the arrays in place and keeps a count of what it used.
 */
#pragma once
// Stand-in for the record types until the game application object lands.
#include <string>

// The fields have no initialisers, so an entry not set by a reader holds indeterminate values.
struct ArenaEntry {
    int number;
    int group;
    int arena;
};

struct ArenaTable {
    // The capacities bound what a reader may store; entryCount and rowCount say how many entries
    // and rows are in use.
    static constexpr int kEntryCapacity = 400;
    static constexpr int kRowCapacity = 400;
    static constexpr int kRowWidth = 81;
    ArenaEntry entries[kEntryCapacity];
    int entryCount;
    // 400 rows of 81 floats come to 129,600 bytes for this member alone.
    float rows[kRowCapacity][kRowWidth];
    int rowCount;
};

struct ChallengeRecord {
    int group = 0;
    int arena = 0;
    std::string title;
    std::string text;
    std::string unitText;
    std::string failText;
    int storyLevel = 0;
    int goal = 0;
    float rankThresholds[3] = {};
    float timeLimit = 0;
    int bestRank = 0;
    float bestValue = 0;
    float goalTarget = 0;
    float spare[2] = {};
};

struct ComboRange {
    int minCombo = 0;
    int maxCombo = 0;
    std::string name;
    int bonusXp = 0;
};

struct UpgradePrice {
    float value = 0;
    int xpCost = 0;
};

struct UpgradePriceTable {
    int count = 0;
    // Room for 11 prices; count says how many are in use.
    UpgradePrice prices[11];
    float topValue = 0;
};

struct Profile {
    float challengeHighscore_[100] = {};
    int challengeRank_[100] = {};
    void unlockChallengesByStory(const ChallengeRecord*, int) {}
};

struct ChallengeTables {
    static constexpr int kCapacity = 60;
    static constexpr int kRowCapacity = 40;
    static constexpr int kRowWidth = 81;
    ChallengeRecord records[kCapacity];
    // 60 × 40 × 81 floats, or 777,600 bytes, for the challenge rows.
    float rows[kCapacity][kRowCapacity][kRowWidth];
    int rowCounts[kCapacity];
    int count;
};
// Replaces each backslash-n pair in place with a newline and also returns a copy. Searching again
// from at + 1 steps past the newline just written.
inline std::string unescapeNewlines(std::string& text) {
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\n");
    }
    return text;
}

struct ComboTable {
    static constexpr int kCapacity = 24;
    ComboRange ranges[kCapacity];
    int count;
};
struct DojoTables {
    UpgradePriceTable life;
    UpgradePriceTable stamina;
    int powerCount;
    UpgradePrice powers[6][4];
    float powerTopValues[6];
};
