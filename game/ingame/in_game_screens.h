#pragma once

#include <memory>

#include "engine/app/view.h"
#include "game/app/screen_factory.h"
#include "game/ingame/level_factory.h"

namespace vosk {

// The in-game screens of kind (the game screen, the tutorial's, the power-gesture overlay, the
// cutscene and the story event), or null for any other kind. A game screen's level is
// levelMaker's; the power-gesture overlay and the story event work with the first player's hero
// of the game screen that opens them (args.opener).
std::unique_ptr<View> makeInGameScreen(ScreenKind kind, const ScreenArgs& args,
                                       const LevelMaker& levelMaker);

}  // namespace vosk
