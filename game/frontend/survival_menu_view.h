#pragma once

#include <memory>

#include "game/app/game_mode.h"
#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

// The way into the endless modes: TOWER, WAVES and HARDCORE each open the mode's intro over
// the menu, DOJO the upgrade screen, BACK the main menu; once the story has been played to its
// end a toggle picks the hero's skin.
class SurvivalMenuView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kSurvivalMenuLayout};
    static constexpr int kToggleKey = 13;
    static constexpr int kPanelKey = 12;

    SurvivalMenuView(GameApp& game, const Rect<float>& rect);
    ~SurvivalMenuView() override;

    void onTower(ViewStack& views);
    void onWaves(ViewStack& views);
    void onHardcore(ViewStack& views);
    void onDojo(ViewStack& views);
    void onBack(ViewStack& views);
    void onSkinToggle(ViewStack& views);

    // Null while the story is not complete.
    ImageButton* skinToggle() const { return skinToggle_.get(); }

  private:
    void chooseMode(ViewStack& views, GameMode mode);

    std::unique_ptr<ImageButton> skinToggle_;
    std::unique_ptr<ImageButton> wavesButton_;
    std::unique_ptr<ImageButton> towerButton_;
    std::unique_ptr<ImageButton> hardcoreButton_;
    std::unique_ptr<ImageButton> dojoButton_;
    std::unique_ptr<ImageButton> backButton_;
};

}  // namespace vosk
