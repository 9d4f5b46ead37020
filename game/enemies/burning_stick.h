#pragma once

#include "game/config/pack_numbers.h"
#include "game/enemies/body_record.h"
#include "game/enemies/single_body_enemy.h"

namespace vosk {

// The burning-stick record the map's context holds for its profile's difficulty.
OrbRecordValues gameBurningStickRecord(ActorPlace* map);

// A burning stick that enters at one edge of the arena being started, lights up and rolls
// straight across trailing flames. Touching a hero burns the hero and breaks the stick; a
// killing slash pays its XP and orbs and breaks it; the stun breaks it at once; the fire power
// throws it up and hurts it at the top of the throw. It is never cut into pieces.
class BurningStick : public SingleBodyEnemy {
  public:
    // Look 0 (the village's) takes its clips from folder 45, look 1 from 47; both share the
    // shape {45, 3}.
    static constexpr uint16_t kFolders[2] = {pack::kVillageStickFolder, pack::kForestStickFolder};
    static constexpr int kShape = 3;
    static constexpr uint16_t kSoundFolder = pack::kStickSoundFolder;
    static constexpr int kClipCount = 3;
    // How far beyond the arena's edge it enters, and how far beyond the far edge it goes.
    static constexpr float kEntryOutside = 30;
    static constexpr float kExitOutside = 50;
    static constexpr float kBurnTime = 2.0f;

    // Actions.
    static constexpr int kRolling = 0, kLighting = 100, kBreaking = 101, kThrown = 102;

    // The position is not read: it enters at an edge of the arena being started.
    BurningStick(ActorManager* pool, ActorPlace* map, const Vec2<float>& position);
    BurningStick(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                 const OrbRecordValues& record);
    ~BurningStick() override;

    // Breaks it while it lights or rolls; nothing is cut off.
    void cutApart(const Vec2<float>& entry, const Vec2<float>& exit) override;
    // The fire power throws it away from origin.
    void powerStrike(const Vec2<float>& origin) override;
    // Takes the health and counts a kill at 0; answers false, so a slash shows no hit.
    bool takeDamage(float amount) override;
    void update(float realDt, float dt) override;

    void setAction(int action) override;

    int look() const { return variant_; }

  private:
    void roll(const Vec2<float>& old, double k);
    void flyThrown(float oldVy, double k, float ground);
    // Whether a hero meets the touch swept in eighths from old to the position now.
    bool sweepTouch(const Vec2<float>& old);
    void spawnFlames(const Vec2<float>& old);
    void playIgniteCue();
};

}  // namespace vosk
