#pragma once

#include "game/config/pack_numbers.h"
#include "game/ingame/hud_text.h"

namespace vosk {

struct HudRecord;
class Node;
class Profile;

// The counter of the game mode (XP, tower points and level, kills, clocks, the challenge's
// objective, the two players' kills) and the two newest timed messages, in five labels around
// placeholders A and B. A plain object: the screen deletes it while being destroyed.
class HudCounters {
  public:
    static constexpr res::Id kTwoPlayerLayout{pack::kHudFolder, pack::kKillPanelLayout};
    // The two kill slots of the two-player layout.
    static constexpr int kKillSlotKeys[2] = {2, 3};

    // The counters show profile's mode and figures; displayType spaces the messages.
    HudCounters(const HudRecord* hud, Node& parent, int keyA, int keyB, const Profile& profile,
                int displayType);
    HudCounters(const HudCounters&) = delete;
    HudCounters& operator=(const HudCounters&) = delete;

    void update(float dt);

    // Labels 1 to 5 as label(1) ... label(5).
    const HudText& label(int n) const { return labels_[n - 1]; }

  private:
    void buildTwoPlayerSlots(Node& parent, float bx, float by, float bHeight);
    void showMessages();

    const HudRecord* hud_;
    const Profile& profile_;
    HudText labels_[5];
};

}  // namespace vosk
