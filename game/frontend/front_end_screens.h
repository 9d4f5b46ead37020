#pragma once

#include <memory>

#include "engine/app/view.h"
#include "game/app/screen_factory.h"

namespace vosk {

// The front end's screens for the game's screen factory: the menus and dialogs built so far,
// and stand-ins for the front-end screens still to come. Null for any other kind.
std::unique_ptr<View> makeFrontEndScreen(ScreenKind kind, const ScreenArgs& args);
// The same for a screen that needs only its rectangle.
std::unique_ptr<View> makeFrontEndScreen(ScreenKind kind, const Rect<float>& rect);

// Every screen of the program: the in-game screens, the story overlays' stand-ins, the front
// end's screens; an empty view over its rectangle for a screen not built yet.
std::unique_ptr<View> makeGameScreen(ScreenKind kind, const ScreenArgs& args);

}  // namespace vosk
