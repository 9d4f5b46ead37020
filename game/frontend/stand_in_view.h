#pragma once

#include "engine/app/view.h"
#include "game/app/screen_factory.h"

namespace vosk {

// A screen not built yet, so that the way there does not trap the player. It shows nothing.
// The extras panel's takes no touch, so the screen below keeps them; any other closes itself
// on a tap (a stack left empty brings the main menu back).
class StandInView : public View {
  public:
    StandInView(ScreenKind kind, const Rect<float>& rect);

    View* hitTest(float x, float y) override;
    void touchEnded(int id, float x, float y) override;

    ScreenKind kind() const { return kind_; }

  private:
    ScreenKind kind_;
};

}  // namespace vosk
