// Registers the game's application factory before the program starts. Nothing refers to this
// file; the library's link options keep it.
#include "game/app/game_app.h"

extern "C" {
bool vosk_registered_game_app = vosk::App::registerFactory(&vosk::createGameApp);
}
