/*
 * Makes each screen through makeGameScreen with makeProgramLevel, so the game screens it makes
 * play the program's level classes.
 */
#include "game/setup/game_screen_factory.h"

#include "game/frontend/front_end_screens.h"
#include "game/ingame/game_level.h"
#include "game/ingame/in_game_screens.h"
#include "game/setup/program_set_up.h"

namespace vosk {

std::unique_ptr<View> GameScreenFactory::make(ScreenKind kind, const ScreenArgs& args) {
    return makeGameScreen(kind, args, &makeProgramLevel);
}

}  // namespace vosk
