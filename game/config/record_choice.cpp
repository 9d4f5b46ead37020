/*
 * Maps an enemy kind, a difficulty, a game mode and a map to the position of its configuration
 * record within its record type.
 */
#include "game/config/record_choice.h"

namespace vosk {

bool hasStairwayRecords(RecordKind kind) {
    return kind == RecordKind::kGorilla || kind == RecordKind::kGunslinger ||
           kind == RecordKind::kPhantom || kind == RecordKind::kHangman;
}

RecordInstance chooseRecord(RecordKind kind, int difficulty, int gameMode, bool stairwayMap) {
    const int plain = difficulty == 0 ? kEasyRecord : difficulty == 1 ? kMediumRecord : kHardRecord;
    const bool stairway = hasStairwayRecords(kind) && gameMode == kQuestGameMode && stairwayMap;
    // The stairway instances sit three past the plain ones, so hard (2) on the stairway map gives
    // 2 + 3 = 5.
    return static_cast<RecordInstance>(stairway ? plain + kEasyStairwayRecord : plain);
}

}  // namespace vosk
