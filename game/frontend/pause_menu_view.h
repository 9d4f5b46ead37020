#pragma once

#include <memory>

#include "game/app/game_mode.h"
#include "game/config/pack_numbers.h"
#include "game/frontend/dialog_view.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

// The menu over a paused level: RESUME, RESTART (not in a two-player game), OPTIONS, QUIT and
// DOJO (story and endless modes only), with the extras panel above it. It stops nothing itself:
// a single-player game screen stands still while any enabled view lies above it, a two-player
// one runs on. The music is left as it is.
class PauseMenuView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kPauseMenuLayout};

    PauseMenuView(GameApp& game, const Rect<float>& rect);

    // Pops the extras panel and the menu: the level goes on.
    void onResume(ViewStack& views);
    // Each opens its screen over the menu.
    void onRestart(ViewStack& views);
    void onOptions(ViewStack& views);
    using View::onQuit;
    void onQuit(ViewStack& views);
    void onDojo(ViewStack& views);

    // Whether the menu offers RESTART and DOJO, by the profile's mode and a running two-player
    // game.
    static bool offersRestart(bool multiplayer) { return !multiplayer; }
    static bool offersDojo(GameMode mode) { return offersUpgrades(mode); }

  private:
    std::unique_ptr<ImageButton> resumeButton_;
    std::unique_ptr<ImageButton> restartButton_;
    std::unique_ptr<ImageButton> optionsButton_;
    std::unique_ptr<ImageButton> quitButton_;
    std::unique_ptr<ImageButton> dojoButton_;
};

// QUIT's question. YES leaves a two-player game, saves and goes to the menu of the mode.
class QuitConfirmDialog : public DialogView {
  public:
    QuitConfirmDialog(GameApp& game, const Rect<float>& rect);
    void onLeftButton(ViewStack& views) override { quitToModeMenu(views); }
    void quitToModeMenu(ViewStack& views);
};

// RESTART's question. YES starts the level again (the story's without its opening scene and
// from no checkpoint); the working progress is left to the next game screen.
class RestartConfirmDialog : public DialogView {
  public:
    RestartConfirmDialog(GameApp& game, const Rect<float>& rect);
    void onLeftButton(ViewStack& views) override;
};

}  // namespace vosk
