#pragma once

#include <array>
#include <memory>

#include "engine/core/free_slots.h"
#include "engine/core/vec2.h"
#include "engine/render/transform.h"

namespace vosk {

class Animation;
class AnimationQueue;
class Node;
class WorldContext;

// One orb of a pool.
struct Orb {
    enum State { kAppearing = 0, kFloating = 1, kCollected = 2, kFree = 3 };

    Orb();
    ~Orb();

    float time = 0;  // since spawn, or since collection once collected
    int state = kFree;
    float x = 0;
    float y = 0;
    float rise = 0;  // units per second upward
    std::unique_ptr<Node> node;
    std::unique_ptr<AnimationQueue> queue;  // on node; destroyed before it
};

// A fixed pool of 100 orbs of one kind that slashed enemies drop: each rises for up to 10 s,
// can be picked up by the hero once it has appeared (0.5 s), and plays its collect clip when
// taken. Everything is made with the pool; spawning allocates nothing and takes the lowest
// free orb in constant time.
class OrbPool {
  public:
    static constexpr int kCapacity = 100;
    static constexpr int kHealth = 0;
    static constexpr int kXp = 1;
    static constexpr float kLifetime = 10.0f;
    static constexpr float kSize = 20.0f;
    static constexpr float kAppearTime = 0.5f;
    static constexpr float kTopY = 550.0f;

    // The floating clip {folder, floatRes} and the collect clip {folder, collectRes}; a missing
    // clip leaves the orb without animation, so a collected one ends at once. Drawing turns off
    // the sprite override of the context.
    OrbPool(WorldContext& context, int folder, int floatRes, int collectRes);
    ~OrbPool();

    OrbPool(const OrbPool&) = delete;
    OrbPool& operator=(const OrbPool&) = delete;

    // kind kHealth or kXp sets the rise; false when all 100 orbs are in use.
    bool spawn(const Vec2<float>& position, int kind);
    void update(float dt);
    // As update, but an orb that has risen to stopLine waits there, its lifetime held, until it
    // is taken; it still finishes appearing, and the other orbs go on as usual.
    void updateBelow(float dt, float stopLine);
    // Picks up the floating orbs whose box meets the hero's box (50 x 80 standing on
    // heroPosition); the number picked up.
    int collect(const Vec2<float>& heroPosition);
    // Floating orbs, then collected ones above them; leaves the sprite override off.
    void draw(const Vec2<float>& offset, const Transform& transform);
    // The first floating orb's position, else (0, -100000).
    Vec2<float> firstFloatingPosition() const;

    int count() const { return count_; }
    const std::shared_ptr<Animation>& floatAnimation() const { return floatAnimation_; }
    const std::shared_ptr<Animation>& collectAnimation() const { return collectAnimation_; }
    const Orb& orb(int index) const { return orbs_[static_cast<size_t>(index)]; }

  private:
    void play(Orb& orb, const std::shared_ptr<Animation>& animation);
    void updateOrb(int index, float dt, float stopLine);

    WorldContext* context_;
    int count_ = 0;
    std::array<Orb, kCapacity> orbs_;
    FreeSlots slots_{kCapacity};
    std::shared_ptr<Animation> floatAnimation_;
    std::shared_ptr<Animation> collectAnimation_;
};

}  // namespace vosk
