#include "game/frontend/challenge_records.h"

#include <algorithm>

#include "engine/core/log_message.h"
#include "game/app/game_app.h"

namespace vosk {

int challengeCount() {
    return std::clamp(GameApp::instance()->tables().challengeCount, 0, GameTables::kChallenges);
}

const ChallengeRecord* challengeRecord(int index, const char* screen) {
    if (index < 0 || index >= challengeCount()) {
        LogMessage(LOG_WARNING) << screen << ": no challenge " << index << " among "
                                << challengeCount() << "; its texts stay empty";
        return nullptr;
    }
    return &GameApp::instance()->tables().challenges[index];
}

std::string challengeHeading(int index, const ChallengeRecord* record) {
    std::string heading = std::to_string(index + 1) + ". ";
    if (record)
        heading += record->title;
    return heading;
}

}  // namespace vosk
