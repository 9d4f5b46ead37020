/*
 * Implements three enemy kinds that play clips on several layers. A shared walker runs a stand,
 * start-walk, walk and stop cycle, driven by drawn timers and by the end of the clip on layer B.
 * The brute and the captain sit on that walker, while the swordsman drives its own move and attack
 * states directly. Each kind's constructor fills a params table (clip folder and count, sounds,
 * action and attack rows) and passes it with a crew record to setUp. In each step, moveStep
 * advances the action and attackStep the attack. setAction and setAttack reset their timers and
 * restart clips, and most attack phases advance when the layer A clip ends. The captain reads
 * clamped summon counts from its play record and spawns them through ActorManager once its summon
 * clip ends.
 */
#include "game/enemies/parted_kinds.h"

#include <cmath>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/log_message.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/crew_configs.h"
#include "game/config/pack_numbers.h"
#include "game/config/record_choice.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/crew_kind.h"
#include "game/enemies/play_record.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// Walkers stop walking inside this distance, and they only set off when the hero is farther than
// this; the swordsman compares it with the horizontal gap alone.
constexpr float kClose = 40;
// Seconds of attackTimer_ between chance rolls; a failed roll zeroes the timer, so the next roll
// waits another 0.1.
constexpr float kRollPeriod = 0.1f;
// The hero's velocity is scaled by this to predict where the hero will be.
constexpr float kPrediction = 17;
// The swordsman turns only while hitTimer_ is at or below this, and it strikes or parries only
// while hitTimer_ is strictly below it.
constexpr float kGuardReady = -0.5f;

// Draws a whole number in [min, max] and scales it by 0.01, so min 150 and max 300 give 1.5 to
// 3.0; max must be at least min, or the modulus is not positive.
float drawDuration(GameRandom& random, int min, int max) {
    return static_cast<float>(
        static_cast<double>(random.next() % (static_cast<long>(max) - min + 1) + min) * 0.01);
}

// A clip counts as ended once its play time reaches its length; this is what moves most phases on.
bool clipEnded(Node* layer) {
    const AnimationControl control(layer);
    return control.time() >= control.length();
}

// A null manager counts as no hero alive.
bool anyHeroAlive(HeroManager* m) {
    return m && m->isAnyHeroAlive();
}

// Ahead of the enemy: left of it facing left, right of it facing right.
bool ahead(float hx, float x, int facing) {
    return facing == 0 ? hx < x : hx > x;
}
// Mirror of ahead; a hero at exactly x is neither ahead nor behind.
bool behind(float hx, float x, int facing) {
    return facing == 0 ? hx > x : hx < x;
}

}  // namespace

// Clamps a summon count to [0, Captain::kMostSummoned] and turns NaN into 0, so the spawn loops in
// Captain::summon always end.
float summonCount(float n, const char* key) {
    float held = n;
    if (std::isnan(n))
        held = 0;
    else if (n < 0)
        held = 0;
    else if (n > Captain::kMostSummoned)
        held = Captain::kMostSummoned;
    // NaN compares unequal to itself, so every changed value, NaN included, is reported here.
    if (held != n || std::isnan(n)) {
        // The mutex serialises access to the one warned-key set shared by all calls.
        static std::mutex guard;
        static std::set<std::string> warned;
        std::lock_guard<std::mutex> lock(guard);
        // insert reports true only the first time a key is seen, so each key warns at most once
        // per process.
        if (warned.insert(key).second)
            LogMessage(LOG_WARNING) << "Captain: " << key << " " << n << " held to " << held;
    }
    return held;
}

// Picks one of the brute looks from the place's brute setting, using the context's shared random
// source.
int bruteVariant(ActorPlace& map) {
    return pickLook(map.place().brute, map.context().random());
}

// The walkers

PartedWalker::PartedWalker(ActorManager* pool, ActorPlace* map, const WalkerRules& rules)
    : PartedEnemy(pool, map), rules_(rules) {}

// Resets the action timer and draws a new duration only for the actions that use one.
void PartedWalker::setAction(int action) {
    action_ = action;
    actionTimer_ = 0;
    if (action == kStand)
        actionDuration_ = drawDuration(context().random(), standTimeMin_, standTimeMax_);
    // With walkTimeOnStart, the duration is drawn once at kStartWalk and then carries through
    // kWalk, because entering kWalk draws nothing; otherwise each kWalk draws a fresh one.
    if (action == (rules_.walkTimeOnStart ? kStartWalk : kWalk))
        actionDuration_ = drawDuration(context().random(), walkTimeMin_, walkTimeMax_);
    // Starting a walk aims at the nearest hero's x on the ground and sets the walking velocity;
    // kWalk keeps it unless turnTo steers.
    if (action == kStartWalk) {
        target_ = Vec2<float>(nearestHero().x, actorManager_->groundHeight());
        facing_ = target_.x > position_.x ? 1 : 0;
        velocity_.x = facing_ == 1 ? speed_ : -speed_;
    }
    // Layer B restarts only when the kind has a row for this action; playActionClip runs either
    // way.
    if (const KindMove* m = kind_.action(action)) {
        layerB_.queue->clear();
        playClipB(m->clipB, m->loop);
    }
    playActionClip();
}

// Moves by velocity times f, then snaps to the ground only when landsOnGround is set and the body
// was moving down and has sunk below the ground.
void PartedWalker::slide(float f) {
    const float vy = velocity_.y;
    position_ += velocity_ * f;
    const float ground = actorManager_->groundHeight();
    if (rules_.landsOnGround && vy < 0 && position_.y < ground) {
        position_.y = ground;
        velocity_.y = 0;
    }
}

// Turns are rate-limited: nothing happens until turnTimer_ runs out, and each turn restarts it at
// turnPeriod_. A hero at exactly x leaves it facing left.
void PartedWalker::turnTo(const Vec2<float>& h, bool walking) {
    if (turnTimer_ > 0)
        return;
    turnTimer_ = turnPeriod_;
    facing_ = h.x > position_.x ? 1 : 0;
    if (walking)
        velocity_.x = facing_ == 1 ? speed_ : -speed_;
}

// Cycle: stand, then start-walk once the stand time is up and the hero is beyond kClose;
// start-walk goes to walk, and stop to stand, when their layer B clips end.
void PartedWalker::moveStep(const Vec2<float>& h, const Vec2<float>&, float f) {
    switch (action_) {
        case kStand:
            // With fallsWhileStanding, a standing walker drops by its vertical velocity with no
            // ground snap, and its horizontal motion is cancelled.
            if (rules_.fallsWhileStanding) {
                velocity_.x = 0;
                position_.y += f * velocity_.y;
            }
            turnTo(h, false);
            if (actionTimer_ > actionDuration_ && actor_math::length(h - position_) > kClose)
                setAction(kStartWalk);
            break;
        case kStartWalk:
            slide(f);
            if (clipEnded(layerNodeB()))
                setAction(kWalk);
            break;
        case kWalk: {
            slide(f);
            const float d = actor_math::length(h - position_);
            turnTo(h, true);
            // Walking ends at once inside kClose, or after its drawn time while the hero is still
            // beyond standDistance_; between the two it keeps walking.
            if (d < kClose || (actionTimer_ > actionDuration_ && d > standDistance_))
                setAction(kStop);
            break;
        }
        case kStop:
            slide(f);
            if (clipEnded(layerNodeB()))
                setAction(kStand);
            break;
        default:
            break;
    }
}

// Returns false only when both the hero and the predicted position are out of reach, which lets
// callers try their out-of-reach move. For example, hero x 100 with vx 2 predicts x 134.
bool PartedWalker::rollCloseBlow(const Vec2<float>& h, const Vec2<float>& hv, int blow) {
    const Vec2<float> p = h + hv * kPrediction;
    const float x = position_.x;
    if (!(actor_math::length(h - position_) < attackDistance_ ||
          actor_math::length(p - position_) < attackDistance_))
        return false;
    // With the hero behind it, both now and as predicted, it reports true but rolls nothing, so no
    // attack starts.
    if (behind(h.x, x, facing_) && behind(p.x, x, facing_))
        return true;
    if (attackTimer_ > kRollPeriod) {
        // q runs from 0 to 100 in steps of 0.01. With attackChance_ 50 the bar is 5, so 500 of
        // 10001 outcomes start the blow, about 5% per roll.
        const double q = static_cast<double>(context().random().next() % 10001) * 0.01;
        if (q < attackChance_ * 0.1)
            setAttack(blow);
        else
            attackTimer_ = 0;
    }
    return true;
}

// Brute

namespace {
// Three looks, each two folders after the last; the swing and the show-off have their cues.
PartedKindParams bruteParams() {
    PartedKindParams p;
    p.type = actor_types::kBrute;
    p.shape = res::Id(pack::kBruteFolder, 18);
    p.clips.folder = pack::kBruteFolder;
    p.clips.count = 18;
    p.clips.looks = 3;
    p.sounds = {pack::kBruteSoundFolder, 2};
    p.actions = {{Brute::kStand, -1, 9, 3, 16, true},
                 {Brute::kApproach, -1, 4, 0, 11, false},
                 {Brute::kWalk, -1, 5, 1, 12, true},
                 {Brute::kStop, -1, 6, 2, 13, false}};
    p.attacks = {{Brute::kSwing, 1, 7, -1, 14, false},
                 {Brute::kFollowThrough, -1, 8, -1, 15, false},
                 {Brute::kDisplay, 0, 10, -1, 17, false}};
    return p;
}
}  // namespace

// Loads the brute crew record for this map and delegates.
Brute::Brute(ActorManager* pool, ActorPlace* map, const Vec2<float>& position, bool enter)
    : Brute(pool, map, position, enter, gameCrewRecord(RecordKind::kBrute, map, true)) {}

Brute::Brute(ActorManager* pool, ActorPlace* map, const Vec2<float>& position, bool enter,
             const CrewRecordValues& record)
    : PartedWalker(pool, map, WalkerRules{true, true, false}) {
    // The look is chosen before setUp runs.
    variant_ = bruteVariant(*map);
    setUp(position, enter, bruteParams(), record);
}

void Brute::onEntered() {
    // After an entrance it lands with its stop; placed directly it stands.
    if (!placing_) {
        setAction(kStop);
        return;
    }
    setAction(kStand);
    // Only the placed path clears the attack state.
    setAttack(kNoAttack);
}

// The box covers attackDistance_ in front and 0.2 of it behind, 80 high. Facing right at x 500
// with d 100, it spans 480 to 600.
Rect<float> Brute::blowRect() const {
    const double d = attackDistance_;
    const double left = facing_ == 0 ? position_.x - d : position_.x - 0.2 * d;
    return Rect<float>(Vec2<float>(static_cast<float>(left), position_.y),
                       Vec2<float>(static_cast<float>(1.2 * d), 80));
}

void Brute::attackStep(const Vec2<float>& h, const Vec2<float>& hv, float) {
    switch (attack_) {
        case kNoAttack: {
            HeroManager* m = heroes();
            if (action_ == kFireFlight || !anyHeroAlive(m) || !actorManager_->isHeroTargetable() ||
                actorManager_->isHeroKnockedBack() || heroUnavailable())
                return;
            // Out of reach, facing the hero, it now and then shows off.
            if (!rollCloseBlow(h, hv, kSwing) &&
                attackTimer_ > static_cast<float>(2 + context().random().next() % 3) &&
                ahead(h.x, position_.x, facing_))
                setAttack(kDisplay);
            break;
        }
        case kSwing:
            if (clipEnded(layerNodeA())) {
                // Damage and knockback land once, when the swing clip ends, over blowRect.
                actorManager_->hitHeroesKnockBack(attackDamage_, blowRect(), 0, 0);
                setAttack(kFollowThrough);
            }
            break;
        case kFollowThrough:
        case kDisplay:
            if (clipEnded(layerNodeA()))
                setAttack(kNoAttack);
            break;
        default:
            break;
    }
}

// Swordsman

namespace {
// Has no action or attack rows; the swordsman picks its clip indices itself in playActionClip,
// setAction and setAttack.
PartedKindParams swordsmanParams() {
    PartedKindParams p;
    p.type = actor_types::kSwordsman;
    p.shape = res::Id(pack::kSwordsmanFolder, 11);
    p.clips.folder = pack::kSwordsmanFolder;
    p.clips.count = 11;
    p.sounds = {pack::kSwordsmanSoundFolder, 4};
    p.turnPeriod = 2.0f;
    return p;
}
// A lunge needs a gap strictly between these two distances.
constexpr float kLungeGapMin = 210;
constexpr float kLungeGapMax = 250;
// Lunge-ready lasts this long, and mayLunge also needs this much time in the current action.
constexpr float kReadyTime = 0.5f;
// The lunge lasts 0.3 seconds at four times walking speed.
constexpr float kLungeTime = 0.3f;
constexpr float kLungeSpeedFactor = 4;
constexpr float kStrikeHeight = 100;
constexpr float kPushSpeed = 20;
// A hero inside this distance, motionless, after 1 second of attack time counts as still and can
// be struck from any side.
constexpr float kStillClose = 50;
// While guarding, the hero may be up to this far past the swordsman and still trigger a strike.
constexpr float kGuardMargin = 30;
// Half the side of the square used to test a parry, so the square is 1000 wide and centred on the
// swordsman.
constexpr float kParryReach = 500;
}  // namespace

// Loads the swordsman crew record and delegates.
Swordsman::Swordsman(ActorManager* pool, ActorPlace* map, const Vec2<float>& position, bool enter)
    : Swordsman(pool, map, position, enter, gameCrewRecord(RecordKind::kSwordsman, map, true)) {}

Swordsman::Swordsman(ActorManager* pool, ActorPlace* map, const Vec2<float>& position, bool enter,
                     const CrewRecordValues& record)
    : PartedEnemy(pool, map) {
    setUp(position, enter, swordsmanParams(), record);
    // A cooldown of zero lets the first hit deal damage; after a hit, further hits for 1 second
    // push but deal 0 damage.
    strikeCooldown_ = 0;
    strikeCooldownMax_ = 1.0f;
}

Swordsman::~Swordsman() = default;

// Skips while any attack runs, so attack clips on layers A and C are not replaced. Walking loops
// A3 and C7, and stand or lunge-ready loop A4 and C8.
void Swordsman::playActionClip() {
    if (attack_ != kNoAttack)
        return;
    if (action_ == kWalk || action_ == kStand || action_ == kLungeReady) {
        layerA_.queue->clear();
        layerC_.queue->clear();
        const bool walk = action_ == kWalk;
        playClipA(walk ? 3 : 4, true);
        playClipC(walk ? 7 : 8, true);
    }
    keepLayersInStep();
}

// kApproach and kLand are passing states that at once become kWalk and kStand, so action_ never
// rests on them.
void Swordsman::setAction(int action) {
    action_ = action;
    actionTimer_ = 0;
    switch (action) {
        case kStand:
            actionDuration_ = drawDuration(context().random(), standTimeMin_, standTimeMax_);
            layerB_.queue->clear();
            playClipB(1, true);
            playActionClip();
            break;
        case kApproach:
            actionDuration_ = drawDuration(context().random(), walkTimeMin_, walkTimeMax_);
            target_ = Vec2<float>(nearestHero().x, actorManager_->groundHeight());
            // Facing is refreshed only when hitTimer_ allows; otherwise the swordsman walks the
            // way it already faces.
            if (hitTimer_ <= kGuardReady)
                facing_ = target_.x > position_.x ? 1 : 0;
            velocity_.x = facing_ == 1 ? speed_ : -speed_;
            setAction(kWalk);
            break;
        case kWalk:
            layerB_.queue->clear();
            playClipB(0, true);
            playActionClip();
            break;
        case kLand:
            setAction(kStand);
            break;
        // The lunge clears all three layers and loops B10; playActionClip is not called, so A and
        // C stay empty until the attack clears.
        case kLunge:
            cue(3);
            actionDuration_ = kLungeTime;
            layerB_.queue->clear();
            layerA_.queue->clear();
            layerC_.queue->clear();
            playClipB(10, true);
            break;
        case kLungeReady:
            actionDuration_ = kReadyTime;
            layerB_.queue->clear();
            playClipB(1, true);
            break;
        default:
            break;
    }
}

// Resets the attack timer and reads the hero's position for the strike test; kThrust falls to
// default and only records the attack.
void Swordsman::setAttack(int attack) {
    attack_ = attack;
    attackTimer_ = 0;
    const Vec2<float> h = actorManager_->heroPosition();
    HeroManager* m = heroes();
    const bool inAction = m && m->isHeroInAction();
    switch (attack) {
        case kNoAttack:
            playActionClip();
            break;
        case kStrike:
            cue(1);
            // A strike cuts a lunge short.
            if (action_ == kLunge)
                setAction(kStand);
            // A strike tests its hit as soon as it starts; cue 2 and afterHit follow only when the
            // hit connects.
            if (hitTimer_ < kGuardReady && !(m && m->isHeroPowerCode28to34()) &&
                hit(strikeRect(), h)) {
                cue(2);
                afterHit(inAction);
            }
            layerA_.queue->clear();
            layerC_.queue->clear();
            playClipA(2, false);
            playClipC(6, false);
            break;
        case kGuard:
            cue(0);
            layerA_.queue->clear();
            layerC_.queue->clear();
            playClipA(5, false);
            playClipC(9, false);
            break;
        default:
            break;
    }
}

void Swordsman::onEntered() {
    if (!placing_) {
        setAction(kLand);
        return;
    }
    setAction(kStand);
    setAttack(kNoAttack);
}

// True when the two face each other. For example, the hero is left of the swordsman, the swordsman
// faces left, and the hero faces right.
bool Swordsman::faceToFace(const Vec2<float>& h, bool heroFacesLeft) const {
    return (h.x < position_.x && facing_ == 0 && !heroFacesLeft) ||
           (h.x > position_.x && facing_ == 1 && heroFacesLeft);
}

bool Swordsman::facesHero(const Vec2<float>& h) const {
    return ahead(h.x, position_.x, facing_);
}

// Covers attackDistance_ in front only, kStrikeHeight tall.
Rect<float> Swordsman::strikeRect() const {
    const float left = facing_ == 0 ? position_.x - attackDistance_ : position_.x;
    return Rect<float>(Vec2<float>(left, position_.y), Vec2<float>(attackDistance_, kStrikeHeight));
}

// During the cooldown the damage is 0, but the push toward the hero is still applied.
bool Swordsman::hit(const Rect<float>& area, const Vec2<float>& h) {
    const float damage = strikeCooldown_ <= 0 ? attackDamage_ : 0;
    return actorManager_->hitHeroesPush(damage, area, h - position_, kPushSpeed, 0);
}

// Starts the cooldown and, when the caller passes clash, spawns a clash effect 50 in front and 40
// up, mirrored when facing left.
void Swordsman::afterHit(bool clash) {
    strikeCooldown_ = strikeCooldownMax_;
    if (clash) {
        EffectSpawn e;
        e.position = Vec2<float>(position_.x + (facing_ == 0 ? -50.0f : 50.0f), position_.y + 40);
        e.mirrored = facing_ == 0 ? 1 : 0;
        e.scale = 1.0f;
        map_->spawnEffect(EffectKind::Clash, e);
    }
    // struck_ makes the end of the strike send the swordsman walking away.
    struck_ = true;
    defeatMark();
}

// Sets the defeat hint once the hero's health ratio is at or below zero.
void Swordsman::defeatMark() {
    HeroManager* m = heroes();
    if (m && m->healthRatio() <= 0) {
        context().profile().play.gameOverTip = kDefeatHint;
    }
}

// For example, a gap of 230 after 0.6 seconds in the action gives true, unless the hero's power
// code check is on.
bool Swordsman::mayLunge(float gap) const {
    HeroManager* m = heroes();
    return gap > kLungeGapMin && gap < kLungeGapMax && !(m && m->isHeroPowerCode28to34()) &&
           actionTimer_ > kReadyTime;
}

bool Swordsman::heroReady() const {
    return anyHeroAlive(heroes()) && actorManager_->isHeroTargetable() && !heroUnavailable();
}

// The cooldown runs only while the swordsman is whole, and it may go below zero; hit treats
// anything at or below zero as ready.
void Swordsman::update(float realDt, float dt) {
    if (!isCutApart())
        strikeCooldown_ -= dt;
    PartedEnemy::update(realDt, dt);
}

void Swordsman::moveStep(const Vec2<float>& h, const Vec2<float>&, float f) {
    HeroManager* m = heroes();
    // While the hero is in action, the turn timer is held full, so it cannot turn.
    const auto turnRules = [&](bool steer) {
        if (m && m->isHeroInAction())
            turnTimer_ = turnPeriod_;
        if (turnTimer_ <= 0 && hitTimer_ <= kGuardReady) {
            turnTimer_ = turnPeriod_;
            facing_ = h.x > position_.x ? 1 : 0;
            if (steer)
                velocity_.x = facing_ == 1 ? speed_ : -speed_;
        }
    };
    switch (action_) {
        // Walking has no stop of its own; only a lunge, a stand from an attack, or a turn changes
        // it.
        case kWalk: {
            position_ += velocity_ * f;
            const float d = actor_math::length(h - position_);
            turnRules(true);
            if (mayLunge(d) && facesHero(h))
                setAction(kLungeReady);
            break;
        }
        case kStand: {
            turnRules(false);
            // The stand check uses the horizontal gap alone, unlike walking, which uses the full
            // distance.
            const float dx = std::fabs(position_.x - h.x);
            if (mayLunge(dx) && facesHero(h))
                setAction(kLungeReady);
            else if (actionTimer_ > actionDuration_ && dx > kClose)
                setAction(kApproach);
            break;
        }
        case kLungeReady:
            if (actionTimer_ >= actionDuration_) {
                // If an attack began during the wind-up, the lunge is dropped; otherwise the
                // thrust is set and the lunge starts.
                if (attack_ != kNoAttack) {
                    setAction(kStand);
                } else {
                    setAttack(kThrust);
                    setAction(kLunge);
                }
            }
            break;
        case kLunge:
            velocity_.x = facing_ == 1 ? speed_ : -speed_;
            // The facing is re-applied every frame, so the lunge runs straight.
            position_ += velocity_ * (f * kLungeSpeedFactor);
            if (actionTimer_ >= actionDuration_) {
                // setAction(kWalk) skips the A and C clips while kThrust is still set; the walk
                // clips start from the setAttack(kNoAttack) call.
                setAction(kWalk);
                setAttack(kNoAttack);
            }
            break;
        default:
            break;
    }
}

void Swordsman::attackStep(const Vec2<float>& h, const Vec2<float>& hv, float) {
    HeroManager* m = heroes();
    const bool inAction = m && m->isHeroInAction();
    const bool heroLeft = actorManager_->isHeroFacingLeft();
    const bool power = m && m->isHeroPowerCode28to34();
    const float d = actor_math::length(h - position_);
    // Motionless means both velocity components are exactly zero.
    const bool still = d < kStillClose && hv.x == 0 && hv.y == 0 && attackTimer_ > 1.0f;
    switch (attack_) {
        case kNoAttack:
            if (action_ == kFireFlight || !heroReady())
                return;
            // Close in (within twice attackDistance_), the hit is tested first, and the strike
            // clip follows only when it connects. Farther out, a guard after a random 2 to 4
            // seconds takes priority over the chance roll.
            if (d < 2 * attackDistance_) {
                if ((faceToFace(h, heroLeft) || still) && hit(strikeRect(), h)) {
                    struck_ = true;
                    strikeCooldown_ = strikeCooldownMax_;
                    setAttack(kStrike);
                    defeatMark();
                }
            } else if (attackTimer_ > static_cast<float>(2 + context().random().next() % 3) &&
                       facesHero(h)) {
                setAttack(kGuard);
            } else if (attackTimer_ > kRollPeriod) {
                const double p = static_cast<double>(context().random().next() % 10001) * 0.01;
                if (p < attackChance_ * 0.1)
                    setAttack(kStrike);
                else
                    attackTimer_ = 0;
            }
            break;
        case kStrike:
            if (clipEnded(layerNodeA())) {
                setAttack(kNoAttack);
                // After a connected strike, it turns away from the hero, overriding the facing
                // kApproach set, and walks off. turnTimer_ of walkTimeMin_ times 0.01 keeps it
                // from turning back sooner.
                if (struck_) {
                    struck_ = false;
                    turnTimer_ = static_cast<float>(walkTimeMin_ * 0.01);
                    setAction(kApproach);
                    facing_ = h.x < position_.x ? 1 : 0;
                    velocity_.x = facing_ == 1 ? speed_ : -speed_;
                }
            } else if (hitTimer_ < kGuardReady && !power && faceToFace(h, heroLeft) &&
                       hit(strikeRect(), h)) {
                cue(2);
                afterHit(inAction);
            }
            break;
        case kGuard:
            if (clipEnded(layerNodeA())) {
                setAttack(kNoAttack);
            } else if (action_ != kFireFlight && actorManager_->heroHealthRatio() > 0 &&
                       actorManager_->isHeroTargetable() && d < 2 * attackDistance_ &&
                       ((h.x < position_.x + kGuardMargin && facing_ == 0 && !heroLeft) ||
                        (h.x > position_.x - kGuardMargin && facing_ == 1 && heroLeft))) {
                setAttack(kStrike);
            }
            break;
        // The thrust stays set until a hit connects or the lunge times out in moveStep.
        case kThrust:
            if (heroReady() && d < 2 * attackDistance_ && (faceToFace(h, heroLeft) || still) &&
                hit(strikeRect(), h)) {
                cue(2);
                strikeCooldown_ = strikeCooldownMax_;
                struck_ = true;
                setAction(kStand);
                setAttack(kStrike);
                defeatMark();
            }
            break;
        default:
            break;
    }
}

bool Swordsman::takeDamage(float amount) {
    // Parry: when conditions allow and the two face each other, a connecting hit in the 1000-wide
    // square refuses the damage by returning false instead of passing it on.
    if (actorManager_->isHeroInAction() && stunTimer_ <= 0 && hitTimer_ < kGuardReady) {
        const bool heroLeft = actorManager_->isHeroFacingLeft();
        const Vec2<float> h = nearestHero();
        if (faceToFace(h, heroLeft)) {
            const Rect<float> square(
                Vec2<float>(position_.x - kParryReach, position_.y - kParryReach),
                Vec2<float>(2 * kParryReach, 2 * kParryReach));
            if (hit(square, h)) {
                defeatMark();
                cue(2);
                strikeCooldown_ = strikeCooldownMax_;
                struck_ = true;
                // Already striking, only the cooldown and struck_ are renewed.
                if (attack_ != kStrike) {
                    if (action_ == kLunge || action_ == kLungeReady)
                        setAction(kStand);
                    setAttack(kStrike);
                }
                return false;
            }
        }
    }
    return PartedEnemy::takeDamage(amount);
}

// Acts only while active. Attack ids 1 through 3 are cleared, and a thrust also drops back to
// stand before the cut.
void Swordsman::cutIfActive(const Vec2<float>& entry, const Vec2<float>& exit) {
    if (state_ != kActive)
        return;
    if (attack_ >= 1 && attack_ <= 3) {
        setAttack(kNoAttack);
    } else if (attack_ == kThrust) {
        setAction(kStand);
        setAttack(kNoAttack);
    }
    cutApart(entry, exit);
}

void Swordsman::draw(const Vec2<float>& offset, const Rect<float>& context,
                     const Transform& transform) {
    drawInOrder(offset, context, transform, true);
}

// Captain

namespace {
// The push and the summon have their cues.
PartedKindParams captainParams() {
    PartedKindParams p;
    p.type = actor_types::kCaptain;
    p.shape = res::Id(pack::kCaptainFolder, 18);
    p.clips.folder = pack::kCaptainFolder;
    p.clips.count = 18;
    p.sounds = {pack::kCaptainSoundFolder, 4};
    p.actions = {{Captain::kStand, -1, 7, 3, 14, true},
                 {Captain::kStartWalk, -1, 4, 0, 11, false},
                 {Captain::kWalk, -1, 5, 1, 12, true},
                 {Captain::kStop, -1, 6, 2, 13, false}};
    p.attacks = {{Captain::kPush, 2, 8, -1, 15, false},
                 {Captain::kRecovery, -1, 9, -1, 16, false},
                 {Captain::kSummon, 3, 10, -1, 17, false}};
    p.lift = 10;
    return p;
}
}  // namespace

// The body runs after the delegated constructor. In quest mode it marks the first captain once,
// then loads the summon time and clamped counts from the play record.
Captain::Captain(ActorManager* pool, ActorPlace* map, const Vec2<float>& position, bool enter)
    : Captain(pool, map, position, enter, gameCrewRecord(RecordKind::kCaptain, map, true)) {
    Profile& p = context().profile();
    if (p.play.gameMode == GameMode::Quest && p.story.firstCaptain == 0)
        p.story.firstCaptain = 1;
    const CaptainConfig& r = playRecord<CaptainConfig>(*map);
    summonTime_ = r.summon_time.value();
    setSummons(r.summon_skipper_number.value(), r.summon_boatswain_number.value(),
               r.summon_brute_number.value());
}

Captain::Captain(ActorManager* pool, ActorPlace* map, const Vec2<float>& position, bool enter,
                 const CrewRecordValues& record)
    : PartedWalker(pool, map, WalkerRules{false, false, true}) {
    setUp(position, enter, captainParams(), record);
}

void Captain::setSummons(float skippers, float boatswains, float brutes) {
    summonSkippers_ = summonCount(skippers, "summon_skipper_number");
    summonBoatswains_ = summonCount(boatswains, "summon_boatswain_number");
    summonBrutes_ = summonCount(brutes, "summon_brute_number");
}

void Captain::onEntered() {
    // It summons as soon as it arrives, either way.
    setAction(placing_ ? kStand : kStop);
    setAttack(kSummon);
}

// The box covers attackDistance_ in front and 0.4 of it behind, 70 high. Facing right at x 500
// with d 100, it spans 460 to 600.
Rect<float> Captain::pushRect() const {
    const double d = attackDistance_;
    const double x = facing_ == 0 ? position_.x - d : position_.x - 0.4 * d;
    return Rect<float>(Vec2<float>(static_cast<float>(x), position_.y),
                       Vec2<float>(static_cast<float>(1.4 * d), 70));
}

void Captain::attackStep(const Vec2<float>& h, const Vec2<float>& hv, float) {
    switch (attack_) {
        case kNoAttack: {
            if (action_ == kFireFlight || !anyHeroAlive(heroes()) ||
                !actorManager_->isHeroTargetable() || heroUnavailable())
                return;
            // Out of reach, facing the hero, it summons once its time has passed.
            if (!rollCloseBlow(h, hv, kPush) && attackTimer_ > summonTime_ &&
                ahead(h.x, position_.x, facing_))
                setAttack(kSummon);
            break;
        }
        case kPush:
            if (clipEnded(layerNodeA())) {
                // Damage and a push of speed 20 land once, when the push clip ends.
                actorManager_->hitHeroesPush(attackDamage_, pushRect(), h - position_, 20, 0);
                setAttack(kRecovery);
            }
            break;
        case kRecovery:
            if (clipEnded(layerNodeA()))
                setAttack(kNoAttack);
            break;
        case kSummon:
            if (clipEnded(layerNodeA())) {
                // The attack is cleared before spawning, so the timer restarts at the summon.
                setAttack(kNoAttack);
                summon();
            }
            break;
        default:
            break;
    }
}

// Guest contexts spawn nothing. Counts may be fractional: 2.5 runs for i 0, 1 and 2, giving 3
// spawns, each at a freshly picked point.
void Captain::summon() {
    if (context().isGuest())
        return;
    const auto call = [this](float n, bool (ActorManager::*spawn)(const Vec2<float>&, bool)) {
        // A refused spawn is lost; the count is held to kMostSummoned, so this ends.
        for (int i = 0; static_cast<float>(i) < n; ++i)
            (actorManager_->*spawn)(map_->pickSpawnPoint(), true);
    };
    call(summonSkippers_, &ActorManager::spawnSkipper);
    call(summonBoatswains_, &ActorManager::spawnBoatswain);
    call(summonBrutes_, &ActorManager::spawnBrute);
}

}  // namespace vosk
