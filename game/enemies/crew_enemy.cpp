/*
 * Runs a crew enemy made of two layer nodes, each driven by its own animation queue. The front and
 * back pictures are each the layer's key-0 child. A lethal cut splits the body outline and both
 * layer outlines along the slash. Each of the two sides becomes a CrewCutRecord that the actor
 * manager turns into a piece. The fire-flight strike launches the enemy, and drawing scales both
 * layers by the facing and draws back before front.
 */
#include "game/enemies/crew_enemy.h"

#include <cmath>
#include <optional>

#include "engine/scene/animation_queue.h"
#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/crew_cut_record.h"
#include "game/enemies/enemy_slash.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// What a missing piece of pack data is warned about, once per kind.
constexpr int kWarnNoBody = 0;
// Separate warning slots for the two layers; picture() picks one by which node it is given.
constexpr int kWarnFrontPicture = 5;
constexpr int kWarnBackPicture = 6;

// The body: child 2 the cut outline, 3 the hit outline, 4 the anchor.
const LayeredEnemy::FigureSpec kCrewFigureSpec{
    "Crew enemy", "body", {2, 3, 4}, kWarnNoBody, 0.19999998807907104f};

}  // namespace

// Each queue is built on its node's pointer, so the header must keep each node declared before its
// queue for this initialiser order to hold.
CrewEnemy::CrewEnemy(ActorManager* manager, ActorPlace* map, const EnemyKind& kind)
    : LayeredEnemy(manager, map, kCrewFigureSpec, kind),
      frontNode_(std::make_unique<Node>(-1)),
      frontQueue_(std::make_unique<AnimationQueue>(frontNode_.get())),
      backNode_(std::make_unique<Node>(-1)),
      backQueue_(std::make_unique<AnimationQueue>(backNode_.get())) {
    // Below 60 fps it uses 8 sparks, otherwise 4: 59.9 gives 8 and 60 gives 4.
    sparkCount_ = context().fps() < 60.0f ? 8 : 4;
}

// The queues are reset before the nodes they were built on.
CrewEnemy::~CrewEnemy() {
    releaseKindClips(clips_);
    figure_.reset();
    backQueue_.reset();
    frontQueue_.reset();
    backNode_.reset();
    frontNode_.reset();
}

// Pack data

Node* CrewEnemy::picture(const Node& layer) const {
    // The node's address decides the layer: any node other than frontNode_ is treated as the back
    // layer.
    const bool front = &layer == frontNode_.get();
    return layerPicture(layer, front ? kWarnFrontPicture : kWarnBackPicture,
                        front ? "front layer shows no picture" : "back layer shows no picture");
}

// Layers

// Mirrored by the facing now, not by the scale the layer's last draw left on it.
Vec2<float> CrewEnemy::layerOffset(const Node& layer) const {
    return mirroredChildOffset(layer);
}

Vec2<float> CrewEnemy::frontWorldPoint() const {
    // Uses the same origin as cutApart: position plus facingOffset, then the layer's offset.
    return layerOffset(*frontNode_) + position_ + facingOffset();
}

Vec2<float> CrewEnemy::backWorldPoint() const {
    return layerOffset(*backNode_) + position_ + facingOffset();
}

Polygon CrewEnemy::frontOutline() const {
    return outlineOf(picture(*frontNode_));
}

Polygon CrewEnemy::backOutline() const {
    return outlineOf(picture(*backNode_));
}

void CrewEnemy::playBackClip(int clip, bool loop) {
    // clips_.at throws std::out_of_range on a bad index; a non-looped clip is queued to play once.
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

// The slash

// The cut line is kept for every blow taken.
void CrewEnemy::slashTest(const Vec2<float>& p0, const Vec2<float>& p1, int) {
    walkerSlashTest(p0, p1, true);
}

void CrewEnemy::cutIfActive(const Vec2<float>& entry, const Vec2<float>& exit) {
    if (state_ != kActive)
        return;
    if (attack_ >= 1 && attack_ <= 3)
        setAttack(0);
    cutApart(entry, exit);
}

void CrewEnemy::cutApart(const Vec2<float>& p0, const Vec2<float>& p1) {
    // Keeps the whole slash segment, not its meeting points with the outline.
    sentCut_ = CutLine{p0.x, p0.y, p1.x, p1.y};
    // All outlines are moved into world space: the layers by origin plus their offset, the body by
    // origin alone.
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
    // Gives up when a layer that has an outline gets no piece on either side, or when either body
    // side is empty; then nothing is handed over and the state is unchanged.
    auto noPiece = [](const Polygon& outline, const Polygon::CutResult& sides) {
        return !outline.empty() && sides.first.empty() && sides.second.empty();
    };
    if (noPiece(front, frontSides) || noPiece(back, backSides) || bodySides.first.empty() ||
        bodySides.second.empty())
        return;

    // Taken from the whole uncut body in world space; both records carry it as totalArea.
    area_ = body.signedArea();
    const bool mirrored = facing_ == 1;
    const Image frontImage = imageOf(picture(*frontNode_));
    const Image backImage = imageOf(picture(*backNode_));
    // Two passes make two records, the first side then the second, flagged by firstSide.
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
        // Only the first polygon of each side's list is kept.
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
        // The chord comes from cutLine_, where the slash met the outline, relative to origin;
        // slashStart and slashEnd stay in world space.
        record.chordStart = Vec2<float>(cutLine_.x0, cutLine_.y0) - origin;
        record.chordEnd = Vec2<float>(cutLine_.x1, cutLine_.y1) - origin;
        record.firstSide = first;
        record.type = type_ + 1;
        handOver(record);
    }
    // Runs only after both records are handed over.
    clearSlashPointsForward();
    setState(kCutApart);
}

void CrewEnemy::handOver(CrewCutRecord& record) {
    // A full pool leaves this piece out; the enemy goes all the same.
    actorManager_->cutSkipper(record);
}

// Powers

void CrewEnemy::powerStrike(const Vec2<float>& origin) {
    // Does nothing unless active, or while already in fire flight.
    if (state_ != kActive || action_ == kFireFlight)
        return;
    if (attack_ == 1 || attack_ == 2)
        setAttack(0);
    // Two separate random draws. For draws 3 and 5, vx = 1 + 3 % 2 = 2 and vy = 30 + 2 * (5 % 3) =
    // 34. vx turns negative when the enemy is left of origin, pushing it away.
    float vx = static_cast<float>(1 + context().random().next() % 2);
    if (position_.x < origin.x)
        vx = -vx;
    velocity_ = Vec2<float>(vx, static_cast<float>(30 + 2 * (context().random().next() % 3)));
    setAction(kFireFlight);
}

// Drawing

void CrewEnemy::drawFigure(float scale, const Vec2<float>& o, const Vec2<float>& offset,
                           const Transform& transform) {
    for (Node* layer : {backNode_.get(), frontNode_.get()}) {
        // Facing 1 mirrors both layers with a negative scaleX; this is set again on every draw.
        layer->scaleX = facing_ == 1 ? -scale : scale;
        layer->scaleY = scale;
    }
    // The back layer is drawn first so the front layer covers it.
    backNode_->drawAt(transform, position_ + o + backOffset_ + offset);
    frontNode_->drawAt(transform, position_ + o + frontOffset_ + offset);
}

}  // namespace vosk
