/*
 * Puts an empty HUD text where the panel's placeholder was and adds an animator holding this label
 * to the panel.
 */
#include "game/ingame/layout_label.h"

#include <memory>

#include "engine/scene/node.h"
#include "game/ingame/hud_element_animator.h"
#include "game/ingame/placeholder.h"

namespace vosk {

LayoutLabel::LayoutLabel(const HudRecord* hud, Node& panel, int placeholderKey) : hud_(hud) {
    const Placeholder place = takePlaceholder(panel, placeholderKey, "LayoutLabel");
    if (place.found) {
        // Half the placeholder's width left of its x, under a left anchor, the text starts at that
        // point.
        text_.build(panel, kHudFont, place.x - 0.5f * place.width, place.y);
        text_.setText("", kAnchorLeftHalfDown);
    }
    // The animator is added even when the placeholder is missing.
    panel.addAnimation(std::make_unique<HudElementAnimator<LayoutLabel>>(this));
}

void LayoutLabel::update(float dt) {
    time_ += dt;
}

}  // namespace vosk
