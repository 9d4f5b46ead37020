#pragma once

#include <memory>
#include <string>

#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

// Opened over the survival menu once a mode is chosen: two texts about the mode and the
// player's best in it. PROCEED starts the mode's first level; BACK uncovers the menu.
class SurvivalIntroView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kSurvivalIntroLayout};
    // The mode's first text (a title) and second text, for tower, waves and hardcore.
    static constexpr res::Id kTowerTexts[2] = {{pack::kMessageFolder, 22},
                                               {pack::kMessageFolder, 23}};
    static constexpr res::Id kWavesTexts[2] = {{pack::kMessageFolder, 24},
                                               {pack::kMessageFolder, 25}};
    static constexpr res::Id kHardcoreTexts[2] = {{pack::kMessageFolder, 26},
                                                  {pack::kMessageFolder, 27}};

    SurvivalIntroView(GameApp& game, const Rect<float>& rect);
    ~SurvivalIntroView() override;

    // The intro shows no panel and lets the scene rest while it is covered.
    void update(float dt, bool focused) override { View::update(dt, focused); }

    void onProceed(ViewStack& views);
    void onBack(ViewStack& views);

  private:
    std::unique_ptr<ImageButton> proceedButton_;
    std::unique_ptr<ImageButton> backButton_;
};

}  // namespace vosk
