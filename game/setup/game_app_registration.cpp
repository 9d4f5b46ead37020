// Registers the game's application factory before the program starts. Nothing refers to this
// file; the library is linked whole, which keeps it.
#include "engine/app/app.h"
#include "game/setup/program_set_up.h"

extern "C" {
bool vosk_registered_game_app = vosk::App::registerFactory(&vosk::createGameApp);
}
