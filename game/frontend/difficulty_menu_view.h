#pragma once

#include <memory>

#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

// Starts a new story run at a difficulty: the story progress and the upgrades bought in it are
// wiped and the tutorial, level 0, starts. Nothing is saved here; the next save writes it.
class DifficultyMenuView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kDifficultyMenuLayout};

    DifficultyMenuView(GameApp& game, const Rect<float>& rect);

    void onEasy(ViewStack& views);
    void onNormal(ViewStack& views);
    void onHard(ViewStack& views);
    // Pops this menu's extras panel and the menu: the screen below shows again.
    void onBack(ViewStack& views);

    // difficulty: 0 easy, 1 normal, 2 hard.
    void startNewStory(ViewStack& views, int difficulty);

  private:
    std::unique_ptr<ImageButton> easyButton_;
    std::unique_ptr<ImageButton> normalButton_;
    std::unique_ptr<ImageButton> hardButton_;
    std::unique_ptr<ImageButton> backButton_;
};

}  // namespace vosk
