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

}  // namespace vosk
