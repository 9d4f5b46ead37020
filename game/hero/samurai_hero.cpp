#include "game/hero/samurai_hero.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/color_text.h"
#include "game/config/game_configs.h"
#include "game/config/samurai_config.h"
#include "game/hero/hero_manager.h"
#include "game/maps/map.h"

namespace vosk {

namespace {

constexpr uint16_t kArtFolder = 77;
constexpr uint16_t kEffectFolder = 79;
constexpr int kLoadedClips = 13;
constexpr float kRunStartSpeed = 4.0f;
constexpr float kStrokeTimeLimit = 0.2f;
constexpr float kRegenerationShare = 0.2f;
constexpr float kStaminaEachFrame = 10000;
constexpr float kRadiansToDegrees = 57.29578f;
// The run's first half second stops at its target or the arena's edge less this.
constexpr float kRunFirstPart = 0.5f;
constexpr float kEdgeMargin = 20;
constexpr float kEarlyArrival = 100;
// The standing fidget: from this long on, one frame in 101.
constexpr float kFidgetFrom = 1.5f;
constexpr int kFidgetChance = 101;
// The dive of a power gesture ends this high above the ground.
constexpr float kGestureLanding = 10;
// The story event and cutscene of the fight's end.
constexpr int kDefeatStoryEvent = -9994;
constexpr float kDefeatValue = 32.0f;
constexpr int kCutsceneFolder = 98;

const SamuraiConfig& record(const WorldContext& world) {
    const int d = world.profile().play.difficulty;
    return world.configs().samurai(d == 0 ? 0 : d == 1 ? 1 : 2);
}

// How long the samurai stands between patterns: shorter as it is hurt.
float standingWait(float health, float top) {
    if (health > 0.75f * top)
        return 3.5f;
    if (health > 0.5f * top)
        return 2.5f;
    if (health > 0.25f * top)
        return 1.5f;
    return 0.5f;
}

struct Pattern {
    float startX, startY;  // fractions of the arena: 0 left, 1 right, 0.5 the middle
    int legs;
    // Each leg's end: x as (from the left, from the right, from the middle) units and y above
    // the ground.
    struct Leg {
        int from;  // 0 the left bound, 1 the right bound, 2 the middle
        float dx, y;
    } ends[5];
    float share;  // of the stroke time limit spread over a leg
};

const Pattern kPatterns[SamuraiHero::kPatternCount] = {
    {0, 210, 3, {{1, -20, 210}, {0, 20, 20}, {1, -80, 20}}, 0.32f},
    {0, 210, 3, {{1, -20, 20}, {0, 20, 20}, {1, -80, 210}}, 0.32f},
    {0, 210, 3, {{1, -80, 190}, {1, -20, 20}, {0, 80, 20}}, 0.32f},
    {0.5f, 210, 5, {{1, -80, 180}, {1, -20, 20}, {0, 20, 20}, {0, 80, 180}, {2, -40, 220}}, 0.2f},
};

}  // namespace

SamuraiHero::SamuraiHero(HeroManager* manager, Map* map, const Vec2<float>& position)
    : Hero(manager, map) {
    ownSlashId_ = kSlashId;
    heroId_ = kHeroId;
    skinType_ = kSkin;
    slashEntry_ = slashExit_ = HeroSlashPoint();
    strokeTimeLimit_ = kStrokeTimeLimit;

    viewRect_ = context().screenRect();
    regenerationShare_ = kRegenerationShare;
    fingerDown_[0] = fingerDown_[1] = false;
    // The hero keeps no power step value; its step time starts at 0 as the player's does.
    powerStepTime_ = 0;
    powerTimers_.fill(0);
    survivalTime_ = 0;
    frameCount_ = 0;
    damageFlash_ = 0;

    const SamuraiConfig& c = record(context());
    health_ = maxHealth_ = topMaxHealth_ = c.health_max;
    damageFlashLength_ = c.damage_timer_max;
    damageColor_ = parseColor(c.damage_color);
    knockBackLength_ = 2.0f;
    strokeCostFactor_ = 1.0f;
    stamina_ = maxStamina_ = topStamina_ = c.stamina_max;
    staminaPerSecond_ = c.stamina_increase_per_second;
    staminaPerUnit_ = c.slash_stamina_per_meter;
    strokeStartCost_ = c.slash_stamina_start;
    minimumSegmentLength_ = c.slash_vector_minimum_length;
    state_ = previousState_ = olderState_ = kHeroStanding;
    setupClips();

    position_ = Vec2<float>(position.x, map_->groundHeight());
    runTarget_ = effectAnchor_ = previousPosition_ = position_;
    velocity_ = previousVelocity_ = Vec2<float>();
    braking_ = Vec2<float>(-2, 0);
    hitAcceleration_ = Vec2<float>(0, -1);
    runConstants_ = Vec2<float>(c.acceleration_run, 0);
    runSpeed_ = c.speed_run_max;
    halfRunSpeed_ = 0.5f * c.speed_run_max;
    jumpSpeed_ = c.jump_speed_max;
    slashSpeed_ = c.slash_speed_max;
    jumpHeight_ = c.jump_to_slash_height;
    hitBox_ = previousHitBox_ = Rect<float>(0, 0, 20, 50);

    effectQueue_->clear();
    setState(kHeroStanding);
    facing_ = 0;
    powerCode_ = kPowerNone;
    initStroke();
    strokeTimeLimit_ = kStrokeTimeLimit;
    buildNodes();
    bodyWidth_ = targetOutline().boundingRect().size.x;
    windEffectOffset_ = Vec2<float>(20, 35);
}

void SamuraiHero::setupClips() {
    clips_.assign(kClipCount, HeroClip());
    for (int i = 0; i < kLoadedClips; ++i)
        setClip(i, i, i == kClipRunStart ? kRunStartSpeed : 1.0f);
    runClipSpeed_ = clips_[kClipRun].speed;
    effectClips_.assign(kEffectClipCount, HeroClip());
    for (int i = 0; i < kEffectClipCount; ++i)
        effectClips_[static_cast<size_t>(i)] = {
            getAnimation(res::Id(kEffectFolder, static_cast<uint16_t>(i))), 1.0f};
}

void SamuraiHero::setClip(int index, int res, float speed) {
    if (index < 0 || index >= static_cast<int>(clips_.size()))
        return;
    clips_[static_cast<size_t>(index)] = {
        getAnimation(res::Id(kArtFolder, static_cast<uint16_t>(res))), speed};
}

// ---- The frame ----

void SamuraiHero::update(float dt) {
    const float ticks = dt * kTicksPerSecond;
    if (health_ <= 0) {
        postDefeat();
        return;
    }
    strokeTimeLimit_ = kStrokeTimeLimit;
    bodyNode_->update(dt);
    effectNode_->update(dt);
    for (float& timer : powerTimers_)
        timer -= dt;
    damageFlash_ -= dt;
    stateTime_ += dt;
    strokeCostFactor_ = 0;
    if (powerTimers_[2] > 0)
        health_ = std::min(topMaxHealth_, health_ + regenerationShare_ * topMaxHealth_ * dt);
    previousVelocity_ = velocity_;
    stamina_ = kStaminaEachFrame;
    if (!isBusy(state_) && firstCutPoint() >= 0 &&
        (state_ == kHeroRunning || state_ == kHeroBraking || state_ == kHeroStanding))
        setState(kHeroRunToStroke);
    stamina_ = std::min(topStamina_, stamina_ + staminaPerSecond_ * dt);
    updatePower(dt);

    const float ground = map_->groundHeight();
    auto fall = [this, ticks] {
        velocity_ += hitAcceleration_ * ticks;
        clearStroke();
        move(ticks);
    };
    switch (state_) {
        case kHeroRunning:
            runStep(ticks);
            break;
        case kHeroBraking:
            brakeStep(ticks, 1, kHeroStanding);
            break;
        case kHeroStanding:
            standStep();
            move(ticks);
            break;
        case kHeroRunToStroke:
            runToStrokeStep(ticks);
            break;
        case kHeroBrakeBeforeLeap:
            brakeStep(ticks, 2, kHeroLeap);
            break;
        case kHeroLeap:
        case kHeroLeapToCut:
            if (closeIn(ticks))
                setState(kHeroSlashStart);
            break;
        case kHeroSlashStart:
            if (clipEnded()) {
                map_->beginSlash(ownSlashId_);
                slashProgress_ = 0;
                segmentEnd_ = 0;
                setState(kHeroSlashing);
            }
            break;
        case kHeroSlashing:
            slashStep(ticks);
            break;
        case kHeroFallAfterSlash:
            clearStroke();
            if (closeIn(ticks))
                setState(kHeroStanding);
            break;
        case kHeroRunToCut:
            move(ticks);
            if (std::fabs(position_.x - runTarget_.x) < 2 * jumpSpeed_ * ticks) {
                position_ = runTarget_;
                setState(kHeroSlashStart);
            }
            break;
        case kHeroLowSlashEnd:
            clearStroke();
            brakeStep(ticks, 1, kHeroLowSlashEnd);
            if (velocity_.x == 0 && clipEnded())
                setState(kHeroStanding);
            break;
        case kHeroDropForGesture:
            clearStroke();
            move(ticks);
            if (position_.y <= ground + kGestureLanding) {
                position_.y = ground + kGestureLanding;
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
            if (stateTime_ > knockBackLength_)
                setState(health_ > 0 ? kHeroRecovering : kHeroKnockedDownDead);
            break;
        case kHeroRecovering:
        case kHeroGettingUp:
            fall();
            if (clipEnded())
                setState(kHeroStanding);
            break;
        case kHeroKnockedDownDead:
        case kHeroPushedThroughAir:
        case kHeroPushedFarThroughAir:
        case kHeroFallFromEdge:
        case kHeroLyingDead:
            fall();
            break;
        case kHeroPushed:
        case kHeroPushedFar:
            fall();
            if (clipEnded())
                setState(state_ == kHeroPushed ? kHeroPushedThroughAir : kHeroPushedFarThroughAir);
            break;
        default:
            break;
    }
    clampToView(ticks);
    if (state_ == kHeroRunning)
        AnimationControl(bodyNode_.get()).setSpeed(share(velocity_.x, runSpeed_) * runClipSpeed_);
    ++frameCount_;
    if (!context().isGuest()) {
        pointTimer_ -= dt;
        strokeTime_ += dt;
    }
    previousPosition_ = position_;
}

void SamuraiHero::postDefeat() {
    const WorldContext& world = context();
    if (map_->isSakuraMap()) {
        world.post(WorldEvent::storyEvent(kDefeatStoryEvent, kDefeatValue));
    } else if (map_->isShipCargoMap()) {
        map_->stopHeroLoopSounds();
        world.post(
            WorldEvent::cutscene(kCutsceneFolder, 2, kCutsceneFolder, 3, map_->arenaNumber() + 1));
    } else {
        world.post(WorldEvent::startLevel(map_->arenaNumber() + 1));
    }
}

void SamuraiHero::runStep(float ticks) {
    run(ticks);
    const float left = map_->currentArenaLeft();
    const float right = map_->currentArenaRight();
    const float x = position_.x;
    bool stop;
    if (stateTime_ < kRunFirstPart)
        stop = (velocity_.x > 0 && (x > runTarget_.x || x > right - kEdgeMargin)) ||
               (velocity_.x < 0 && (x < runTarget_.x || x < left + kEdgeMargin));
    else
        stop = velocity_.x != 0;
    if (!stop)
        return;
    runAcceleration_ = Vec2<float>();
    facing_ = velocity_.x < 0 ? 0 : 1;
    setState(kHeroBraking);
}

// Braking toward a standstill; once there the next state (none when it is the state itself).
void SamuraiHero::brakeStep(float ticks, float factor, int next) {
    if (brake(ticks, factor) && next != state_)
        setState(next);
}

void SamuraiHero::standStep() {
    const float wait = standingWait(health_, topMaxHealth_);
    if (stateTime_ >= wait || damageFlash_ > 0) {
        makeStroke(static_cast<int>(gameRandom() % kPatternCount));
        return;
    }
    if (stateTime_ >= kFidgetFrom && gameRandom() % kFidgetChance == 0) {
        const float px = playerX();
        runTarget_.x = px;
        facing_ = px < position_.x ? 0 : 1;
        bodyQueue_->clear();
        playClip(kClipFidget, false);
        playClip(kClipStand, true);
    }
}

void SamuraiHero::runToStrokeStep(float ticks) {
    run(ticks);
    const float x = position_.x;
    const float target = runTarget_.x;
    if ((velocity_.x >= 0 && x >= target) || (velocity_.x <= 0 && x <= target)) {
        reachStrokeStart();
        return;
    }
    const int p = firstCutPoint();
    if (p < 0 || p + 1 >= pointCount_)
        return;
    const float here = strokePoints_[static_cast<size_t>(p)].x;
    const float next = strokePoints_[static_cast<size_t>(p + 1)].x;
    if ((velocity_.x >= 0 && next > here && x >= target - kEarlyArrival) ||
        (velocity_.x <= 0 && next < here && x <= target + kEarlyArrival)) {
        velocity_.x = 0;
        reachStrokeStart();
    }
}

bool SamuraiHero::closeIn(float ticks) {
    move(ticks);
    if (heroLength(runTarget_ - position_) >= 2 * jumpSpeed_ * ticks)
        return false;
    position_ = runTarget_;
    return true;
}

float SamuraiHero::playerX() {
    return manager_ ? manager_->heroPosition().x : 0;
}

void SamuraiHero::faceToward(float x) {
    if (x < position_.x)
        facing_ = 0;
    else if (x > position_.x)
        facing_ = 1;
}

// ---- States ----

void SamuraiHero::setState(int state) {
    olderState_ = previousState_;
    previousState_ = state_;
    state_ = state;
    stateTime_ = 0;
    previousHitBox_ = hitBox_;
    effectQueue_->clear();
    bodyNode_->rotation = 0;
    const float ground = map_->groundHeight();
    if (enterSharedState(state))
        return;
    switch (state) {
        case kHeroStanding:
            clearStroke();
            faceToward(playerX());
            velocity_ = Vec2<float>();
            bodyQueue_->clear();
            if (previousState_ == kHeroFallAfterSlash)
                playClip(kClipLand, false);
            playClip(kClipStand, true);
            break;
        case kHeroDown:
            clearStroke();
            velocity_ = Vec2<float>();
            replayClip(10, false);
            break;
        case kHeroRunToStroke: {
            const StrokePoint& p = strokePoints_[0];
            strokeStart_ = runTarget_ = Vec2<float>(p.x, p.y);
            if (runTarget_.x < position_.x) {
                if (facing_ == 1)
                    velocity_.x = 0;
                facing_ = 0;
                runAcceleration_ = runConstants_ * -1.0f;
            } else if (runTarget_.x > position_.x) {
                if (facing_ == 0)
                    velocity_.x = 0;
                facing_ = 1;
                runAcceleration_ = runConstants_;
            }
            playRunClips();
            break;
        }
        case kHeroBrakeBeforeLeap:
            replayClip(kClipStop, false);
            break;
        case kHeroLeap:
            faceToward(runTarget_.x);
            velocity_ = heroToward(runTarget_ - position_, jumpSpeed_);
            replayClip(kClipDash, false);
            break;
        case kHeroSlashStart:
            map_->beginSlash(ownSlashId_);
            slashProgress_ = 0;
            segmentEnd_ = 0;
            setState(kHeroSlashing);
            break;
        case kHeroSlashing: {
            strokeStart_ = runTarget_ = firstCutPointAt();
            const Vec2<float> d = runTarget_ - position_;
            if (d.x != 0 || d.y != 0) {
                bodyNode_->rotation = std::atan2(-d.y, d.x) * kRadiansToDegrees;
                if (d.x != 0)
                    facing_ = d.x > 0 ? 1 : 0;
            }
            velocity_ = Vec2<float>();
            bodyQueue_->clear();
            playClip(8, false);
            playClip(kClipSlash, true);
            break;
        }
        case kHeroFallAfterSlash:
            runTarget_ = Vec2<float>(position_.x, ground);
            if (position_.y < ground)
                position_.y = ground;
            velocity_ = Vec2<float>(0, position_.y > ground ? -jumpSpeed_ : 0);
            replayClip(kClipAir, true);
            break;
        case kHeroLeapToCut:
            strokeStart_ = runTarget_ = firstCutPointAt();
            faceToward(runTarget_.x);
            velocity_ = heroToward(runTarget_ - position_, jumpSpeed_);
            replayClip(kClipAir, true);
            break;
        case kHeroRunToCut:
            position_.y = ground;
            strokeStart_ = runTarget_ = firstCutPointAt();
            faceToward(runTarget_.x);
            velocity_.x = runTarget_.x < position_.x ? -runSpeed_ : runSpeed_;
            replayClip(kClipRun, true);
            break;
        case kHeroLowSlashEnd:
            position_.y = ground;
            runTarget_ = Vec2<float>(position_.x, ground);
            velocity_ = Vec2<float>(facing_ == 1 ? halfRunSpeed_ : -halfRunSpeed_, 0);
            clearStroke();
            replayClip(kClipStop, false);
            break;
        case kHeroGestureBegin:
            velocity_ = Vec2<float>();
            clearStroke();
            replayClip(11, false);
            break;
        case kHeroPowerDone:
            velocity_ = Vec2<float>();
            clearStroke();
            replayClip(12, false);
            break;
        default:
            break;
    }
}

// ---- Strokes ----

void SamuraiHero::makeStroke(int pattern) {
    if (pattern < 0 || pattern >= kPatternCount)
        return;
    const Pattern& p = kPatterns[pattern];
    const float left = map_->currentArenaLeft();
    const float right = map_->currentArenaRight();
    const float ground = map_->groundHeight();
    const float middle = (left + right) / 2;
    clearStroke();
    pointTimer_ = pointInterval_;
    strokeActive_ = true;
    strokeTime_ = 0;

    Vec2<float> from(p.startX == 0 ? left + 20 : middle, ground + p.startY);
    addStrokePoint(from, true);
    for (int leg = 0; leg < p.legs; ++leg) {
        const Pattern::Leg& end = p.ends[leg];
        const float base = end.from == 0 ? left : end.from == 1 ? right : middle;
        const Vec2<float> to(base + end.dx, ground + end.y);
        Vec2<float> last = from;
        for (int i = 1; i <= 10; ++i) {
            strokeTime_ += strokeTimeLimit_ * p.share / 10;
            const float jx = static_cast<float>(gameRandom() % 5 - 2);
            const float jy = static_cast<float>(gameRandom() % 5 - 2);
            last = from + (to - from) * (static_cast<float>(i) / 10) + Vec2<float>(jx, jy);
            addStrokePoint(last, false);
        }
        from = last;
    }
}

void SamuraiHero::drawBody(const Vec2<float>& offset, const Transform& transform) {
    Hero::drawBody(offset, transform);
}

}  // namespace vosk
