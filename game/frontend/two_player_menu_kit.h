#pragma once

#include <memory>

#include "engine/app/image_button.h"
#include "game/app/game_mode.h"
#include "game/frontend/dialog_view.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

class Profile;

// What the multiplayer and competitive menus share: the game a button chooses and the hero
// skin toggle, which both menus show whether or not the story has been played through.

// Writes the game into the profile (always at medium difficulty), asks the platform to find
// a second player and shows the wait over the menu. The menu stays as it is below the wait, and
// after it is cancelled, with the chosen game still in the profile.
void hostTwoPlayerGame(GameApp& game, ViewStack& views, GameMode mode, int subMode);

// Over a two-player menu while the platform looks for a second player: nothing below takes a
// touch. BACK ends the wait; so do the platform's own cancel (Escape in a window) and its
// timeout, after which the dialog goes by itself. A match found keeps it up until the level's
// start replaces every screen. However the dialog goes, a wait still running ends with it, so
// no match can pull the player away from where they went since.
class WaitingForPlayerDialog : public DialogView {
  public:
    static constexpr const char* kText = "Waiting for a player...";
    static constexpr const char* kHint = "BACK stops the search.";

    WaitingForPlayerDialog(GameApp& game, const Rect<float>& rect);
    ~WaitingForPlayerDialog() override;

    void update(float dt, bool focused) override;
    // BACK: the click, the wait cancelled, the dialog popped.
    void onRightButton(ViewStack& views) override;

  private:
    void onWaitEnded(ViewStack& views);

    Function<void()> closeCall_;
};

// Skin 1 shows the toggle checked; 0 and any other value unchecked.
void showHeroSkin(ImageButton* toggle, int heroSkinType);
// A click of the toggle: skin 0 becomes 1 and 1 becomes 0; another value stays as it is.
// Nothing is saved here; the next save of the profile writes it.
void flipHeroSkin(Profile& profile);

// Base of the two menus: entering one clears the game mode a game left behind; DOJO opens the
// upgrade screen over the menu, BACK goes where the menu says, and the toggle flips the skin.
class TwoPlayerMenuView : public FrontEndView {
  public:
    void onDojo(ViewStack& views);
    void onSkinToggle(ViewStack& views);

    ImageButton* skinToggle() const { return skinToggle_.get(); }

  protected:
    TwoPlayerMenuView(GameApp& game, const Rect<float>& rect, res::Id layout);

    // DOJO over dojoKey and BACK over backKey, posting the menu's own handler.
    template <typename Screen>
    void addDojoAndBack(int dojoKey, int backKey, void (Screen::*onBack)(ViewStack&)) {
        dojoButton_ = addPushButton(dojoKey, &TwoPlayerMenuView::onDojo);
        backButton_ = addPushButton(backKey, onBack);
    }
    // The skin toggle over key, showing the profile's skin.
    void addSkinToggle(int key);

  private:
    std::unique_ptr<ImageButton> skinToggle_;
    std::unique_ptr<ImageButton> dojoButton_;
    std::unique_ptr<ImageButton> backButton_;
};

}  // namespace vosk
