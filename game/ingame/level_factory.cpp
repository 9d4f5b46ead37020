#include "game/ingame/level_factory.h"

#include <cstdlib>

#include "engine/core/log_message.h"
#include "game/app/level_numbers.h"
#include "game/ingame/game_level.h"

namespace vosk {

namespace {

LevelFactory& testFactory() {
    static LevelFactory factory;
    return factory;
}

LevelFactory& programFactory() {
    static LevelFactory factory;
    return factory;
}

}  // namespace

const char* levelClassName(LevelClass kind) {
    switch (kind) {
        case LevelClass::Level:
            return "Level";
        case LevelClass::LevelMultiplayerServer:
            return "LevelMultiplayerServer";
        case LevelClass::LevelMultiplayerClient:
            return "LevelMultiplayerClient";
    }
    return "?";
}

LevelClass levelClassFor(int levelNumber) {
    if (levelNumber >= kGuestLevels)
        return LevelClass::LevelMultiplayerClient;
    if (levelNumber >= kHostLevels)
        return LevelClass::LevelMultiplayerServer;
    return LevelClass::Level;
}

std::unique_ptr<GameLevel> createLevel(int levelNumber) {
    const LevelClass kind = levelClassFor(levelNumber);
    if (const LevelFactory& factory = testFactory())
        return factory(kind, levelNumber);
    if (const LevelFactory& factory = programFactory())
        return factory(kind, levelNumber);
    LogMessage(LOG_ERROR) << "No level factory is installed: " << levelClassName(kind) << " "
                          << levelNumber << " cannot be made";
    std::abort();
}

void setLevelFactory(LevelFactory factory) {
    testFactory() = std::move(factory);
}

void setProgramLevelFactory(LevelFactory factory) {
    programFactory() = std::move(factory);
}

}  // namespace vosk
