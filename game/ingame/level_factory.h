#pragma once

#include <functional>
#include <memory>

namespace vosk {

class GameApp;
class GameLevel;

// The classes of level, by level number: below 1000 a single-player level, 1000 to 1999 the
// two-player host's, 2000 and above the guest's.
enum class LevelClass { Level, LevelMultiplayerServer, LevelMultiplayerClient };

const char* levelClassName(LevelClass kind);
LevelClass levelClassFor(int levelNumber);

// Makes the level of a game screen, played in game: the composition root hands the program's
// own to the game screens it makes, and tests a recording one.
using LevelMaker =
    std::function<std::unique_ptr<GameLevel>(GameApp& game, LevelClass kind, int levelNumber)>;

// make's level of levelNumber's class in game. Without a maker it says so and stops the
// program: a game screen cannot run without its level.
std::unique_ptr<GameLevel> makeLevel(const LevelMaker& make, GameApp& game, int levelNumber);

}  // namespace vosk
