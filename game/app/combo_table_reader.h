#pragma once

#include "game/app/pending_records.h"

class CsvReader;

// Reads the combo ranges from the lines of csv, one range per line after the header. Lines
// beyond the table's room are dropped and noted on csv.
void readComboTable(CsvReader& csv, ComboTable& table);
