#pragma once

#include <memory>
#include <string>

#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

// The end of every two-player level, on both devices, over the game screen: the pair's total
// kills in co-operative survival, or the verdict of a competitive game with both players'
// kills (a win is counted in the profile, and saved with its next save). MENU leaves the
// match for the main menu; TRY AGAIN, on the host only, starts the next level on both devices.
class MultiplayerSurvivalResultView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kTwoPlayerResultLayout};
    // The opponent's alias comes from the other device: no longer than this is shown.
    static constexpr size_t kMaxAliasBytes = 64;

    MultiplayerSurvivalResultView(GameApp& game, const Rect<float>& rect);

    void onMenu(ViewStack& views);
    void onTryAgain(ViewStack& views);

    bool host() const { return host_; }
    // The alias as shown: "OPPONENT" without one, cut to kMaxAliasBytes at a character's start.
    static std::string shownAlias(const std::string& alias);

  private:
    void placeLines();
    void placeLine(int key, const std::string& text);

    // Decided once: a guest's screen stays a guest's.
    bool host_;
    std::unique_ptr<ImageButton> menuButton_;
    std::unique_ptr<ImageButton> tryAgainButton_;
};

}  // namespace vosk
