#pragma once

#include <memory>

#include "engine/app/view.h"
#include "game/app/screen_factory.h"
#include "game/ingame/level_factory.h"

namespace vosk {

// The front end's screens for the game's screen factory, each serving args.game (which must be
// set). Null for any other kind.
std::unique_ptr<View> makeFrontEndScreen(ScreenKind kind, const ScreenArgs& args);
// The same for a screen that needs only its game and rectangle.
std::unique_ptr<View> makeFrontEndScreen(ScreenKind kind, GameApp& game, const Rect<float>& rect);

// Every screen of the program: the in-game screens (a game screen's level made by levelMaker),
// then the front end's. Null for a kind neither builds, so that nothing is pushed.
std::unique_ptr<View> makeGameScreen(ScreenKind kind, const ScreenArgs& args,
                                     const LevelMaker& levelMaker);

}  // namespace vosk
