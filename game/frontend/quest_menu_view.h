#pragma once

#include <memory>

#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

// The story's own menu: continue the run, replay the tutorial (both only with a run), choose
// a chapter, start a new run, or go back to the main menu.
class QuestMenuView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kQuestMenuLayout};

    QuestMenuView(GameApp& game, const Rect<float>& rect);

    void onChapterSelect(ViewStack& views);
    void onContinue(ViewStack& views);
    void onTutorial(ViewStack& views);
    void onNewGame(ViewStack& views);
    void onBack(ViewStack& views);

  private:
    std::unique_ptr<ImageButton> chapterSelectButton_;
    std::unique_ptr<ImageButton> continueButton_;
    std::unique_ptr<ImageButton> tutorialButton_;
    std::unique_ptr<ImageButton> newGameButton_;
    std::unique_ptr<ImageButton> backButton_;
};

}  // namespace vosk
