#pragma once

#include "engine/core/zeroed_array.h"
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

    using WaveRows = float[kChallengeWaveRows][ArenaTable::kRowFloats];

    // The mode slot indexes the arena tables. The two large tables (2 MB) are mostly never
    // written: zeroed pages untouched until a row is read in.
    ZeroedArray<ArenaTable, kModeSlots> arenaTables;
    int challengeCount = 0;
    ChallengeRecord challenges[kChallenges] = {};
    ZeroedArray<WaveRows, kChallenges> challengeWaveRows;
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
