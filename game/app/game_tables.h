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
    ArenaTable arenaTables_[kModeSlots] = {};
    int challengeCount_ = 0;
    ChallengeRecord challenges_[kChallenges] = {};
    float challengeWaveRows_[kChallenges][kChallengeWaveRows][ArenaTable::kRowFloats] = {};
    int challengeWaveRowCounts_[kChallenges] = {};
    ComboRange comboRanges_[kComboRanges] = {};
    int comboRangeCount_ = 0;
    UpgradePriceTable lifePrices_ = {};
    UpgradePriceTable staminaPrices_ = {};
    int powerPriceCount_ = 0;
    UpgradePrice powerPrices_[kPowers][kPowerPriceLevels] = {};
    float powerTopValues_[kPowers] = {};
};

}  // namespace vosk
