/*
 * Runs the leaping boss: setAction starts each action with its clip, velocity, sound cue and
 * ground effect, and update advances the current action each frame, so control cycles leap up,
 * wait above, drop, land, then taunt or recover, roar and leap again. heroHit_ carries the landing
 * blow's result from the drop frame to the end of the landing clip, where it picks taunt or
 * recover. The first landing's damage is capped so the hero keeps health, and a power effect stuns
 * it only after a landing.
 */
#include "game/enemies/gorilla.h"

#include <algorithm>

#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/config/boss_configs.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/play_record.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// Vertical speeds set as a leap starts and as the drop starts; y grows upward, so the leap's speed
// is positive and the drop's negative.
constexpr float kLeapSpeed = 40;
constexpr float kDropSpeed = -20;
// Rising, gravity pulls at 0.3 of its strength.
constexpr double kRiseGravity = 0.3;
// The drop lands where the hero will be in five ticks, kept this far inside the arena.
constexpr float kLeadTicks = 5;
constexpr float kDropInset = 50;
// The blow: 1.4 reaches wide and 70 high, from a reach behind (facing left) or 0.4 of one.
constexpr float kBlowWidth = 1.4f;
constexpr float kBlowHeight = 70;
constexpr float kBlowBehindRight = 0.4f;
constexpr float kKnockBackTime = 1.2f;
// The first landing leaves the hero at least 1 health.
constexpr float kSparedHealth = 1;
// A token non-zero damage for a first landing on a hero already under kSparedHealth.
constexpr float kTinyBlow = 0.00001f;
constexpr float kShadowScale = 1.5f;
// shadowParams scales the shadow by min(1, 8 (1 - height / 650)): full up to 568.75 above the
// ground, half at 609.375, hidden from 650.
constexpr double kShadowFade = 650;
constexpr double kShadowGrowth = 8;
constexpr float kShadowSide = 0.2f;
constexpr float kShadowBelow = 5;
// spawnFeetEffect maps 12 to the heavy landing and any other kind to the heavy burst.
constexpr int kLandingEffect = 12, kBurstEffect = 13;

// Its speed drawn, its side random, a wide shadow; a story event ends its fight.
EnemyKind gorillaKind() {
    EnemyKind k(actor_types::kGorilla, res::Id(Gorilla::kFolder, Gorilla::kShape), Gorilla::kFolder,
                Gorilla::kClipCount, {Gorilla::kSoundFolder, Gorilla::kSounds},
                Gorilla::kGameOverHint);
    k.shadowShare = kShadowScale;
    k.spreadSpeed = true;
    k.randomFacing = true;
    k.defeatEvent = -9999;
    k.stairwayDefeatEvent = -9998;
    return k;
}
const EnemyKind kKind = gorillaKind();

}  // namespace

GorillaRecordValues readGorillaRecord(const GorillaConfig& record) {
    GorillaRecordValues v;
    static_cast<KillRecordValues&>(v) = readKillRecord(record);
    const ConfigField<float>* fields[4] = {&record.phase1_jump_timer, &record.phase2_jump_timer,
                                           &record.phase3_jump_timer, &record.phase4_jump_timer};
    for (int p = 0; p < 4; ++p)
        v.jumpTimes[p] = fields[p]->value();
    return v;
}

GorillaRecordValues gameGorillaRecord(ActorPlace* map) {
    return readGorillaRecord(playRecord<GorillaConfig>(*map));
}

Gorilla::Gorilla(ActorManager* pool, ActorPlace* map, const Vec2<float>& position)
    : Gorilla(pool, map, position, gameGorillaRecord(map)) {}

Gorilla::Gorilla(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                 const GorillaRecordValues& record)
    : SingleBodyEnemy(pool, map, kKind) {
    setUpBody(record);
    for (int p = 0; p < 4; ++p)
        jumpTimes_[p] = record.jumpTimes[p];
    acceleration_ = Vec2<float>(0, -1);
    // Active at once, leaping from above its spawn point.
    position_ = target_ = position;
    position_.y += kStartAbove;
    startActive(kLeapUp);
}

Gorilla::~Gorilla() = default;

// Actions

void Gorilla::setAction(int action) {
    // Each change restarts actionTimer_, so leapUp's wait above counts from the leap itself.
    action_ = action;
    actionTimer_ = 0;
    switch (action) {
        case kStunned:
            playClip(6, true);
            break;
        case kRoar:
            playRoarCue();
            // Recover's end spawns a burst just before this one, so each recover then roar gives
            // two.
            spawnFeetEffect(kBurstEffect);
            playClip(0, false);
            break;
        case kLeapUp:
            velocity_ = Vec2<float>(0, kLeapSpeed);
            playClip(1, false);
            break;
        case kDrop:
            playLeapCue();
            position_.y = kDropHeight;
            velocity_ = Vec2<float>(0, kDropSpeed);
            position_.x = dropX();
            // next() % 101 is 0 to 100, so 50 of the 101 values give facing 1 and 51 give 0.
            facing_ = context().random().next() % 101 <= 49 ? 1 : 0;
            playClip(2, false);
            break;
        case kLanding:
            playLandingCue();
            spawnFeetEffect(kLandingEffect);
            velocity_ = Vec2<float>();
            playClip(3, false);
            break;
        case kRecover:
            playClip(4, false);
            break;
        case kTaunt:
            playLeapCue();
            playClip(5, false);
            break;
        default:
            break;
    }
}

float Gorilla::dropX() {
    const Vec2<float> hero = actorManager_->heroPosition();
    // Leads the hero by five ticks of its velocity: at x 300 moving 2 it aims at 310.
    float x = hero.x + kLeadTicks * actorManager_->heroVelocity().x;
    const float left = actorManager_->arenaLeft() + kDropInset;
    const float right = actorManager_->arenaRight() - kDropInset;
    // In an arena narrower than 100 the right bound wins.
    if (x < left)
        x = left;
    // With an arena 0 to 80 and x 40: raised to 50, then cut to 30.
    if (x > right)
        x = right;
    return x;
}

void Gorilla::spawnFeetEffect(int kind) {
    EffectSpawn e;
    e.position = Vec2<float>(position_.x, map_->groundHeight());
    // Mirrored exactly when facing_ is 0; placed at its x on the map's ground height, whatever its
    // own y.
    e.mirrored = facing_ == 0 ? 1 : 0;
    e.scale = 1.0f;
    if (kind == kLandingEffect)
        map_->spawnEffect(EffectKind::HeavyLanding, e);
    else
        map_->spawnEffect(EffectKind::HeavyBurst, e);
}

// Sound cues, silent while the hero is out of play

void Gorilla::playLeapCue() {
    HeroManager* h = heroes();
    // Silent only with a hero manager whose hero is unavailable; without a manager the cue plays.
    if (!(h && h->isHeroUnavailable()))
        context().sound().playCue(res::Id(kSoundFolder, 0));
}

void Gorilla::playRoarCue() {
    HeroManager* h = heroes();
    if (!(h && h->isHeroUnavailable()))
        context().sound().playCue(
            res::Id(kSoundFolder, static_cast<uint16_t>(2 + context().random().next() % 2)));
}

void Gorilla::playLandingCue() {
    HeroManager* h = heroes();
    if (!(h && h->isHeroUnavailable()))
        context().sound().playCue(res::Id(kSoundFolder, 4));
}

// Hurts

void Gorilla::powerStrike(const Vec2<float>&) {
    // Immune while leaping, dropping and landing; otherwise loses the slash damage times the fire
    // factor.
    if (action_ == kLeapUp || action_ == kDrop || action_ == kLanding)
        return;
    takeDamage(slashDamage_ * fireStrikeFactor());
}

int Gorilla::phase() const {
    return healthPhase();
}

Rect<float> Gorilla::blowRect() const {
    const float d = attackDistance_;
    // With d 50 at x 300: facing 0 covers x 250 to 320, facing 1 covers 280 to 350.
    const float left = facing_ == 0 ? position_.x - d : position_.x - kBlowBehindRight * d;
    return Rect<float>(left, position_.y, kBlowWidth * d, kBlowHeight);
}

float Gorilla::blowDamage() const {
    float d = attackDamage_;
    HeroManager* h = heroes();
    // Later landings, or no hero manager, deal the record's full attackDamage.
    if (!firstLanding_ || !h)
        return d;
    const float health = h->heroHealth();
    // Under 1 health the hero takes only the token blow; otherwise a larger blow leaves exactly 1:
    // health 30 against 50 gives 29.
    if (health < kSparedHealth)
        d = kTinyBlow;
    else if (d > health)
        d = health - kSparedHealth;
    return d;
}

// The frame

bool Gorilla::beginGorillaFrame(float realDt, float dt) {
    // It never enters: it leaps in.
    advanceTimers(realDt, dt);
    if (!powerEffectHit_)
        return true;
    // Halved after this frame's advance: a 2 s stun becomes (2 - dt) / 2.
    stunTimer_ *= 0.5f;
    powerEffectHit_ = false;
    // Only a gorilla on its feet after a landing is held.
    if (action_ == kRecover || action_ == kTaunt) {
        setAction(kStunned);
        return false;
    }
    // Other actions run this frame unaffected; an already stunned gorilla skips it.
    return action_ != kStunned;
}

void Gorilla::update(float realDt, float dt) {
    if (!beginGorillaFrame(realDt, dt))
        return;
    const float ground = actorManager_->groundHeight();
    const double k = actor_math::ticks(dt);
    switch (action_) {
        case kStunned:
            // Every action but kDrop and kLanding clears heroHit_, so only the latest landing's
            // hit can choose the taunt.
            heroHit_ = false;
            if (stunTimer_ <= 0)
                setAction(kRoar);
            break;
        case kRoar:
            heroHit_ = false;
            if (clipDone())
                setAction(kLeapUp);
            break;
        case kLeapUp:
            heroHit_ = false;
            leapUp(k);
            break;
        case kDrop:
            drop(k, ground);
            break;
        case kLanding:
            if (clipDone())
                setAction(heroHit_ ? kTaunt : kRecover);
            break;
        case kRecover:
            heroHit_ = false;
            if (clipDone()) {
                spawnFeetEffect(kBurstEffect);
                setAction(kRoar);
            }
            break;
        case kTaunt:
            heroHit_ = false;
            if (clipDone())
                setAction(kRecover);
            break;
        default:
            break;
    }
}

void Gorilla::leapUp(double k) {
    // Out of the picture (or falling back), it waits for its phase's time, then drops.
    if (position_.y > kDropHeight || velocity_.y < 0) {
        // Phase is read each frame from current health, so damage taken while above changes which
        // wait applies.
        if (actionTimer_ > jumpTimes_[phase()])
            setAction(kDrop);
        return;
    }
    drift(k);
    accelerate(k, kRiseGravity);
}

void Gorilla::drop(double k, float ground) {
    // The blow is measured where it stood before this frame's move.
    const Rect<float> blow = blowRect();
    const float damage = blowDamage();
    fall(k);
    // Lands only once strictly below the ground; otherwise it keeps falling next frame.
    if (!(ground > position_.y))
        return;
    position_.y = ground;
    // setAction zeros velocity and spawns the cue and effect at the grounded position; heroHit_ is
    // set after, and setAction leaves it alone.
    setAction(kLanding);
    heroHit_ = actorManager_->hitHeroesKnockBack(damage, blow, 0, kKnockBackTime);
    actorManager_->shakeMedium();
    // Cleared after the hit, so only the first blow is capped.
    firstLanding_ = false;
}

ShadowParams Gorilla::shadowParams() const {
    const double ground = map_->groundHeight();
    const double f = std::min(
        1.0, kShadowGrowth * (1 - (static_cast<double>(position_.y) - ground) / kShadowFade));
    // From 650 above the ground f is 0 or less and the shadow is hidden by the last value -1.
    if (f <= 0)
        return ShadowParams{0, 0, 0, 0, -1};
    const float side = kShadowSide * shadowWidth_;
    const auto g = static_cast<float>(ground);
    // Shifted 0.2 of its width toward its facing side and 5 under the ground; width scales by f,
    // height by 2 f.
    return ShadowParams{facing_ == 0 ? position_.x - side : position_.x + side, g - kShadowBelow,
                        static_cast<float>(f) * shadowWidth_, static_cast<float>(2 * f), 0};
}

}  // namespace vosk
