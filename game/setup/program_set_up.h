#pragma once

#include <memory>

#include "game/ingame/level_factory.h"
#include "game/maps/map_factory.h"

namespace vosk {

class App;
class GameApp;
class Map;
class EventQueue;
class GLCanvas;

// The program's place of each class; none, with a WARNING naming the class, for a class it
// does not build.
std::unique_ptr<Map> makeProgramMap(WorldContext& context, MapClass kind, int level, int arena);

// The program's level of each class in game on the program's places, for the game screens the
// program's screen factory makes.
std::unique_ptr<GameLevel> makeProgramLevel(GameApp& game, LevelClass kind, int levelNumber);

// The game application with the program's screens: the factory registered with
// App::registerFactory.
App* createGameApp(EventQueue* queue, GLCanvas* canvas);

}  // namespace vosk
