#include "game/app/combo_table_reader.h"

#include <algorithm>

#include "game/app/csv_reader.h"

namespace vosk {

namespace {

// Ranges the reader resets before the first line; those above keep what they held.
constexpr int kResetRanges = 12;
// Cells 3 up to this one each set the bonus in turn.
constexpr size_t kLastBonusCell = 65;

std::string withoutQuotes(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
}

void readRange(CsvReader& csv, ComboRange& range) {
    const std::vector<std::string>& cells = csv.cells();
    for (size_t cell = 0; cell < cells.size() && cell <= kLastBonusCell; ++cell) {
        if (cell == 0) {
            range.minCombo = csv.intCell(cell);
        } else if (cell == 1) {
            range.maxCombo = csv.intCell(cell);
        } else if (cell == 2) {
            range.name = withoutQuotes(cells[cell]);
        } else {
            range.bonusXp = csv.intCell(cell);
        }
    }
}

}  // namespace

void readComboTable(CsvReader& csv, ComboRange* ranges, int capacity, int& count) {
    count = 0;
    for (int i = 0; i < kResetRanges && i < capacity; ++i) {
        ranges[i] = ComboRange{-1, -1, std::string(), 0};
    }
    while (csv.next()) {
        if (csv.lineIndex() < 1) {
            continue;
        }
        if (count >= capacity) {
            csv.noteOverflow();
            continue;
        }
        readRange(csv, ranges[count++]);
    }
    if (count == 0) {
        csv.noteNoData();
    }
}

}  // namespace vosk
