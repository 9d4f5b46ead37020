/*
 * Runs a walking enemy drawn from three animated layers, A, B and C, each with its own scene node
 * and animation queue, whose clips come from a per-kind table of actions and attacks. setUp must
 * run before anything else: it copies the kind's parameters and record, builds the figure and clip
 * table, and either starts an entrance or places the enemy on the ground. Each update advances the
 * walk clocks, then runs either the entrance or the layers, flight or movement, and attacks; layer
 * B's clip time is the one A and C are set to. A slash that divides every layer and the body
 * outline turns the enemy into two PartedCutRecord pieces handed to the manager, and a power
 * strike throws it up so that it burns at the top of its arc.
 */
#include "game/enemies/parted_enemy.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/composition.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/enemies/actor_colour.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/crew_kind.h"
#include "game/enemies/enemy_slash.h"
#include "game/enemies/fire_trail.h"
#include "game/enemies/parted_cut_record.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// What a missing piece of pack data is warned about, once per kind.
constexpr int kWarnNoFigure = -1;
// Warning kinds passed to layerPicture when a layer shows no picture.
constexpr int kWarnLayerA = 10;
constexpr int kWarnLayerB = 11;
constexpr int kWarnLayerC = 12;

constexpr float kFastFps = 60;
// A spawn placed while the hero is not in play is kept this far into the arena at least,
// plus up to kSpawnShiftSpread - 1 more.
constexpr float kSpawnShift = 400;
// next() % 201 gives 0 to 200, so a shifted spawn lands between left + 400 and left + 600.
constexpr int kSpawnShiftSpread = 201;

// The figure: child 3 the cut outline, 4 the hit outline, 5 the anchor.
const LayeredEnemy::FigureSpec kPartedFigureSpec{
    "Parted enemy", "figure", {3, 4, 5}, kWarnNoFigure, 0.19999998807907104f};

// A chance in whole per cent; one past what an int holds (or not a number) is held at the
// nearest end (0 for not a number).
int wholeChance(float chance) {
    // Worked values: 35.7 becomes 35, 2e9 becomes 1e9, minus infinity becomes -1e9, and NaN
    // becomes 0. The negated test is true for NaN as well as for anything at or below -1e9.
    constexpr float kMost = 1e9f;
    if (!(chance > -kMost))
        return std::isnan(chance) ? 0 : -static_cast<int>(kMost);
    return static_cast<int>(std::min(chance, kMost));
}

// One layer's cut: the pieces on each side of the line, and the first of a side moved into
// the layer's frame.
struct LayerCut {
    // The pieces on each side of the line, in world coordinates.
    Polygon::CutResult sides;
    // World point of the layer's frame: the enemy's origin plus the layer's offset.
    Vec2<float> frameOrigin;

    // The layer has no piece at all: a picture the line could not place anywhere.
    bool lost(const Polygon& outline) const {
        // An empty outline is never lost. This is how a layer without a picture lets the cut go
        // ahead.
        return !outline.empty() && sides.first.empty() && sides.second.empty();
    }
    bool has(bool first) const { return !(first ? sides.first : sides.second).empty(); }
    // This side's first piece, or the other side's when this one has none.
    Polygon piece(bool first, bool mirrored) const {
        // Only the first polygon of a side is used; any others are dropped.
        const std::vector<Polygon>& own = first ? sides.first : sides.second;
        const std::vector<Polygon>& other = first ? sides.second : sides.first;
        if (!own.empty())
            return intoFrame(own.front(), frameOrigin, mirrored);
        if (!other.empty())
            return intoFrame(other.front(), frameOrigin, mirrored);
        return Polygon();
    }
};

}  // namespace

// Each queue is built on its layer's node pointer, so a node must outlive its queue.
PartedEnemy::PartedEnemy(ActorManager* manager, ActorPlace* map)
    : LayeredEnemy(manager, map, kPartedFigureSpec) {
    for (PartedLayer* layer : {&layerA_, &layerB_, &layerC_}) {
        layer->node = std::make_unique<Node>(-1);
        layer->queue = std::make_unique<AnimationQueue>(layer->node.get());
    }
    // Frame rates below 60 fps get 8 trail particles per step instead of 4.
    particleCount_ = context().fps() < kFastFps ? 8 : 4;
}

// Queues go before nodes, because each queue was built on its node's pointer.
PartedEnemy::~PartedEnemy() {
    releaseKindClips(clips_);
    figure_.reset();
    layerC_.queue.reset();
    layerB_.queue.reset();
    layerA_.queue.reset();
    layerA_.node.reset();
    layerB_.node.reset();
    layerC_.node.reset();
}

// Making a kind

void PartedEnemy::setUp(const Vec2<float>& spawn, bool enter, const PartedKindParams& params,
                        const CrewRecordValues& record) {
    kind_ = params;
    type_ = params.type;
    takeRecord(record);
    attackDistance_ = record.attackDistance;
    attackDamage_ = record.attackDamage;
    standTimeMin_ = record.standTimeMin;
    standTimeMax_ = record.standTimeMax;
    walkTimeMin_ = record.walkTimeMin;
    walkTimeMax_ = record.walkTimeMax;
    attackChance_ = wholeChance(record.attackChance);
    standDistance_ = record.standDistance;
    // A random factor from 0.70 to 1.20 (700 + 0..500, over 1000). For example, speedRunMax 3
    // gives a speed of 2.1 to 3.6.
    speed_ = static_cast<float>(
        record.speedRunMax * static_cast<double>(700 + context().random().next() % 501) / 1000.0);
    // Gravity: stepFlight takes 1 off vy per tick.
    acceleration_ = Vec2<float>(0, -1);
    generation_ = 0;
    damageTimer_ = 0;
    turnPeriod_ = params.turnPeriod;
    turnTimer_ = 0;

    const float ground = actorManager_->groundHeight();
    position_ = spawn;
    // The entrance heads straight down to the ground below the spawn.
    target_ = Vec2<float>(spawn.x, ground);
    // An entrance of no length puts the enemy on its target at its first update.
    velocity_ = enterTime_ > 0 ? Vec2<float>((target_.x - spawn.x) / enterTime_,
                                             (target_.y - spawn.y) / enterTime_)
                               : Vec2<float>();

    setFigure(params.shape);
    // Places the anchor at x 0 and the bottom of the cut outline's bounding box at params.lift.
    bodyOffset_ = Vec2<float>(-anchorPoint().x, params.lift - cutOutline().boundingRect().origin.y);
    // Bad pack data gives no offset rather than one that is not a number.
    if (!std::isfinite(bodyOffset_.x) || !std::isfinite(bodyOffset_.y))
        bodyOffset_ = Vec2<float>();

    facing_ = static_cast<int>(context().random().next() & 1);
    makeClipTable();
    // Set directly, so that setAttack(kNoAttack) below reads defined values when it plays the
    // action clip.
    action_ = 0;
    attack_ = kNoAttack;
    if (enter) {
        state_ = kEntering;
        setAction(2);
        setAttack(kNoAttack);
    } else {
        // A placed enemy starts standing on the ground. When the hero is out of play, it is kept
        // at least kSpawnShift inside the arena's left edge.
        position_.y = ground;
        velocity_ = Vec2<float>();
        const float left = map_->startedArenaLeft();
        if (heroUnavailable() && position_.x < left + kSpawnShift)
            position_.x = static_cast<float>(
                static_cast<double>(left) + kSpawnShift +
                static_cast<double>(context().random().next() % kSpawnShiftSpread));
        state_ = kActive;
        placing_ = true;
        onEntered();
        placing_ = false;
        // The target is taken after onEntered has run.
        target_ = Vec2<float>(actorManager_->heroPosition().x, ground);
    }

    preloadKindSounds(context().sound(), params.sounds);
    // The shadow is 80% of the hit outline's width; a non-finite width gives no shadow.
    shadowWidth_ =
        static_cast<float>(0.8 * static_cast<double>(hitOutline().boundingRect().size.x));
    if (!std::isfinite(shadowWidth_))
        shadowWidth_ = 0;
}

// The kind's table

void PartedEnemy::playActionClip() {
    // Does nothing while an attack plays, so the attack's clips keep running. Only A and C are
    // swapped. B keeps running, and A and C are set to its time.
    if (attack_ != kNoAttack)
        return;
    layerA_.queue->clear();
    layerC_.queue->clear();
    if (const KindMove* m = kind_.action(action_)) {
        playClipA(m->clipA, m->loop);
        playClipC(m->clipC, m->loop);
    }
    keepLayersInStep();
}

// attackTimer_ restarts with every call. An attack the kind's table does not know still resets the
// timer but leaves the current clips playing.
void PartedEnemy::setAttack(int attack) {
    attack_ = attack;
    attackTimer_ = 0;
    if (attack == kNoAttack) {
        playActionClip();
        return;
    }
    const KindMove* m = kind_.attack(attack);
    if (!m)
        return;
    if (m->cue >= 0)
        cue(static_cast<uint16_t>(m->cue));
    layerA_.queue->clear();
    layerC_.queue->clear();
    playClipA(m->clipA, m->loop);
    playClipC(m->clipC, m->loop);
}

void PartedEnemy::cue(uint16_t res) {
    // Cues stay silent while the hero is unavailable.
    if (heroUnavailable())
        return;
    context().sound().playCue(res::Id(kind_.sounds.folder, res));
}

void PartedEnemy::keepLayersInStep() {
    const float t = AnimationControl(layerB_.node.get()).time();
    AnimationControl(layerA_.node.get()).setTime(t);
    AnimationControl(layerC_.node.get()).setTime(t);
}

void PartedEnemy::onEntered() {
    setAction(0);
    setAttack(kNoAttack);
}

// Pack data

Node* PartedEnemy::picture(const PartedLayer& layer) const {
    // The warning is chosen by which member is passed. Any layer that is not A or B is reported as
    // C.
    const bool a = &layer == &layerA_;
    const bool b = &layer == &layerB_;
    return layerPicture(*layer.node,
                        a   ? kWarnLayerA
                        : b ? kWarnLayerB
                            : kWarnLayerC,
                        a   ? "layer A shows no picture (key 0)"
                        : b ? "layer B shows no picture (key 0)"
                            : "layer C shows no picture (key 0)");
}

Polygon PartedEnemy::layerOutline(const PartedLayer& layer) const {
    return outlineOf(picture(layer));
}

Polygon PartedEnemy::layerOutlineA() const {
    return layerOutline(layerA_);
}
Polygon PartedEnemy::layerOutlineB() const {
    return layerOutline(layerB_);
}
Polygon PartedEnemy::layerOutlineC() const {
    return layerOutline(layerC_);
}

// Layers

Vec2<float> PartedEnemy::layerOffset(const PartedLayer& layer) const {
    return mirroredChildOffset(*layer.node);
}

// The same origin that cutApart places the layer outlines from.
Vec2<float> PartedEnemy::layerWorldPointA() const {
    return layerOffset(layerA_) + position_ + facingOffset();
}
Vec2<float> PartedEnemy::layerWorldPointB() const {
    return layerOffset(layerB_) + position_ + facingOffset();
}
Vec2<float> PartedEnemy::layerWorldPointC() const {
    return layerOffset(layerC_) + position_ + facingOffset();
}

void PartedEnemy::clipOn(AnimationQueue& queue, int clip, bool loop) {
    // A clip index outside the table, or a slot with no animation, plays nothing, so the queue
    // cleared before it stays empty.
    if (clip < 0 || static_cast<size_t>(clip) >= clips_.size())
        return;
    const AnimationClip& c = clips_[static_cast<size_t>(clip)];
    if (!c.animation)
        return;
    if (loop)
        queue.pushLooped(c.animation, c.speed);
    else
        queue.push(c.animation, 1, c.speed);
}

void PartedEnemy::playClipA(int clip, bool loop) {
    clipOn(*layerA_.queue, clip, loop);
}
void PartedEnemy::playClipB(int clip, bool loop) {
    clipOn(*layerB_.queue, clip, loop);
}
void PartedEnemy::playClipC(int clip, bool loop) {
    clipOn(*layerC_.queue, clip, loop);
}

Vec2<float> PartedEnemy::nearestHero() const {
    // With no hero manager this returns the enemy's own position, so the hero appears to be at
    // distance zero.
    Vec2<float> h = position_;
    if (HeroManager* m = heroes())
        m->nearestHero(h, position_);
    return h;
}

// False when there is no hero manager.
bool PartedEnemy::heroUnavailable() const {
    HeroManager* m = heroes();
    return m && m->isHeroUnavailable();
}

// The slash

// The cut line is kept for a kill alone.
void PartedEnemy::slashTest(const Vec2<float>& p0, const Vec2<float>& p1, int) {
    walkerSlashTest(p0, p1, false);
}

void PartedEnemy::cutIfActive(const Vec2<float>& entry, const Vec2<float>& exit) {
    if (state_ != kActive)
        return;
    // Attacks 1 to 3 are ended before the cut; any other attack keeps playing.
    if (attack_ >= 1 && attack_ <= 3)
        setAttack(kNoAttack);
    cutApart(entry, exit);
}

void PartedEnemy::cutApart(const Vec2<float>& p0, const Vec2<float>& p1) {
    // Recorded even when the cut below is abandoned.
    sentCut_ = CutLine{p0.x, p0.y, p1.x, p1.y};
    const Vec2<float> origin = position_ + facingOffset();
    const Vec2<float> offsetC = layerOffset(layerC_);
    const Vec2<float> offsetA = layerOffset(layerA_);
    const Vec2<float> offsetB = layerOffset(layerB_);
    Polygon outlineC = layerOutlineC();
    outlineC.translate(origin.x + offsetC.x, origin.y + offsetC.y);
    Polygon outlineA = layerOutlineA();
    outlineA.translate(origin.x + offsetA.x, origin.y + offsetA.y);
    Polygon outlineB = layerOutlineB();
    outlineB.translate(origin.x + offsetB.x, origin.y + offsetB.y);
    Polygon body = cutOutline();
    body.translate(origin.x, origin.y);

    // A layer without a picture (bad pack data) has nothing to cut and holds nothing back.
    const auto cutLayer = [&](const Polygon& outline, const Vec2<float>& offset) {
        // The whole-outline check in LayerCut::lost relies on this empty result.
        return LayerCut{outline.empty() ? Polygon::CutResult() : outline.cut(p0, p1),
                        origin + offset};
    };
    const LayerCut cutC = cutLayer(outlineC, offsetC);
    const LayerCut cutA = cutLayer(outlineA, offsetA);
    const LayerCut cutB = cutLayer(outlineB, offsetB);
    const Polygon::CutResult bodySides = body.cut(p0, p1);
    // A layer whose picture the line missed, or a body not split into two sides, leaves the enemy
    // whole and active.
    if (cutC.lost(outlineC) || cutA.lost(outlineA) || cutB.lost(outlineB) ||
        bodySides.first.empty() || bodySides.second.empty())
        return;

    // Signed area of the whole body in world position; both pieces carry it as totalArea.
    area_ = body.signedArea();
    const bool mirrored = facing_ == 1;
    const Image imageC = imageOf(picture(layerC_));
    const Image imageA = imageOf(picture(layerA_));
    const Image imageB = imageOf(picture(layerB_));
    // One record for each side of the line, first side then second.
    for (const bool first : {true, false}) {
        PartedCutRecord record;
        record.origin = origin;
        record.layerOffsetC = offsetC;
        record.layerOffsetA = offsetA;
        record.layerOffsetB = offsetB;
        record.weight = weight_;
        record.totalArea = area_;
        record.facing = facing_;
        record.bodyPoints =
            intoFrame((first ? bodySides.first : bodySides.second).front(), origin, mirrored);
        record.layerPointsC = cutC.piece(first, mirrored);
        record.layerPointsA = cutA.piece(first, mirrored);
        record.layerPointsB = cutB.piece(first, mirrored);
        record.imageC = imageC;
        record.imageA = imageA;
        record.imageB = imageB;
        record.hasLayerC = cutC.has(first);
        record.hasLayerA = cutA.has(first);
        record.hasLayerB = cutB.has(first);
        record.generation = generation_;
        record.slashStart = p0;
        record.slashEnd = p1;
        // The chord comes from cutLine_, not from p0 and p1, and is made relative to the origin.
        record.chordStart = Vec2<float>(cutLine_.x0, cutLine_.y0) - origin;
        record.chordEnd = Vec2<float>(cutLine_.x1, cutLine_.y1) - origin;
        record.firstSide = first;
        record.type = type_ + 1;
        // A full pool leaves this piece out; the enemy goes all the same.
        actorManager_->cutBrute(record);
    }
    // Only after both pieces have been sent does the enemy leave play as cut apart.
    clearSlashPointsForward();
    setState(kCutApart);
}

// Powers

void PartedEnemy::powerStrike(const Vec2<float>& origin) {
    // Ignored unless the enemy is active and not already flying. Only attacks 1 and 2 are ended
    // here.
    if (state_ != kActive || action_ == kFireFlight)
        return;
    if (attack_ == 1 || attack_ == 2)
        setAttack(kNoAttack);
    // vx is 1 or 2, pointing away from the strike's origin. vy is 30, 32 or 34; with gravity at 1
    // per tick, vy 30 reaches the top after 30 ticks.
    float vx = static_cast<float>(1 + context().random().next() % 2);
    if (position_.x < origin.x)
        vx = -vx;
    velocity_ = Vec2<float>(vx, static_cast<float>(30 + 2 * (context().random().next() % 3)));
    setAction(kFireFlight);
}

void PartedEnemy::stepFlight(float f) {
    const Vec2<float> before = position_;
    const float oldVy = velocity_.y;
    // Velocity changes before position, so each tick moves by the updated speed.
    velocity_ += acceleration_ * f;
    position_ += velocity_ * f;
    // Strictly rising before: a top reached exactly at 0 hurts once, not again on the way down.
    if (oldVy > 0 && velocity_.y <= 0) {
        // Damage taken at the top of the arc is the slash damage scaled by fireStrikeFactor.
        Actor::takeDamage(slashDamage_ * fireStrikeFactor());
        if (health_ <= 0) {
            // Burnt up: no pieces, no XP, no orbs.
            countFireKill();
            // The rest of this step still runs; update then returns when it sees the cut state.
            setState(kCutApart);
        }
    }
    // The fire trail is shed only while rising or at the top of the arc.
    if (velocity_.y >= 0)
        shedFireTrail(*map_, before, position_, particleCount_);
    const float ground = actorManager_->groundHeight();
    // On reaching the ground while falling, only vy is zeroed; vx is kept.
    if (velocity_.y < 0 && position_.y < ground) {
        position_.y = ground;
        velocity_.y = 0;
        setAction(0);
    }
}

// The frame

void PartedEnemy::updateLayers(float dt) {
    // B is stepped first; it is the layer that A and C are set to by keepLayersInStep.
    layerB_.node->update(dt);
    layerA_.node->update(dt);
    layerC_.node->update(dt);
}

void PartedEnemy::update(float realDt, float dt) {
    // The hit timer counts down in real time, even after the enemy is cut apart.
    hitTimer_ -= realDt;
    if (isCutApart())
        return;
    // When the walk clocks report false, nothing else moves this frame. The callback sends the
    // enemy back to action 0 with no attack.
    const bool walks = stepWalkClocks(realDt, dt, [this] {
        setAction(0);
        setAttack(kNoAttack);
    });
    if (!walks)
        return;

    const Vec2<float> hero = nearestHero();
    const Vec2<float> heroVelocity = actorManager_->heroVelocity();
    if (state_ == kEntering) {
        enterStep(hero, dt);
        return;
    }
    updateLayers(dt);
    // Flight and movement work in ticks, while the entrance moves by dt in seconds.
    const auto f = static_cast<float>(actor_math::ticks(dt));
    if (action_ == kFireFlight)
        stepFlight(f);
    else
        moveStep(hero, heroVelocity, f);
    // A burn at the top of a flight can end the enemy in this very step.
    if (isCutApart())
        return;
    attackStep(hero, heroVelocity, f);
    keepInView(dt);
}

void PartedEnemy::enterStep(const Vec2<float>& hero, float dt) {
    // A strong shake freezes the entrance and takes dt off actionTimer_, which delays the moment
    // it reaches enterTime_.
    if (map_->shaking().strong) {
        actionTimer_ -= dt;
        return;
    }
    updateLayers(dt);
    position_ += velocity_ * dt;
    // Ends the entrance: stops the enemy, puts it on the ground exactly, and makes it active.
    if (actionTimer_ >= enterTime_) {
        const float ground = actorManager_->groundHeight();
        velocity_ = Vec2<float>();
        position_.y = ground;
        setState(kActive);
        onEntered();
        target_ = Vec2<float>(hero.x, ground);
    }
}

// Drawing

void PartedEnemy::drawLayers(float scale, const Vec2<float>& o, const Vec2<float>& offset,
                             const Transform& transform, bool aFirst) {
    // B is always drawn between the other two; aFirst chooses whether A or C goes under it.
    PartedLayer* first = aFirst ? &layerA_ : &layerC_;
    PartedLayer* last = aFirst ? &layerC_ : &layerA_;
    for (PartedLayer* layer : {first, &layerB_, last}) {
        // A negative x scale mirrors the layers when facing is 1.
        layer->node->scaleX = facing_ == 1 ? -scale : scale;
        layer->node->scaleY = scale;
        layer->node->drawAt(transform, position_ + o + offset);
    }
}

void PartedEnemy::drawFigure(float scale, const Vec2<float>& o, const Vec2<float>& offset,
                             const Transform& transform) {
    // Uses drawLayers' default order.
    drawLayers(scale, o, offset, transform);
}

void PartedEnemy::drawInOrder(const Vec2<float>& offset, const Rect<float>&,
                              const Transform& transform, bool aFirst) {
    // Draws at scale 1 from facingOffset, with every layer inside the tinted pass.
    drawTinted([&] { drawLayers(1, facingOffset(), offset, transform, aFirst); });
}

}  // namespace vosk
