#pragma once

#include <memory>

#include "game/app/screen_factory.h"

namespace vosk {

// The program's screen factory: the in-game screens, whose game screens play the program's
// levels, then the front end's.
class GameScreenFactory : public ScreenFactory {
  public:
    std::unique_ptr<View> make(ScreenKind kind, const ScreenArgs& args) override;
};

}  // namespace vosk
