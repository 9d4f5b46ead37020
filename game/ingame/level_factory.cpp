/*
 * Picks a level's class from its number and asks the given maker for a level of that class. With
 * no maker it logs the class and the number and aborts, so makeLevel returns only what a maker
 * gave.
 */
#include "game/ingame/level_factory.h"

#include <cstdlib>

#include "engine/core/log_message.h"
#include "game/app/level_numbers.h"
#include "game/ingame/game_level.h"

namespace vosk {

const char* levelClassName(LevelClass kind) {
    switch (kind) {
        case LevelClass::Level:
            return "Level";
        case LevelClass::LevelMultiplayerServer:
            return "LevelMultiplayerServer";
        case LevelClass::LevelMultiplayerClient:
            return "LevelMultiplayerClient";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

LevelClass levelClassFor(int levelNumber) {
    // The guest threshold is tested first, because guest numbers would also pass the host test.
    if (levelNumber >= kGuestLevels)
        return LevelClass::LevelMultiplayerClient;
    if (levelNumber >= kHostLevels)
        return LevelClass::LevelMultiplayerServer;
    return LevelClass::Level;
}

std::unique_ptr<GameLevel> makeLevel(const LevelMaker& make, GameApp& game, int levelNumber) {
    const LevelClass kind = levelClassFor(levelNumber);
    if (make)
        return make(game, kind, levelNumber);
    LogMessage(LOG_ERROR) << "No level maker is given: " << levelClassName(kind) << " "
                          << levelNumber << " cannot be made";
    std::abort();
}

}  // namespace vosk
