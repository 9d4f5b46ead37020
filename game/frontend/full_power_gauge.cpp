/*
 * Builds a copy of the power gauge layout into a panel node and keeps it full and still. The
 * constructor takes the placeholder's position, adds the gauge node, wraps its bar in a cropped
 * sprite and registers an animator whose updates call refresh. Without the layout, gauge_ stays
 * null and refresh does nothing. Without the bar part, only the cropping is skipped.
 */
#include "game/frontend/full_power_gauge.h"

#include <memory>

#include "engine/scene/animation_control.h"
#include "engine/scene/composition.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "engine/scene/sprite_drawable.h"
#include "game/ingame/hud_element_animator.h"
#include "game/ingame/placeholder.h"
#include "game/ingame/power_gauge.h"

namespace vosk {

namespace {
constexpr const char* kWidget = "FullPowerGauge";
}  // namespace

FullPowerGauge::FullPowerGauge(Node& panel) {
    // The placeholder's position is read before the gauge node is added to the panel.
    const Placeholder place = takePlaceholder(panel, PowerGauge::kPlaceholderKey, kWidget);
    place_ = Vec2<float>(place.x, place.y);
    if (std::shared_ptr<Composition> layout = findLayout(PowerGauge::kLayout, kWidget)) {
        std::unique_ptr<Node> node = createNode(*layout, Placement());
        gauge_ = node.get();
        panel.addChild(std::move(node));
    }
    if (gauge_) {
        if (Node* bar = findPart(*gauge_, PowerGauge::kBarKey, kWidget))
            bar_ = cropSprite(*bar, kWidget);
    }
    // The animator holds this object, so the gauge must not be deleted while the panel can still
    // be updated.
    panel.addAnimation(std::make_unique<HudElementAnimator<FullPowerGauge>>(this));
    refresh();
}

void FullPowerGauge::refresh() {
    if (!gauge_)
        return;
    gauge_->x = place_.x;
    gauge_->y = place_.y;
    gauge_->scaleX = scaleX_;
    gauge_->scaleY = scaleY_;
    if (bar_) {
        bar_->cropRight = 0;
        // With value_ 1, the bottom crop is 0, so the whole bar shows.
        bar_->cropBottom = 1 - value_;
    }
    // Rewinding these animations on every refresh holds them at their first frame.
    for (int key : PowerGauge::kFullKeys) {
        if (Node* full = gauge_->findChild(key))
            AnimationControl(full).setTime(0);
    }
}

}  // namespace vosk
