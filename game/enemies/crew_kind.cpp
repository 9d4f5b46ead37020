/*
 * Turns a crew enemy's configuration record into plain values, then runs the enemy each frame. The
 * constructor copies the record and spawns the enemy either entering (gliding down to the ground)
 * or standing, with a random speed and facing. update first advances the walk clocks, then runs
 * either the entrance glide or the movement machine (stand, start walk, walk, stop, fire flight)
 * followed by the attack machine (no attack, wind-up, follow-through, own step). setAction and
 * setAttack reset their timers and choose the back-layer and front-layer clips from the kind's
 * params; the front layer shows the action only while no attack plays. Virtual hooks let each kind
 * change turning, the attack decision, the blow and its own step.
 */
#include "game/enemies/crew_kind.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/config/crew_configs.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/fire_trail.h"
#include "game/enemies/play_record.h"
#include "game/enemies/record_warning.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// A spawn standing while the hero is not in play is kept this far into the arena at least,
// plus up to kSpawnShiftSpread more.
constexpr float kSpawnShift = 400;
// Used as a modulus, so the extra shift is 0 to 200, and a shifted spawn lands 400 to 600 past the
// arena's left edge.
constexpr int kSpawnShiftSpread = 201;
// Inclusive: tutorial steps 0 to 24 still get the sure orb.
constexpr int kLastTutorialOrbStep = 24;
// Given to the tutorial orb's chance early in the tutorial, while the other orb's chance is set to
// 0.
constexpr float kSureOrb = 1000;
// A timer of this many hundredths or more is taken as this many: a record cannot make the
// duration draw overflow.
constexpr double kLongestHundredths = 100000000.0;
// With kBlowWidth this gives the blow rectangle. For reach d = 100 facing left it spans x-100 to
// x+40; facing right it spans x-40 to x+100.
constexpr double kBlowBehind = 0.4;
constexpr double kBlowWidth = 1.4;

// Truncates toward zero and clamps to plus or minus kLongestHundredths; 1.257 s gives 125. A NaN
// fails both comparisons and gives 0.
int hundredths(float seconds) {
    const double h = static_cast<double>(seconds) * 100.0;
    if (!(h > -kLongestHundredths))
        return h != h ? 0 : static_cast<int>(-kLongestHundredths);
    return static_cast<int>(std::min(h, kLongestHundredths));
}

// A maximum below its minimum takes the minimum, so a duration draw never divides by zero.
void orderTimes(int min, int& max, const Config& record, const char* key) {
    if (max >= min)
        return;
    warnOnce("Configuration " + record.name() + ": " + key + " below its minimum, taken as " +
             std::to_string(min) + " hundredths");
    max = min;
}

// Draws an integer in [min, max] by modulo; min 100 and max 300 give next()%201 + 100. The long
// cast keeps max - min + 1 from overflowing int. max must be at least min, which orderTimes and
// the constructor ensure.
int drawHundredths(GameRandom& random, int min, int max) {
    return static_cast<int>(random.next() % (static_cast<long>(max) - min + 1)) + min;
}

}  // namespace

// A crew record supplies its own kill XP.
CrewRecordValues readCrewRecord(const CrewConfig& record, bool wholeAttackChance) {
    return readWalkerRecord(record, record.xp_kill.value(), wholeAttackChance);
}

CrewRecordValues readWalkerRecord(const WalkerEnemyConfig& record, float xpKill,
                                  bool wholeAttackChance) {
    CrewRecordValues v;
    // Assigns only the BodyRecordValues base of v, which also fills enterTime, checked below.
    static_cast<BodyRecordValues&>(v) = readBodyRecord(record);
    v.standTimeMin = hundredths(record.min_stand_timer.value());
    v.standTimeMax = hundredths(record.max_stand_timer.value());
    v.walkTimeMin = hundredths(record.min_walk_timer.value());
    v.walkTimeMax = hundredths(record.max_walk_timer.value());
    orderTimes(v.standTimeMin, v.standTimeMax, record, "max_stand_timer");
    orderTimes(v.walkTimeMin, v.walkTimeMax, record, "max_walk_timer");
    const float chance = record.attack_probability.value();
    // With truncation a chance of 37.8 becomes 37; otherwise the fraction is kept.
    v.attackChance = wholeAttackChance ? std::trunc(chance) : chance;
    v.standDistance = record.min_stand_distance.value();
    v.xpOrbChance = record.xp_orb_probability.value();
    v.healthOrbChance = record.health_orb_probability.value();
    v.xpKill = xpKill;
    // The negated test also warns for a NaN entrance time.
    if (!(v.enterTime > 0))
        warnOnce("Configuration " + record.name() +
                 ": spawn_timer_max is not above 0, the enemy arrives at once");
    return v;
}

// map must not be null, since it is dereferenced. Any kind not listed, the skipper included, reads
// the SkipperConfig record.
CrewRecordValues gameCrewRecord(RecordKind kind, ActorPlace* map, bool wholeAttackChance) {
    switch (kind) {
        case RecordKind::kBoatswain:
            return readCrewRecord(playRecord<BoatswainConfig>(*map), wholeAttackChance);
        case RecordKind::kChief:
            return readCrewRecord(playRecord<ChiefConfig>(*map), wholeAttackChance);
        case RecordKind::kBrute:
            return readCrewRecord(playRecord<BruteConfig>(*map), wholeAttackChance);
        case RecordKind::kSwordsman:
            return readCrewRecord(playRecord<SwordsmanConfig>(*map), wholeAttackChance);
        case RecordKind::kCaptain: {
            const CaptainConfig& r = playRecord<CaptainConfig>(*map);
            return readWalkerRecord(r, r.xp_kill.value(), wholeAttackChance);
        }
        default:
            return readCrewRecord(playRecord<SkipperConfig>(*map), wholeAttackChance);
    }
}

CrewKind::CrewKind(ActorManager* manager, ActorPlace* map, const Vec2<float>& position, bool enter,
                   const CrewKindParams& params, int variant, const CrewRecordValues& record)
    : CrewEnemy(manager, map, params), params_(params) {
    variant_ = variant;
    type_ = params.type;

    takeRecord(record);
    standTimeMin_ = record.standTimeMin;
    // Clamped again because record may come from a caller other than readWalkerRecord.
    standTimeMax_ = std::max(record.standTimeMax, record.standTimeMin);
    walkTimeMin_ = record.walkTimeMin;
    walkTimeMax_ = std::max(record.walkTimeMax, record.walkTimeMin);
    actionDuration_ = 0;
    attackChance_ = record.attackChance;
    standDistance_ = record.standDistance;

    // Only kinds with a tutorial orb and only on a lessons map override the record's orb chances;
    // after step 24 both chances become 0.
    if (params.tutorialOrb != CrewKindParams::TutorialOrb::None && map_->place().lessons) {
        const bool early = map_->tutorialStep() <= kLastTutorialOrbStep;
        const bool xp = params.tutorialOrb == CrewKindParams::TutorialOrb::Xp;
        xpOrbChance_ = early && xp ? kSureOrb : 0;
        healthOrbChance_ = early && !xp ? kSureOrb : 0;
    }

    powerEffectHit_ = false;
    // Gravity for the fire flight. Positive y is up: the flight lands when it falls below
    // groundHeight.
    acceleration_ = Vec2<float>(0, -1);
    position_ = position;
    const float g = actorManager_->groundHeight();
    // The entrance velocity covers the distance to the ground spot in enterTime_ seconds. From y
    // 500 to ground 100 in 2 s it is -200 per second; x does not change because target_.x equals
    // position.x.
    target_ = Vec2<float>(position.x, g);
    // An entrance of no length puts the enemy on its target at its first update.
    velocity_ = enterTime_ > 0 ? Vec2<float>((target_.x - position.x) / enterTime_,
                                             (g - position.y) / enterTime_)
                               : Vec2<float>();

    // Scales speedRunMax by 700 to 1200 thousandths, so the speed is 70% to 120% of it; a
    // speedRunMax of 5 gives 3.5 to 6.
    speed_ = static_cast<float>(
        record.speedRunMax * static_cast<double>(700 + context().random().next() % 501) / 1000.0);
    generation_ = 0;
    attackReach_ = record.attackDistance;
    attackDamage_ = record.attackDamage;
    damageTimer_ = 0;

    setBody(params.shape);
    bodyOffset_.y = -cutOutline().boundingRect().origin.y;
    bodyOffset_.x = -anchorPoint().x;
    // Bad pack data gives no offset rather than one that is not a number.
    if (!std::isfinite(bodyOffset_.x) || !std::isfinite(bodyOffset_.y))
        bodyOffset_ = Vec2<float>();

    // 0 faces left and 1 faces right, as faceTargetOnStart and facesHero use them.
    facing_ = static_cast<int>(context().random().next() & 1);
    makeClipTable();
    action_ = kStand;
    attack_ = kNoAttack;

    const float left = map_->startedArenaLeft();
    // An entering enemy shows the walk clip during its glide, and enterStep hands over when it
    // arrives.
    if (enter) {
        state_ = kEntering;
        setAction(kWalk);
        setAttack(kNoAttack);
    } else {
        velocity_ = Vec2<float>();
        position_.y = g;
        const bool calm = params.calmInTutorial && map_->place().lessons;
        // While the hero is out of play, a standing spawn within 400 of the left edge is moved
        // right. With the left edge at 0 and x = 100, x becomes 400 plus 0 to 200. Calm tutorial
        // kinds are never moved.
        if (!calm && heroUnavailable() && position_.x < left + kSpawnShift)
            position_.x = static_cast<float>(
                static_cast<double>(left) + kSpawnShift +
                static_cast<double>(context().random().next() % kSpawnShiftSpread));
        state_ = kActive;
        setAction(kStand);
        setAttack(kNoAttack);
        target_ = Vec2<float>(actorManager_->heroPosition().x, g);
    }

    turnTimer_ = 0;
    turnPeriod_ = params.turnPeriod;
    preloadKindSounds(context().sound(), params.sounds);
    // The shadow is 80% of the hit outline's width; a non-finite width falls back to 0.
    shadowWidth_ =
        static_cast<float>(0.8 * static_cast<double>(hitOutline().boundingRect().size.x));
    if (!std::isfinite(shadowWidth_))
        shadowWidth_ = 0;
}

CrewKind::~CrewKind() = default;

uint16_t CrewKind::clipFolder() const {
    return params_.clips.lookFolder(variant_);
}

// Clips

void CrewKind::playBack(int clip, bool loop) {
    backQueue_->clear();
    // A missing clip (index out of the table or without an animation) leaves the layer empty and
    // marks it, so backClipEnded reports true at once and the movement machine does not stall on
    // it.
    backMissing_ = clip < 0 || static_cast<size_t>(clip) >= clips_.size() ||
                   !clips_[static_cast<size_t>(clip)].animation;
    if (!backMissing_)
        playBackClip(clip, loop);
}

void CrewKind::playFront(int clip, bool loop) {
    frontQueue_->clear();
    frontMissing_ = clip < 0 || static_cast<size_t>(clip) >= clips_.size() ||
                    !clips_[static_cast<size_t>(clip)].animation;
    if (!frontMissing_)
        playFrontClip(clip, loop);
}

bool CrewKind::backClipEnded() const {
    const AnimationControl control(backNode_.get());
    // Ends once the playhead reaches the clip length, so a looping clip that wraps its time may
    // never report its end.
    return backMissing_ || control.time() >= control.length();
}

bool CrewKind::frontClipEnded() const {
    const AnimationControl control(frontNode_.get());
    return frontMissing_ || control.time() >= control.length();
}

void CrewKind::playActionClip() {
    // During an attack the front layer belongs to the attack, so the action's clip waits until
    // setAttack(kNoAttack) calls this again.
    if (attack_ != kNoAttack)
        return;
    if (const KindMove* m = params_.action(action_))
        playFront(m->clipA, m->loop);
    else
        frontQueue_->clear();
    // Copying the back layer's time keeps both layers in step, including when an attack ends in
    // the middle of an action clip.
    AnimationControl(frontNode_.get()).setTime(AnimationControl(backNode_.get()).time());
}

// Heroes and cues

Vec2<float> CrewKind::nearestHero() const {
    // Without a hero manager the enemy's own position is returned. The distance is then 0, so a
    // standing enemy never starts walking and a walking one stops.
    Vec2<float> h = position_;
    if (HeroManager* m = heroes())
        m->nearestHero(h, position_);
    return h;
}

bool CrewKind::heroUnavailable() const {
    HeroManager* m = heroes();
    return m && m->isHeroUnavailable();
}

bool CrewKind::anyHeroAlive() const {
    HeroManager* m = heroes();
    return m && m->isAnyHeroAlive();
}

bool CrewKind::heroInAction() const {
    HeroManager* m = heroes();
    return m && m->isHeroInAction();
}

void CrewKind::cue(uint16_t res) {
    if (heroUnavailable())
        return;
    // Plays entry res of the kind's sound folder.
    context().sound().playCue(res::Id(params_.sounds.folder, res));
}

void CrewKind::playVoice() {
    if (heroUnavailable())
        return;
    // Draws voice sound 0, 1 or 2.
    cue(static_cast<uint16_t>(context().random().next() % 3));
}

bool CrewKind::facesHero(const Vec2<float>& h) const {
    // Equal x counts as not facing the hero.
    return (h.x < position_.x && facing_ == 0) || (h.x > position_.x && facing_ == 1);
}

// Actions and attacks

void CrewKind::faceTargetOnStart() {
    facing_ = target_.x > position_.x ? 1 : 0;
}

void CrewKind::setAction(int action) {
    // Every new action restarts its timer, which moveStep compares with actionDuration_.
    actionTimer_ = 0;
    action_ = action;
    const Vec2<float> h = nearestHero();
    switch (action) {
        case kStand:
            // next()%101 <= 2 matches 3 of the 101 values, a voice about 3% of the time.
            if (params_.voice && context().random().next() % 101 <= 2)
                playVoice();
            // Draws a whole number of hundredths between the stand bounds and turns it into
            // seconds, so 150 gives 1.5 s.
            actionDuration_ = static_cast<float>(
                drawHundredths(context().random(), standTimeMin_, standTimeMax_) * 0.01);
            velocity_ = Vec2<float>();
            break;
        case kStartWalk:
            // Only the start of a walk re-aims at the hero. The walk keeps this velocity and
            // changes it only when it turns.
            target_ = Vec2<float>(h.x, actorManager_->groundHeight());
            faceTargetOnStart();
            velocity_.x = facing_ == 1 ? speed_ : -speed_;
            break;
        case kWalk:
            if (params_.voice && context().random().next() % 101 <= 2)
                playVoice();
            actionDuration_ = static_cast<float>(
                drawHundredths(context().random(), walkTimeMin_, walkTimeMax_) * 0.01);
            break;
        // Stop and the fire flight keep the current velocity, so a stop slides on with the walk
        // speed until its clip ends.
        default:
            break;
    }
    // The back layer plays the action's clipB; an action without an entry leaves the back layer
    // playing as it was.
    if (const KindMove* m = params_.action(action))
        playBack(m->clipB, m->loop);
    playActionClip();
}

void CrewKind::setAttack(int step) {
    attack_ = step;
    // Resetting attackTimer_ means the next strike roll or taunt waits again from zero.
    attackTimer_ = 0;
    switch (step) {
        case kNoAttack:
            playActionClip();
            break;
        case kOwnStep:
            startOwnStep();
            break;
        default:
            if (const KindMove* m = params_.attack(step)) {
                // A negative cue means the step is silent.
                if (m->cue >= 0)
                    cue(static_cast<uint16_t>(m->cue));
                playFront(m->clipA, m->loop);
            }
            break;
    }
}

Rect<float> CrewKind::blowRect() const {
    const double d = attackReach_;
    const double left = facing_ == 0 ? position_.x - d : position_.x - kBlowBehind * d;
    return Rect<float>(static_cast<float>(left), position_.y, static_cast<float>(kBlowWidth * d),
                       kBlowHeight);
}

// The frame

void CrewKind::update(float realDt, float dt) {
    // Base bookkeeping runs first; a cut-apart enemy then does nothing more.
    Actor::update(realDt, dt);
    if (isCutApart())
        return;
    // When stepWalkClocks calls this callback, the enemy is put back to standing with no attack.
    const bool walks = stepWalkClocks(realDt, dt, [this] {
        setAction(kStand);
        setAttack(kNoAttack);
    });
    if (!walks)
        return;

    const Vec2<float> h = nearestHero();
    const Vec2<float> hv = actorManager_->heroVelocity();
    // The entrance updates its own clip nodes and bypasses the movement and attack machines.
    if (state_ == kEntering) {
        enterStep(h, dt);
        return;
    }
    backNode_->update(dt);
    frontNode_->update(dt);
    // Movement and gravity scale by the tick count k, while timers and clips use dt.
    const auto k = static_cast<float>(actor_math::ticks(dt));
    moveStep(h, k, dt);
    attackStep(h, hv);
    keepInView(dt);
}

void CrewKind::enterStep(const Vec2<float>& h, float dt) {
    // During a strong shake dt is taken back off the action timer, and the enemy neither moves nor
    // animates.
    if (map_->shaking().strong) {
        actionTimer_ -= dt;
        return;
    }
    backNode_->update(dt);
    frontNode_->update(dt);
    position_ += velocity_ * dt;
    // Snapping to target_ removes any overshoot from the last step. onEntered then starts the
    // post-entrance action (kStop by default), and the target moves to the hero.
    if (actionTimer_ >= enterTime_) {
        position_ = target_;
        velocity_ = Vec2<float>();
        setState(kActive);
        onEntered();
        target_ = Vec2<float>(h.x, actorManager_->groundHeight());
    }
}

void CrewKind::onEntered() {
    setAction(kStop);
}

bool CrewKind::mayTurn() {
    return turnTimer_ <= 0;
}

void CrewKind::moveStep(const Vec2<float>& h, float k, float dt) {
    const bool guestFollows = params_.guestFollowsVelocity && context().isGuest();
    switch (action_) {
        case kStand: {
            const float d = actor_math::length(h - position_);
            // Turning is rate-limited: after a turn, the next one waits until turnTimer_ is back
            // at 0 or below.
            if (mayTurn()) {
                turnTimer_ = turnPeriod_;
                facing_ = h.x > position_.x ? 1 : 0;
            }
            if (params_.calmInTutorial && map_->place().lessons)
                break;
            // Walks only when the stand time is up and the hero is farther than kCloseDistance. On
            // the guest, a velocity given by the host starts the walk at once.
            if ((actionTimer_ > actionDuration_ && d > kCloseDistance) ||
                (guestFollows && velocity_.x != 0))
                setAction(kStartWalk);
            break;
        }
        case kStartWalk:
            position_ += velocity_ * k;
            // A missing start-walk clip ends at once, so the walk then begins the next frame.
            if (backClipEnded())
                setAction(kWalk);
            break;
        case kWalk: {
            position_ += velocity_ * k;
            const float d = actor_math::length(h - position_);
            if (mayTurn()) {
                turnTimer_ = turnPeriod_;
                if (h.x > position_.x) {
                    facing_ = 1;
                    velocity_.x = speed_;
                } else {
                    facing_ = 0;
                    velocity_.x = -speed_;
                }
            }
            // A walk whose time is up keeps going while the hero stays within standDistance_. It
            // always stops closer than kCloseDistance, and on the guest it stops when the host
            // gives no velocity.
            if ((actionTimer_ > actionDuration_ && d > standDistance_) || d < kCloseDistance ||
                (guestFollows && velocity_.x == 0))
                setAction(kStop);
            break;
        }
        case kStop:
            position_ += velocity_ * k;
            // The stand's setAction zeroes the velocity left from the slide.
            if (backClipEnded())
                setAction(kStand);
            break;
        case kFireFlight:
            fireFlightStep(k);
            break;
        default:
            break;
    }
    (void)dt;
}

void CrewKind::fireFlightStep(float k) {
    const Vec2<float> before = position_;
    const Vec2<float> v = velocity_;
    // Velocity is updated before position. With vy 0.5, gravity -1 and k = 1, vy becomes -0.5,
    // which crosses the top and deals the damage this frame.
    velocity_ += acceleration_ * k;
    position_ += velocity_ * k;
    // Strictly rising before: a top reached exactly at 0 hurts once, not again on the way down.
    if (v.y > 0 && velocity_.y <= 0) {
        Actor::takeDamage(slashDamage_ * fireStrikeFactor());
        if (health_ <= 0) {
            countFireKill();
            setState(kCutApart);
        }
    }
    // The trail is shed only while rising or at the top, not while falling.
    if (velocity_.y >= 0)
        shedFireTrail(*map_, before, position_, sparkCount_);
    const float g = actorManager_->groundHeight();
    // Only a falling enemy below the ground lands: it is snapped to the ground and stands, which
    // ends the flight.
    if (velocity_.y < 0 && g > position_.y) {
        position_.y = g;
        setAction(kStand);
    }
}

void CrewKind::attackStep(const Vec2<float>& h, const Vec2<float>& hv) {
    switch (attack_) {
        case kNoAttack:
            decideAttack(h, hv);
            break;
        case kWindUp:
            if (frontClipEnded()) {
                // The blow lands at the end of the wind-up clip, before the follow-through starts.
                landBlow();
                setAttack(kFollowThrough);
            }
            break;
        case kFollowThrough:
            if (frontClipEnded())
                setAttack(kNoAttack);
            break;
        case kOwnStep:
            // The own step runs ownStepFrame on each frame until its front clip ends.
            if (frontClipEnded())
                setAttack(kNoAttack);
            else
                ownStepFrame(h);
            break;
        default:
            break;
    }
}

void CrewKind::decideAttack(const Vec2<float>& h, const Vec2<float>& hv) {
    // All of these gates skip the decision without touching attackTimer_, so the timer keeps
    // growing meanwhile.
    if ((params_.calmInTutorial && map_->place().lessons) || action_ == kFireFlight ||
        !anyHeroAlive() || !actorManager_->isHeroTargetable() || heroUnavailable())
        return;
    strikeDecision(h, hv);
}

void CrewKind::strikeDecision(const Vec2<float>& h, const Vec2<float>& hv) {
    const float x = position_.x;
    const float d1 = actor_math::length(h - position_);
    // q is where the hero would be after params_.prediction steps at its current velocity. With
    // reach 100, a hero 120 away closing at 2 per step and prediction 17 is at q = 86, so it is in
    // reach.
    const Vec2<float> q = h + hv * params_.prediction;
    const float d2 = actor_math::length(q - position_);
    const float reach = attackReach_;
    if (reach <= d1 && reach <= d2) {
        outOfReach(h);
        return;
    }
    // A hero behind the enemy both now and at q is never struck; the enemy turns only through
    // moveStep.
    if ((facing_ == 0 && h.x > x && q.x > x) || (facing_ == 1 && h.x < x && q.x < x))
        return;
    if (attackTimer_ > kRollPeriod) {
        // r runs from 0.00 to 100.00 in steps of 0.01. An attackChance_ of 50 gives a threshold of
        // 5, about a 5% chance per roll.
        const double r = static_cast<double>(context().random().next() % 10001) * 0.01;
        if (r < static_cast<double>(attackChance_) * 0.1)
            setAttack(kWindUp);
        else
            attackTimer_ = 0;
    }
}

void CrewKind::landBlow() {
    actorManager_->hitHeroesInRect(attackDamage_, blowRect());
}

}  // namespace vosk
