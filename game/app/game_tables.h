#pragma once

#include "game/app/game_records.h"

namespace vosk {

// The data tables the game reads at start-up: the arena tables by mode slot, the challenges and
// their wave rows, the combo ranges and the upgrade prices. The game application holds one; the
// world reads it through its context.
struct GameTables {
    static constexpr int kModeSlots = 10;
    static constexpr int kChallenges = 60;
    static constexpr int kChallengeWaveRows = 40;
    static constexpr int kComboRanges = 24;
    static constexpr int kPowers = 6;
    static constexpr int kPowerPriceLevels = 4;

    // The mode slot indexes the arena tables.
    ArenaTable arenaTables[kModeSlots] = {};
    int challengeCount = 0;
    ChallengeRecord challenges[kChallenges] = {};
    float challengeWaveRows[kChallenges][kChallengeWaveRows][ArenaTable::kRowFloats] = {};
    int challengeWaveRowCounts[kChallenges] = {};
    ComboRange comboRanges[kComboRanges] = {};
    int comboRangeCount = 0;
    UpgradePriceTable lifePrices = {};
    UpgradePriceTable staminaPrices = {};
    int powerPriceCount = 0;
    UpgradePrice powerPrices[kPowers][kPowerPriceLevels] = {};
    float powerTopValues[kPowers] = {};
};

}  // namespace vosk
