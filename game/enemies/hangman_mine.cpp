/*
 * Drives the hangman's mine frame by frame: each update counts down its timers, moves it while it
 * flies and, once it lies, tests the hero against its blast rectangle. The constructor starts it
 * in the flying action. Landing goes through setAction, which plays the land cue and the lying
 * clip that makeClipTable added as clip 1. A blast, whether it hurts the hero or goes off
 * harmlessly, marks the mine cut apart, plays the explosion cue and throws a burst from where the
 * mine stood at the frame's start.
 */
#include "game/enemies/hangman_mine.h"

#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/actor_types.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// With a reach of 30 the back share leaves 6 behind the mine, and the width share makes the
// rectangle 36 wide.
constexpr double kBackShare = 0.2;
constexpr double kWidthShare = 1.2;
constexpr float kBlastHeight = 70;
// The hero is tested against the rectangle only within this many reaches: 300 for a reach of 30.
constexpr double kTestReach = 10.0;
// The burst: more particles on a slower display, spread 15 to each side and 11 up.
constexpr int kBurstSlow = 60;
constexpr int kBurstFast = 30;
constexpr long kBurstSpreadX = 1500;
constexpr long kBurstSpreadY = 1100;

}  // namespace

HangmanMine::HangmanMine(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                         const Vec2<float>& velocity)
    : HangmanMine(pool, map, position, velocity, gameHangmanMineRecord(map->context())) {}

HangmanMine::HangmanMine(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                         const Vec2<float>& velocity, const BodyRecordValues& record)
    : HangmanProjectile(pool, map, actor_types::kHangmanMine, position, velocity, record) {
    // Starting in kFlying means the first updates move the mine rather than test a blast.
    startActive(kFlying);
}

HangmanMine::~HangmanMine() = default;

void HangmanMine::makeClipTable() {
    // The flight clip, then one of the lying clips.
    HangmanProjectile::makeClipTable();
    // Adds the slot for clip 1, which setAction plays on landing.
    clips_.emplace_back();
    // The modulo keeps the pick among the five lying clips, 10 to 14. It is drawn from the
    // context's random source, so mines can differ.
    setupClip(1, kFirstFloorClip + static_cast<int>(context().random().next() % kFloorClips), 1.0f);
}

void HangmanMine::setAction(int action) {
    HangmanProjectile::setAction(action);
    // Only the landing adds anything to the base's aiming.
    if (action != kLying)
        return;
    context().sound().playCue(res::Id(kSoundFolder, kLandSound));
    playClip(1, true);
}

bool HangmanMine::heroUnavailable() const {
    HeroManager* h = heroes();
    // With no hero manager the hero counts as available.
    return h && h->isHeroUnavailable();
}

Rect<float> HangmanMine::blastRect() const {
    const double a = attackDistance_;
    // Facing 0 puts the full reach on the left: at x 500 with reach 30 the rectangle starts at
    // 470, otherwise at 494, and both are 36 wide.
    const double left = facing_ == 0 ? position_.x - a : position_.x - kBackShare * a;
    return Rect<float>(static_cast<float>(left), position_.y, static_cast<float>(kWidthShare * a),
                       kBlastHeight);
}

void HangmanMine::update(float realDt, float dt) {
    // The hit and damage timers run on real time, while the entrance and action timers follow game
    // time.
    hitTimer_ -= realDt;
    target_ = actorManager_->heroPosition();
    enterTimer_ += dt;
    // Kept before the move, so the burst starts where the mine was at the frame's start.
    const Vec2<float> before = position_;
    // The mine is armed only while the hero is free.
    if (!heroUnavailable())
        actionTimer_ += dt;
    damageTimer_ -= realDt;
    rootNode_->update(dt);
    if (action_ == kFlying) {
        const double k = actor_math::ticks(dt);
        drift(k);
        const float g = actorManager_->groundHeight();
        // The floor clamps the mine in the frame it reaches the ground height and keeps only its
        // horizontal speed. The return skips the blast test in that frame.
        if (position_.y <= g) {
            position_.y = g;
            velocity_.y = 0;
            setAction(kLying);
        }
        return;
    }
    if (action_ != kLying)
        return;
    const Rect<float> r = blastRect();
    bool exploded = false;
    const float d = actor_math::length(position_ - target_);
    // The distance check comes first, so the rectangle test runs only for a hero within ten
    // reaches.
    if (static_cast<double>(d) < kTestReach * attackDistance_ &&
        actorManager_->hitHeroesInRect(0, r)) {
        // Pushed away against the mine's flight.
        const Vec2<float> push(velocity_.x > 0 ? -2.0f : 2.0f, 1.0f);
        actorManager_->hitHeroesPush(attackDamage_, r, push, kPushSpeed, 0);
        if (HeroManager* h = heroes())
            h->setHeroEffectTimer(kBurnTime, 0);
        exploded = true;
    } else if ((actionTimer_ > 0 && heroUnavailable()) || actorManager_->bossHealthRatio() <= 0) {
        exploded = true;
    }
    // Both kinds of blast end the same way from here.
    if (!exploded)
        return;
    setState(kCutApart);
    context().sound().playCue(res::Id(kSoundFolder, kExplosionSound));
    burst(before);
}

void HangmanMine::burst(const Vec2<float>& before) {
    Particles p;
    p.left = p.right = kBurstSpreadX;
    p.top = kBurstSpreadY;
    p.slowCount = kBurstSlow;
    p.fastCount = kBurstFast;
    p.scale = 0.7f;
    p.kind = 1;
    throwParticles(before, p);
}

}  // namespace vosk
