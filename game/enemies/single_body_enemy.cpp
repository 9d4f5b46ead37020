/*
 * Drives an enemy drawn as one animated root node, with clips from `clips_` played through an
 * animation queue built on that node. The `setUpBody` overloads chain from orb record to kill
 * record to body record: they take the record's values, stand the figure on its anchor, and may
 * pick a random facing; `startActive` then builds the clip table and enters the active state. Each
 * frame, `beginFrame` runs the timers and holds back an entering enemy until its enter time
 * passes. A landed slash goes through `slashTest`, and `cutApart` splits the picture and body
 * outlines into two `BodyCutRecord`s handed to the actor manager.
 */
#include "game/enemies/single_body_enemy.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/app/app.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/composition.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/game_configs.h"
#include "game/enemies/actor_colour.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/body_cut_record.h"
#include "game/enemies/enemy_slash.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// What a missing piece of pack data is warned about, once per kind.
constexpr int kWarnNoShape = -1;
// Fractions of `healthMax_` that split health into phases 0 to 3, read by `healthPhase`.
constexpr double kPhaseBounds[3] = {0.75, 0.5, 0.25};
// Share of `healthMax_` given back to a kind with a defeat event when its health would reach zero.
constexpr float kRestoredHealth = 0.2f;
constexpr int kWarnNoPicture = 4;

// The first 90% of the finish time fades stage colour into death colour; the last 10% fades death
// colour to transparent.
constexpr float kFinishFadeSplit = 0.9f;
// The burning's particles, and every particle's throw.
constexpr int kBurnParticlesSlow = 30;
// The slow count is used below 60 fps and the fast count at or above it.
constexpr int kBurnParticlesFast = 15;
constexpr float kFastFps = 60;
// `next() % 171 - 85` gives a throw angle from -85 to 85 degrees, each scaled by the speed below.
constexpr int kParticleAngles = 171;
constexpr int kParticleMaxAngle = 85;
constexpr double kParticleSpeed = 2.9;

// The shape: child 1 the cut outline, 2 the hit outline, 3 the anchor.
const LayeredEnemy::FigureSpec kSingleBodyFigureSpec{
    "Single-body enemy", "shape", {1, 2, 3}, kWarnNoShape, 0.2f};

// The bounding rect's larger-y edge; `cutApart` compares it to decide which piece is the upper
// one.
float topOf(const Polygon& piece) {
    const Rect<float> r = piece.boundingRect();
    return r.origin.y + r.size.y;
}

}  // namespace

// The root node is made first because the queue holds its pointer; a non-negative game-over hint
// overwrites the profile's tip.
SingleBodyEnemy::SingleBodyEnemy(ActorManager* manager, ActorPlace* map, const EnemyKind& kind)
    : LayeredEnemy(manager, map, kSingleBodyFigureSpec, kind),
      rootNode_(std::make_unique<Node>(-1)),
      animationQueue_(std::make_unique<AnimationQueue>(rootNode_.get())) {
    type_ = kind.type;
    if (kind.gameOverHint >= 0)
        context().profile().play.gameOverTip = kind.gameOverHint;
}

// The queue is reset before the root node it was built on.
SingleBodyEnemy::~SingleBodyEnemy() {
    releaseKindClips(clips_);
    figure_.reset();
    animationQueue_.reset();
    rootNode_.reset();
}

// Set-up

void SingleBodyEnemy::setUpBody(const BodyRecordValues& record) {
    // The record is taken before the figure is stood; random facing uses the draw's low bit, 0 or
    // 1.
    takeBodyRecord(record);
    standFigure();
    if (kind_.randomFacing)
        facing_ = static_cast<int>(context().random().next() & 1);
}

// Adds the kill experience on top of the body record.
void SingleBodyEnemy::setUpBody(const KillRecordValues& record) {
    setUpBody(static_cast<const BodyRecordValues&>(record));
    xpKill_ = record.xpKill;
}

// Adds the orb chances on top of the kill record.
void SingleBodyEnemy::setUpBody(const OrbRecordValues& record) {
    setUpBody(static_cast<const KillRecordValues&>(record));
    xpOrbChance_ = record.xpOrbChance;
    healthOrbChance_ = record.healthOrbChance;
}

void SingleBodyEnemy::takeBodyRecord(const BodyRecordValues& record) {
    takeRecord(record);
    attackDistance_ = record.attackDistance;
    attackDamage_ = record.attackDamage;
    // With spread, the speed is 0.7 to 1.2 of the run maximum; a draw of 1300 gives 1300 % 501 =
    // 298, so (700 + 298) / 1000 = 0.998 × `speedRunMax`.
    speed_ =
        kind_.spreadSpeed
            ? record.speedRunMax * static_cast<float>(700 + context().random().next() % 501) / 1000
            : record.speedRunMax;
}

void SingleBodyEnemy::standFigure() {
    setShape(kind_.shape);
    // x moves the anchor onto the position; y sets the cut outline's origin y at `kind_.lift`, so
    // an origin y of -24 with lift 0 gives 24.
    bodyOffset_ = Vec2<float>(-anchorPoint().x, kind_.lift - cutOutline().boundingRect().origin.y);
}

// Resets the action clock and aims at the hero's current position; only action 0 starts clip 0,
// looped.
void SingleBodyEnemy::setProjectileAction(int action) {
    action_ = action;
    actionTimer_ = 0;
    target_ = actorManager_->heroPosition();
    if (action == 0)
        playClip(0, true);
}

// Shadow width is the kind's share of the hit outline's width, e.g. 0.5 × 28 = 14.
void SingleBodyEnemy::startActive(int action) {
    makeClipTable();
    state_ = kActive;
    setAction(action);
    preloadKindSounds(context().sound(), kind_.sounds);
    shadowWidth_ = kind_.shadowShare * hitOutline().boundingRect().size.x;
}

// Pack data

Node* SingleBodyEnemy::picture() const {
    return layerPicture(*rootNode_, kWarnNoPicture, "shows no picture (key 0)");
}

Image SingleBodyEnemy::pictureImage() const {
    return imageOf(picture());
}

Polygon SingleBodyEnemy::bodyOutline() const {
    return outlineOf(picture());
}

// The picture

Vec2<float> SingleBodyEnemy::pictureOffset() const {
    return mirroredChildOffset(*rootNode_);
}

Vec2<float> SingleBodyEnemy::bodyWorldPoint() const {
    return pictureOffset() + position_ + facingOffset();
}

// Returns the first phase whose bound health exceeds; with max 100, health 80 gives 0, 67 gives 1,
// 40 gives 2 and 25 gives 3, since 25 is not above 25.
int SingleBodyEnemy::healthPhase() const {
    const double h = health_;
    for (int p = 0; p < 3; ++p) {
        if (h > static_cast<double>(healthMax_) * kPhaseBounds[p])
            return p;
    }
    return 3;
}

// Kinds without a defeat event use the plain actor rule. The others never die here: at zero health
// they go back to 20% of max (20 of 100) and post the story event, or its stairway variant, with
// the type as value, then return false.
bool SingleBodyEnemy::takeDamage(float amount) {
    if (kind_.defeatEvent == 0)
        return Actor::takeDamage(amount);
    loseHealth(amount);
    if (health_ > 0)
        return true;
    health_ = kRestoredHealth * healthMax_;
    context().post(WorldEvent::storyEvent(
        map_->place().stairway ? kind_.stairwayDefeatEvent : kind_.defeatEvent,
        static_cast<float>(type_)));
    return false;
}

// The queue is cleared first, so an out-of-range index leaves no clip playing.
void SingleBodyEnemy::playClip(int index, bool looped) {
    animationQueue_->clear();
    if (index < 0 || static_cast<size_t>(index) >= clips_.size())
        return;
    const AnimationClip& c = clips_[static_cast<size_t>(index)];
    if (looped)
        animationQueue_->pushLooped(c.animation, c.speed);
    else
        animationQueue_->push(c.animation, 1, c.speed);
}

// True once the root's animation time reaches its length.
bool SingleBodyEnemy::clipDone() const {
    const AnimationControl control(rootNode_.get());
    return control.time() >= control.length();
}

// The frame

void SingleBodyEnemy::advanceClock(float realDt, float dt) {
    // Hit and damage cooldowns run on real time; the enter and action timers and the node run on
    // game time.
    hitTimer_ -= realDt;
    target_ = actorManager_->heroPosition();
    enterTimer_ += dt;
    actionTimer_ += dt;
    damageTimer_ -= realDt;
    rootNode_->update(dt);
}

void SingleBodyEnemy::advanceTimers(float realDt, float dt) {
    advanceClock(realDt, dt);
    strikeTimer_ -= realDt;
    // The stun's last frame restarts the action it held.
    if (stunTimer_ >= 0 && realDt >= stunTimer_)
        actionTimer_ = 0;
    stunTimer_ -= realDt;
}

// Returns false while entering, including the frame that switches to active, so the caller skips
// the rest of that frame.
bool SingleBodyEnemy::beginFrame(float realDt, float dt) {
    advanceTimers(realDt, dt);
    if (state_ != kEntering)
        return true;
    if (enterTimer_ >= enterTime_)
        setState(kActive);
    return false;
}

// Moves by `k` times the velocity; `fall` drifts before it accelerates, so each step moves with
// the old velocity.
void SingleBodyEnemy::drift(double k) {
    position_.x = static_cast<float>(position_.x + k * velocity_.x);
    position_.y = static_cast<float>(position_.y + k * velocity_.y);
}

void SingleBodyEnemy::accelerate(double k, double share) {
    velocity_.x = static_cast<float>(velocity_.x + k * share * acceleration_.x);
    velocity_.y = static_cast<float>(velocity_.y + k * share * acceleration_.y);
}

void SingleBodyEnemy::fall(double k) {
    drift(k);
    accelerate(k);
}

void SingleBodyEnemy::burn(const Vec2<float>& before) {
    // Particles are thrown only while a power strike's burn time is left; the front margin goes
    // right when facing 0 and left when facing 1.
    if (!(strikeTimer_ > 0))
        return;
    // The front margin lies on the side the kind faces.
    const BurnMargins& m = burnMargins_;
    Particles p;
    p.left = facing_ == 1 ? m.back : m.front;
    p.right = facing_ == 1 ? m.front : m.back;
    p.top = m.top;
    p.slowCount = kBurnParticlesSlow;
    p.fastCount = kBurnParticlesFast;
    throwParticles(before, p);
}

// Scatters particles over the box swept from `before` to the current position, in hundredths of
// units. With x0 1000, x1 1200, left 50 and right 30, spanX is 281 and x falls from 9.50 to 12.30.
// Each throw speed is 2.9 × 0.80 to 1.20.
void SingleBodyEnemy::throwParticles(const Vec2<float>& before, const Particles& particles) {
    const std::optional<actor_math::HundredthsBox> box =
        actor_math::sweptHundredths(before, position_);
    if (!box)
        return;
    const auto [x0, x1, y0, y1] = *box;
    const long spanX = x1 - x0 + particles.left + particles.right + 1;
    const long spanY = y1 - y0 + particles.top + 1;
    // An empty or inverted span throws nothing, which also keeps the modulo off zero.
    if (spanX <= 0 || spanY <= 0)
        return;
    const long left = x0 - particles.left;
    const int n = context().fps() < kFastFps ? particles.slowCount : particles.fastCount;
    for (int i = 0; i < n; ++i) {
        EffectSpawn e;
        e.position.x = static_cast<float>(context().random().next() % spanX + left) / 100;
        e.position.y = static_cast<float>(context().random().next() % spanY + y0) / 100;
        const double b =
            static_cast<double>(context().random().next() % kParticleAngles - kParticleMaxAngle) *
            actor_math::kDegreesToRadians;
        const double s = static_cast<double>(context().random().next() % 41 + 80);
        e.vector = Vec2<float>(static_cast<float>(std::sin(b) * kParticleSpeed * s * 0.01),
                               static_cast<float>(std::cos(b) * kParticleSpeed * s * 0.01));
        e.scale = particles.scale;
        e.secondScale = 0.8f;
        e.kind = particles.kind;
        map_->spawnEffect(EffectKind::Spray, e);
    }
}

// The slash

void SingleBodyEnemy::slashTest(const Vec2<float>& p0, const Vec2<float>& p1, int) {
    // The slash id is ignored, and an enemy at zero health or below takes no slash.
    if (!(health_ > 0))
        return;
    bool damaged = false;
    const std::optional<EnemySlash> slash = landSlash(p0, p1, damaged);
    if (!slash)
        return;
    const Vec2<float> entry = slash->entry;
    const Vec2<float> exit = slash->exit;
    // The cut line is kept only on a kill; `cutApart` reads it back for each piece's entry and
    // exit.
    if (health_ <= 0) {
        payKill(*slash, p0, p1);
        cutLine_ = CutLine{entry.x, entry.y, exit.x, exit.y};
    }
    // A kind that refuses the damage (a projectile, a boss at its defeat) hears and shows
    // nothing of the hit.
    if (!damaged)
        return;
    const bool killed = health_ <= 0;
    if (killed)
        playHitSound();
    if (HeroManager* heroManager = heroes())
        heroManager->onEnemySlashed(type_, killed);
    spawnSlashMark(*map_, *slash);
}

void SingleBodyEnemy::cutIfActive(const Vec2<float>& entry, const Vec2<float>& exit) {
    if (state_ != kActive)
        return;
    if (action_ == 1 || action_ == 2)
        setAction(0);
    cutApart(entry, exit);
}

// Both outlines are cut in world space. The cut is dropped if it misses a present picture on both
// sides or fails to split the body in two; otherwise two pieces are handed over and the enemy
// becomes cut apart.
void SingleBodyEnemy::cutApart(const Vec2<float>& p0, const Vec2<float>& p1) {
    sentCut_ = CutLine{p0.x, p0.y, p1.x, p1.y};
    const Vec2<float> reference = position_ + facingOffset();
    const Vec2<float> q = pictureOffset();
    // Both outlines are cut where they lie unmirrored at the mirrored offset; only the pieces
    // are mirrored back.
    Polygon pictureOutline = bodyOutline();
    pictureOutline.translate(reference.x + q.x, reference.y + q.y);
    Polygon body = cutOutline();
    body.translate(reference.x, reference.y);
    // A picture missing from the pack (warned about) holds nothing back: the pieces go
    // without one.
    const Polygon::CutResult pictureSides =
        pictureOutline.empty() ? Polygon::CutResult() : pictureOutline.cut(p0, p1);
    if (!pictureOutline.empty() && pictureSides.first.empty() && pictureSides.second.empty())
        return;
    const Polygon::CutResult bodySides = body.cut(p0, p1);
    if (bodySides.first.empty() || bodySides.second.empty())
        return;

    area_ = body.signedArea();
    const bool mirrored = facing_ == 1;
    const Image image = pictureImage();
    const Polygon firstPicture =
        pictureSides.first.empty() ? Polygon()
                                   : intoFrame(pictureSides.first.front(), reference + q, mirrored);
    const Polygon secondPicture =
        pictureSides.second.empty()
            ? Polygon()
            : intoFrame(pictureSides.second.front(), reference + q, mirrored);
    const Polygon firstBody = intoFrame(bodySides.first.front(), reference, mirrored);
    const Polygon secondBody = intoFrame(bodySides.second.front(), reference, mirrored);
    // The piece whose top edge lies at the larger y is flagged as the cut-up one.
    const bool firstUp = topOf(firstBody) >= topOf(secondBody);
    for (const bool first : {true, false}) {
        BodyCutRecord record;
        record.position = reference;
        record.paintPosition = q;
        record.weight = weight_;
        record.area = area_;
        record.facing = facing_;
        record.cutPiece = first ? firstBody : secondBody;
        const Polygon& own = first ? firstPicture : secondPicture;
        const Polygon& other = first ? secondPicture : firstPicture;
        record.hasPicturePiece = !own.empty();
        // A side without its own picture piece carries the other's, unflagged.
        record.picturePiece = own.empty() ? other : own;
        record.image = image;
        record.generation = generation_;
        record.slashStart = p0;
        record.slashEnd = p1;
        record.cutEntry = Vec2<float>(cutLine_.x0, cutLine_.y0) - reference;
        record.cutExit = Vec2<float>(cutLine_.x1, cutLine_.y1) - reference;
        record.isCutUp = first == firstUp;
        // Pieces carry the enemy's type plus one.
        record.type = type_ + 1;
        handOver(record);
    }
    clearSlashPointsForward();
    setState(kCutApart);
}

void SingleBodyEnemy::handOver(BodyCutRecord& record) {
    // A full pool leaves this piece out; the enemy goes all the same.
    actorManager_->cutGorilla(record);
}

// Powers

void SingleBodyEnemy::powerStrike(const Vec2<float>&) {
    // Sets the burn time that `burn` checks; the damage is the slash damage times the fire-strike
    // factor.
    strikeTimer_ = kBurnTime;
    takeDamage(slashDamage_ * fireStrikeFactor());
    if (health_ <= 0)
        countFireKill();
}

// Drawing

std::optional<Rgba> SingleBodyEnemy::fadeColour() const {
    if (state_ != kFinishing)
        return std::nullopt;
    // Progress through the finish: at 0.45 the blend is halfway from stage to death colour, at
    // 0.95 halfway from death colour to clear.
    const float c = finishTimer_ / finishTime_;
    return c < kFinishFadeSplit
               ? actor_colour::blend(actorManager_->stageColor(), actorManager_->deathColor(),
                                     c / kFinishFadeSplit)
               : actor_colour::blend(actorManager_->deathColor(), Rgba(0, 0, 0, 0),
                                     (c - kFinishFadeSplit) / (1 - kFinishFadeSplit));
}

void SingleBodyEnemy::drawFigure(float scale, const Vec2<float>& o, const Vec2<float>& offset,
                                 const Transform& transform) {
    // A negative x scale mirrors the figure when it faces 1.
    rootNode_->scaleX = facing_ == 1 ? -scale : scale;
    rootNode_->scaleY = scale;
    rootNode_->drawAt(transform, position_ + o + drawOffset_ + offset);
}

}  // namespace vosk
