#pragma once

#include <string>

namespace vosk {

struct ChallengeRecord;
struct GameTables;

// The challenge screens' view of the game's challenge table.

// The challenges the table holds: the count read, held to the table's capacity.
int challengeCount(const GameTables& tables);
// Record index of the table, or null with one WARNING naming the screen that asked when the
// index lies outside the challenges read.
const ChallengeRecord* challengeRecord(const GameTables& tables, int index, const char* screen);
// "N. " and the title, N counting from 1; the number alone with no record.
std::string challengeHeading(int index, const ChallengeRecord* record);

}  // namespace vosk
