/*
 * Runs the gunslinger boss: setAction aims its target at the hero and starts each action's clip
 * and motion, and update advances the current action each frame. It starts in the jump-away action
 * high above kStartX with the hero frozen, drops in, lands and fires at once, then alternates
 * aiming and shooting; a hit while at the gun sends it hurt, then leaping away to drop in on the
 * far side. Each phase's record sets how many bullets make a series and the waits between bullets
 * and between series, counted by shotCount_. A power effect holds it only while at its gun.
 */
#include "game/enemies/gunslinger.h"

#include "game/app/game_random.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/boss_configs.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/play_record.h"
#include "game/enemies/record_warning.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

constexpr float kLeapSpeed = 40;
constexpr float kDropSpeed = -20;
// While the hero is out of play it waits this long above before dropping in.
constexpr float kUnavailableWait = 4.0f;

// Its speed drawn, its side random, its body 15 higher in the shape than the cut outline's
// foot; a story event ends its fight.
EnemyKind gunslingerKind() {
    EnemyKind k(actor_types::kGunslinger, res::Id(Gunslinger::kFolder, Gunslinger::kShape),
                Gunslinger::kFolder, Gunslinger::kClipCount,
                {Gunslinger::kSoundFolder, Gunslinger::kSounds}, Gunslinger::kGameOverHint);
    k.lift = 15;
    k.spreadSpeed = true;
    k.randomFacing = true;
    k.defeatEvent = -9997;
    k.stairwayDefeatEvent = -9996;
    return k;
}
const EnemyKind kKind = gunslingerKind();

}  // namespace

GunslingerRecordValues readGunslingerRecord(const GunslingerConfig& record) {
    GunslingerRecordValues v;
    static_cast<KillRecordValues&>(v) = readKillRecord(record);
    const ConfigField<float>* fields[4][3] = {
        {&record.phase1_bullet_in_series_number, &record.phase1_time_between_series,
         &record.phase1_time_between_bullets},
        {&record.phase2_bullet_in_series_number, &record.phase2_time_between_series,
         &record.phase2_time_between_bullets},
        {&record.phase3_bullet_in_series_number, &record.phase3_time_between_series,
         &record.phase3_time_between_bullets},
        {&record.phase4_bullet_in_series_number, &record.phase4_time_between_series,
         &record.phase4_time_between_bullets}};
    bool clamped = false;
    for (int p = 0; p < 4; ++p) {
        const float n = fields[p][0]->value();
        // Compared as a float so that no value out of int's range is converted.
        int bullets = n >= 1 ? static_cast<int>(n < 1000 ? n : 1000) : 0;
        if (bullets < 1) {
            bullets = 1;
            clamped = true;
        }
        v.phases[p].bulletsInSeries = bullets;
        v.phases[p].timeBetweenSeries = fields[p][1]->value();
        v.phases[p].timeBetweenBullets = fields[p][2]->value();
    }
    // One warning for the whole record, however many phases were clamped.
    if (clamped)
        warnOnce("Configuration " + v.name + ": a series of fewer than 1 bullet, taken as 1");
    return v;
}

GunslingerRecordValues gameGunslingerRecord(ActorPlace* map) {
    return readGunslingerRecord(playRecord<GunslingerConfig>(*map));
}

Gunslinger::Gunslinger(ActorManager* pool, ActorPlace* map, const Vec2<float>& position)
    : Gunslinger(pool, map, position, gameGunslingerRecord(map)) {}

Gunslinger::Gunslinger(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                       const GunslingerRecordValues& record)
    : SingleBodyEnemy(pool, map, kKind) {
    setUpBody(record);
    for (int p = 0; p < 4; ++p) {
        phases_[p] = record.phases[p];
        // Applies the same floor to records passed in directly, since aim takes shotCount_ modulo
        // this count.
        if (phases_[p].bulletsInSeries < 1)
            phases_[p].bulletsInSeries = 1;
    }
    // Active at once, leaping in from far left with the hero held.
    damageTimer_ = -100;
    position_ = Vec2<float>(kStartX, actorManager_->groundHeight() + kStartAbove);
    startActive(kJumpAway);
    if (HeroManager* h = heroes())
        h->freezeHero();
}

Gunslinger::~Gunslinger() = default;

// Actions

void Gunslinger::setAction(int action) {
    action_ = action;
    actionTimer_ = 0;
    // Every action change retargets the hero's current position, which the facing choices below
    // use.
    target_ = actorManager_->heroPosition();
    const float left = actorManager_->arenaLeft();
    const float right = actorManager_->arenaRight();
    int clip = -1;
    switch (action) {
        case kShoot:
            ++shotCount_;
            clip = 4;
            facing_ = target_.x > position_.x ? 1 : 0;
            enterTimer_ = 0;
            break;
        case kAfterShot:
            clip = 5;
            break;
        case kHurt:
            velocity_ = Vec2<float>();
            clip = 0;
            break;
        case kJumpAway:
            velocity_ = Vec2<float>(0, kLeapSpeed);
            clip = 1;
            break;
        case kDropIn:
            // It lands on the side away from where it stood.
            position_.y = kDropHeight;
            velocity_ = Vec2<float>(0, kDropSpeed);
            // Crosses the arena: standing right of its centre it drops kDropInset inside the left
            // edge, otherwise inside the right.
            position_.x = position_.x > (left + right) / 2 ? left + kDropInset : right - kDropInset;
            facing_ = position_.x < target_.x ? 1 : 0;
            clip = 3;
            break;
        case kLanding:
            velocity_ = Vec2<float>();
            clip = 2;
            break;
        case kAim:
            clip = 6;
            facing_ = target_.x > position_.x ? 1 : 0;
            enterTimer_ = 0;
            break;
        default:
            break;
    }
    if (clip >= 0)
        playClip(clip, false);
}

void Gunslinger::playVoiceCue() {
    context().sound().playCue(
        res::Id(kSoundFolder, static_cast<uint16_t>(context().random().next() % 2 + 1)));
}

// Hurts

void Gunslinger::powerStrike(const Vec2<float>&) {
    // Immune while hurt and through the leap away and drop in.
    if (action_ == kHurt || action_ == kJumpAway || action_ == kDropIn)
        return;
    takeDamage(slashDamage_ * fireStrikeFactor());
}

int Gunslinger::phase() const {
    const int p = healthPhase();
    // Phase 3 at zero health reads -1, which makes aim stop shooting.
    return p == 3 && health_ <= 0 ? -1 : p;
}

// The frame

bool Gunslinger::beginGunslingerFrame(float realDt, float dt) {
    // Unlike the gorilla, it goes through the shared beginFrame, which can end the frame.
    if (!beginFrame(realDt, dt))
        return false;
    if (!powerEffectHit_)
        return true;
    // The flag is cleared even when the stun is ignored, so a later return to the gun does not
    // pick it up.
    powerEffectHit_ = false;
    // Only a gunslinger at its gun is held; the stun is noted for the earth power's award.
    if (action_ != kShoot && action_ != kAfterShot && action_ != kAim)
        return true;
    context().profile().achievements.useEarthPowerUpOnGunslinger = 1;
    // Switches to aim, restarting its wait; one already aiming keeps its timer.
    if (action_ != kAim)
        setAction(kAim);
    return false;
}

void Gunslinger::update(float realDt, float dt) {
    if (!beginGunslingerFrame(realDt, dt))
        return;
    const double k = actor_math::ticks(dt);
    const float ground = actorManager_->groundHeight();
    switch (action_) {
        case kShoot:
            shoot();
            break;
        case kAfterShot:
            // A hit during the recoil clip cuts it short into hurt.
            if (damageTimer_ > 0) {
                playVoiceCue();
                setAction(kHurt);
            } else if (clipDone()) {
                // 50 of 101 values, so a little under half the returns to aim speak.
                if (context().random().next() % 101 <= 49)
                    playVoiceCue();
                setAction(kAim);
            }
            break;
        case kHurt:
            if (clipDone())
                setAction(kJumpAway);
            break;
        case kJumpAway: {
            HeroManager* h = heroes();
            // With the hero out of play it waits 4 s without moving, then drops in.
            if (h && h->isHeroUnavailable()) {
                if (actionTimer_ > kUnavailableWait)
                    setAction(kDropIn);
            } else if (position_.y > kDropHeight || velocity_.y < 0) {
                // The 1 or 2 s threshold is drawn anew each frame: past 1 s any frame drawing 1
                // drops it, and past 2 s every frame does.
                if (actionTimer_ > static_cast<float>(context().random().next() % 2 + 1))
                    setAction(kDropIn);
            } else {
                fall(k);
            }
            break;
        }
        case kDropIn:
            fall(k);
            if (ground > position_.y) {
                position_.y = ground;
                setAction(kLanding);
            }
            break;
        case kLanding:
            if (clipDone()) {
                shotCount_ = 0;
                setAction(kShoot);
            }
            break;
        case kAim:
            // aim only runs once stunTimer_ is below 0, so a stun holds it at the gun.
            if (stunTimer_ < 0)
                aim();
            break;
        default:
            break;
    }
}

void Gunslinger::shoot() {
    if (damageTimer_ > 0) {
        playVoiceCue();
        setAction(kHurt);
        return;
    }
    if (!clipDone())
        return;
    context().sound().playCue(res::Id(kSoundFolder, 0));
    const Vec2<float> direction(facing_ == 1 ? 1.0f : -1.0f, 0);
    // The bullet leaves at muzzle height above its feet, along its facing.
    actorManager_->spawnGunslingerBullet(Vec2<float>(position_.x, position_.y + kMuzzleHeight),
                                         direction);
    // The first bullet was made while the hero was held.
    if (HeroManager* h = heroes())
        h->unfreezeHero();
    setAction(kAfterShot);
}

void Gunslinger::aim() {
    if (damageTimer_ > 0) {
        playVoiceCue();
        setAction(kHurt);
        return;
    }
    const int p = phase();
    if (p < 0)
        return;
    const GunslingerPhase& ph = phases_[p];
    // With 3 bullets in a series, shots 1 and 2 are followed by the bullet wait and shot 3 by the
    // series wait, so bullets come in threes.
    const float wait =
        shotCount_ % ph.bulletsInSeries == 0 ? ph.timeBetweenSeries : ph.timeBetweenBullets;
    // setAction(kAim) restarts actionTimer_, so the wait counts from the end of the last shot's
    // recoil.
    if (actionTimer_ > wait)
        setAction(kShoot);
}

}  // namespace vosk
