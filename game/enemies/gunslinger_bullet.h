#pragma once

#include "game/config/pack_numbers.h"
#include "game/enemies/body_record.h"
#include "game/enemies/single_body_enemy.h"

namespace vosk {

class WorldContext;

// The context's bullet record by its profile's difficulty (no stairway ones).
BodyRecordValues gameGunslingerBulletRecord(const WorldContext& world);

// The gunslinger's bullet: it flies straight at its record's speed; near the hero it tests the
// frame's whole step, and a hit hurts and pushes the hero, after which it rides lodged at the
// hero's x until the hero is carried near an arena edge, then flies on out of the arena. A miss
// is gone once it is farther from the hero than the arena is wide. Slashes and powers never
// touch it.
class GunslingerBullet : public SingleBodyEnemy {
  public:
    static constexpr uint16_t kFolder = pack::kGunslingerFolder;
    static constexpr int kShape = 8;
    static constexpr int kFlightClip = 7;
    static constexpr int kFlying = 0, kLodged = 1;
    // It rides along while the hero is more than this inside both arena edges, and is gone this
    // far beyond one.
    static constexpr float kEdgeMargin = 50;
    static constexpr float kPushSpeed = 20;
    static constexpr float kEffectTime = 3.0f;

    GunslingerBullet(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                     const Vec2<float>& direction);
    GunslingerBullet(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                     const Vec2<float>& direction, const BodyRecordValues& record);
    ~GunslingerBullet() override;

    bool takeDamage(float) override { return false; }
    void update(float realDt, float dt) override;

    void setAction(int action) override;
    Vec2<float> anchorPoint() const override { return Vec2<float>(); }

    float damage() const { return attackDamage_; }

  private:
    void fly(const Vec2<float>& old, double k);
    void ride(const Vec2<float>& old, double k);

    // Carried to an arena edge it has let go of the hero for good.
    bool released_ = false;
};

}  // namespace vosk
