/*
 * Turns one of five jutsu cards round a ring of 45-degree places and draws it there. The animator
 * added in the constructor calls update every frame. update advances angle_ on a swipe or on the
 * double-speed opening spin, snaps it onto a place at each step's end and wraps it through the
 * hidden side. place then turns the angle into the node's position and scale. The card that stops
 * at angle 0 has the panel show its jutsu, and the card keeps only a plain pointer to the node
 * that root owns.
 */
#include "game/frontend/jutsu_card.h"

#include <cmath>

#include "engine/core/display_type.h"
#include "engine/scene/composition.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "game/app/game_app.h"
#include "game/frontend/ninjutsu_panel.h"
#include "game/ingame/placeholder.h"

namespace vosk {

namespace {
constexpr const char* kWidget = "JutsuCard";
constexpr float kPi = 3.14159265358979f;
// The ring's places before the start angles are folded onto the visible side.
constexpr float kUnfolded[5] = {90, 45, 135, 0, 180};
constexpr float kSideShrink = 120;
constexpr float kArc = 0.6f;

}  // namespace

// Places at or past the hidden angle fold back by one ring, so indices 0 to 4 start at -135, 45,
// -90, 0 and -45, and index 3 begins at the front.
float JutsuCard::startAngle(int index) {
    float a = kUnfolded[index];
    if (a >= kHiddenAngle)
        a -= kRing;
    return a;
}

// Adding a quarter step and truncating toward zero gives the lower place unless the angle is
// within a quarter step of the next one: 47 gives 58.25 / 45 = 1.29, so 45; 80 gives 2.03, so 90;
// negative angles mirror this.
float JutsuCard::snap(float angle) {
    const float quarter = 0.25f * kStep;
    const float places = angle >= 0 ? (angle + quarter) / kStep : (angle - quarter) / kStep;
    return kStep * std::trunc(places);
}

JutsuCard::JutsuCard(NinjutsuPanel* panel, Node& root, int index, Vec2<float> front, int beforeKey)
    : index_(index), panel_(panel), basePos_(front) {
    if (std::shared_ptr<Composition> layout = findLayout(kLayouts[index], kWidget)) {
        std::unique_ptr<Node> node = createNode(*layout, Placement());
        node_ = node.get();
        node_->key = kFirstNodeKey + index;
        node_->x = front.x;
        node_->y = front.y;
        root.addChildBefore(std::move(node), beforeKey);
    }
    angle_ = startAngle(index);
    root.addAnimation(std::make_unique<JutsuCardAnimator>(this));
    place();
}

bool JutsuCard::endStep() {
    travelled_ = 0;
    angle_ = snap(angle_);
    return angle_ == 0;
}

void JutsuCard::update(float dt) {
    switch (state_) {
        case JutsuCardState::TurningRight:
        case JutsuCardState::IntroSpin: {
            const bool intro = state_ == JutsuCardState::IntroSpin;
            // The intro crosses each place in half the time a swipe takes.
            const float d = dt * speed_ * (intro ? 2 : 1);
            travelled_ += d;
            angle_ += d;
            if (travelled_ >= step_) {
                const bool front = endStep();
                if (intro) {
                    // Five steps of 45 degrees make the 225-degree ring, so the intro stops at its
                    // start angle and never shows a jutsu.
                    if (++turns_ >= kIntroPlaces)
                        state_ = JutsuCardState::Idle;
                } else {
                    state_ = JutsuCardState::Idle;
                    if (front)
                        panel_->showJutsu(index_);
                }
            }
            // The wrap comes after the snap: a step ending at 90 lands on -135, still hidden, and
            // later right turns bring it through -90 into view at -45.
            while (angle_ >= kHiddenAngle)
                angle_ -= kRing;
            break;
        }
        case JutsuCardState::TurningLeft: {
            const float d = dt * speed_;
            travelled_ -= d;
            angle_ -= d;
            if (travelled_ <= -step_) {
                state_ = JutsuCardState::Idle;
                if (endStep())
                    panel_->showJutsu(index_);
            }
            // This mirrors the right wrap: -90 becomes 135, which later left steps take to 90 and
            // then into view at 45.
            while (angle_ <= -kHiddenAngle)
                angle_ += kRing;
            break;
        }
        case JutsuCardState::Idle:
            break;
    }
    place();
}

void JutsuCard::place() {
    if (!node_)
        return;
    const bool small = panel_->displayType() == kNormalDisplay;
    const float r = small ? 100.0f : 200.0f;
    float scale = 1;
    // A hidden card keeps its last position and vanishes only through scale 0.
    if (angle_ >= kHiddenAngle || angle_ <= -kHiddenAngle) {
        scale = 0;
    } else if (angle_ == 0) {
        node_->x = basePos_.x;
        node_->y = basePos_.y;
    } else {
        // At ±45 the scale is 1 - 45 / 120 = 0.625 and phi is 72 or 18 degrees on a circle of
        // radius r·√2 centred at (-r, -r) from the front place, where phi 45 would be the front
        // itself; with r = 100 and angle 45, x moves about +34.5 and y about -56.3.
        scale = 1 - std::fabs(angle_) / kSideShrink;
        const float phi = (45 + kArc * angle_) * kPi / 180;
        node_->x = basePos_.x - r + r * std::sqrt(2.0f) * std::sin(phi);
        node_->y = basePos_.y - r + r * std::sqrt(2.0f) * std::cos(phi);
    }
    // The doubling comes after the side shrink, so hidden cards stay at 0 on the large display.
    if (!small)
        scale *= 2;
    node_->scaleX = scale;
    node_->scaleY = scale;
}

}  // namespace vosk
