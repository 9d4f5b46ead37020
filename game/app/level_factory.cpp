/*
 * Maps level numbers to level classes and builds the level for a number. A process-wide factory,
 * replaceable by setLevelFactory, takes precedence; without one a plain Level is built and a
 * warning is logged for two-player numbers.
 */
#include "game/app/level_factory.h"

#include "engine/core/log_message.h"
#include "game/app/level.h"

namespace vosk {

namespace {

// Function-local static, empty until setLevelFactory installs one.
LevelFactory& installed() {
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
    // Guest numbers are tested first because they also pass the host check: 2500 gives the client
    // class, 1500 the server class.
    if (levelNumber >= Level::kGuestLevels)
        return LevelClass::LevelMultiplayerClient;
    if (levelNumber >= Level::kHostLevels)
        return LevelClass::LevelMultiplayerServer;
    return LevelClass::Level;
}

std::unique_ptr<GameLevel> createLevel(int levelNumber) {
    const LevelClass kind = levelClassFor(levelNumber);
    // An empty std::function converts to false, so the program's own construction below runs.
    if (const LevelFactory& factory = installed())
        return factory(kind, levelNumber);
    // The two-player levels are not built yet: the plain level plays their place (it picks the
    // host's or the guest's variant by the number).
    if (kind != LevelClass::Level) {
        LogMessage(LOG_WARNING) << levelClassName(kind) << " is not built yet; level "
                                << levelNumber << " runs as a Level";
    }
    // A plain Level is built for every class when no factory is installed.
    return std::make_unique<Level>(levelNumber);
}

void setLevelFactory(LevelFactory factory) {
    installed() = std::move(factory);
}

}  // namespace vosk
