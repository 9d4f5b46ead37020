/*
 * Bullet that flies at its given velocity and knocks back a hero it meets. Its body values come
 * from the map context's record and it starts in the flying action. Each update first takes the
 * hit area from before the move, then drifts. Near target_ it tests that area against heroes. Too
 * far from target_ or too low, it is cut apart. After a hit, the next update removes it.
 */
#include "game/enemies/hangman_bullet.h"

#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/actor_types.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {
constexpr float kHitHeight = 30;
constexpr double kTestReach = 10.0;
}  // namespace

HangmanBullet::HangmanBullet(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                             const Vec2<float>& velocity)
    : HangmanBullet(pool, map, position, velocity, gameHangmanBulletRecord(map->context())) {}

HangmanBullet::HangmanBullet(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                             const Vec2<float>& velocity, const BodyRecordValues& record)
    : HangmanProjectile(pool, map, actor_types::kHangmanBullet, position, velocity, record) {
    startActive(kFlying);
}

HangmanBullet::~HangmanBullet() = default;

Rect<float> HangmanBullet::hitRect() const {
    // The rect spans attackDistance_ to each side of x and rises kHitHeight from y.
    return Rect<float>(position_.x - attackDistance_, position_.y, 2 * attackDistance_, kHitHeight);
}

void HangmanBullet::update(float realDt, float dt) {
    advanceClock(realDt, dt);
    // Where it was before this frame's move.
    const Rect<float> r = hitRect();
    // A hit bullet is removed on the following update.
    if (action_ == kHit) {
        setState(kCutApart);
        return;
    }
    if (action_ != kFlying)
        return;
    const double k = actor_math::ticks(dt);
    drift(k);
    const float d = actor_math::length(target_ - position_);
    // Heroes are tested only within ten times the attack reach of target_; a reach of 5 allows 50.
    if (static_cast<double>(d) < kTestReach * attackDistance_) {
        // The first test only asks whether a hero is met; the second deals the blow.
        if (actorManager_->hitHeroesInRect(0, r)) {
            actorManager_->hitHeroesKnockBack(attackDamage_, r, kKnockBackFall, kKnockBackTime);
            setAction(kHit);
        }
        return;
    }
    // It is removed once it is farther from target_ than the arena is wide, or below half the
    // ground height.
    if (d > actorManager_->arenaRight() - actorManager_->arenaLeft() ||
        static_cast<double>(position_.y) < static_cast<double>(actorManager_->groundHeight()) / 2)
        setState(kCutApart);
}

}  // namespace vosk
