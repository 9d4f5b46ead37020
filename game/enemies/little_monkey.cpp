/*
 * Implements the little monkey, a single-body enemy that walks from where it is put when a boss
 * summoned it and drops in otherwise. Each update runs the clocks and finishes an entrance, then
 * steps the current action. A walk turns toward the nearest hero and may start a long or short
 * leap. A leap that hits heroes in leapRect bounces back and recovers, while landing and recovery
 * return it to walking. A cut starts the die action, and its clip ending sets the state to
 * kCutApart.
 */
#include "game/enemies/little_monkey.h"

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

constexpr float kShadowScale = 0.2f;
// The leap's rectangle: 1.2 reaches wide, 70 high, reaching 0.2 of a reach behind.
constexpr float kLeapWidth = 1.2f;
constexpr float kLeapBehind = 0.2f;
constexpr float kLeapHeight = 70;
// A long leap beyond 20 reaches, a short one within 4 reaches and up to 50 more.
constexpr double kFarReaches = 20;
constexpr double kNearReaches = 4;
constexpr float kShortLeapWait = 1.0f;

// Its voice is loaded when it is made, so that a leap mid-wave reads nothing from the packs.
// Its speed is drawn; its shadow is narrow.
EnemyKind monkeyKind() {
    EnemyKind k(actor_types::kLittleMonkey, res::Id(LittleMonkey::kFolder, LittleMonkey::kShape),
                LittleMonkey::kFolder, LittleMonkey::kClipCount,
                {LittleMonkey::kSoundFolder, LittleMonkey::kVoiceCues});
    k.shadowShare = kShadowScale;
    k.spreadSpeed = true;
    return k;
}
// Built at static initialisation and shared by every monkey.
const EnemyKind kKind = monkeyKind();

}  // namespace

OrbRecordValues gameLittleMonkeyRecord(ActorPlace* map) {
    // The monkey's config for the current play, turned into the orb record the body takes.
    return readOrbRecord(playRecord<LittleMonkeyConfig>(*map));
}

LittleMonkey::LittleMonkey(ActorManager* pool, ActorPlace* map, const Vec2<float>& position)
    : LittleMonkey(pool, map, position, gameLittleMonkeyRecord(map)) {}

LittleMonkey::LittleMonkey(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                           const OrbRecordValues& record)
    : SingleBodyEnemy(pool, map, kKind) {
    // The body takes the record's stats before position and facing are set.
    setUpBody(record);
    acceleration_ = Vec2<float>(0, -1.0f);
    position_ = position;
    target_ = actorManager_->heroPosition();
    // facing_ 1 is right: it turns toward the hero it was made near.
    facing_ = target_.x > position_.x ? 1 : 0;
    // Summoned by a boss it walks from where it is put; brought by a wave it drops in.
    const bool summoned = actorManager_->bossTypeCode() >= 0;
    if (!summoned)
        position_.y = kDropHeight;
    startActive(summoned ? kWalk : kFall);
}

LittleMonkey::~LittleMonkey() = default;

void LittleMonkey::setAction(int action) {
    action_ = action;
    // Every change restarts the action clock and refreshes the target, even for an action that
    // plays no clip.
    actionTimer_ = 0;
    if (HeroManager* h = heroes())
        h->nearestHero(target_, position_);
    // Codes below kWalk or above kDie, and kWalk + 1, change the action without a clip.
    if (action < kWalk || action > kDie || action == kWalk + 1)
        return;
    switch (action) {
        case kWalk:
            playClip(0, true);
            break;
        case kFall:
            playClip(2, true);
            break;
        case kLeap:
            playVoiceCue();
            playClip(4, false);
            break;
        case kDie:
            // Clearing the damage timer drops the damage tint, so the dying clip draws untinted.
            damageTimer_ = 0;
            playClip(7, false);
            break;
        default:
            // Land, bounce back and recover play their clip once.
            playClip(action - kWalk, false);
            break;
    }
}

void LittleMonkey::playVoiceCue() {
    HeroManager* h = heroes();
    // No voice while the hero is unavailable; without a hero manager the cue still plays.
    if (h && h->isHeroUnavailable())
        return;
    context().sound().playCue(
        res::Id(kSoundFolder, static_cast<uint16_t>(context().random().next() % kVoiceCues)));
}

// A cut at action 0, or at any action from kWalk up to kDie, starts the death. A monkey already
// dying ignores further cuts.
void LittleMonkey::cutApart(const Vec2<float>&, const Vec2<float>&) {
    // The slash points stay set, as they always have for the monkeys.
    if (action_ == 0 || (action_ >= kWalk && action_ < kDie))
        setAction(kDie);
}

Rect<float> LittleMonkey::leapRect() const {
    const float d0 = attackDistance_;
    // The rectangle reaches one reach ahead and 0.2 behind. With reach 100 at x 500, facing left
    // it spans x 400 to 520 and facing right 480 to 600; it is 70 high from the feet.
    const float x = facing_ == 0 ? position_.x - d0 : position_.x - kLeapBehind * d0;
    return Rect<float>(x, position_.y, kLeapWidth * d0, kLeapHeight);
}

// The frame

bool LittleMonkey::land() {
    const float ground = actorManager_->groundHeight();
    // Only a monkey below the ground is lifted onto it; the negated test also leaves a NaN
    // position untouched.
    if (!(ground > position_.y))
        return false;
    position_.y = ground;
    velocity_.y = 0;
    return true;
}

void LittleMonkey::update(float realDt, float dt) {
    // The hit cooldown runs even while the hero is unavailable, and everything else waits.
    hitTimer_ -= realDt;
    HeroManager* h = heroes();
    if (h && h->isHeroUnavailable())
        return;
    if (h)
        h->nearestHero(target_, position_);
    enterTimer_ += dt;
    actionTimer_ += dt;
    damageTimer_ -= realDt;
    // A stun running out this frame restarts the action clock, so the timed turns and leaps wait
    // again.
    if (stunTimer_ >= 0 && realDt >= stunTimer_)
        actionTimer_ = 0;
    stunTimer_ -= realDt;
    rootNode_->update(dt);
    if (state_ == kEntering) {
        // While entering, only the clocks and the animation run until the entrance time is
        // reached.
        if (enterTimer_ >= enterTime_)
            setState(kActive);
        return;
    }
    // The stun holds a walking monkey only; any other action drops it.
    if (powerEffectHit_) {
        powerEffectHit_ = false;
        // A walking monkey loses only this frame; the stun timer then keeps it from walking.
        if (action_ == kWalk)
            return;
        // Any other action cancels the stun at once.
        stunTimer_ = 0;
    }

    // The leap rectangle is taken before this frame's movement.
    const Rect<float> reach = leapRect();
    const double k = actor_math::ticks(dt);
    switch (action_) {
        case kWalk:
            if (!(stunTimer_ > 0))
                walk(k);
            break;
        case kFall:
            fall(k);
            if (land())
                setAction(kLand);
            break;
        case kLand:
        case kRecover:
            fall(k);
            land();
            if (clipDone())
                setAction(kWalk);
            break;
        case kLeap:
            fall(k);
            // Striking any hero in the rectangle reverses the horizontal speed and gives an upward
            // push of 5 to 7.
            if (actorManager_->hitHeroesInRect(attackDamage_, reach)) {
                velocity_.x = -velocity_.x;
                velocity_.y = static_cast<float>(context().random().next() % 3 + 5);
                setAction(kBounce);
            } else if (clipDone()) {
                // A leap whose clip ends without a hit falls back to the ground.
                setAction(kFall);
            }
            break;
        case kBounce:
            fall(k);
            if (actorManager_->groundHeight() > position_.y) {
                position_.y = actorManager_->groundHeight();
                // The second reversal sends the monkey on along its leap's heading as it recovers.
                velocity_.x = -velocity_.x;
                velocity_.y = 0;
                setAction(kRecover);
            }
            break;
        case kDie:
            fall(k);
            // The dying body stops on the ground and stays there until its clip ends.
            if (actorManager_->groundHeight() > position_.y) {
                velocity_ = Vec2<float>();
                position_.y = actorManager_->groundHeight();
            }
            if (clipDone())
                setState(kCutApart);
            break;
        default:
            break;
    }
    // Runs after every action, but not during the entrance or the hero-unavailable pause.
    keepInView(dt);
}

void LittleMonkey::walk(double k) {
    fall(k);
    land();
    // Each frame the action clock is tested against a fresh draw of 1 to 3; once it passes, the
    // monkey faces the target.
    if (actionTimer_ > static_cast<float>(context().random().next() % 3 + 1)) {
        facing_ = target_.x > position_.x ? 1 : 0;
        enterTimer_ = 0;
    }
    const float left = map_->currentArenaLeft();
    const float right = map_->currentArenaRight();
    // Past either arena edge it turns back inward, overriding the turn toward the target.
    if (left > position_.x) {
        facing_ = 1;
        enterTimer_ = 0;
    } else if (right < position_.x) {
        facing_ = 0;
        enterTimer_ = 0;
    }
    velocity_.x = facing_ == 0 ? -speed_ : speed_;
    HeroManager* h = heroes();
    // No leaps without a living, targetable hero.
    if (!h || !h->isAnyHeroAlive() || !actorManager_->isHeroTargetable())
        return;
    const Vec2<float> to = target_ - position_;
    const double d = std::hypot(static_cast<double>(to.x), static_cast<double>(to.y));
    const double d0 = attackDistance_;
    // Long leap: beyond 20 reaches (with reach 30, beyond 600) once the clock beats a fresh draw
    // of 1 to 3. It jumps with an upward speed of 10 to 15.
    if (d > kFarReaches * d0 &&
        actionTimer_ > static_cast<float>(context().random().next() % 3 + 1)) {
        velocity_.y = static_cast<float>(context().random().next() % 6 + 10);
        setAction(kLeap);
        return;
    }
    const bool facesTarget =
        !(target_.x > position_.x && facing_ == 0) && !(target_.x < position_.x && facing_ == 1);
    // Short leap: within 4 reaches plus a draw of 0 to 50 (with reach 30, 120 to 170), after more
    // than a second of the action. It needs to face the target or be level with it, and jumps at
    // an upward speed of 8 to 10.
    if (d < static_cast<double>(context().random().next() % 51) + kNearReaches * d0 &&
        actionTimer_ > kShortLeapWait && facesTarget) {
        velocity_.y = static_cast<float>(context().random().next() % 3 + 8);
        setAction(kLeap);
    }
}

}  // namespace vosk
