#pragma once

#include "engine/app/view.h"
#include "game/app/screen_factory.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

// A screen not built yet, so that the way there does not trap the player: it shows the
// screen's name and how to leave, and its first tap leaves (back to the screen below, or to
// the main menu from a result, whose level is over). The extras panel's shows nothing and
// takes no touch, so the screen below keeps them.
class StandInView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{3, 30};

    StandInView(ScreenKind kind, const Rect<float>& rect);

    void draw(Rect<float> clip, Transform& t) override;
    View* hitTest(float x, float y) override;
    void touchEnded(int id, float x, float y) override;

    ScreenKind kind() const { return kind_; }
    // The name the stand-in shows, as a player would call the screen.
    static const char* title(ScreenKind kind);
    // Whether a tap leaves for the main menu rather than the screen below.
    static bool leadsToMainMenu(ScreenKind kind);

  private:
    ScreenKind kind_;
    bool left_ = false;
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
