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

// Makes the level of a game screen. The screens make every level through createLevel; the
// program installs its own factory at start-up, and tests may put a recording one over it.
using LevelFactory = std::function<std::unique_ptr<GameLevel>(LevelClass kind, int levelNumber)>;

// The test's factory's level if one is set, else the program's. Without either it says so and
// stops the program: a game screen cannot run without its level.
std::unique_ptr<GameLevel> createLevel(int levelNumber);
// A test's factory, put over the program's; an empty one takes it away again.
void setLevelFactory(LevelFactory factory);
// The program's own factory, installed once by the program's set-up.
void setProgramLevelFactory(LevelFactory factory);

}  // namespace vosk
