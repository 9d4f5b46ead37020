#pragma once

#include "game/enemies/hangman.h"

namespace vosk {

class WorldContext;

// What the hangman's bullet and mine share: one record of the nine base fields, the small
// shape {75, 8} standing on its position, the flight clip {75, 7}, a random mirror, the given
// velocity, no entrance and no way to be hurt or cut.
class HangmanProjectile : public SingleBodyEnemy {
  public:
    static constexpr uint16_t kFolder = Hangman::kFolder;
    static constexpr int kFlightClip = 7;
    // The first action, aimed at the hero, flies on the flight clip.
    static constexpr int kFlying = 0;

    // Nothing takes damage: slashes and powers leave it as it is.
    bool takeDamage(float) override { return false; }
    Vec2<float> anchorPoint() const override { return Vec2<float>(); }
    // Any action aims at the hero anew.
    void setAction(int action) override;

  protected:
    HangmanProjectile(ActorManager* pool, ActorPlace* map, int type, const Vec2<float>& position,
                      const Vec2<float>& velocity, const BodyRecordValues& record);
    ~HangmanProjectile() override;
};

// The context's record of the bullet or the mine by its profile's difficulty and mode.
BodyRecordValues gameHangmanBulletRecord(const WorldContext& world);
BodyRecordValues gameHangmanMineRecord(const WorldContext& world);

}  // namespace vosk
