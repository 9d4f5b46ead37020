#pragma once

#include "game/app/game_over_tips.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/body_record.h"
#include "game/enemies/single_body_enemy.h"

namespace vosk {

class GorillaConfig;

struct GorillaRecordValues : KillRecordValues {
    // How long it waits above before each drop, in phases 1 to 4.
    float jumpTimes[4] = {0, 0, 0, 0};
};

GorillaRecordValues readGorillaRecord(const GorillaConfig& record);
// The gorilla record the map's context holds for its profile's difficulty (the stairway ones in the
// quest on the stairway map).
GorillaRecordValues gameGorillaRecord(ActorPlace* map);

// The boss who fights by leaping: it jumps out of the picture, waits above, drops where the
// hero is heading and lands with a knock-back blow; after a hit it taunts, after a miss it
// recovers, then roars and leaps again. Its health never reaches zero: the blow that would
// defeat it restores a fifth and posts the story event that ends the fight.
class Gorilla : public SingleBodyEnemy {
  public:
    static constexpr uint16_t kFolder = pack::kGorillaFolder;
    static constexpr int kShape = 9;
    static constexpr int kClipCount = 9;
    static constexpr uint16_t kSoundFolder = pack::kGorillaSoundFolder;
    static constexpr int kSounds = 5;
    static constexpr int kGameOverHint = game_over_tips::kGorilla;
    // It starts this far above its spawn point; it drops from y 700.
    static constexpr float kStartAbove = 500;
    static constexpr float kDropHeight = 700;

    // Actions.
    static constexpr int kStunned = 0, kRoar = 100, kLeapUp = 101, kDrop = 102, kLanding = 103,
                         kRecover = 104, kTaunt = 105;

    Gorilla(ActorManager* pool, ActorPlace* map, const Vec2<float>& position);
    Gorilla(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
            const GorillaRecordValues& record);
    ~Gorilla() override;

    // Hurts it outside the leap, the drop and the landing; it never burns.
    void powerStrike(const Vec2<float>& origin) override;
    void update(float realDt, float dt) override;
    ShadowParams shadowParams() const override;

    void setAction(int action) override;

    // The phase (0 to 3) of the current health.
    int phase() const;
    // The landing blow's rectangle and damage as they stand now.
    Rect<float> blowRect() const;
    float blowDamage() const;
    float jumpTime(int phase) const { return jumpTimes_[phase]; }
    bool heroHit() const { return heroHit_; }
    bool firstLanding() const { return firstLanding_; }

  private:
    // The clock and the stun; false when the stun holds it this frame.
    bool beginGorillaFrame(float realDt, float dt);
    void leapUp(double k);
    void drop(double k, float ground);
    // The drop's x: where the hero is heading, kept 50 inside the arena.
    float dropX();
    // Kind 12 (the landing) or 13 (the ground burst) at its feet.
    void spawnFeetEffect(int kind);
    void playLeapCue();
    void playRoarCue();
    void playLandingCue();

    bool heroHit_ = false;
    float jumpTimes_[4] = {0, 0, 0, 0};
    bool firstLanding_ = true;
};

}  // namespace vosk
