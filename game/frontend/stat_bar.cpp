/*
 * Drives bar widgets built from two sprite nodes, a fill and a capacity, found under a bar node by
 * fixed keys. take swaps both sprites for cropped copies and records their sizes and rest
 * positions. Each factory then attaches an animator to the bar node. Every frame the animator
 * turns profile values into a share and slides and crops the two nodes to match. Health eases
 * toward its target after a hold, stamina follows its ratio at once, and the two level bars ease
 * toward the upgrade level's share of the top price.
 */
#include "game/frontend/stat_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log_message.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"

namespace vosk {

namespace {

// The upgrade levels a price table holds.
constexpr int kTopLevel = GameTables::kPowerPriceLevels - 1;

// Returns null for a null node or for a drawable that is not a sprite.
SpriteDrawable* spriteOf(Node* node) {
    return node ? dynamic_cast<SpriteDrawable*>(node->drawable.get()) : nullptr;
}

// The node's sprite replaced by a cropped copy.
CroppedSpriteDrawable* wrap(Node& node, SpriteDrawable& sprite) {
    // The node takes ownership of the copy; the raw pointer stays usable only while the node keeps
    // this drawable.
    auto cropped = std::make_unique<CroppedSpriteDrawable>(sprite);
    CroppedSpriteDrawable* raw = cropped.get();
    node.setDrawable(std::move(cropped));
    return raw;
}

// Slides node left by the hidden share k of width and crops that share from the left.
void place(Node* node, CroppedSpriteDrawable* drawable, float baseX, float width, float k) {
    // Computed in double before narrowing; for example, baseX 100, width 50 and k 0.25 put the
    // node at 87.5 with cropLeft 0.25.
    node->x = static_cast<float>(static_cast<double>(baseX) -
                                 static_cast<double>(k) * static_cast<double>(width));
    drawable->cropLeft = k;
    drawable->cropTop = 0;
}

}  // namespace

bool StatBar::take(Node& barNode, const char* widget) {
    Node* capacity = barNode.findChild(kCapacityKey);
    Node* fill = barNode.findChild(kFillKey);
    SpriteDrawable* capacitySprite = spriteOf(capacity);
    SpriteDrawable* fillSprite = spriteOf(fill);
    // The warning names the capacity key only when the fill was found; if both are missing it
    // names the fill key.
    if (!capacitySprite || !fillSprite) {
        LogMessage(LOG_WARNING) << widget << ": the bar node " << barNode.key << " has no picture "
                                << (fillSprite ? kCapacityKey : kFillKey);
        return false;
    }
    // The sizes first: wrapping deletes the sprite the copy is made from.
    fillWidth_ = fillSprite->image().width;
    fillHeight_ = fillSprite->image().height;
    capacityWidth_ = capacitySprite->image().width;
    capacityHeight_ = capacitySprite->image().height;
    fill_ = fill;
    fillDrawable_ = wrap(*fill, *fillSprite);
    // The rest positions are read after wrapping; every later slide is measured from them.
    fillX_ = fill->x;
    fillY_ = fill->y;
    capacity_ = capacity;
    capacityDrawable_ = wrap(*capacity, *capacitySprite);
    capacityX_ = capacity->x;
    capacityY_ = capacity->y;
    return true;
}

std::unique_ptr<StatBar> StatBar::makeHealthBar(Node& barNode, const Profile& profile,
                                                const GameTables& tables) {
    auto bar = std::make_unique<StatBar>();
    if (!bar->take(barNode, "HealthBar"))
        return nullptr;
    // The extra child is removed only after take succeeds, while the life level bar removes it
    // before take, even when take fails.
    barNode.removeChild(kExtraKey);
    barNode.addAnimation(std::make_unique<HealthBarAnimator>(bar.get(), profile, tables));
    bar->elapsed_ = 0;
    // The bar starts at the current health ratio, and its animator later eases it toward
    // healthAfter.
    bar->value_ = profile.tower.healthRatio;
    return bar;
}

std::unique_ptr<StatBar> StatBar::makeStaminaBar(Node& barNode, const Profile& profile,
                                                 const GameTables& tables) {
    auto bar = std::make_unique<StatBar>();
    if (!bar->take(barNode, "StaminaBar"))
        return nullptr;
    barNode.addAnimation(std::make_unique<StaminaBarAnimator>(bar.get(), profile, tables));
    bar->elapsed_ = 0;
    // The start value is full, but the animator overwrites the fill from staminaRatio on each
    // frame.
    bar->value_ = 1.0f;
    return bar;
}

namespace {

float staminaLevelShare(const Profile& profile, const GameTables& tables) {
    return StatBar::capacityFraction(tables.staminaPrices, profile.upgrades.staminaLevel);
}

float lifeLevelShare(const Profile& profile, const GameTables& tables) {
    return StatBar::capacityFraction(tables.lifePrices, profile.upgrades.healthLevel);
}

}  // namespace

std::unique_ptr<StatBar> StatBar::makeStaminaLevelBar(Node& barNode, const Profile& profile,
                                                      const GameTables& tables) {
    auto bar = std::make_unique<StatBar>();
    if (!bar->take(barNode, "StaminaLevelBar"))
        return nullptr;
    barNode.addAnimation(std::make_unique<StaminaLevelBarAnimator>(bar.get(), profile, tables));
    bar->value_ = staminaLevelShare(profile, tables);
    // With dt 0 the value does not move; the call only places both nodes at the starting share
    // before the first frame.
    bar->approachLevel(bar->value_, kLevelSpeed, 0);
    return bar;
}

std::unique_ptr<StatBar> StatBar::makeLifeLevelBar(Node& barNode, const Profile& profile,
                                                   const GameTables& tables) {
    barNode.removeChild(kExtraKey);
    auto bar = std::make_unique<StatBar>();
    if (!bar->take(barNode, "LifeLevelBar"))
        return nullptr;
    barNode.addAnimation(std::make_unique<LifeLevelBarAnimator>(bar.get(), profile, tables));
    bar->value_ = lifeLevelShare(profile, tables);
    bar->approachLevel(bar->value_, kLevelSpeed, 0);
    return bar;
}

void StatBar::approachLevel(float target, float speed, float dt) {
    elapsed_ += dt;
    // The value steps by speed times dt without overshooting: 0.2 toward 0.5 at speed 0.5 and dt
    // 0.1 gives 0.25.
    if (value_ < target)
        value_ = std::min(target, value_ + speed * dt);
    else if (value_ > target)
        value_ = std::max(target, value_ - speed * dt);
    // For the level bars, one value drives both the fill and the capacity.
    showFill(value_);
    showCapacity(value_);
}

float StatBar::capacityFraction(const UpgradePriceTable& table, int level) {
    // The level is clamped into the table, so -3 reads entry 0 and a level past the top reads the
    // top entry.
    const int held = std::clamp(level, 0, kTopLevel);
    // A top value of zero counts as full rather than dividing by zero.
    if (table.topValue == 0)
        return 1.0f;
    // For example, a price of 250 against a top of 1000 gives 0.25; a NaN or infinite ratio falls
    // back to full.
    const float m = table.prices[held].value / table.topValue;
    return std::isfinite(m) ? m : 1.0f;
}

void StatBar::showFill(float v) {
    place(fill_, fillDrawable_, fillX_, fillWidth_, 1 - v);
}

void StatBar::showCapacity(float m) {
    // The capacity slides by the fill's width, so both start at the bar's left end.
    place(capacity_, capacityDrawable_, capacityX_, fillWidth_, 1 - m);
}

void HealthBarAnimator::update(Node&, float dt) {
    StatBar& bar = *bar_;
    bar.elapsed_ += dt;
    const Profile& p = profile_;
    // The fill holds still until the elapsed time passes kHealthHold, then eases toward
    // healthAfter.
    if (bar.elapsed_ > StatBar::kHealthHold) {
        const float target = p.tower.healthAfter;
        if (bar.value_ < target)
            bar.value_ = std::min(target, bar.value_ + StatBar::kHealthSpeed * dt);
        else if (bar.value_ > target)
            bar.value_ = std::max(target, bar.value_ - StatBar::kHealthSpeed * dt);
    }
    bar.showFill(bar.value_);
    // Capacity is recomputed every frame, so a health level change shows on the next frame without
    // easing.
    bar.showCapacity(StatBar::capacityFraction(tables_.lifePrices, p.upgrades.healthLevel));
}

void StaminaBarAnimator::update(Node&, float dt) {
    StatBar& bar = *bar_;
    bar.elapsed_ += dt;
    const Profile& p = profile_;
    // The fill follows staminaRatio directly with no easing; value_ is not used by this animator.
    bar.showFill(p.tower.staminaRatio);
    bar.showCapacity(StatBar::capacityFraction(tables_.staminaPrices, p.upgrades.staminaLevel));
}

void StaminaLevelBarAnimator::update(Node&, float dt) {
    // The target is recomputed each frame, so an upgrade bought while the bar is shown eases in at
    // kLevelSpeed.
    bar_->approachLevel(staminaLevelShare(profile_, tables_), StatBar::kLevelSpeed, dt);
}

void LifeLevelBarAnimator::update(Node&, float dt) {
    bar_->approachLevel(lifeLevelShare(profile_, tables_), StatBar::kLevelSpeed, dt);
}

}  // namespace vosk
