#pragma once

#include "game/ingame/bar_picture.h"

namespace vosk {

struct HudRecord;
class Node;

// The stamina bar (child 1 of the stamina group) and its cap (child 0), which marks the share
// of the bar the hero can fill at most. It starts hidden and has no 10-unit minimum.
class StaminaBar {
  public:
    StaminaBar(const HudRecord* hud, Node& group);
    StaminaBar(const StaminaBar&) = delete;
    StaminaBar& operator=(const StaminaBar&) = delete;

    void update(float dt);

    const BarPicture& bar() const { return bar_; }
    const BarPicture& cap() const { return cap_; }

  private:
    const HudRecord* hud_;
    float time_ = 0;
    BarPicture bar_;
    BarPicture cap_;
};

// The health bar (child 1, or child 2 while the third power is active) and its cap (child 0).
// The bar falls toward the health ratio at 2 per second, refills at 0.2 per second and blinks
// while the hero has 20 health or less.
class HealthBar {
  public:
    HealthBar(const HudRecord* hud, Node& group);
    HealthBar(const HealthBar&) = delete;
    HealthBar& operator=(const HealthBar&) = delete;

    void update(float dt);

    float shown() const { return shown_; }
    const BarPicture& bar() const { return bar_; }
    const BarPicture& alternative() const { return alternative_; }
    const BarPicture& cap() const { return cap_; }

  private:
    const HudRecord* hud_;
    float time_ = 0;
    BarPicture bar_;
    BarPicture alternative_;
    BarPicture cap_;
    float shown_ = 0;
};

// The boss's health on a boss panel (child 1 of its group); it stands still without a boss.
class BossBar {
  public:
    BossBar(const HudRecord* hud, Node& group);
    BossBar(const BossBar&) = delete;
    BossBar& operator=(const BossBar&) = delete;

    void update(float dt);

    float shown() const { return shown_; }
    const BarPicture& bar() const { return bar_; }

  private:
    const HudRecord* hud_;
    float time_ = 0;
    BarPicture bar_;
    float shown_ = 1;
};

// Moves a shown bar value toward target: down at 2 per second, up at 0.2, never past it.
float approachShown(float shown, float target, float dt);

}  // namespace vosk
