#pragma once

#include <memory>

#include "game/frontend/front_end_view.h"

namespace vosk {

// The way into the two-player games: co-operative survival, the competitive menu, the dojo,
// back to the main menu, and the hero skin toggle, with a line telling how a game is found.
// Choosing survival asks the platform for a second player; the game starts when one is found.
class MultiplayerMenuView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{3, 15};
    // The line under the buttons.
    static constexpr res::Id kHintText{110, 63};

    explicit MultiplayerMenuView(const Rect<float>& rect);

    void onSurvival(ViewStack& views);
    void onCompetitive(ViewStack& views);
    void onDojo(ViewStack& views);
    void onBack(ViewStack& views);
    void onSkinToggle(ViewStack& views);

    ImageButton* skinToggle() const { return skinToggle_.get(); }

  private:
    std::unique_ptr<ImageButton> skinToggle_;
    std::unique_ptr<ImageButton> survivalButton_;
    std::unique_ptr<ImageButton> competitiveButton_;
    std::unique_ptr<ImageButton> dojoButton_;
    std::unique_ptr<ImageButton> backButton_;
};

}  // namespace vosk
