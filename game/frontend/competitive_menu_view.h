#pragma once

#include <memory>

#include "game/frontend/front_end_view.h"

namespace vosk {

// The competitive games, by their length: 60, 150 and 300 seconds. Each asks the platform for
// a second player; DOJO opens the upgrade screen over the menu, BACK the multiplayer menu.
class CompetitiveMenuView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{3, 17};

    explicit CompetitiveMenuView(const Rect<float>& rect);

    void on60(ViewStack& views);
    void on150(ViewStack& views);
    void on300(ViewStack& views);
    void onDojo(ViewStack& views);
    void onBack(ViewStack& views);
    void onSkinToggle(ViewStack& views);

    ImageButton* skinToggle() const { return skinToggle_.get(); }

  private:
    std::unique_ptr<ImageButton> skinToggle_;
    std::unique_ptr<ImageButton> button60_;
    std::unique_ptr<ImageButton> button150_;
    std::unique_ptr<ImageButton> button300_;
    std::unique_ptr<ImageButton> dojoButton_;
    std::unique_ptr<ImageButton> backButton_;
};

}  // namespace vosk
