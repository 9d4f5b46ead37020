#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/free_slots.h"
#include "engine/core/rect.h"
#include "engine/core/vec2.h"
#include "engine/render/transform.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

class Animation;
class GameRandom;
class Effect;
class Node;

// A particle of the effect pool's lists. Motion is counted in steps of 0.03 s.
struct Particle {
    enum Phase { kFlying = 0, kSettled = 1, kFree = 2 };

    float time = 0;    // seconds in the current phase
    float flight = 0;  // length of phase 0
    float fade = 0;    // length of phase 1
    float scale = 0;
    float x = 0;
    float y = 0;
    float offset[2] = {0, 0};  // stored only
    float vx = 0;              // units per step
    float vy = 0;
    int phase = kFree;
    float rotation = 0;  // degrees
    int sprayKind = 0;   // 0 to 4
};

// The short-lived visual effects of a map: up to 100 entries (animations played once at a
// point, fountains) and four particle lists: debris that falls and fades, coloured spray, and
// two lists of petals that only sakura places move and draw. All storage is made with the
// pool; spawns take the lowest free slot in constant time and return false only when their
// array is full.
class EffectPool {
  public:
    static constexpr int kCapacity = 100;
    static constexpr int kDebris = 1000;
    static constexpr int kSpray = 1000;
    static constexpr int kPetals = 100;
    static constexpr int kSprayKinds = 5;
    static constexpr int kAnimatedKinds = 14;
    static constexpr float kStep = 0.03f;

    // The owner's context tints and untints the sprites the pool draws.
    explicit EffectPool(ActorPlace& owner);
    virtual ~EffectPool();

    EffectPool(const EffectPool&) = delete;
    EffectPool& operator=(const EffectPool&) = delete;

    // The owner's random source, which the effects' own draws come from too.
    GameRandom& random() const;

    // The fixed storage of this pool (its slots and particle lists), and of every pool alive,
    // for memory reports.
    size_t storageBytes() const;
    static size_t liveBytes();

    virtual float groundHeight();
    // One effect: an animated clip, a debris particle (flying p.scale seconds with velocity
    // p.vector, then fading for 1 s), a spray particle of kind p.kind (0 to 4) and size
    // p.secondScale, a fountain or a petal in one of the two petal lists. False when its storage
    // is full; kind 6 is never shown, though its clip is loaded.
    virtual bool spawn(EffectKind kind, const EffectSpawn& p);
    // Entries and spray with dt; debris and petals with the scene step.
    virtual void update(float dt, float sceneDt);
    // Debris, spray, entries (later spawns under earlier ones), then petals; leaves the sprite
    // override off.
    virtual void draw(const Vec2<float>& offset, const Rect<float>& rect,
                      const Transform& transform);

    // How a particle is drawn: the sprite override's colour and the vertical scale.
    struct Look {
        Rgba colour;
        float scaleY;
    };
    static Look debrisLook(const Particle& p);
    static Look sprayLook(const Particle& p);
    static Look petalLook(const Particle& p);

    // An animated kind 0 to 13 or the fountain (16) by its number; false for the others.
    bool spawnKind(int kind, const EffectSpawn& p);

    int count() const { return count_; }
    Effect* entry(int index) const { return entries_[static_cast<size_t>(index)].get(); }
    const std::vector<Particle>& debris() const { return debris_; }
    const std::vector<Particle>& spray() const { return spray_; }
    const std::vector<Particle>& petals(int list) const { return list == 0 ? petals1_ : petals2_; }
    const std::shared_ptr<Animation>& animation(int kind) const {
        return animations_[static_cast<size_t>(kind)];
    }
    // The sprite nodes: debris, spray by kind 0 to 4, the two petal lists.
    Node* debrisNode() const { return debrisNode_.get(); }
    Node* sprayNode(int kind) const { return sprayNodes_[static_cast<size_t>(kind)].get(); }
    Node* petalNode(int list) const { return list == 0 ? petalNode1_.get() : petalNode2_.get(); }

  private:
    bool spawnAnimated(int kind, const EffectSpawn& p);
    bool spawnFountain(const EffectSpawn& p);
    bool spawnDebris(const EffectSpawn& p);
    bool spawnSpray(const EffectSpawn& p);
    bool spawnPetal(const EffectSpawn& p);
    // The lowest free entry slot (count_ grows when needed), or -1.
    int freeSlot();
    // The lowest free particle of a list, started; null when the list is full.
    static Particle* startParticle(std::vector<Particle>& list, FreeSlots& slots,
                                   const EffectSpawn& params, float fade);
    void updateDebris(float sceneDt);
    void updateSpray(float dt);
    void updatePetals(std::vector<Particle>& list, FreeSlots& slots, float sceneDt);
    void drawDebris(const Vec2<float>& offset, const Transform& transform);
    void drawSpray(const Vec2<float>& offset, const Transform& transform);
    void drawPetals(const std::vector<Particle>& list, Node& node, const Vec2<float>& offset,
                    const Transform& transform);

    ActorPlace* owner_;
    int count_ = 0;
    std::array<std::unique_ptr<Effect>, kCapacity> entries_;
    FreeSlots entrySlots_{kCapacity};
    Vec2<float> gravity_{0, -1};
    std::unique_ptr<Node> debrisNode_;
    std::vector<Particle> debris_;
    FreeSlots debrisSlots_{kDebris};
    std::array<std::unique_ptr<Node>, kSprayKinds> sprayNodes_;
    std::vector<Particle> spray_;
    FreeSlots spraySlots_{kSpray};
    std::unique_ptr<Node> petalNode1_;
    std::vector<Particle> petals1_;
    FreeSlots petalSlots1_{kPetals};
    std::unique_ptr<Node> petalNode2_;
    std::vector<Particle> petals2_;
    FreeSlots petalSlots2_{kPetals};
    std::array<std::shared_ptr<Animation>, kAnimatedKinds> animations_;
};

}  // namespace vosk
