#pragma once

#include <string>

#include "game/app/game_app.h"
#include "game/app/game_records.h"
#include "game/app/profile.h"

namespace vosk {

class CsvReader;

// The challenge table as the game application object keeps it: records, wave rows and their
// counts, and the number of challenges.
struct ChallengeTableRefs {
    using Rows = float[GameTables::kChallengeWaveRows][ArenaTable::kRowFloats];

    ChallengeRecord* records;  // GameTables::kChallenges of each
    Rows* rows;
    int* rowCounts;
    int& count;
    // The profile's results, where each record read takes its best value and rank from.
    const ChallengeResult* results;
};

// Goal codes of the challenge goal keywords (double quotes included); anything else is 0.
int goalCode(const std::string& key);
// Whether a key cell names a goal.
bool knownGoalKey(const std::string& key);

// Reads the challenge records and their wave rows from the lines of csv. The rows are cleared
// first; records, counts and row counts keep what no line replaces. A challenge numbered above
// the table's room, wave rows beyond a challenge's room and cells beyond a row's are dropped
// and noted on csv, as are bad number cells and unknown keys.
void readChallengeTable(CsvReader& csv, const ChallengeTableRefs& table);

}  // namespace vosk
