#pragma once

#include <memory>

#include "game/config/pack_numbers.h"
#include "game/frontend/two_player_menu_kit.h"

namespace vosk {

// The way into the two-player games: co-operative survival, the competitive menu, the dojo,
// back to the main menu, and the hero skin toggle, with a line telling how a game is found.
// Choosing survival asks the platform for a second player; the game starts when one is found.
class MultiplayerMenuView : public TwoPlayerMenuView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kMultiplayerMenuLayout};
    // The line under the buttons.
    static constexpr res::Id kHintText{pack::kMessageFolder, pack::kMultiplayerHintText};

    MultiplayerMenuView(GameApp& game, const Rect<float>& rect);

    void onSurvival(ViewStack& views);
    void onCompetitive(ViewStack& views);
    void onBack(ViewStack& views);

  private:
    std::unique_ptr<ImageButton> survivalButton_;
    std::unique_ptr<ImageButton> competitiveButton_;
};

}  // namespace vosk
