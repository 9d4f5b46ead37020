#include "game/app/dojo_table_reader.h"

#include "game/app/csv_reader.h"

namespace {

constexpr int kLevels = 4;
constexpr int kLifeLine = 2;
constexpr int kStaminaLine = 3;
constexpr int kFirstPowerLine = 4;
constexpr int kPowers = 6;

// Level 0's value in cell 1; level k's increment in cell 2k + 1 and its cost in cell 2k + 2.
// Returns the value of the last level.
float readLevels(const std::vector<std::string>& cells, UpgradePrice* levels) {
    for (size_t cell = 1; cell < cells.size() && cell <= 2 * (kLevels - 1) + 2; ++cell) {
        int level = static_cast<int>(cell - 1) / 2;
        if (cell == 1) {
            levels[0].value = csvFloat(cells[cell]);
            levels[0].xpCost = 0;
        } else if (cell % 2 == 1) {
            levels[level].value = levels[level - 1].value + csvFloat(cells[cell]);
        } else if (cell > 2) {
            levels[level].xpCost = csvInt(cells[cell]);
        }
    }
    return levels[kLevels - 1].value;
}

}  // namespace

void readDojoTables(CsvReader& csv, DojoTables& tables) {
    tables.life.count = kLevels;
    tables.stamina.count = kLevels;
    tables.powerCount = kLevels;
    for (int level = 0; level < kLevels; ++level) {
        tables.life.prices[level].value = 0.0f;
        tables.stamina.prices[level].value = 0.0f;
        for (int power = 0; power < kPowers; ++power) {
            tables.powers[power][level].value = 0.0f;
        }
    }
    while (csv.next()) {
        int line = csv.lineIndex();
        if (line == kLifeLine) {
            tables.life.topValue = readLevels(csv.cells(), tables.life.prices);
        } else if (line == kStaminaLine) {
            tables.stamina.topValue = readLevels(csv.cells(), tables.stamina.prices);
        } else if (line >= kFirstPowerLine && line < kFirstPowerLine + kPowers) {
            int power = line - kFirstPowerLine;
            tables.powerTopValues[power] = readLevels(csv.cells(), tables.powers[power]);
        }
    }
}
