#pragma once

#include <memory>

#include "game/ingame/level_factory.h"

namespace vosk {

class App;
class EventQueue;
class GLCanvas;

// The program's level of each class, for the game screens the program's screen factory makes.
std::unique_ptr<GameLevel> makeProgramLevel(LevelClass kind, int levelNumber);

// The program's own classes put in the hooks of the layers below: the map factory.
// Runs once, before the program starts (the registration does it); calling it again changes
// nothing.
void installProgramFactories();

// The game application with the program's screens: the factory registered with
// App::registerFactory.
App* createGameApp(EventQueue* queue, GLCanvas* canvas);

}  // namespace vosk
