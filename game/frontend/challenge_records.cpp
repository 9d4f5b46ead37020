/*
 * Guards the challenge screens' reads of the challenge table: the count read is clamped to the
 * table's capacity, lookups outside that count give null with one warning naming the screen, and
 * headings number the challenges from 1.
 */
#include "game/frontend/challenge_records.h"

#include <algorithm>

#include "engine/core/log_message.h"
#include "game/app/game_tables.h"

namespace vosk {

int challengeCount(const GameTables& tables) {
    return std::clamp(tables.challengeCount, 0, GameTables::kChallenges);
}

const ChallengeRecord* challengeRecord(const GameTables& tables, int index, const char* screen) {
    if (index < 0 || index >= challengeCount(tables)) {
        LogMessage(LOG_WARNING) << screen << ": no challenge " << index << " among "
                                << challengeCount(tables) << "; its texts stay empty";
        return nullptr;
    }
    return &tables.challenges[index];
}

std::string challengeHeading(int index, const ChallengeRecord* record) {
    // Index 2 gives "3. ", and with a record "3. " followed by its title.
    std::string heading = std::to_string(index + 1) + ". ";
    if (record)
        heading += record->title;
    return heading;
}

}  // namespace vosk
