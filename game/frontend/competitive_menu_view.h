#pragma once

#include <memory>

#include "game/config/pack_numbers.h"
#include "game/frontend/two_player_menu_kit.h"

namespace vosk {

// The competitive games, by their length: 60, 150 and 300 seconds. Each asks the platform for
// a second player; DOJO opens the upgrade screen over the menu, BACK the multiplayer menu.
class CompetitiveMenuView : public TwoPlayerMenuView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kCompetitiveMenuLayout};

    CompetitiveMenuView(GameApp& game, const Rect<float>& rect);

    void on60(ViewStack& views);
    void on150(ViewStack& views);
    void on300(ViewStack& views);
    void onBack(ViewStack& views);

  private:
    std::unique_ptr<ImageButton> button60_;
    std::unique_ptr<ImageButton> button150_;
    std::unique_ptr<ImageButton> button300_;
};

}  // namespace vosk
