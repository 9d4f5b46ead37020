#pragma once

#include "game/ingame/hud_text.h"

namespace vosk {

struct HudRecord;
class Node;
class Profile;
struct GameTables;
struct TwoPlayerState;

// The name of the combo the running slash combo has reached (sliding in, holding, fading out
// over 2 s), then the combo's bonus for 2 s in quest and tower mode, and in a two-player game
// the countdown after the other device went silent. A plain object: the screen deletes it
// while being destroyed.
class ComboBanner {
  public:
    static constexpr int kPlaceholderKey = 4;
    static constexpr float kDuration = 2.0f;

    // The banner reads the game mode from profile, the combos' names from tables and the other
    // device's silence from twoPlayer; displayType sets the slide's width.
    ComboBanner(const HudRecord* hud, Node& parent, const Profile& profile,
                const GameTables& tables, const TwoPlayerState& twoPlayer, int displayType);
    ComboBanner(const ComboBanner&) = delete;
    ComboBanner& operator=(const ComboBanner&) = delete;

    void update(float dt);

    const HudText& text() const { return text_; }
    float bannerTime() const { return bannerTime_; }
    float bonusTime() const { return bonusTime_; }
    int comboIndex() const { return comboIndex_; }

  private:
    void reset();
    // The combo table's entry for a count: -1 for none.
    int comboIndexOf(int count) const;

    const HudRecord* hud_;
    const Profile& profile_;
    const GameTables& tables_;
    const TwoPlayerState& twoPlayer_;
    int displayType_;
    float bannerTime_ = 0;
    float duration_ = kDuration;
    float bonusTime_ = 0;
    int comboIndex_ = -1;
    float baseX_ = 0;
    float baseY_ = 0;
    HudText text_;
};

}  // namespace vosk
