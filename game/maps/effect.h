#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/rect.h"
#include "engine/core/vec2.h"
#include "engine/render/transform.h"

namespace vosk {

class Animation;
class AnimationQueue;
class EffectPool;
class Node;
class WorldContext;
struct EffectSpawn;

// An entry of the effect pool: plays (state 1) until its own update finishes it (state 3); the
// pool then destroys it in the same update.
class Effect {
  public:
    enum State { kPlaying = 1, kFinished = 3 };

    virtual ~Effect() = default;
    bool isFinished() const { return state_ == kFinished; }
    virtual void update(float dt) = 0;
    virtual void draw(const Vec2<float>& offset, const Rect<float>& rect,
                      const Transform& transform) = 0;

  protected:
    int state_ = kPlaying;
};

// An animation played once at a point (effect kinds 0 to 13), mirrored when flipped.
class AnimatedEffect : public Effect {
  public:
    // The parameters already carry the kind's offset and rotation; animation may be empty (the
    // effect then ends at its first update). The tinted kinds tint through the context.
    AnimatedEffect(WorldContext& context, const EffectSpawn& params,
                   const std::shared_ptr<Animation>& animation);
    ~AnimatedEffect() override;

    void update(float dt) override;
    void draw(const Vec2<float>& offset, const Rect<float>& rect,
              const Transform& transform) override;

    int kind() const { return kind_; }
    Vec2<float> offset() const { return {offsetX_, offsetY_}; }
    float rotation() const { return rotation_; }
    Node* node() const { return node_.get(); }
    const std::shared_ptr<Animation>& clip() const { return clip_; }
    // Where the node is drawn for a view offset.
    Vec2<float> drawPoint(const Vec2<float>& offset) const;

  private:
    WorldContext* context_;
    std::shared_ptr<Animation> clip_;
    float x_, y_, offsetX_, offsetY_;
    [[maybe_unused]] float dirX_, dirY_;
    float rotation_;
    uint8_t flip_;
    int kind_;
    std::unique_ptr<Node> node_;
    std::unique_ptr<AnimationQueue> queue_;  // on node_; destroyed before it
};

// A fountain (kind 16): for 1.5 s it throws spray particles of kind 0 upward, fewer as it
// ages. It draws nothing itself.
class FountainEffect : public Effect {
  public:
    static constexpr float kLifetime = 1.5f;

    FountainEffect(EffectPool* pool, const EffectSpawn& params);

    void update(float dt) override;
    void draw(const Vec2<float>&, const Rect<float>&, const Transform&) override {}

  private:
    EffectPool* pool_;
    float x_, y_;
    float time_ = 0;
    float emitTimer_ = 0;
};

}  // namespace vosk
