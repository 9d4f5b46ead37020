/*
 * Drives the HUD's power gauge. The constructor swaps a placeholder child of the parent for the
 * gauge layout, crops the layout's bar sprite and registers an animator, through which the
 * parent's updates reach update. Each update moves the shown fraction toward the profile's charge
 * at a fixed rate per second and crops the bar by the share not shown. It plays the full cue on
 * reaching exactly 1, and rewinds the full-charge animations while the charge is below full.
 */
#include "game/ingame/power_gauge.h"

#include <algorithm>
#include <memory>

#include "engine/scene/animation_control.h"
#include "engine/scene/composition.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/profile.h"
#include "game/app/two_player_state.h"
#include "game/app/world_context.h"
#include "game/ingame/hud_element_animator.h"
#include "game/ingame/placeholder.h"

namespace vosk {

namespace {

constexpr const char* kWidget = "PowerGauge";
constexpr float kOutOfSight = -100000;
constexpr float kScale = 0.75f;
// The emptying factor: 0.2 in single precision times 50.
constexpr double kEmptyPerSecond = -10.000000149011612;
constexpr float kFillPerSecond = 0.2f;

}  // namespace

PowerGauge::PowerGauge(Node& parent, const Profile& profile, const TwoPlayerState& twoPlayer,
                       WorldSound& sound)
    : profile_(profile), twoPlayer_(twoPlayer), sound_(sound), shown_(chargeFraction()) {
    const Placeholder place = takePlaceholder(parent, kPlaceholderKey, kWidget);
    x_ = place.x;
    y_ = place.y;
    // Without the layout, findLayout has warned, layout_ stays null and update still tracks shown_
    // but touches no node.
    if (std::shared_ptr<Composition> layout = findLayout(kLayout, kWidget)) {
        std::unique_ptr<Node> node = createNode(*layout, Placement());
        layout_ = node.get();
        parent.addChild(std::move(node));
    }
    parent.addAnimation(std::make_unique<HudElementAnimator<PowerGauge>>(this));
    if (layout_) {
        if (Node* bar = findPart(*layout_, kBarKey, kWidget))
            bar_ = cropSprite(*bar, kWidget);
        for (int i = 0; i < 2; ++i)
            fullAnimations_[i] = findPart(*layout_, kFullKeys[i], kWidget);
    }
    // Copied onto the layout node by every update, together with the placeholder's position.
    scaleX_ = kScale;
    scaleY_ = kScale;
    // Places the layout and sets the bar's crop before the first frame.
    update(0);
}

float PowerGauge::chargeFraction() const {
    return profile_.powerChargeFraction(0, 0);
}

void PowerGauge::update(float dt) {
    if (layout_) {
        layout_->x = x_;
        layout_->y = y_;
        // A guest has joined a multiplayer game without hosting; solo play has host_ false but is
        // not a guest.
        const bool guest = !twoPlayer_.host_ && twoPlayer_.multiplayerActive_;
        // Only the y is moved off screen; the next update restores it once the step or mode
        // changes.
        if (!guest && profile_.play.gameMode == GameMode::Quest && profile_.story.tutorialStep == 0)
            layout_->y = kOutOfSight;
        layout_->scaleX = scaleX_;
        layout_->scaleY = scaleY_;
    }
    // A charge above full is clamped, so 150 of 100 gives a target of 1.
    const float target = std::min(chargeFraction(), 1.0f);
    const float before = shown_;
    // Emptying at 10 per second with dt 1/60 drops about 0.167 a frame, so full reaches empty
    // within 6 frames; the clamp stops it below the target.
    if (shown_ > target) {
        shown_ = static_cast<float>(shown_ + kEmptyPerSecond * dt);
        if (shown_ < target)
            shown_ = target;
    } else if (shown_ < target) {
        // Filling at 0.2 per second takes 5 s from empty to full, 300 frames at 60 fps.
        shown_ = shown_ + kFillPerSecond * dt;
        if (shown_ > target)
            shown_ = target;
    }
    // The clamp lands shown_ on exactly 1, so the cue sounds in the crossing frame only and not
    // while it stays full.
    if (before != 1.0f && shown_ == 1.0f)
        sound_.playCue(kFullSound);
    if (bar_) {
        bar_->cropRight = 0;
        // The unshown share is cropped away: shown 0.25 gives cropBottom 0.75.
        bar_->cropBottom = 1 - shown_;
    }
    // The full-charge animations are held at their start until the real charge is full, so they
    // only play once it is.
    if (target < 1) {
        for (Node* full : fullAnimations_) {
            if (full)
                AnimationControl(full).setTime(0);
        }
    }
}

}  // namespace vosk
