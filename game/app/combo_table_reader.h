#pragma once

#include "game/app/game_records.h"

namespace vosk {

class CsvReader;

// Reads the combo ranges (room for `capacity`) from the lines of csv, one range per line after
// the header, and stores their number in count. Lines beyond the room are dropped and noted on
// csv.
void readComboTable(CsvReader& csv, ComboRange* ranges, int capacity, int& count);

}  // namespace vosk
