#pragma once

#include <cstdint>
#include <string>

// The plain records the game application object holds and the levels, maps and screens read
// and write directly: two-player frames, arena and challenge tables, combo and upgrade prices.

namespace vosk {

// One hero's or enemy's state in a two-player frame (17 four-byte values).
struct WorldStateRecord {
    int id = 0;    // network id: 1000 and up an actor, 100 / 101 the first / second hero
    int kind = 0;  // the actor's type code, -1 a hero
    float x = 0, y = 0;
    float targetX = 0, targetY = 0;
    float velocityX = 0, velocityY = 0;
    int facing = 0;  // 0 left, 1 right
    int state = 0;
    float rotation = 0;  // degrees
    int health = 0;
    int stamina = 0;
    float slashEntryX = 0, slashEntryY = 0;
    float slashExitX = 0, slashExitY = 0;
};

// One touch of the guest's controls; finger -1 marks an empty slot.
struct RemoteTouch {
    int finger = 0;
    float x = 0, y = 0;
};

// One frame of the guest's controls, as the host receives them.
struct RemoteInput {
    static constexpr int kTouchSlots = 16;

    float viewX = 0, viewY = 0;
    // Button changes: +1 pressed, -1 released, 0 none.
    int left = 0, right = 0;
    int powerA = 0, powerB = 0;
    // Slots 0-1 began, 4-7 moved, 8-9 ended, 12-13 run toward; 2, 3, 10, 11, 14, 15 unused.
    RemoteTouch touches[kTouchSlots] = {};
};

// One point of the second player's stroke as the host sends it with the world state.
struct PartnerStrokePoint {
    int segment = 0;
    int flag = 0;
    float x = 0, y = 0;
    int age = 0;  // seconds x 100
};

// One arena of a mode's sequence; entry i is played as level number i.
struct ArenaEntry {
    int number = 0;  // whose wave rows the arena plays; 0 in a separator entry
    int group = 0;   // place code
    int arena = 0;   // arena layout code
};

// The arena sequence and wave rows of one mode slot.
struct ArenaTable {
    static constexpr int kEntries = 400;
    static constexpr int kRows = 400;
    static constexpr int kRowFloats = 81;

    ArenaEntry entries[kEntries] = {};
    int entryCount = 0;
    float rows[kRows][kRowFloats] = {};
    int rowCount = 0;
};

// One single-player challenge.
struct ChallengeRecord {
    int group = 0;  // place code
    int arena = 0;  // arena layout code
    std::string title;
    std::string text;
    std::string unitText;
    std::string failText;
    int storyLevel = 0;  // story progress that unlocks the challenge
    int goal = 0;        // goal code 0 to 14
    float rankThresholds[3] = {};
    float timeLimit = 0;
    int bestRank = 0;
    float bestValue = 0;
    float goalTarget = 0;
    float spare[2] = {};
};

// A range of combo counts with its name and XP bonus.
struct ComboRange {
    int minCombo = 0;
    int maxCombo = 0;  // inclusive
    std::string name;
    int bonusXp = 0;
};

// One upgrade level: the value reached at it and its XP price (0 for level 0).
struct UpgradePrice {
    float value = 0;
    int xpCost = 0;
};

// The levels of the life or the stamina upgrade.
struct UpgradePriceTable {
    static constexpr int kCapacity = 11;

    int count = 0;
    UpgradePrice prices[kCapacity] = {};
    float topValue = 0;  // the value of level count - 1
};

}  // namespace vosk
