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

// A story overlay not built yet (a cutscene or a story event): it ends as soon as it runs,
// handing on what follows it as the real one would, so that the game below goes on.
class PassingStandInView : public View {
  public:
    PassingStandInView(ScreenKind kind, const ScreenArgs& args);

    void update(float dt, bool focused) override;

    ScreenKind kind() const { return kind_; }

  private:
    ScreenKind kind_;
    ScreenArgs args_;
    bool ended_ = false;
};

}  // namespace vosk
