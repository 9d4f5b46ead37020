#include <algorithm>
#include <cmath>

#include "engine/scene/animation_control.h"
#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/game_configs.h"
#include "game/enemies/actor_types.h"
#include "game/hero/hero.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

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

long draw(GameRandom& random, long n) {
    return random.next() % n;
}

bool inList(int state, std::initializer_list<int> states) {
    return std::find(states.begin(), states.end(), state) != states.end();
}

// A gunslinger on either side of the arena's middle, as the place tells it.
bool gunslingerInArena(HeroPlace& place) {
    return place.standsOnSide(actor_types::kGunslinger, ArenaSide::Left) ||
           place.standsOnSide(actor_types::kGunslinger, ArenaSide::Right);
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
    bodyNode_->rotation = 0;
    updateRunSound();
    if (const auto enter = (*states_)[static_cast<size_t>(state)].enter)
        enter(*this);
}

void Hero::runStateStep(float dt, float ticks) {
    if (state_ < 0 || state_ >= kHeroStateCount)
        return;
    if (const auto step = (*states_)[static_cast<size_t>(state_)].step)
        step(*this, dt, ticks);
}

// The player's hero's entries (named after the state) and steps (named after what they do).
struct Hero::States {
    static void face(Hero& h, float targetX) { h.facing_ = targetX >= h.position_.x ? 1 : 0; }

    // ---- Entries ----

    static void walkIn(Hero& h) {
        h.facing_ = 1;
        h.runAcceleration_ = h.runConstants_;
        h.velocity_.x = std::fabs(h.velocity_.x);
        h.clearStroke();
        h.playRunClips();
    }
    static void arenaCleared(Hero& h) {
        h.payComboBonus();
        h.combo_.bonus = 0;
        h.combo_.count = 0;
        h.combo_.timer = 0;
        h.combo_.timeLimit = 4.0f;
        walkIn(h);
    }
    static void stopWalkIn(Hero& h) {
        if (h.context().profile().play.gameMode == GameMode::Quest)
            h.survivalTime_ = 0;
        h.clearStroke();
        h.replayClip(kClipStop, false);
    }
    static void running(Hero& h) {
        h.clearStroke();
        h.playRunClips();
    }
    static void braking(Hero& h) {
        h.clearStroke();
        h.replayClip(kClipStop, false);
    }
    static void standing(Hero& h) {
        h.runTarget_ = h.position_;
        h.clearStroke();
        h.velocity_ = Vec2<float>();
        h.bodyQueue_->clear();
        if (h.previousState_ == kHeroFallAfterSlash)
            h.playClip(kClipLand, false);
        h.playClip(kClipStand, true);
    }
    static void down(Hero& h) {
        h.clearStroke();
        h.velocity_ = Vec2<float>();
        h.replayClip(kClipDown, false);
    }
    static void runToStroke(Hero& h) {
        h.strokeStart_ = h.runTarget_ = h.firstCutPointAt();
        const int oldFacing = h.facing_;
        face(h, h.strokeStart_.x);
        if (h.facing_ != oldFacing)
            h.velocity_.x = 0;
        h.runAcceleration_ = h.runConstants_ * (h.facing_ == 1 ? 1.0f : -1.0f);
        h.playRunClips();
    }
    static void brakeBeforeLeap(Hero& h) {
        h.strokeStart_ = h.firstCutPointAt();
        h.replayClip(kClipStop, false);
    }
    static void leap(Hero& h) {
        face(h, h.strokeStart_.x);
        h.velocity_ = heroToward(h.strokeStart_ - h.position_, h.jumpSpeed_);
        h.replayClip(kClipDash, false);
        h.spawnEffect(kEffectLeap);
    }
    static void slashStart(Hero& h) {
        h.map_->beginSlash(h.ownSlashId_);
        h.slashProgress_ = 0;
        h.setState(kHeroSlashing);
        h.spawnEffect(kEffectSlashStart);
    }
    static void slashing(Hero& h) {
        h.playSlashSound();
        const int k = h.firstCutPoint();
        if (k >= 0 && !h.context().isGuest()) {
            const StrokePoint& p = h.strokePoints_[static_cast<size_t>(k)];
            h.strokeStart_ = h.runTarget_ = Vec2<float>(p.x, p.y);
        }
        const Vec2<float> d = h.strokeStart_ - h.position_;
        h.bodyNode_->rotation = std::atan2(-d.y, d.x) * kRadiansToDegrees;
        if (d.x != 0)
            h.facing_ = d.x > 0 ? 1 : 0;
        h.velocity_ = Vec2<float>();
        h.bodyQueue_->clear();
        h.playClip(kClipSlash, true);
    }
    static void fallAfterSlash(Hero& h) {
        const float ground = h.map_->groundHeight();
        h.strokeStart_ = h.runTarget_ = Vec2<float>(h.position_.x, ground);
        h.position_.y = std::max(h.position_.y, ground);
        h.velocity_ = Vec2<float>(0, h.position_.y > ground ? -h.jumpSpeed_ : 0);
        h.replayClip(kClipAir, true);
    }
    static void leapToCut(Hero& h) {
        h.strokeStart_ = h.firstCutPointAt();
        face(h, h.strokeStart_.x);
        h.velocity_ = heroToward(h.strokeStart_ - h.position_, h.jumpSpeed_);
        h.replayClip(kClipAir, true);
    }
    static void runToCut(Hero& h) {
        h.strokeStart_ = h.firstCutPointAt();
        h.position_.y = h.map_->groundHeight();
        face(h, h.strokeStart_.x);
        h.velocity_ = Vec2<float>(h.facing_ == 1 ? h.runSpeed_ : -h.runSpeed_, 0);
        h.replayClip(kClipRun, true);
    }
    static void lowSlashEnd(Hero& h) {
        h.position_.y = h.map_->groundHeight();
        h.runTarget_ = h.strokeStart_ = h.position_;
        h.velocity_ = Vec2<float>(h.halfRunSpeed_ * (h.facing_ == 1 ? 1.0f : -1.0f), 0);
        h.clearStroke();
        h.replayClip(kClipStop, false);
    }
    static void dropForGesture(Hero& h) {
        h.clearStroke();
        h.replayClip(kClipAir, true);
        h.velocity_ = Vec2<float>(0, -h.jumpSpeed_);
    }
    static void landForGesture(Hero& h) {
        h.clearStroke();
        h.velocity_ = Vec2<float>();
        h.position_.y = h.map_->groundHeight();
        h.replayClip(kClipLand, false);
    }
    static void gestureBegin(Hero& h) {
        h.playGestureShout();
        h.velocity_ = Vec2<float>();
        h.clearStroke();
        h.replayClip(kClipGesture, false);
    }
    static void gesture(Hero& h) {
        if (h.health_ > 0)
            h.context().post(WorldEvent::powerGestureView());
    }
    static void powerDone(Hero& h) {
        h.velocity_ = Vec2<float>();
        h.clearStroke();
        h.replayClip(kClipPowerDone, false);
    }
    // A hit's state: no stroke, the horizontal motion stopped or kept, and its clip.
    template <int Clip, bool Looped, bool StopX>
    static void hit(Hero& h) {
        h.clearStroke();
        if (StopX)
            h.velocity_.x = 0;
        h.replayClip(Clip, Looped);
    }
    static void knockedDownDead(Hero& h) {
        // The knock-back clip goes on.
        h.clearStroke();
        h.velocity_.x = 0;
    }
    static void slammed(Hero& h) {
        h.clearStroke();
        h.velocity_ = Vec2<float>();
        h.replayClip(kClipSlammed, false);
    }
    static void standOff(Hero& h) {
        h.playGestureShout();
        h.facing_ = 1;
        h.clearStroke();
        h.position_.x = h.map_->currentArenaLeft() + 50;
        h.bodyQueue_->clear();
        if (h.previousState_ == kHeroSamuraiReturn)
            h.playClip(kClipLand, false);
        h.playClip(kClipGesture, false);
    }
    static void samuraiDash(Hero& h) {
        h.clearStroke();
        h.replayClip(kClipAir, false);
    }
    static void samuraiWait(Hero& h) { h.clearStroke(); }
    static void samuraiPass(Hero& h) {
        h.clearStroke();
        h.replayClip(kClipSlash, true);
    }
    static void flyIn(Hero& h) {
        const float left = h.map_->currentArenaLeft();
        h.position_ = Vec2<float>(left - 250, kFlyInHeight);
        h.runTarget_ = Vec2<float>(left + 50, h.map_->groundHeight());
        h.velocity_ = heroToward(h.runTarget_ - h.position_, 0.5f * h.slashSpeed_);
        h.clearStroke();
        h.replayClip(kClipAir, false);
    }
    static void landed(Hero& h) {
        h.map_->setHintState(kLandedHint);
        h.clearStroke();
        h.velocity_ = Vec2<float>();
        h.bodyQueue_->clear();
        h.playClip(kClipLand, false);
        h.playClip(kClipStand, true);
    }

    // ---- Steps ----

    // Walking in or running: once past the run target, stop (1 from 0, 5 from 4).
    static void runToTarget(Hero& h, float, float ticks) {
        h.run(ticks);
        const bool past = (h.velocity_.x > 0 && h.position_.x > h.runTarget_.x) ||
                          (h.velocity_.x < 0 && h.position_.x < h.runTarget_.x);
        if (past) {
            h.runAcceleration_ = Vec2<float>();
            h.facing_ = h.velocity_.x > 0 ? 1 : 0;
            h.setState(h.state_ == kHeroWalkIn ? kHeroStopWalkIn : kHeroBraking);
        } else {
            h.spawnDust();
        }
    }
    // Leaving the arena: the view clamp sees the target passed.
    static void runOn(Hero& h, float, float ticks) {
        h.run(ticks);
        h.spawnDust();
    }
    static void brakeToStand(Hero& h, float, float ticks) {
        if (h.brake(ticks, 1))
            h.setState(kHeroStanding);
    }
    static void brakeAndClipToStand(Hero& h, float, float ticks) {
        if (h.brake(ticks, 1) && h.clipEnded())
            h.setState(kHeroStanding);
    }
    static void brakeToLeap(Hero& h, float, float ticks) {
        if (h.brake(ticks, 2))
            h.setState(kHeroLeap);
    }
    static void fidget(Hero& h, float, float ticks) {
        h.move(ticks);
        if (h.stateTime_ < kFidgetPeriod)
            return;
        h.stateTime_ = 0;
        if (draw(h.context().random(), 101) < 50) {
            h.bodyQueue_->clear();
            h.playClip(kClipFidget, false);
            h.playClip(kClipStand, true);
        }
    }
    static void runToStrokeStart(Hero& h, float, float ticks) {
        h.run(ticks);
        h.spawnDust();
        h.arriveAtStrokeStart();
    }
    static void leapToStrokeStart(Hero& h, float, float ticks) {
        h.move(ticks);
        if (h.passed(h.strokeStart_))
            h.setState(kHeroSlashStart);
    }
    static void slash(Hero& h, float, float ticks) { h.slashStep(ticks); }
    static void landAfterSlash(Hero& h, float, float ticks) {
        h.move(ticks);
        h.clearStroke();
        if (h.passed(h.strokeStart_))
            h.setState(kHeroStanding);
    }
    static void leapToNextCut(Hero& h, float, float ticks) {
        const float ground = h.groundHeight();
        h.move(ticks);
        if (h.passed(h.strokeStart_) || h.velocity_ == Vec2<float>()) {
            if (h.position_.y - ground < h.jumpHeight_)
                h.spawnEffect(kEffectLandingDust);
            h.setState(kHeroSlashStart);
        }
    }
    static void runToNextCut(Hero& h, float, float ticks) {
        h.move(ticks);
        if (h.passed(h.strokeStart_))
            h.setState(kHeroSlashStart);
        else
            h.spawnDust();
    }
    static void dropToGround(Hero& h, float, float ticks) {
        const float ground = h.groundHeight();
        h.clearStroke();
        h.move(ticks);
        if (h.position_.y <= ground) {
            h.position_.y = ground;
            h.setState(kHeroLandForGesture);
        }
    }
    // A state that lasts its clip: no stroke meanwhile, then Next.
    template <int Next>
    static void untilClipEnds(Hero& h, float, float) {
        h.clearStroke();
        if (h.clipEnded())
            h.setState(Next);
    }
    static void knockedBack(Hero& h, float, float ticks) {
        h.fall(ticks);
        if (h.stateTime_ >= h.knockBackLength_)
            h.setState(h.health_ > 0 ? kHeroRecovering : kHeroKnockedDownDead);
    }
    template <int Next>
    static void fallUntilClipEnds(Hero& h, float, float ticks) {
        h.fall(ticks);
        if (h.clipEnded())
            h.setState(Next);
    }
    static void fall(Hero& h, float, float ticks) { h.fall(ticks); }
    static void duelSlash(Hero& h, float dt, float) { h.samuraiDuelSlash(dt); }
    static void dash(Hero& h, float, float ticks) { h.dashToTarget(ticks); }
    static void dashBack(Hero& h, float, float ticks) { h.dashBackToTarget(ticks); }
    static void noStroke(Hero& h, float, float) { h.clearStroke(); }
    static void passThrough(Hero& h, float, float ticks) {
        h.clearStroke();
        h.move(ticks);
        const bool beyond =
            (h.velocity_.x < 0 && h.position_.x < h.map_->currentArenaLeft() - 60) ||
            (h.velocity_.x > 0 && h.position_.x > h.map_->currentArenaRight() + 60);
        if (beyond)
            h.setState(kHeroSamuraiWait);
    }
    static void flyOn(Hero& h, float, float ticks) {
        h.clearStroke();
        h.move(ticks);
    }
    static void waitForHint(Hero& h, float, float) {
        if (h.map_->isHintIdle())
            h.setState(kHeroSamuraiStandOff);
    }
};

const HeroStateTable& Hero::playerStates() {
    using S = States;
    static const HeroStateTable table = [] {
        HeroStateTable t{};
        t[kHeroWalkIn] = {S::walkIn, S::runToTarget};
        t[kHeroStopWalkIn] = {S::stopWalkIn, S::brakeToStand};
        t[kHeroArenaCleared] = {S::arenaCleared, S::runOn};
        t[kHeroLeaveArena] = {nullptr, S::runOn};
        t[kHeroRunning] = {S::running, S::runToTarget};
        t[kHeroBraking] = {S::braking, S::brakeToStand};
        t[kHeroStanding] = {S::standing, S::fidget};
        t[kHeroDown] = {S::down, nullptr};
        t[kHeroRunToStroke] = {S::runToStroke, S::runToStrokeStart};
        t[kHeroBrakeBeforeLeap] = {S::brakeBeforeLeap, S::brakeToLeap};
        t[kHeroLeap] = {S::leap, S::leapToStrokeStart};
        t[kHeroSlashStart] = {S::slashStart, nullptr};
        t[kHeroSlashing] = {S::slashing, S::slash};
        t[kHeroFallAfterSlash] = {S::fallAfterSlash, S::landAfterSlash};
        t[kHeroLeapToCut] = {S::leapToCut, S::leapToNextCut};
        t[kHeroRunToCut] = {S::runToCut, S::runToNextCut};
        t[kHeroLowSlashEnd] = {S::lowSlashEnd, S::brakeAndClipToStand};
        t[kHeroDropForGesture] = {S::dropForGesture, S::dropToGround};
        t[kHeroLandForGesture] = {S::landForGesture, S::untilClipEnds<kHeroGestureBegin>};
        t[kHeroGestureBegin] = {S::gestureBegin, S::untilClipEnds<kHeroGesture>};
        t[kHeroGesture] = {S::gesture, nullptr};
        t[kHeroPowerDone] = {S::powerDone, S::untilClipEnds<kHeroStanding>};
        t[kHeroKnockedBack] = {S::hit<kClipKnockedBack, false, false>, S::knockedBack};
        t[kHeroRecovering] = {S::hit<kClipRecover, false, true>,
                              S::fallUntilClipEnds<kHeroStanding>};
        t[kHeroKnockedDownDead] = {S::knockedDownDead, S::fall};
        t[kHeroPushed] = {S::hit<kClipPushed, false, false>,
                          S::fallUntilClipEnds<kHeroPushedThroughAir>};
        t[kHeroPushedThroughAir] = {S::hit<kClipPushedAir, true, false>, S::fall};
        t[kHeroPushedFar] = {S::hit<kClipPushed, false, false>,
                             S::fallUntilClipEnds<kHeroPushedFarThroughAir>};
        t[kHeroPushedFarThroughAir] = {S::hit<kClipPushedAir, true, false>, S::fall};
        t[kHeroSlammed] = {S::slammed, S::untilClipEnds<kHeroFallFromEdge>};
        t[kHeroFallFromEdge] = {S::hit<kClipLying, true, false>, S::fall};
        t[kHeroGettingUp] = {S::hit<kClipGetUp, false, true>, S::fallUntilClipEnds<kHeroStanding>};
        t[kHeroLyingDead] = {S::hit<kClipDead, false, true>, S::fall};
        t[kHeroSamuraiStandOff] = {S::standOff, S::duelSlash};
        t[kHeroSamuraiDash] = {S::samuraiDash, S::dash};
        t[kHeroSamuraiWait] = {S::samuraiWait, S::noStroke};
        t[kHeroSamuraiPass] = {S::samuraiPass, S::passThrough};
        t[kHeroSamuraiReturn] = {S::samuraiDash, S::dashBack};
        t[kHeroFlyIn] = {S::flyIn, S::flyOn};
        t[kHeroLanded] = {S::landed, S::waitForHint};
        return t;
    }();
    return table;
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
    // The hero's effect numbers are the pool's.
    map_->spawnEffect(static_cast<EffectKind>(kind), e);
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

    if (combo_.count > 0) {
        combo_.timer += dt;
        if (combo_.timer >= combo_.timeLimit) {
            payComboBonus();
            combo_.count = 0;
            combo_.timer = 0;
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

    hitFlash_.time -= dt;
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
    else if (map_->place().lessons)
        runTarget_.x = left + 380;
    else if (map_->camera().fixedArena)
        runTarget_.x = (left + right) / 2;
    else if (gunslingerInArena(*map_))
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
    spawnEffect(draw(context().random(), 101) < 51 ? kEffectRunDust : kEffectRunDustOther);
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

void Hero::clampToView(float) {
    const bool tablet = context().onTablet();
    float left = map_->currentArenaLeft();
    float right = map_->currentArenaRight();
    const PlaceCamera camera = map_->camera();
    if (camera.fixedArena && !isOutOfPlay(state_) && !frozen_) {
        const float centre = (left + right) / 2;
        left = centre - kFixedCameraHalfView;
        right = centre + (tablet ? kFixedCameraTabletRight : kFixedCameraHalfView);
    }
    if (camera.rightMargin) {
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
