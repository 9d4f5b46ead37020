#pragma once

#include <string>

#include "game/app/pending_records.h"

class CsvReader;

// Goal codes of the challenge goal keywords (double quotes included); anything else is 0.
int goalCode(const std::string& key);

// Reads the challenge records and their wave rows from the lines of csv. The rows are cleared
// first; records, counts and row counts keep what no line replaces. Each record read takes its
// best result from the profile. A challenge numbered above the table's room, wave rows beyond a
// challenge's room and cells beyond a row's are dropped and noted on csv.
void readChallengeTable(CsvReader& csv, ChallengeTables& tables, const Profile& profile);
