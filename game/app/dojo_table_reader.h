#pragma once

#include "game/app/pending_records.h"

class CsvReader;

// Reads the upgrade prices from the lines of csv: line 2 life, line 3 stamina, lines 4 to 9
// the six powers; other lines mean nothing.
void readDojoTables(CsvReader& csv, DojoTables& tables);
