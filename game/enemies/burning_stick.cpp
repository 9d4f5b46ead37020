#include "game/enemies/burning_stick.h"

#include <cmath>

#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/config/minor_configs.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/play_record.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

constexpr int kIgniteCues = 2;
// The touch: this high, as wide as twice the reach, tested while the hero is within five
// reaches, in eight steps along the frame's move.
constexpr float kTouchHeight = 60;
constexpr float kTouchRange = 5;
constexpr int kTouchSteps = 8;
// The flames: 20 a frame below 60 fps, else 10, around the move widened by 10 on both sides
// and reaching 70 above.
constexpr int kFlamesSlow = 20;
constexpr int kFlamesFast = 10;
constexpr long kFlameSide = 1000;
constexpr long kFlameTop = 7000;
constexpr int kVillageFlame = 0, kForestFlame = 3;

// Two looks: the village's and the forest's folder.
EnemyKind stickKind() {
    EnemyKind k(actor_types::kBurningStick,
                res::Id(BurningStick::kFolders[0], BurningStick::kShape), BurningStick::kFolders[0],
                BurningStick::kClipCount, {BurningStick::kSoundFolder, kIgniteCues});
    k.clips.lookStep = BurningStick::kFolders[1] - BurningStick::kFolders[0];
    k.clips.looks = 2;
    return k;
}
const EnemyKind kKind = stickKind();

}  // namespace

OrbRecordValues gameBurningStickRecord(ActorPlace* map) {
    return readOrbRecord(playRecord<BurningStickConfig>(*map));
}

BurningStick::BurningStick(ActorManager* pool, ActorPlace* map, const Vec2<float>& position)
    : BurningStick(pool, map, position, gameBurningStickRecord(map)) {}

BurningStick::BurningStick(ActorManager* pool, ActorPlace* map, const Vec2<float>&,
                           const OrbRecordValues& record)
    : SingleBodyEnemy(pool, map, kKind) {
    variant_ = map_->place().burningStick;
    setUpBody(record);

    // From the right on the first waves and the even ones, from the left on the odd ones.
    const float left = map_->startedArenaLeft();
    const float right = map_->startedArenaRight();
    position_ = Vec2<float>((left + right) / 2, actorManager_->groundHeight());
    const int wave = map_->currentWave();
    if (wave < 0 || wave % 2 == 0) {
        facing_ = 0;
        position_.x = right + kEntryOutside;
    } else {
        facing_ = 1;
        position_.x = left - kEntryOutside;
    }
    target_ = position_;
    acceleration_ = Vec2<float>(0, -1);
    velocity_.x = facing_ == 0 ? -speed_ : speed_;
    startActive(kLighting);
}

BurningStick::~BurningStick() = default;

void BurningStick::setAction(int action) {
    action_ = action;
    actionTimer_ = 0;
    switch (action) {
        case kLighting:
            playClip(0, false);
            break;
        case kRolling:
            playClip(1, true);
            break;
        case kBreaking:
            damageTimer_ = 0;
            playClip(2, false);
            break;
        default:
            // The throw keeps the clip it had.
            break;
    }
}

void BurningStick::playIgniteCue() {
    context().sound().playCue(
        res::Id(kSoundFolder, static_cast<uint16_t>(context().random().next() % kIgniteCues)));
}

// Hits and powers

void BurningStick::cutApart(const Vec2<float>&, const Vec2<float>&) {
    // The slash points stay set, as they always have for the sticks.
    if (action_ == kRolling || action_ == kLighting)
        setAction(kBreaking);
}

bool BurningStick::takeDamage(float amount) {
    Actor::takeDamage(amount);
    return false;
}

void BurningStick::powerStrike(const Vec2<float>& origin) {
    if (state_ != kActive)
        return;
    const float vx = static_cast<float>(1 + context().random().next() % 2);
    velocity_.x = position_.x < origin.x ? -vx : vx;
    velocity_.y = static_cast<float>(30 + 2 * (context().random().next() % 3));
    setAction(kThrown);
}

// The frame

void BurningStick::update(float realDt, float dt) {
    hitTimer_ -= realDt;
    HeroManager* h = heroes();
    // The stick waits, unanimated and without flames, while the hero is out of play.
    if (h && h->isHeroUnavailable())
        return;
    if (actionTimer_ == 0 && action_ == kLighting)
        playIgniteCue();
    target_ = actorManager_->heroPosition();
    enterTimer_ += dt;
    actionTimer_ += dt;
    damageTimer_ = 0;
    strikeTimer_ -= realDt;
    const Vec2<float> old = position_;
    rootNode_->update(dt);

    if (powerEffectHit_) {
        powerEffectHit_ = false;
        if (action_ != kBreaking) {
            health_ = 0;
            setAction(kBreaking);
            if (h)
                h->countKill(type_);
            return;
        }
    }

    const float oldVy = velocity_.y;
    const double k = actor_math::ticks(dt);
    const float ground = actorManager_->groundHeight();
    switch (action_) {
        case kRolling:
            roll(old, k);
            break;
        case kLighting:
            if (clipDone()) {
                velocity_.x = facing_ == 0 ? -speed_ : speed_;
                setAction(kRolling);
            }
            break;
        case kBreaking:
            drift(k);
            if (clipDone())
                setState(kCutApart);
            break;
        case kThrown:
            flyThrown(oldVy, k, ground);
            break;
        default:
            break;
    }
    spawnFlames(old);
}

void BurningStick::roll(const Vec2<float>& old, double k) {
    drift(k);
    const Vec2<float> d = position_ - target_;
    if (std::hypot(static_cast<double>(d.x), static_cast<double>(d.y)) <
            static_cast<double>(kTouchRange * attackDistance_) &&
        sweepTouch(old)) {
        setAction(kBreaking);
        if (HeroManager* h = heroes()) {
            h->countKill(type_);
            h->setHeroEffectTimer(kBurnTime, variant_ == 1 ? 1 : 2);
        }
    }
    // Gone once well past the edge it rolls toward (a thrown stick may roll either way).
    const bool leftward = velocity_.x < 0 || (velocity_.x == 0 && facing_ == 0);
    if (leftward ? position_.x < actorManager_->arenaLeft() - kExitOutside
                 : position_.x > actorManager_->arenaRight() + kExitOutside)
        setState(kCutApart);
}

bool BurningStick::sweepTouch(const Vec2<float>& old) {
    const Vec2<float> step = position_ - old;
    for (int i = 0; i < kTouchSteps; ++i) {
        const float f = static_cast<float>(i) / kTouchSteps;
        const Rect<float> touch(old.x - attackDistance_ + step.x * f, old.y + step.y * f,
                                2 * attackDistance_, kTouchHeight);
        if (actorManager_->hitHeroesInRect(attackDamage_, touch))
            return true;
    }
    return false;
}

void BurningStick::flyThrown(float oldVy, double k, float ground) {
    accelerate(k);
    drift(k);
    // The fire hurts once, at the top of the throw.
    if (oldVy >= 0 && velocity_.y <= 0) {
        takeDamage(slashDamage_ * fireStrikeFactor());
        if (health_ <= 0) {
            countFireKill();
            setState(kCutApart);
        }
    }
    if (velocity_.y < 0 && ground > position_.y) {
        position_.y = ground;
        velocity_.y = 0;
        // It rolls on the way it was thrown.
        if (velocity_.x != 0)
            facing_ = velocity_.x > 0 ? 1 : 0;
        setAction(kRolling);
    }
}

void BurningStick::spawnFlames(const Vec2<float>& old) {
    Particles p;
    p.left = p.right = kFlameSide;
    p.top = kFlameTop;
    p.slowCount = kFlamesSlow;
    p.fastCount = kFlamesFast;
    p.kind = variant_ == 1 ? kForestFlame : kVillageFlame;
    throwParticles(old, p);
}

}  // namespace vosk
