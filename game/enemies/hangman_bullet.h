#pragma once

#include "engine/core/rect.h"
#include "game/enemies/hangman_projectile.h"

namespace vosk {

// A bullet that flies straight with the velocity it was given and knocks back a hero it meets;
// gone after a hit, or once it is farther from the hero than the arena is wide or below half
// the ground's height. No kind shoots it; the pool makes it by its code.
class HangmanBullet : public HangmanProjectile {
  public:
    static constexpr int kHit = 1;
    static constexpr float kKnockBackFall = 8.0f;
    static constexpr float kKnockBackTime = 0.5f;

    HangmanBullet(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                  const Vec2<float>& velocity);
    HangmanBullet(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                  const Vec2<float>& velocity, const BodyRecordValues& record);
    ~HangmanBullet() override;

    void update(float realDt, float dt) override;

    // The hit area around the position: the reach to both sides, 30 high.
    Rect<float> hitRect() const;
};

}  // namespace vosk
