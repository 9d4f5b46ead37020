#include "game/app/dojo_table_reader.h"

#include "game/app/csv_reader.h"

namespace vosk {

namespace {

constexpr int kLifeLine = 2;
constexpr int kStaminaLine = 3;
constexpr int kFirstPowerLine = 4;

constexpr int kLastLine = kFirstPowerLine + kDojoPowers - 1;

// Level 0's value in cell 1; level k's increment in cell 2k + 1 and its cost in cell 2k + 2.
// Returns the value of the last level.
float readLevels(CsvReader& csv, UpgradePrice* levels) {
    const size_t cells = csv.cells().size();
    // A line holding only its key cell is noted as missing, and its levels keep the zero values
    // set earlier.
    if (cells < 2) {
        csv.noteMissingLine(csv.lineIndex());
    }
    // Cell 2 is never used and cell 8 is the last one read. For example, 10, 5, 5 and 5 in cells
    // 1, 3, 5 and 7 give values 10, 15, 20 and 25.
    for (size_t cell = 1; cell < cells && cell <= 2 * (kDojoLevels - 1) + 2; ++cell) {
        int level = static_cast<int>(cell - 1) / 2;
        if (cell == 1) {
            levels[0].value = csv.floatCell(cell);
            levels[0].xpCost = 0;
        } else if (cell % 2 == 1) {
            levels[level].value = levels[level - 1].value + csv.floatCell(cell);
        } else if (cell > 2) {
            levels[level].xpCost = csv.intCell(cell);
        }
    }
    return levels[kDojoLevels - 1].value;
}

}  // namespace

void readDojoTables(CsvReader& csv, const DojoTableRefs& tables) {
    tables.life.count = kDojoLevels;
    tables.stamina.count = kDojoLevels;
    tables.powerCount = kDojoLevels;
    for (int level = 0; level < kDojoLevels; ++level) {
        tables.life.prices[level].value = 0.0f;
        tables.stamina.prices[level].value = 0.0f;
        for (int power = 0; power < kDojoPowers; ++power) {
            tables.powers[power][level].value = 0.0f;
        }
    }
    while (csv.next()) {
        int line = csv.lineIndex();
        if (line == kLifeLine) {
            tables.life.topValue = readLevels(csv, tables.life.prices);
        } else if (line == kStaminaLine) {
            tables.stamina.topValue = readLevels(csv, tables.stamina.prices);
        } else if (line >= kFirstPowerLine && line <= kLastLine) {
            int power = line - kFirstPowerLine;
            tables.powerTopValues[power] = readLevels(csv, tables.powers[power]);
        }
    }
    // Every line is needed: a missing one leaves its prices at 0.
    if (csv.lineIndex() < kLifeLine) {
        csv.noteNoData();
    } else if (csv.lineIndex() < kLastLine) {
        for (int line = csv.lineIndex() + 1; line <= kLastLine; ++line) {
            csv.noteMissingLine(line);
        }
    }
}

}  // namespace vosk
