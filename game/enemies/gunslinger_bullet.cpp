/*
 * Builds and moves the gunslinger's bullet. The constructor takes the given record, or the
 * context's one for the profile's difficulty. It points the velocity along the direction at the
 * record's speed and starts the bullet in kFlying. After the entering wait, each update either
 * flies it or rides it lodged, judging from the position it had before the frame's move. In
 * flight, a hit on the hero switches it to kLodged. From then on released_ decides whether it
 * keeps to target_'s x or drifts on until it is cut apart beyond an arena edge.
 */
#include "game/enemies/gunslinger_bullet.h"

#include "game/app/game_random.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/game_configs.h"
#include "game/config/minor_configs.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/gunslinger.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// Flight tests for the hero only while target_ is nearer than this many attack distances. With an
// attack distance of 10 that means within 100, so a bullet fired 400 away tests nothing until it
// closes in.
constexpr double kTestReach = 10.0;
// The step is tested in squares of this side at these fractions of it.
constexpr float kSquare = 20;
// Each square is centred this far along the step from the old position. A step from x 380 to 368
// gives centres 377.6, 375.2, 372.8, 370.4 and 368, so the whole step is tested, not just its end.
constexpr float kSteps[5] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};

// One clip: the flight picture.
EnemyKind bulletKind() {
    EnemyKind k(actor_types::kGunslingerBullet,
                res::Id(GunslingerBullet::kFolder, GunslingerBullet::kShape),
                GunslingerBullet::kFolder, 1, {});
    k.clips.first = GunslingerBullet::kFlightClip;
    return k;
}
const EnemyKind kKind = bulletKind();

}  // namespace

BodyRecordValues gameGunslingerBulletRecord(const WorldContext& world) {
    return readBodyRecord(
        world.configs().choose<GunslingerBulletConfig>(world.profile().play.difficulty, 0, false));
}

GunslingerBullet::GunslingerBullet(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                                   const Vec2<float>& direction)
    : GunslingerBullet(pool, map, position, direction, gameGunslingerBulletRecord(map->context())) {
}

GunslingerBullet::GunslingerBullet(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                                   const Vec2<float>& direction, const BodyRecordValues& record)
    : SingleBodyEnemy(pool, map, kKind) {
    HeroManager* h = heroes();
    const bool heroAway = h && h->isHeroUnavailable();

    setUpBody(record);
    // A bullet fired while the hero is held never hurts.
    if (heroAway)
        attackDamage_ = 0;
    position_ = position;
    // Any direction with x of 0 or more, a vertical one included, faces right.
    facing_ = direction.x < 0 ? 0 : 1;
    // A direction without length (a record without one) flies right.
    const Vec2<float> unit = actor_math::unit(direction);
    // A direction of {3, 4} at speed 12 gives {7.2, 9.6}.
    velocity_ = unit.x == 0 && unit.y == 0 ? Vec2<float>(speed_, 0) : unit * speed_;
    startActive(kFlying);
}

GunslingerBullet::~GunslingerBullet() = default;

void GunslingerBullet::setAction(int action) {
    setProjectileAction(action);
}

void GunslingerBullet::update(float realDt, float dt) {
    advanceClock(realDt, dt);
    if (state_ == kEntering) {
        if (enterTimer_ >= enterTime_)
            setState(kActive);
        return;
    }
    const double k = actor_math::ticks(dt);
    // The position before this frame's move: fly tests the step from it and ride judges the edges
    // by it.
    const Vec2<float> old = position_;
    if (action_ == kFlying)
        fly(old, k);
    else if (action_ == kLodged)
        ride(old, k);
}

void GunslingerBullet::fly(const Vec2<float>& old, double k) {
    drift(k);
    const double d = actor_math::length(position_ - target_);
    if (d < kTestReach * static_cast<double>(attackDistance_)) {
        for (float f : kSteps) {
            const Rect<float> r(old.x + (position_.x - old.x) * f - kSquare / 2,
                                old.y + (position_.y - old.y) * f - kSquare / 2, kSquare, kSquare);
            if (!actorManager_->hitHeroesInRect(attackDamage_, r))
                continue;
            // The push uses the square that hit, the same damage and only the bullet's horizontal
            // velocity.
            actorManager_->hitHeroesPush(attackDamage_, r, Vec2<float>(velocity_.x, 0), kPushSpeed,
                                         1);
            setAction(kLodged);
            HeroManager* h = heroes();
            // The hit cue is id 1 or 2 at random, and sounds only while the hero is in play.
            if (!(h && h->isHeroUnavailable()))
                context().sound().playCue(
                    res::Id(Gunslinger::kSoundFolder,
                            static_cast<uint16_t>(context().random().next() % 2 + 1)));
            return;
        }
        // Near the target only the step tests run; the width check below applies to bullets still
        // far off.
        return;
    }
    // On a 0 to 1000 arena with target_ at x 300, a miss goes once it passes x 1300.
    if (d > actorManager_->arenaRight() - actorManager_->arenaLeft())
        setState(kCutApart);
}

void GunslingerBullet::ride(const Vec2<float>& old, double k) {
    const float left = actorManager_->arenaLeft();
    const float right = actorManager_->arenaRight();
    if (old.x <= left - kEdgeMargin || old.x >= right + kEdgeMargin) {
        setState(kCutApart);
        return;
    }
    // Until released, it takes target_'s x whenever its previous x is more than kEdgeMargin inside
    // both edges, and renews the hero's effect timer on each such frame.
    if (!released_ && old.x > left + kEdgeMargin && old.x < right - kEdgeMargin) {
        position_.x = target_.x;
        if (HeroManager* h = heroes())
            h->setHeroEffectTimer(kEffectTime, 0);
        return;
    }
    // Once it flies on it never lodges again: a bullet that flies back inward from a hero held
    // at the edge would otherwise return to him every few frames and keep him burning there.
    released_ = true;
    drift(k);
}

}  // namespace vosk
