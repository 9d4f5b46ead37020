#pragma once

#include <memory>

#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

// The upper of the challenge select's two views: the title "CHALLENGE SELECT", BACK to the main
// menu and, once the story has been played to its end, the hero skin toggle. It takes no touch
// itself: whatever misses its buttons goes to the list below. Building it clears the game mode.
class ChallengeSelectView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kChallengeSelectLayout};

    ChallengeSelectView(GameApp& game, const Rect<float>& rect);
    ~ChallengeSelectView() override;

    // Only the buttons take a touch.
    View* hitTest(float x, float y) override;

    void onBack(ViewStack& views);
    void onSkinToggle(ViewStack& views);

    // Null while the story has not been played to its end.
    ImageButton* skinToggle() const { return skinToggle_.get(); }
    ImageButton* backButton() const { return backButton_.get(); }

  private:
    std::unique_ptr<ImageButton> skinToggle_;
    std::unique_ptr<ImageButton> backButton_;
};

}  // namespace vosk
