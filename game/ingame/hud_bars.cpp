/*
 * Drives the stamina, health and boss bars from a HudRecord. Each constructor takes its BarPicture
 * children from the group by key and adds an animator, through which each group update reaches
 * this update(dt). It then sets the bars up before any frame runs. Health and boss bars move a
 * shown value toward the record through approachShown, while stamina crops straight from the
 * record.
 */
#include "game/ingame/hud_bars.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/ingame/hud_element_animator.h"
#include "game/ingame/hud_level.h"

namespace vosk {

namespace {

constexpr int kCapKey = 0;
constexpr int kBarKey = 1;
constexpr int kAlternativeKey = 2;
constexpr float kFallPerSecond = 2;
constexpr float kRisePerSecond = 0.2f;
constexpr float kBlinkHealth = 20;
constexpr uint8_t kBlinkAlpha = 100;

}  // namespace

// Going from 1 down to 0.5 at 2 per second takes 15 frames of 1/60 s. Going from 0.5 back up to 1
// at 0.2 per second takes 2.5 s, which is 150 frames.
float approachShown(float shown, float target, float dt) {
    if (target < shown)
        return std::max(shown - kFallPerSecond * dt, target);
    if (target > shown)
        return std::min(shown + kRisePerSecond * dt, target);
    return shown;
}

StaminaBar::StaminaBar(const HudRecord* hud, Node& group) : hud_(hud) {
    bar_.take(group, kBarKey, "StaminaBar");
    cap_.take(group, kCapKey, "StaminaBar");
    group.addAnimation(std::make_unique<HudElementAnimator<StaminaBar>>(this));
    update(0);
}

void StaminaBar::update(float dt) {
    time_ += dt;
    // Hidden until the first frame has run.
    bar_.crop(time_ == 0 ? 1 : 1 - hud_->stamina);
    // The cap crops by the share above staminaCap and is measured in the bar's width rather than
    // its own.
    cap_.cropAgainst(1 - hud_->staminaCap, bar_.width());
}

HealthBar::HealthBar(const HudRecord* hud, Node& group) : hud_(hud) {
    bar_.take(group, kBarKey, "HealthBar");
    alternative_.take(group, kAlternativeKey, "HealthBar");
    cap_.take(group, kCapKey, "HealthBar");
    group.addAnimation(std::make_unique<HudElementAnimator<HealthBar>>(this));
    // Starting at the current health keeps the bar from sliding in from 0.
    shown_ = hud_->health;
    update(0);
}

void HealthBar::update(float dt) {
    time_ += dt;
    shown_ = approachShown(shown_, hud_->health, dt);
    // Blinks every quarter second while the hero is nearly down.
    const bool dim =
        hud_->heroHealthPoints <= kBlinkHealth && std::fmod(std::floor(time_ * 4), 2.0f) == 0;
    const Rgba colour(255, 255, 255, dim ? kBlinkAlpha : 255);
    // Both pictures get the colour, so swapping them mid-blink keeps the same alpha.
    for (const BarPicture* picture : {&bar_, &alternative_}) {
        if (picture->sprite())
            picture->sprite()->color = colour;
    }
    // Both pictures use the normal bar's place and width.
    const bool alternative = hud_->thirdPower;
    (alternative ? bar_ : alternative_).hideLike(bar_);
    (alternative ? alternative_ : bar_).showLike(bar_, shown_);
    // A maxHealth of 0.75 crops a quarter of the bar's width off the cap.
    cap_.cropAgainst(1 - hud_->maxHealth, bar_.width());
}

BossBar::BossBar(const HudRecord* hud, Node& group) : hud_(hud) {
    bar_.take(group, kBarKey, "BossBar");
    group.addAnimation(std::make_unique<HudElementAnimator<BossBar>>(this));
    // With no boss at construction, the picture is left as the group made it.
    if (hud_->boss >= 0)
        bar_.show(shown_);
}

void BossBar::update(float dt) {
    time_ += dt;
    // With no boss, the shown value and the picture keep their last state, so the bar freezes
    // instead of emptying.
    if (hud_->boss < 0)
        return;
    shown_ = approachShown(shown_, hud_->bossHealth, dt);
    bar_.show(shown_);
}

}  // namespace vosk
