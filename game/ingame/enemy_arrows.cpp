/*
 * Drives the two HUD arrows that point at enemies outside the view, from the HUD record each
 * frame. The constructor finds both arrow nodes, stores their laid-out positions as home, parks
 * them off screen, and adds a HudElementAnimator for this object to the HUD root. update reads the
 * left and right counts and the unavailable flag. updateArrow ramps each scale and either puts the
 * node back home at that scale or parks it again.
 */
#include "game/ingame/enemy_arrows.h"

#include <algorithm>
#include <memory>

#include "engine/scene/node.h"
#include "game/ingame/hud_element_animator.h"
#include "game/ingame/hud_level.h"
#include "game/ingame/placeholder.h"

namespace vosk {

namespace {

// Parking the node far above the screen hides it without touching its drawable.
constexpr float kOutOfSight = -100000;
// Scale units per second, so a full grow or shrink takes 0.25 s.
constexpr float kGrowPerSecond = 4;

}  // namespace

EnemyArrows::EnemyArrows(const HudRecord* hud, Node& hudRoot) : hud_(hud) {
    for (int i = 0; i < 2; ++i) {
        Arrow& arrow = arrows_[i];
        arrow.node = findPart(hudRoot, kArrowKeys[i], "EnemyArrows");
        // An arrow without a node still keeps its scale, because updateArrow changes the scale
        // before it returns on a null node.
        if (!arrow.node)
            continue;
        arrow.homeX = arrow.node->x;
        arrow.homeY = arrow.node->y;
        arrow.node->y = kOutOfSight;
    }
    hudRoot.addAnimation(std::make_unique<HudElementAnimator<EnemyArrows>>(this));
}

void EnemyArrows::update(float dt) {
    const std::pair<int, int> outside = hud_->outside;
    const bool unavailable = hud_->unavailable;
    updateArrow(arrows_[0], outside.first, dt, unavailable);
    updateArrow(arrows_[1], outside.second, dt, unavailable);
}

void EnemyArrows::updateArrow(Arrow& arrow, int count, float dt, bool unavailable) {
    if (count > 0)
        arrow.scale = std::min(std::max(arrow.scale, 0.0f) + kGrowPerSecond * dt, 1.0f);
    else
        arrow.scale = std::max(arrow.scale - kGrowPerSecond * dt, 0.0f);
    // Forced to 0 after the ramp, so once the hero is back the arrow grows in again from nothing.
    if (unavailable)
        arrow.scale = 0;
    if (!arrow.node)
        return;
    // Shown while its side has enemies or while it is still shrinking; parked once the scale
    // reaches 0 with no enemies.
    if (count > 0 || arrow.scale > 0) {
        arrow.node->x = arrow.homeX;
        arrow.node->y = arrow.homeY;
        arrow.node->scaleX = arrow.node->scaleY = arrow.scale;
    } else {
        arrow.node->y = kOutOfSight;
    }
}

}  // namespace vosk
