#pragma once

#include <string>
#include <utility>

namespace vosk {

// What the HUD widgets show of the level in one frame: the level fills it once per frame and
// every widget reads it. Ratios and fractions run from 0 to 1.
struct HudRecord {
    // The controlled hero's bars: stamina and its cap, health and its maximum, and the health
    // points themselves.
    float stamina = 0;
    float staminaCap = 0;
    float health = 0;
    float maxHealth = 0;
    float heroHealthPoints = 0;
    // The third power is active: the health bar takes its alternative picture.
    bool thirdPower = false;
    // 2, 18, 22, 26 or 32; -1 without a boss.
    int boss = -1;
    float bossHealth = 0;
    // Counted enemies beyond the left and the right edge of the view; (0, 0) while one of them
    // is in view.
    std::pair<int, int> outside{0, 0};
    // The hero is out of the player's reach.
    bool unavailable = false;
    // The first player's hero walks into the next arena.
    bool entering = false;
    // The running slash combo, the bonus of the last one and the combo timer's share left.
    int combo = 0;
    int comboBonus = 0;
    float comboTimer = 0;
    int kills = 0;
    // Seconds the first player's hero has been in play.
    float survival = 0;
    // Challenge mode: the goal's line, the seconds left and the stars earned (0 to 3).
    std::string objective;
    float timeLeft = 0;
    int stars = 0;
    // A fallen partner can be revived.
    bool revive = false;
    // The remaining share of the map's checkpoint banner timer; 0 when idle.
    float banner = 0;
};

// The level as the HUD sees it. The level object fills the record; tests fill it with a fake.
class HudLevel {
  public:
    virtual ~HudLevel() = default;

    // This frame's values into record.
    virtual void fillHud(HudRecord& record) = 0;
};

}  // namespace vosk
