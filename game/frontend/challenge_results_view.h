#pragma once

#include <memory>

#include "game/config/pack_numbers.h"
#include "game/frontend/dialog_view.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

class AnimationQueue;
class Node;

// A won challenge, over its game screen: the challenge's number and title, "CHALLENGE
// COMPLETED" and three empty star frames that the stars of the rank reached pop into one after
// another. MENU goes to the challenge list, TRY AGAIN plays the challenge again and NEXT, when
// the next challenge is open, shows that challenge's intro over this screen. The buttons wait
// a second before they act, so the taps that ended the fight are not taken for them.
class ChallengeCompletedView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kChallengeCompletedLayout};
    static constexpr res::Id kSound{pack::kInterfaceSoundFolder, pack::kChapterSummarySound};
    static constexpr res::Id kStarFrame{pack::kInterfaceFolder, pack::kStarOutline};
    static constexpr res::Id kStarAppear{pack::kInterfaceFolder, pack::kStarAppear};
    static constexpr res::Id kStarShine{pack::kInterfaceFolder, pack::kStarShine};
    static constexpr res::Id kCompletedFont{pack::kFontFolder, pack::kCompletedFont};
    static constexpr int kStars = 3;
    // The buttons act from this many seconds on.
    static constexpr float kButtonDelay = 1.0f;

    ChallengeCompletedView(GameApp& game, const Rect<float>& rect);
    ~ChallengeCompletedView() override;

    // Reveals the stars whose time has come.
    void update(float dt, bool focused) override;

    void onMenu(ViewStack& views);
    void onTryAgain(ViewStack& views);
    void onNext(ViewStack& views);

    bool starShown(int i) const { return starShown_[i]; }
    // The reveal node of star i: held by the screen until the star shows, then in the scene.
    Node* starNode(int i) const { return starReveals_[i].node; }
    ImageButton* nextButton() const { return nextButton_.get(); }
    float elapsed() const { return elapsed_; }

  private:
    struct StarReveal {
        Node* node = nullptr;
        // Owns node until the star shows.
        std::unique_ptr<Node> held;
        std::unique_ptr<AnimationQueue> queue;
    };

    // Whether the next challenge is open to the player.
    bool offersNext(int challenge) const;
    bool buttonsAct() const { return elapsed_ >= kButtonDelay; }

    std::unique_ptr<ImageButton> menuButton_;
    std::unique_ptr<ImageButton> tryAgainButton_;
    std::unique_ptr<ImageButton> nextButton_;
    bool starShown_[kStars] = {};
    float starRevealTime_[kStars] = {0.5f, 1.0f, 1.5f};
    float elapsed_ = 0;
    int rank_ = -1;
    StarReveal starReveals_[kStars];
};

// A lost challenge: "CHALLENGE FAILED" over the challenge's failure text; TRY AGAIN plays it
// again, MENU goes to the challenge list.
class ChallengeFailedDialog : public DialogView {
  public:
    static constexpr res::Id kSound{pack::kInterfaceSoundFolder, pack::kGameOverSound};

    ChallengeFailedDialog(GameApp& game, const Rect<float>& rect);
    void onLeftButton(ViewStack& views) override;
    void onRightButton(ViewStack& views) override;
};

}  // namespace vosk
