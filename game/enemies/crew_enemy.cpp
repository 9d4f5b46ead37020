#include "game/enemies/crew_enemy.h"

#include <cmath>
#include <optional>

#include "engine/scene/animation_queue.h"
#include "engine/scene/composition.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/enemies/actor_colour.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/crew_cut_record.h"
#include "game/enemies/enemy_slash.h"
#include "game/hero/hero_manager.h"
#include "game/maps/map.h"

namespace vosk {

namespace {

constexpr int kCutOutlineChild = 2;
constexpr int kHitOutlineChild = 3;
constexpr int kAnchorChild = 4;
// What a missing piece of pack data is warned about, once per kind.
constexpr int kWarnNoBody = 0;
constexpr int kWarnFrontPicture = 5;
constexpr int kWarnBackPicture = 6;

constexpr float kHitCooldownAfterSplit = 0.05f;
constexpr float kEntranceLastPart = 0.19999998807907104f;

const Transform kIdentity;

}  // namespace

CrewEnemy::CrewEnemy(ActorManager* manager, Map* map, const EnemyKind& kind)
    : Actor(manager, map),
      frontNode_(std::make_unique<Node>(-1)),
      frontQueue_(std::make_unique<AnimationQueue>(frontNode_.get())),
      backNode_(std::make_unique<Node>(-1)),
      backQueue_(std::make_unique<AnimationQueue>(backNode_.get())),
      body_("Crew enemy", "body", {kCutOutlineChild, kHitOutlineChild, kAnchorChild}),
      kind_(kind) {
    sparkCount_ = context().fps() < 60.0f ? 8 : 4;
    preloadKindSounds(context().sound(), KindSounds{kSoundFolder, kSharedSounds});
}

CrewEnemy::~CrewEnemy() {
    releaseKindClips(clips_);
    body_.reset();
    backQueue_.reset();
    frontQueue_.reset();
    backNode_.reset();
    frontNode_.reset();
}

// Pack data

void CrewEnemy::makeClipTable() {
    makeKindClips(clips_, kind_.clips, variant_);
}

void CrewEnemy::setupClip(int index, int res, float speed) {
    setKindClip(clips_, kind_.clips, variant_, index, res, speed);
}

void CrewEnemy::releaseClips() {
    releaseKindClips(clips_);
}

void CrewEnemy::setBody(res::Id id) {
    body_.load(type_, id, kWarnNoBody);
}

Polygon CrewEnemy::cutOutline() const {
    return body_.cutOutline(type_);
}

Polygon CrewEnemy::hitOutline() const {
    return body_.hitOutline(type_);
}

Vec2<float> CrewEnemy::anchorPoint() const {
    return body_.anchorPoint(type_);
}

Node* CrewEnemy::layerPicture(const Node& layer) const {
    if (Node* child = spriteChild(const_cast<Node&>(layer), 0))
        return child;
    body_.warnOnce(type_, &layer == frontNode_.get() ? kWarnFrontPicture : kWarnBackPicture,
                   &layer == frontNode_.get() ? "front layer shows no picture"
                                              : "back layer shows no picture");
    return nullptr;
}

Image CrewEnemy::layerImage(const Node& layer) const {
    Node* picture = layerPicture(layer);
    return picture ? static_cast<const SpriteDrawable&>(*picture->drawable).image() : Image();
}

// Layers

Vec2<float> CrewEnemy::facingOffset() const {
    return Vec2<float>(facing_ == 1 ? -bodyOffset_.x : bodyOffset_.x, bodyOffset_.y);
}

Vec2<float> CrewEnemy::layerOffset(const Node& layer) const {
    Vec2<float> p;
    Node* child = const_cast<Node&>(layer).findChild(0);
    for (const Node* n = child; n; n = n->parent()) {
        const Vec2<float> scaled(p.x * n->scaleX, p.y * n->scaleY);
        p = Vec2<float>(n->x, n->y) + actor_math::turn(scaled, n->rotation);
    }
    return p;
}

Vec2<float> CrewEnemy::frontWorldPoint() const {
    return layerOffset(*frontNode_) + position_ + facingOffset();
}

Vec2<float> CrewEnemy::backWorldPoint() const {
    return layerOffset(*backNode_) + position_ + facingOffset();
}

Polygon CrewEnemy::frontOutline() const {
    Node* picture = layerPicture(*frontNode_);
    return picture ? picture->drawable->outline(kIdentity) : Polygon();
}

Polygon CrewEnemy::backOutline() const {
    Node* picture = layerPicture(*backNode_);
    return picture ? picture->drawable->outline(kIdentity) : Polygon();
}

void CrewEnemy::playBackClip(int clip, bool loop) {
    const AnimationClip& c = clips_.at(static_cast<size_t>(clip));
    if (loop)
        backQueue_->pushLooped(c.animation, c.speed);
    else
        backQueue_->push(c.animation, 1, c.speed);
}

void CrewEnemy::playFrontClip(int clip, bool loop) {
    const AnimationClip& c = clips_.at(static_cast<size_t>(clip));
    if (loop)
        frontQueue_->pushLooped(c.animation, c.speed);
    else
        frontQueue_->push(c.animation, 1, c.speed);
}

void CrewEnemy::playHitSound() {
    context().sound().playCue(
        res::Id(kSoundFolder, static_cast<uint16_t>(gameRandom() % kHitSounds)));
}

// The slash

void CrewEnemy::slashTest(const Vec2<float>& p0, const Vec2<float>& p1, int) {
    if (state_ != kActive || hitTimer_ > 0)
        return;
    const Vec2<float> at = position_ + facingOffset();
    const std::optional<EnemySlash> slash = slashAcross(hitOutline(), at, facing_ == 1, p0, p1);
    if (!slash || !splitsInTwo(cutOutline(), at, p0, p1))
        return;

    const bool damaged = takeDamage(slashDamage_);
    hitTimer_ = kHitCooldownAfterSplit;
    const Vec2<float> entry = slash->entry;
    const Vec2<float> exit = slash->exit;
    const bool killed = health_ <= 0;
    HeroManager* heroManager = heroes();
    if (killed) {
        if (heroManager)
            heroManager->addQuestXp(xpKill_);
        spawnKillRewards(*map_, actorManager_, *slash, healthOrbChance_, xpOrbChance_);
        slashEntry_ = SlashPoint{p0.x, p0.y, 1};
        slashExit_ = SlashPoint{p1.x, p1.y, 1};
    }
    if (heroManager)
        heroManager->onEnemySlashed(type_, killed);
    if (!damaged)
        return;
    if (killed)
        playHitSound();
    cutLine_ = CutLine{entry.x, entry.y, exit.x, exit.y};
    spawnSlashMark(*map_, *slash);
}

void CrewEnemy::cutIfActive(const Vec2<float>& entry, const Vec2<float>& exit) {
    if (state_ != kActive)
        return;
    if (attack_ >= 1 && attack_ <= 3)
        setAttack(0);
    cutApart(entry, exit);
}

void CrewEnemy::cutApart(const Vec2<float>& p0, const Vec2<float>& p1) {
    sentCut_ = CutLine{p0.x, p0.y, p1.x, p1.y};
    const Vec2<float> origin = position_ + facingOffset();
    const Vec2<float> frontAt = layerOffset(*frontNode_);
    const Vec2<float> backAt = layerOffset(*backNode_);
    Polygon front = frontOutline();
    front.translate(origin.x + frontAt.x, origin.y + frontAt.y);
    Polygon back = backOutline();
    back.translate(origin.x + backAt.x, origin.y + backAt.y);
    Polygon body = cutOutline();
    body.translate(origin.x, origin.y);

    // A layer without a picture (bad pack data) has nothing to cut and holds nothing back.
    const Polygon::CutResult frontSides = front.empty() ? Polygon::CutResult() : front.cut(p0, p1);
    const Polygon::CutResult backSides = back.empty() ? Polygon::CutResult() : back.cut(p0, p1);
    const Polygon::CutResult bodySides = body.cut(p0, p1);
    auto noPiece = [](const Polygon& outline, const Polygon::CutResult& sides) {
        return !outline.empty() && sides.first.empty() && sides.second.empty();
    };
    if (noPiece(front, frontSides) || noPiece(back, backSides) || bodySides.first.empty() ||
        bodySides.second.empty())
        return;

    area_ = body.signedArea();
    const bool mirrored = facing_ == 1;
    const Image frontImage = layerImage(*frontNode_);
    const Image backImage = layerImage(*backNode_);
    for (const bool first : {true, false}) {
        const auto side = [first](const Polygon::CutResult& r) -> const std::vector<Polygon>& {
            return first ? r.first : r.second;
        };
        CrewCutRecord record;
        record.origin = origin;
        record.frontOffset = frontAt;
        record.backOffset = backAt;
        record.weight = weight_;
        record.totalArea = area_;
        record.facing = facing_;
        record.bodyPoints = intoFrame(side(bodySides).front(), origin, mirrored);
        record.hasFront = !side(frontSides).empty();
        record.hasBack = !side(backSides).empty();
        // A layer with no piece here goes along whole, as placed, marked absent.
        record.frontPoints = record.hasFront
                                 ? intoFrame(side(frontSides).front(), origin + frontAt, mirrored)
                                 : front;
        record.backPoints =
            record.hasBack ? intoFrame(side(backSides).front(), origin + backAt, mirrored) : back;
        record.frontImage = frontImage;
        record.backImage = backImage;
        record.generation = generation_;
        record.slashStart = p0;
        record.slashEnd = p1;
        record.chordStart = Vec2<float>(cutLine_.x0, cutLine_.y0) - origin;
        record.chordEnd = Vec2<float>(cutLine_.x1, cutLine_.y1) - origin;
        record.firstSide = first;
        record.type = type_ + 1;
        handOver(record);
    }
    clearSlashPointsForward();
    setState(kCutApart);
}

void CrewEnemy::handOver(CrewCutRecord& record) {
    // A full pool leaves this piece out; the enemy goes all the same.
    actorManager_->cutSkipper(record);
}

// Powers

void CrewEnemy::applyPowerEffect(float duration) {
    if (state_ != kEntering && state_ != kActive)
        return;
    resetPending_ = true;
    stunTimer_ = duration;
}

void CrewEnemy::powerStrike(const Vec2<float>& origin) {
    if (state_ != kActive || action_ == kFireFlight)
        return;
    if (attack_ == 1 || attack_ == 2)
        setAttack(0);
    float vx = static_cast<float>(1 + gameRandom() % 2);
    if (position_.x < origin.x)
        vx = -vx;
    velocity_ = Vec2<float>(vx, static_cast<float>(30 + 2 * (gameRandom() % 3)));
    setAction(kFireFlight);
}

// Drawing

void CrewEnemy::drawLayers(float scale, const Vec2<float>& o, const Vec2<float>& offset,
                           const Transform& transform) {
    for (Node* layer : {backNode_.get(), frontNode_.get()}) {
        layer->scaleX = facing_ == 1 ? -scale : scale;
        layer->scaleY = scale;
    }
    backNode_->drawAt(transform, position_ + o + backOffset_ + offset);
    frontNode_->drawAt(transform, position_ + o + frontOffset_ + offset);
}

void CrewEnemy::draw(const Vec2<float>& offset, const Rect<float>&, const Transform& transform) {
    const bool tinted = damageTimer_ > 0;
    if (tinted)
        actor_colour::setSpriteColour(Actor::context(), damageColor_);
    drawLayers(1, facingOffset(), offset, transform);
    if (tinted)
        actor_colour::setSpriteColour(Actor::context(), actorManager_->stageColor());
}

void CrewEnemy::drawEntering(const Vec2<float>& offset, const Rect<float>&,
                             const Transform& transform) {
    // An entrance of no length is over at once.
    const float d = enterTime_ > 0 ? actionTimer_ / enterTime_ : 1.0f;
    actor_colour::setSpriteColour(
        Actor::context(), actor_colour::entranceColour(*actorManager_, d, kEntranceLastPart));
    drawLayers(d, facingOffset() * d, offset, transform);
}

ShadowParams CrewEnemy::shadowParams() const {
    return shadowOnGround(actorManager_->groundHeight());
}

}  // namespace vosk
