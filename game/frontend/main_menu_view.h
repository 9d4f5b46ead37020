#pragma once

#include <memory>
#include <string>

#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

// The hub of the front end: the story, the endless modes, the challenges, the two-player
// modes (with the game centre on a device running at 60 frames per second), a promotion page
// and the options. Opening it applies the saved music volume, plays the menu theme, attaches
// the extras panel and asks for the news and the rating prompt.
class MainMenuView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kMainMenuLayout};

    MainMenuView(GameApp& game, const Rect<float>& rect);
    // Closes the news panel.
    ~MainMenuView() override;

    void onQuest(ViewStack& views);
    void onSurvival(ViewStack& views);
    void onChallenges(ViewStack& views);
    void onMultiplayer(ViewStack& views);
    void onMoreGames(ViewStack& views);
    void onOptions(ViewStack& views);

  private:
    std::unique_ptr<ImageButton> questButton_;
    std::unique_ptr<ImageButton> survivalButton_;
    std::unique_ptr<ImageButton> challengesButton_;
    std::unique_ptr<ImageButton> multiplayerButton_;
    std::unique_ptr<ImageButton> moreGamesButton_;
    std::unique_ptr<ImageButton> optionsButton_;
};

}  // namespace vosk
