#pragma once

#include "game/ingame/hud_text.h"

namespace vosk {

class GameRandom;
struct HudRecord;
class Node;
class Profile;

// The running slash count ("3 slash"), jittering for 0.2 s after each change and fading as the
// combo timer runs out; in the two-player HUD modes first the mode banner for 5 s, and in
// co-operative play the revive prompt while a revive is possible. A plain object: the screen
// deletes it while being destroyed.
class SlashCounter {
  public:
    static constexpr int kPlaceholderKey = 3;

    // The two-player texts follow profile's mode; the jitter draws from random.
    SlashCounter(const HudRecord* hud, Node& parent, const Profile& profile, GameRandom& random);
    SlashCounter(const SlashCounter&) = delete;
    SlashCounter& operator=(const SlashCounter&) = delete;

    void update(float dt);

    const HudText& text() const { return text_; }
    float baseX() const { return baseX_; }

  private:
    // The mode banner or the revive prompt, when one shows instead of the count.
    bool showTwoPlayerText();

    const HudRecord* hud_;
    const Profile& profile_;
    GameRandom& random_;
    float time_ = 0;
    int lastCount_ = 0;
    float baseX_ = 0;
    float baseY_ = 0;
    HudText text_;
};

}  // namespace vosk
