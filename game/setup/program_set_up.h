#pragma once

namespace vosk {

class App;
class EventQueue;
class GLCanvas;

// The program's own classes put in the hooks of the layers below: the map and level factories.
// Runs once, before the program starts (the registration does it); calling it again changes
// nothing.
void installProgramFactories();

// The game application with the program's screens: the factory registered with
// App::registerFactory.
App* createGameApp(EventQueue* queue, GLCanvas* canvas);

}  // namespace vosk
