#pragma once

#include <memory>
#include <string>

#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

// A challenge before it starts: its number and title, its description, the results that earn
// one, two and three stars, PROCEED, which starts it, and BACK, which removes this screen
// and shows the one below again (the list, or the result the challenge before it ended with).
class ChallengeIntroView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kChallengeIntroLayout};
    // The decorations, started out of phase.
    static constexpr int kFirstDecoration = 18;
    static constexpr int kDecorations = 6;

    ChallengeIntroView(GameApp& game, const Rect<float>& rect, int challenge);
    ~ChallengeIntroView() override;

    void onProceed(ViewStack& views);
    void onBack(ViewStack& views);

    int challenge() const { return challenge_; }

    // A star's result as the intro shows it: the whole number (fraction dropped) and the unit.
    static std::string thresholdText(float threshold, const std::string& unit);

  private:
    int challenge_;
    std::unique_ptr<ImageButton> proceedButton_;
    std::unique_ptr<ImageButton> backButton_;
};

}  // namespace vosk
