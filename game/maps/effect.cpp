/*
 * Implements two effects. AnimatedEffect plays one clip on its own node through an animation queue
 * and finishes when the clip's time reaches its length. It draws with its rotation and mirroring,
 * and its offset flips with the mirroring; kinds 12 and 13 draw under a fixed sprite tint.
 * FountainEffect spawns Spray drops into its pool about 30 times a second, fewer as its lifetime
 * runs down, and then finishes.
 */
#include "game/maps/effect.h"

#include <cmath>

#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/maps/effect_pool.h"
#include "game/maps/map.h"

namespace vosk {

namespace {

constexpr int kTintedKinds[] = {12, 13};
const Rgba kTint(194, 179, 149, 255);
// Converts degrees to radians for the drop angles.
constexpr double kDegrees = 3.14159265358979323846 / 180.0;

bool isTinted(int kind) {
    return kind == kTintedKinds[0] || kind == kTintedKinds[1];
}

}  // namespace

AnimatedEffect::AnimatedEffect(WorldContext& context, const EffectSpawn& params,
                               const std::shared_ptr<Animation>& animation)
    : context_(&context),
      clip_(animation),
      x_(params.position.x),
      y_(params.position.y),
      offsetX_(params.extra[0]),
      offsetY_(params.extra[1]),
      dirX_(params.vector.x),
      dirY_(params.vector.y),
      rotation_(params.angle),
      flip_(params.mirrored),
      kind_(params.kind),
      node_(std::make_unique<Node>(-1)),
      queue_(std::make_unique<AnimationQueue>(node_.get())) {
    // A null animation leaves the queue empty.
    if (animation)
        queue_->push(animation, 1, 1);
}

AnimatedEffect::~AnimatedEffect() {
    // The queue was built on node_.get(), so it is released before the node it points at.
    queue_.reset();
    node_.reset();
}

void AnimatedEffect::update(float dt) {
    if (state_ != kPlaying)
        return;
    node_->update(dt);
    const AnimationControl control(node_.get());
    // Once the clip time reaches its length the effect stops updating and drawing for good.
    if (control.time() >= control.length())
        state_ = kFinished;
}

void AnimatedEffect::draw(const Vec2<float>& offset, const Rect<float>&,
                          const Transform& transform) {
    if (state_ != kPlaying)
        return;
    const bool tinted = isTinted(kind_);
    // The tint override is set only for this draw and cleared afterwards, so later sprites keep
    // their own colours.
    if (tinted) {
        context_->spriteColour() = kTint;
        context_->overrideSpriteColour() = true;
    }
    node_->rotation = rotation_;
    node_->scaleX = flip_ ? -1.0f : 1.0f;
    node_->drawAt(transform, drawPoint(offset));
    if (tinted)
        context_->overrideSpriteColour() = false;
}

Vec2<float> AnimatedEffect::drawPoint(const Vec2<float>& offset) const {
    // The offset follows the mirroring; for example, x_ 100 and offsetX_ 10 give 90 unmirrored and
    // 110 mirrored.
    const float x = flip_ ? x_ + offsetX_ : x_ - offsetX_;
    return {x + offset.x, y_ + offsetY_ + offset.y};
}

FountainEffect::FountainEffect(EffectPool* pool, const EffectSpawn& params)
    : pool_(pool), x_(params.position.x), y_(params.position.y) {}

void FountainEffect::update(float dt) {
    time_ += dt;
    // Both timers run even after the effect has finished.
    emitTimer_ += dt;
    if (state_ != kPlaying)
        return;
    if (emitTimer_ >= 1.0f / 30) {
        // Set to zero rather than reduced by the interval, so any overshoot is dropped.
        emitTimer_ = 0;
        // At the start this gives 20 drops, halfway through 10, and none once time_ reaches
        // kLifetime.
        const int n = static_cast<int>((1 - time_ / kLifetime) * 20);
        for (int i = 0; i < n; ++i) {
            EffectSpawn drop;
            drop.position = {x_ + static_cast<float>(pool_->random().next() % 41 - 20), y_};
            // The angle runs from -85 to 85 degrees, and the next line's speed from 80 to 120.
            const double a = static_cast<double>(pool_->random().next() % 171 - 85) * kDegrees;
            const double s = static_cast<double>(pool_->random().next() % 41 + 80);
            // Sine feeds x and cosine feeds y, so an angle of 0 at speed 100 gives (0, 2.9).
            drop.vector = {static_cast<float>(std::sin(a) * 2.9 * s * 0.01),
                           static_cast<float>(std::cos(a) * 2.9 * s * 0.01)};
            drop.scale = 0.9f;
            drop.secondScale = 1.0f;
            drop.kind = 0;
            pool_->spawn(EffectKind::Spray, drop);
        }
    }
    if (time_ >= kLifetime) {
        time_ = 0;
        state_ = kFinished;
    }
}

}  // namespace vosk
