#pragma once

#include <functional>
#include <memory>

namespace vosk {

class GameLevel;

// The classes of level, by level number: below 1000 a single-player level, 1000 to 1999 the
// two-player host's, 2000 and above the guest's.
enum class LevelClass { Level, LevelMultiplayerServer, LevelMultiplayerClient };

const char* levelClassName(LevelClass kind);
LevelClass levelClassFor(int levelNumber);

// Makes the level of a game screen. The screen makes every level through createLevel, so
// tests can put a recording factory in place of the program's.
using LevelFactory = std::function<std::unique_ptr<GameLevel>(LevelClass kind, int levelNumber)>;

// The installed factory's level; without one, the program's own.
std::unique_ptr<GameLevel> createLevel(int levelNumber);
// An empty factory restores the program's own.
void setLevelFactory(LevelFactory factory);

}  // namespace vosk
