#pragma once

#include <string>
#include <utility>

namespace vosk {

// The level queries the HUD widgets read every frame. The level object answers them; tests
// answer them with a fake. Ratios and fractions run from 0 to 1.
class HudLevel {
  public:
    virtual ~HudLevel() = default;

    // The controlled hero's bars.
    virtual float staminaRatio() = 0;
    virtual float staminaCapRatio() = 0;
    virtual float healthRatio() = 0;
    virtual float maxHealthRatio() = 0;
    virtual float heroHealth() = 0;
    virtual bool isThirdPowerActive() = 0;
    // 2, 18, 22, 26 or 32; -1 without a boss.
    virtual int bossType() = 0;
    virtual float bossHealthFraction() = 0;
    // Counted enemies beyond the left and the right edge of the view; (0, 0) while one of
    // them is in view.
    virtual std::pair<int, int> enemiesOutsideView() = 0;
    virtual bool isHeroUnavailable() = 0;
    // The first player's hero walks into the next arena.
    virtual bool isHeroEntering() = 0;
    virtual int comboCount() = 0;
    virtual int lastComboBonus() = 0;
    virtual float comboTimerRatio() = 0;
    virtual int killCount() = 0;
    // Seconds the first player's hero has been in play.
    virtual float survivalTime() = 0;
    // Challenge mode: the goal's line, the seconds left and the stars earned (0 to 3).
    virtual std::string objectiveText() = 0;
    virtual float challengeTimeLeft() = 0;
    virtual int challengeStars() = 0;
    virtual bool canRevive() = 0;
    // The remaining share of the map's checkpoint banner timer; 0 when idle.
    virtual float bannerFraction() = 0;
};

}  // namespace vosk
