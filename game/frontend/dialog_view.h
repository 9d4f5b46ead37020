#pragma once

#include <memory>
#include <string>

#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

class GameApp;

// Base of the dialogs: a full-canvas view over the current screen with a message of two lines
// and one or two captioned buttons. It takes every touch that begins anywhere, so nothing
// below reacts until it is answered. The buttons post the virtual button operations, so a
// dialog changes a button's effect by overriding its operation.
class DialogView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kDialogLayout};
    // The message texts are {kMessageFolder, n}.
    static constexpr uint16_t kMessageFolder = pack::kMessageFolder;

    // The message lines are the texts {110, first} and {110, second}.
    DialogView(GameApp& game, const Rect<float>& rect, int first, int second, bool hasLeft,
               const std::string& leftCaption, bool hasRight, const std::string& rightCaption);
    // The message lines given as they are.
    DialogView(GameApp& game, const Rect<float>& rect, const std::string& first,
               const std::string& second, bool hasLeft, const std::string& leftCaption,
               bool hasRight, const std::string& rightCaption);

    virtual void onShown();
    // The click only.
    virtual void onLeftButton(ViewStack& views);
    // The click, then the dialog is popped.
    virtual void onRightButton(ViewStack& views);

  protected:
    std::unique_ptr<ImageButton> leftButton_;
    std::unique_ptr<ImageButton> rightButton_;

  private:
    // The buttons and their captions.
    void addButtons(bool hasLeft, const std::string& leftCaption, bool hasRight,
                    const std::string& rightCaption);
};

// A two-player game ended without a result; DONE goes to the main menu.
class DoneDialog : public DialogView {
  public:
    DoneDialog(GameApp& game, const Rect<float>& rect);
    void onRightButton(ViewStack& views) override;
};

// The tutorial's skip: YES leaves the tutorial, NO goes back to it.
class SkipTutorialDialog : public DialogView {
  public:
    SkipTutorialDialog(GameApp& game, const Rect<float>& rect);
    void onLeftButton(ViewStack& views) override;

    // The first level of the bamboo forest in the arena table of the profile's mode; 0 when
    // the table has none.
    static int bambooForestStart(const GameApp& app);
};

// A lost story level: try it again or go to the main menu. The second line is the hint the
// level chose.
class GameOverDialog : public DialogView {
  public:
    static constexpr res::Id kSound{pack::kInterfaceSoundFolder, pack::kGameOverSound};

    GameOverDialog(GameApp& game, const Rect<float>& rect);
    void onLeftButton(ViewStack& views) override;
    void onRightButton(ViewStack& views) override;
};

// Asks before a new story run replaces the current one; YES opens the difficulty choice.
class NewGameConfirmDialog : public DialogView {
  public:
    NewGameConfirmDialog(GameApp& game, const Rect<float>& rect);
    void onLeftButton(ViewStack& views) override;
};

// MORE GAMES in a build that names no page for it says so; OK goes back to the menu.
class NoMoreGamesDialog : public DialogView {
  public:
    NoMoreGamesDialog(GameApp& game, const Rect<float>& rect);
};

}  // namespace vosk
