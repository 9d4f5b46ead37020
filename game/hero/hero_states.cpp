#include <algorithm>
#include <cmath>

#include "engine/scene/animation_control.h"
#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/game_configs.h"
#include "game/hero/hero.h"
#include "game/hero/hero_manager.h"
#include "game/maps/map.h"

namespace vosk {

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kFidgetPeriod = 3.0f;
constexpr float kDustPeriod = 0.1f;
constexpr float kHalfWidth = 20;
constexpr float kFixedCameraHalfView = 240;
constexpr float kFixedCameraTabletRight = 272;
constexpr float kRightMargin = 80;
constexpr float kEarlyArrival = 100;
constexpr float kFlyInHeight = 350;
constexpr float kGestureStrokeTime = 0.2f;
constexpr int kLandedHint = 13;

long draw(long n) {
    return gameRandom() % n;
}

bool inList(int state, std::initializer_list<int> states) {
    return std::find(states.begin(), states.end(), state) != states.end();
}

}  // namespace

void Hero::setState(int state) {
    olderState_ = previousState_;
    previousState_ = state_;
    state_ = state;
    stateTime_ = 0;
    if (state < 0 || state >= kHeroStateCount)
        return;

    previousHitBox_ = hitBox_;
    effectQueue_->clear();
    const float left = map_->currentArenaLeft();
    const float ground = map_->groundHeight();
    bodyNode_->rotation = 0;
    updateRunSound();

    const float side = facing_ == 1 ? 1.0f : -1.0f;
    auto face = [this](float targetX) { facing_ = targetX >= position_.x ? 1 : 0; };

    if (enterSharedState(state))
        return;
    switch (state) {
        case kHeroWalkIn:
        case kHeroArenaCleared:
            if (state == kHeroArenaCleared) {
                payComboBonus();
                comboBonus_ = 0;
                comboCount_ = 0;
                comboTimer_ = 0;
                comboTimeLimit_ = 4.0f;
            }
            facing_ = 1;
            runAcceleration_ = runConstants_;
            velocity_.x = std::fabs(velocity_.x);
            clearStroke();
            playRunClips();
            break;
        case kHeroStopWalkIn:
            if (context().profile().play.gameMode == GameMode::Quest)
                survivalTime_ = 0;
            clearStroke();
            replayClip(kClipStop, false);
            break;
        case kHeroLeaveArena:
            break;
        case kHeroStanding:
            runTarget_ = position_;
            clearStroke();
            velocity_ = Vec2<float>();
            bodyQueue_->clear();
            if (previousState_ == kHeroFallAfterSlash)
                playClip(kClipLand, false);
            playClip(kClipStand, true);
            break;
        case kHeroDown:
            clearStroke();
            velocity_ = Vec2<float>();
            replayClip(kClipDown, false);
            break;
        case kHeroRunToStroke: {
            strokeStart_ = runTarget_ = firstCutPointAt();
            const int oldFacing = facing_;
            face(strokeStart_.x);
            if (facing_ != oldFacing)
                velocity_.x = 0;
            runAcceleration_ = runConstants_ * (facing_ == 1 ? 1.0f : -1.0f);
            playRunClips();
            break;
        }
        case kHeroBrakeBeforeLeap:
            strokeStart_ = firstCutPointAt();
            replayClip(kClipStop, false);
            break;
        case kHeroLeap:
            face(strokeStart_.x);
            velocity_ = heroToward(strokeStart_ - position_, jumpSpeed_);
            replayClip(kClipDash, false);
            spawnEffect(kEffectLeap);
            break;
        case kHeroSlashStart:
            map_->beginSlash(ownSlashId_);
            slashProgress_ = 0;
            setState(kHeroSlashing);
            spawnEffect(kEffectSlashStart);
            break;
        case kHeroSlashing:
            enterSlashing();
            break;
        case kHeroFallAfterSlash:
            strokeStart_ = runTarget_ = Vec2<float>(position_.x, ground);
            position_.y = std::max(position_.y, ground);
            velocity_ = Vec2<float>(0, position_.y > ground ? -jumpSpeed_ : 0);
            replayClip(kClipAir, true);
            break;
        case kHeroLeapToCut:
            strokeStart_ = firstCutPointAt();
            face(strokeStart_.x);
            velocity_ = heroToward(strokeStart_ - position_, jumpSpeed_);
            replayClip(kClipAir, true);
            break;
        case kHeroRunToCut:
            strokeStart_ = firstCutPointAt();
            position_.y = ground;
            face(strokeStart_.x);
            velocity_ = Vec2<float>(facing_ == 1 ? runSpeed_ : -runSpeed_, 0);
            replayClip(kClipRun, true);
            break;
        case kHeroLowSlashEnd:
            position_.y = ground;
            runTarget_ = strokeStart_ = position_;
            velocity_ = Vec2<float>(halfRunSpeed_ * side, 0);
            clearStroke();
            replayClip(kClipStop, false);
            break;
        case kHeroGestureBegin:
            playGestureShout();
            velocity_ = Vec2<float>();
            clearStroke();
            replayClip(kClipGesture, false);
            break;
        case kHeroGesture:
            if (health_ > 0)
                context().post(WorldEvent::powerGestureView());
            break;
        case kHeroPowerDone:
            velocity_ = Vec2<float>();
            clearStroke();
            replayClip(kClipPowerDone, false);
            break;
        case kHeroKnockedBack:
            clearStroke();
            replayClip(kClipKnockedBack, false);
            break;
        case kHeroRecovering:
            clearStroke();
            velocity_.x = 0;
            replayClip(kClipRecover, false);
            break;
        case kHeroKnockedDownDead:
            // The knock-back clip goes on.
            clearStroke();
            velocity_.x = 0;
            break;
        case kHeroPushed:
        case kHeroPushedFar:
            clearStroke();
            replayClip(kClipPushed, false);
            break;
        case kHeroPushedThroughAir:
        case kHeroPushedFarThroughAir:
            clearStroke();
            replayClip(kClipPushedAir, true);
            break;
        case kHeroSlammed:
            clearStroke();
            velocity_ = Vec2<float>();
            replayClip(kClipSlammed, false);
            break;
        case kHeroFallFromEdge:
            clearStroke();
            replayClip(kClipLying, true);
            break;
        case kHeroGettingUp:
            clearStroke();
            velocity_.x = 0;
            replayClip(kClipGetUp, false);
            break;
        case kHeroLyingDead:
            clearStroke();
            velocity_.x = 0;
            replayClip(kClipDead, false);
            break;
        case kHeroSamuraiStandOff:
            playGestureShout();
            facing_ = 1;
            clearStroke();
            position_.x = left + 50;
            bodyQueue_->clear();
            if (previousState_ == kHeroSamuraiReturn)
                playClip(kClipLand, false);
            playClip(kClipGesture, false);
            break;
        case kHeroSamuraiDash:
        case kHeroSamuraiReturn:
            clearStroke();
            replayClip(kClipAir, false);
            break;
        case kHeroSamuraiWait:
            clearStroke();
            break;
        case kHeroSamuraiPass:
            clearStroke();
            replayClip(kClipSlash, true);
            break;
        case kHeroFlyIn:
            position_ = Vec2<float>(left - 250, kFlyInHeight);
            runTarget_ = Vec2<float>(left + 50, ground);
            velocity_ = heroToward(runTarget_ - position_, 0.5f * slashSpeed_);
            clearStroke();
            replayClip(kClipAir, false);
            break;
        case kHeroLanded:
            map_->setHintState(kLandedHint);
            clearStroke();
            velocity_ = Vec2<float>();
            bodyQueue_->clear();
            playClip(kClipLand, false);
            playClip(kClipStand, true);
            break;
        default:
            break;
    }
}

bool Hero::enterSharedState(int state) {
    switch (state) {
        case kHeroRunning:
            clearStroke();
            playRunClips();
            return true;
        case kHeroBraking:
            clearStroke();
            replayClip(kClipStop, false);
            return true;
        case kHeroDropForGesture:
            clearStroke();
            replayClip(kClipAir, true);
            velocity_ = Vec2<float>(0, -jumpSpeed_);
            return true;
        case kHeroLandForGesture:
            clearStroke();
            velocity_ = Vec2<float>();
            position_.y = map_->groundHeight();
            replayClip(kClipLand, false);
            return true;
        default:
            return false;
    }
}

void Hero::replayClip(int clip, bool looped) {
    bodyQueue_->clear();
    playClip(clip, looped);
}

void Hero::playRunClips() {
    bodyQueue_->clear();
    if (previousState_ == kHeroStanding)
        playClip(kClipRunStart, false);
    playClip(kClipRun, true);
}

Vec2<float> Hero::firstCutPointAt() const {
    const int k = firstCutPoint();
    const StrokePoint& p = strokePoints_[static_cast<size_t>(k < 0 ? 0 : k)];
    return Vec2<float>(p.x, p.y);
}

void Hero::enterSlashing() {
    playSlashSound();
    const int k = firstCutPoint();
    if (k >= 0 && !context().isGuest()) {
        const StrokePoint& p = strokePoints_[static_cast<size_t>(k)];
        strokeStart_ = runTarget_ = Vec2<float>(p.x, p.y);
    }
    const Vec2<float> d = strokeStart_ - position_;
    bodyNode_->rotation = std::atan2(-d.y, d.x) * kRadiansToDegrees;
    if (d.x != 0)
        facing_ = d.x > 0 ? 1 : 0;
    velocity_ = Vec2<float>();
    bodyQueue_->clear();
    playClip(kClipSlash, true);
}

void Hero::reachStrokeStart() {
    playAttackShout();
    if (strokeStart_.y - position_.y >= jumpHeight_) {
        setState(kHeroBrakeBeforeLeap);
    } else {
        setState(kHeroSlashStart);
        spawnEffect(kEffectLandingDust);
    }
}

void Hero::spawnEffect(int kind) {
    EffectSpawn e;
    e.position = position_;
    e.mirrored = facing_ == 0 ? 1 : 0;
    e.scale = 1.0f;
    switch (kind) {
        case kEffectLandingDust:
            map_->spawnEffectKind1(e);
            break;
        case kEffectLeap:
            map_->spawnEffectKind2(e);
            break;
        case kEffectRunDust:
            map_->spawnEffectKind3(e);
            break;
        case kEffectRunDustOther:
            map_->spawnEffectKind4(e);
            break;
        case kEffectSlashStart:
            map_->spawnEffectKind6(e);
            break;
        case kEffectHit:
            map_->spawnEffectKind7(e);
            break;
        case kEffectHitOther:
            map_->spawnEffectKind8(e);
            break;
        default:
            break;
    }
}

// ---- The frame ----

void Hero::update(float dt) {
    const WorldContext& world = context();
    Profile& profile = world.profile();
    const HeroConfig& config = world.configs().hero();
    const float ticks = dt * kTicksPerSecond;
    const GameMode mode = profile.play.gameMode;

    if (world.isGuest())
        applyWorldState(false);

    if (map_->bossTypeCode() == 32 &&
        (state_ == kHeroWalkIn || state_ == kHeroStopWalkIn || state_ == kHeroStanding))
        setState(kHeroSamuraiStandOff);

    tapTimer_ -= dt;
    const float staminaShare = share(maxStamina_, topStamina_);
    strokeTimeLimit_ =
        state_ == kHeroGesture ? kGestureStrokeTime : config.one_slash_timer_max * staminaShare;
    staminaPerSecond_ = config.stamina_increase_per_second * staminaShare;

    if (!world.isMultiplayer() && mode != GameMode::Hardcore)
        readUpgradeLevels();

    bodyNode_->update(dt);
    effectNode_->update(dt);

    const bool inPlay = !isOutOfPlay(state_);
    if (inPlay && !frozen_) {
        survivalTime_ += dt;
        if (mode == GameMode::Quest)
            profile.story.chapterTime += dt;
    }
    stateTime_ += dt;

    chargeAndCountDown(dt, inPlay);
    countAchievements();

    const bool fury = powerTimers_[1] > 0;
    strokeCostFactor_ = fury || state_ == kHeroGesture ? 0.0f : 1.0f;
    if (powerTimers_[2] > 0)
        health_ = std::min(health_ + regenerationShare_ * topMaxHealth_ * dt, maxHealth_);
    const float boost = fury ? 2.0f : 1.0f;
    runSpeed_ = config.speed_run_max * boost;
    jumpSpeed_ = config.jump_speed_max * boost;
    slashSpeed_ = config.slash_speed_max * boost;

    previousVelocity_ = velocity_;

    if (health_ <= 0) {
        if (isBusy(state_) && firstCutPoint() >= 0) {
            clearStroke();
            chooseAfterSlash();
        } else {
            clearStroke();
            if (inList(state_, {kHeroRunning, kHeroBraking, kHeroStanding, kHeroSamuraiStandOff}))
                setState(kHeroDown);
        }
    }

    if (state_ >= kHeroWalkIn && state_ <= kHeroLeaveArena) {
        updateRunSound();
        chooseWalkTarget();
        clearStroke();
    }

    updatePower(dt);

    if (health_ > 0) {
        if (!isBusy(state_) && firstCutPoint() >= 0 &&
            inList(state_, {kHeroRunning, kHeroBraking, kHeroStanding}))
            setState(kHeroRunToStroke);
        stamina_ = std::min(stamina_ + dt * staminaPerSecond_, maxStamina_);
    }

    runStateStep(dt, ticks);
    clampToView(ticks);

    if (state_ == kHeroWalkIn || state_ == kHeroArenaCleared || state_ == kHeroRunning) {
        AnimationControl(bodyNode_.get()).setSpeed(share(velocity_.x, runSpeed_) * runClipSpeed_);
    }

    ++frameCount_;
    if (!world.isGuest()) {
        pointTimer_ -= dt;
        strokeTime_ += dt;
    }

    if (comboCount_ > 0) {
        comboTimer_ += dt;
        if (comboTimer_ >= comboTimeLimit_) {
            payComboBonus();
            comboCount_ = 0;
            comboTimer_ = 0;
        }
    }

    spawnEffects();

    if (mode == GameMode::Quest && health_ <= 0 && map_->arenaNumber() == 3 &&
        (map_->currentWave() == 0 || map_->currentWave() == 1))
        profile.achievements.dieInLevelOneInFirstWave = 1;
    if (profile.achievements.fireKills > 14)
        profile.achievements.kill15ZombiesWithFirePowerUp = 1;

    previousPosition_ = position_;
    if (mode == GameMode::Waves) {
        profile.play.carriedHealth = health_;
        profile.play.carriedKillCount = killCount_;
    }

    if (world.isHost())
        publishWorldState();
    if (world.isGuest())
        applyWorldState(true);
}

// The power charge grows while no power runs (steps 7 and 8 of the frame); the flash, effect
// and power timers count down.
void Hero::chargeAndCountDown(float dt, bool inPlay) {
    const WorldContext& world = context();
    Profile& profile = world.profile();
    const GameMode mode = profile.play.gameMode;
    const bool powersIdle =
        std::all_of(powerTimers_.begin(), powerTimers_.end(), [](float t) { return t <= 0; });
    if (powersIdle && inPlay && !frozen_ && mode != GameMode::Waves && mode != GameMode::Hardcore) {
        const bool charges = !world.isMultiplayer() ||
                             (world.isHost() && heroId_ == kFirstPlayerHeroId) ||
                             (world.isGuest() && heroId_ == kSecondPlayerHeroId);
        if (charges)
            profile.addPowerCharge(dt * world.configs().hero().power_value_per_second, 0);
    }

    damageFlash_ -= dt;
    effectTimerA_ -= dt;
    effectTimerB_ -= dt;
    if (!inPlay || frozen_) {
        powerTimers_.fill(0);
        stopPowerSound();
    }
    for (float& t : powerTimers_)
        t -= dt;
    if (powerTimers_[1] < 0)
        stopPowerSound();
}

// Where walking in and leaving an arena run to.
void Hero::chooseWalkTarget() {
    const float left = map_->currentArenaLeft();
    const float right = map_->currentArenaRight();
    if (state_ >= kHeroArenaCleared)
        runTarget_.x = right + 100;
    else if (map_->isTutorialMap())
        runTarget_.x = left + 380;
    else if (map_->isFixedCameraArena())
        runTarget_.x = (left + right) / 2;
    else if (map_->isGunslingerLeftOfCentre() || map_->isGunslingerRightOfCentre())
        runTarget_.x = right - 240;
    else
        runTarget_.x = left + 100;
}

void Hero::readUpgradeLevels() {
    const WorldContext& world = context();
    const Profile& profile = world.profile();
    const int stamina = std::clamp(profile.upgrades.staminaLevel, 0, kTopUpgradeLevel);
    maxStamina_ = tableValue(world.tables().staminaPrices, stamina);
    if (stamina != staminaLevel_) {
        staminaLevel_ = stamina;
        stamina_ = maxStamina_;
    }
    const int health = std::clamp(profile.upgrades.healthLevel, 0, kTopUpgradeLevel);
    maxHealth_ = tableValue(world.tables().lifePrices, health);
    if (health != healthLevel_) {
        healthLevel_ = health;
        health_ = maxHealth_;
    }
}

void Hero::countAchievements() {
    Profile& profile = context().profile();
    const GameMode mode = profile.play.gameMode;
    if (mode >= GameMode::Tower && mode <= GameMode::Hardcore) {
        if (survivalTime_ >= 60)
            profile.achievements.survive1MinuteInHardcoreMode = 1;
        if (survivalTime_ >= 180)
            profile.achievements.survive3MinuteInHardcoreMode = 1;
        if (survivalTime_ >= 600)
            profile.achievements.survive5MinuteInHardcoreMode = 1;
        if (!hurt_ && survivalTime_ >= 60)
            profile.achievements.survive1MinuteWithoutWoundInHardcoreMode = 1;
        if (!hurt_ && survivalTime_ >= 180)
            profile.achievements.survive2MinuteWithoutWoundInHardcoreMode = 1;
    }
    if (state_ != kHeroSlashing) {
        const int kills = profile.achievements.slashKills;
        if (kills > 2)
            profile.achievements.kill5ZombiesWith1Slash = 1;
        if (kills > 9)
            profile.achievements.kill10ZombiesWith1Slash = 1;
        if (kills > 19)
            profile.achievements.kill20ZombiesWith1Slash = 1;
        profile.achievements.slashKills = 0;
    }
}

void Hero::run(float ticks) {
    velocity_ += runAcceleration_ * ticks;
    velocity_.x = std::clamp(velocity_.x, -runSpeed_, runSpeed_);
    move(ticks);
}

bool Hero::brake(float ticks, float factor) {
    const float slowing = -braking_.x * factor * ticks;
    if (velocity_.x > 0)
        velocity_.x = std::max(0.0f, velocity_.x - slowing);
    else if (velocity_.x < 0)
        velocity_.x = std::min(0.0f, velocity_.x + slowing);
    move(ticks);
    return velocity_.x == 0;
}

void Hero::spawnDust() {
    if (stateTime_ < kDustPeriod)
        return;
    stateTime_ = 0;
    spawnEffect(draw(101) < 51 ? kEffectRunDust : kEffectRunDustOther);
}

bool Hero::passed(const Vec2<float>& target) {
    if (heroLength(target - position_) <= heroLength(target - previousPosition_))
        return false;
    position_ = target;
    return true;
}

void Hero::arriveAtStrokeStart() {
    const int k = firstCutPoint();
    const float x = position_.x;
    bool reached =
        (velocity_.x >= 0 && x >= strokeStart_.x) || (velocity_.x <= 0 && x <= strokeStart_.x);
    if (!reached && k >= 0 && k + 1 < pointCount_) {
        const float nextX = strokePoints_[static_cast<size_t>(k + 1)].x;
        const bool early =
            (velocity_.x > 0 && nextX > strokeStart_.x && x >= strokeStart_.x - kEarlyArrival) ||
            (velocity_.x < 0 && nextX < strokeStart_.x && x <= strokeStart_.x + kEarlyArrival);
        if (early) {
            velocity_.x = 0;
            reached = true;
        }
    }
    if (reached)
        reachStrokeStart();
}

void Hero::runStateStep(float dt, float ticks) {
    const float ground = groundHeight();
    auto fall = [this, ticks] {
        velocity_ += hitAcceleration_ * ticks;
        move(ticks);
    };
    switch (state_) {
        case kHeroWalkIn:
        case kHeroRunning: {
            run(ticks);
            const bool past = (velocity_.x > 0 && position_.x > runTarget_.x) ||
                              (velocity_.x < 0 && position_.x < runTarget_.x);
            if (past) {
                runAcceleration_ = Vec2<float>();
                facing_ = velocity_.x > 0 ? 1 : 0;
                setState(state_ == kHeroWalkIn ? kHeroStopWalkIn : kHeroBraking);
            } else {
                spawnDust();
            }
            break;
        }
        case kHeroArenaCleared:
        case kHeroLeaveArena:
            run(ticks);
            spawnDust();
            break;
        case kHeroStopWalkIn:
        case kHeroBraking:
            if (brake(ticks, 1))
                setState(kHeroStanding);
            break;
        case kHeroLowSlashEnd:
            if (brake(ticks, 1) && clipEnded())
                setState(kHeroStanding);
            break;
        case kHeroBrakeBeforeLeap:
            if (brake(ticks, 2))
                setState(kHeroLeap);
            break;
        case kHeroStanding:
            move(ticks);
            if (stateTime_ >= kFidgetPeriod) {
                stateTime_ = 0;
                if (draw(101) < 50) {
                    bodyQueue_->clear();
                    playClip(kClipFidget, false);
                    playClip(kClipStand, true);
                }
            }
            break;
        case kHeroRunToStroke:
            run(ticks);
            spawnDust();
            arriveAtStrokeStart();
            break;
        case kHeroLeap:
            move(ticks);
            if (passed(strokeStart_))
                setState(kHeroSlashStart);
            break;
        case kHeroSlashing:
            slashStep(ticks);
            break;
        case kHeroFallAfterSlash:
            move(ticks);
            clearStroke();
            if (passed(strokeStart_))
                setState(kHeroStanding);
            break;
        case kHeroLeapToCut:
            move(ticks);
            if (passed(strokeStart_) || velocity_ == Vec2<float>()) {
                if (position_.y - ground < jumpHeight_)
                    spawnEffect(kEffectLandingDust);
                setState(kHeroSlashStart);
            }
            break;
        case kHeroRunToCut:
            move(ticks);
            if (passed(strokeStart_))
                setState(kHeroSlashStart);
            else
                spawnDust();
            break;
        case kHeroDropForGesture:
            clearStroke();
            move(ticks);
            if (position_.y <= ground) {
                position_.y = ground;
                setState(kHeroLandForGesture);
            }
            break;
        case kHeroLandForGesture:
        case kHeroGestureBegin:
        case kHeroPowerDone:
        case kHeroSlammed:
            waitForClip();
            break;
        case kHeroKnockedBack:
            fall();
            if (stateTime_ >= knockBackLength_)
                setState(health_ > 0 ? kHeroRecovering : kHeroKnockedDownDead);
            break;
        case kHeroRecovering:
        case kHeroGettingUp:
            fall();
            if (clipEnded())
                setState(kHeroStanding);
            break;
        case kHeroPushed:
        case kHeroPushedFar:
            fall();
            if (clipEnded())
                setState(state_ == kHeroPushed ? kHeroPushedThroughAir : kHeroPushedFarThroughAir);
            break;
        case kHeroKnockedDownDead:
        case kHeroPushedThroughAir:
        case kHeroPushedFarThroughAir:
        case kHeroFallFromEdge:
        case kHeroLyingDead:
            fall();
            break;
        case kHeroSamuraiStandOff:
            samuraiDuelSlash(dt);
            break;
        case kHeroSamuraiDash:
            dashToTarget(ticks);
            break;
        case kHeroSamuraiWait:
            clearStroke();
            break;
        case kHeroSamuraiPass: {
            clearStroke();
            move(ticks);
            const bool beyond = (velocity_.x < 0 && position_.x < map_->currentArenaLeft() - 60) ||
                                (velocity_.x > 0 && position_.x > map_->currentArenaRight() + 60);
            if (beyond)
                setState(kHeroSamuraiWait);
            break;
        }
        case kHeroSamuraiReturn:
            dashBackToTarget(ticks);
            break;
        case kHeroFlyIn:
            clearStroke();
            move(ticks);
            break;
        case kHeroLanded:
            if (map_->isHintIdle())
                setState(kHeroSamuraiStandOff);
            break;
        default:
            break;
    }
}

void Hero::waitForClip() {
    clearStroke();
    if (!clipEnded())
        return;
    switch (state_) {
        case kHeroLandForGesture:
            setState(kHeroGestureBegin);
            break;
        case kHeroGestureBegin:
            setState(kHeroGesture);
            break;
        case kHeroSlammed:
            setState(kHeroFallFromEdge);
            break;
        default:
            setState(kHeroStanding);
            break;
    }
}

void Hero::clampToView(float) {
    const bool tablet = context().onTablet();
    float left = map_->currentArenaLeft();
    float right = map_->currentArenaRight();
    if (map_->isFixedCameraArena() && !isOutOfPlay(state_) && !frozen_) {
        const float centre = (left + right) / 2;
        left = centre - kFixedCameraHalfView;
        right = centre + (tablet ? kFixedCameraTabletRight : kFixedCameraHalfView);
    }
    if (map_->hasRightMargin()) {
        Hero* first = manager_ ? manager_->firstPlayerHero() : nullptr;
        const int firstState = first ? first->state_ : -1;
        if (firstState != kHeroArenaCleared && firstState != kHeroLeaveArena)
            right -= kRightMargin;
    }
    const float ground = groundHeight();

    auto atEdge = [&] {
        return position_.x - kHalfWidth <= left || position_.x + kHalfWidth >= right;
    };
    auto clampX = [&] {
        if (position_.x - kHalfWidth <= left)
            position_.x = left + kHalfWidth;
        else if (position_.x + kHalfWidth >= right)
            position_.x = right - kHalfWidth;
    };
    auto landed = [&] {
        if (position_.y >= ground)
            return false;
        position_.y = ground;
        velocity_.y = 0;
        return true;
    };

    const int s = state_;
    if ((s >= kHeroRunning && s <= kHeroStanding) ||
        (s >= kHeroKnockedBack && s <= kHeroKnockedDownDead) ||
        inList(s, {kHeroSlammed, kHeroFallFromEdge, kHeroGettingUp, kHeroLyingDead}))
        clampX();
    if ((s >= kHeroWalkIn && s <= kHeroBrakeBeforeLeap) ||
        inList(s, {kHeroRunToCut, kHeroLowSlashEnd, kHeroKnockedBack, kHeroRecovering,
                   kHeroKnockedDownDead, kHeroPushedFarThroughAir, kHeroSlammed, kHeroGettingUp,
                   kHeroLyingDead}))
        landed();

    switch (s) {
        case kHeroArenaCleared: {
            const bool past = (velocity_.x > 0 && position_.x > runTarget_.x) ||
                              (velocity_.x < 0 && position_.x < runTarget_.x);
            if (past)
                setState(kHeroLeaveArena);
            break;
        }
        case kHeroPushed:
        case kHeroPushedFar:
            if (atEdge()) {
                clampX();
                setState(kHeroSlammed);
            }
            break;
        case kHeroPushedThroughAir:
            if (atEdge()) {
                clampX();
                setState(kHeroSlammed);
            } else if (landed()) {
                setState(health_ > 0 ? kHeroGettingUp : kHeroLyingDead);
            }
            break;
        case kHeroPushedFarThroughAir:
            if (atEdge()) {
                clampX();
                setState(kHeroSlammed);
            }
            break;
        case kHeroFallFromEdge:
            if (landed())
                setState(health_ > 0 ? kHeroGettingUp : kHeroLyingDead);
            break;
        case kHeroFlyIn:
            if (landed())
                setState(kHeroLanded);
            break;
        default:
            break;
    }
}

}  // namespace vosk
