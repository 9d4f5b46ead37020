#pragma once

#include "game/app/game_records.h"

namespace vosk {

class CsvReader;

constexpr int kDojoLevels = 4;
constexpr int kDojoPowers = 6;

// The upgrade price tables as the game application object keeps them.
struct DojoTableRefs {
    UpgradePriceTable& life;
    UpgradePriceTable& stamina;
    int& powerCount;
    UpgradePrice (*powers)[kDojoLevels];  // kDojoPowers of them
    float* powerTopValues;
};

// Reads the upgrade prices from the lines of csv: line 2 life, line 3 stamina, lines 4 to 9
// the six powers; other lines mean nothing.
void readDojoTables(CsvReader& csv, const DojoTableRefs& tables);

}  // namespace vosk
