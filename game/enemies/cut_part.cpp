/*
 * Carries a piece cut off an enemy from its build to its end. buildPiece sets the entrance time
 * and roll limit, then build derives the area, weight, throw velocity, spin and nodes from a
 * start. update then steps by state: it waits out the entrance, flies under gravity with spin,
 * lands and rolls, sheds debris along the cut chord and fades. The part ends in kCutApart, where
 * it neither steps nor draws. slashTest stores a slash's crossing in cutLine_; cutApart then
 * splits the outline and every layer, passes each side to handOver, and ends this part.
 */
#include "game/enemies/cut_part.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/scene/polygon_sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_colour.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

constexpr int kNoNetworkId = -1000;
constexpr float kThrowSpin = 100.0f;
constexpr float kRollSpin = 4.712389f;
constexpr float kDropInterval = 0.05f;
constexpr int kMinDrops = 2;
constexpr int kMaxDrops = 20;
constexpr float kLongestChord = 200;
// Converts a frame's seconds to steps in update: dt 0.03 gives f of about 1.
constexpr double kStepsPerSecond = 33.333333;
// Shadow scale falls from 1 at the ground to 0 at 400 units above it: 200 above gives 0.5.
constexpr double kShadowFade = -400.0;
constexpr uint16_t kSoundFolder = pack::kEnemySoundFolder;
// Landing cues run from index 6 to 11 in the sound folder.
constexpr int kFirstLandingSound = 6;
constexpr int kLandingSounds = 6;

using actor_math::turn;

}  // namespace

CutPart::CutPart(ActorManager* manager, ActorPlace* map, const Rules& rules)
    : Actor(manager, map), rules_(rules), finishTime_(rules.finishTime) {}

// Leaves node empty; build makes a node only for a layer it keeps present.
CutLayer cutLayer(const Polygon& points, const Image& image, const Vec2<float>& paintPosition,
                  bool present) {
    CutLayer layer;
    layer.points = points;
    layer.image = image;
    layer.paintPosition = paintPosition;
    layer.present = present;
    return layer;
}

CutPart::~CutPart() = default;

void CutPart::buildPiece(const LayeredCutRecord& record, std::vector<CutLayer> layers) {
    // A first-generation record enters for 0.5 s, any later one for 0.1 s.
    enterTime_ = record.generation == 0 ? 0.5f : 0.1f;
    // With rollBase 500 and rollSpread 1 the draw adds 0, so the limit is 0.5 × rollAngle.
    rollLimit_ =
        static_cast<float>((rules_.rollBase + context().random().next() % rules_.rollSpread) *
                           0.001 * rules_.rollAngle);
    if (rules_.quickInSlowMotion && actorManager_ && actorManager_->isSlowMotion())
        enterTime_ = 0.001f;
    CutPartStart start = startOfRecord(record);
    start.layers = std::move(layers);
    // Throw speed is a whole number from 12 to 15.
    const auto throwSpeed = static_cast<float>(12 + context().random().next() % 4);
    build(std::move(start), throwSpeed);
}

void CutPart::build(CutPartStart start, float throwSpeed) {
    position_ = start.position;
    velocity_ = start.velocity;
    rotation_ = start.rotation;
    facing_ = start.facing;
    type_ = start.type;
    generation_ = start.generation + 1;
    networkId_ = kNoNetworkId;
    outline_ = std::move(start.outline);
    layers_ = std::move(start.layers);
    stateTimer_ = 0;
    state_ = kEntering;
    area_ = 0;
    // area_ sums the signed areas of every present layer, including those of zero or negative
    // area. Those layers are then dropped without a node, so they lower area_.
    for (CutLayer& layer : layers_) {
        if (layer.points.empty())
            layer.present = false;
        if (!layer.present)
            continue;
        const float a = layer.points.signedArea();
        area_ += a;
        if (a <= 0) {
            layer.present = false;
            continue;
        }
        layer.node = std::make_unique<Node>(std::make_unique<PolygonSpriteDrawable>(
            layer.image, layer.points, Rgba(255, 255, 255, 255)));
    }
    // Rotation, radius and rolling all work about the outline's centroid.
    rotationCenter_ = outline_.centroid();
    const Rect<float> bounds = outline_.boundingRect();
    // radius_ is the farthest bounding-box corner from the centroid; keepInView uses it to turn
    // roll angle into distance.
    const Vec2<float> corners[] = {bounds.origin, bounds.origin + bounds.size,
                                   Vec2<float>(bounds.right(), bounds.bottom()),
                                   Vec2<float>(bounds.left(), bounds.top())};
    radius_ = 0;
    for (const Vec2<float>& corner : corners)
        radius_ = std::max(radius_, actor_math::length(corner - rotationCenter_));
    shadowWidth_ = 0.8f * bounds.size.x;
    updateTranslates();
    // A part of area minCutArea_ or less skips its life and ends at once.
    if (area_ <= minCutArea_) {
        stateTimer_ = 0;
        state_ = kCutApart;
    }
    // Weight is the start's weight scaled by this part's share of the total area, with a floor of
    // 1. Weight 10 with area 400 of 1600 gives 2.5; area 100 gives 0.625, raised to 1.
    weight_ = start.totalArea != 0 ? start.weight * area_ / start.totalArea : start.weight;
    weight_ = std::max(weight_, 1.0f);
    const Vec2<float> d = actor_math::unit(start.slashEnd - start.slashStart);
    // The start's velocity is replaced by the slash normal times throwSpeed: left of the slash for
    // the first side, right otherwise. A slash (0,0)→(10,10) at speed 12 gives the first side
    // about (-8.5, 8.5).
    velocity_ =
        start.firstSide ? Vec2<float>(-d.y, d.x) * throwSpeed : Vec2<float>(d.y, -d.x) * throwSpeed;
    const float sense = rules_.spinFromSlash ? -d.y : velocity_.x;
    // Lighter parts spin faster: weight 2.5 gives ±40.
    spin_ = sense > 0 ? kThrowSpin / weight_ : -kThrowSpin / weight_;
    chordStart_ = start.chordStart;
    chordEnd_ = start.chordEnd;
    dropTimer_ = 0;
    seen_ = true;
}

void CutPart::updateTranslates() {
    for (CutLayer& layer : layers_) {
        if (layer.present)
            layer.translate = turn(layer.paintPosition - rotationCenter_, rotation_);
    }
}

Vec2<float> CutPart::unmirrored(const Vec2<float>& v) const {
    return mirrorsSlash() ? Vec2<float>(-v.x, v.y) : v;
}

Vec2<float> CutPart::toWorld(const Vec2<float>& v) const {
    return position_ + rotationCenter_ + turn(unmirrored(v) - rotationCenter_, rotation_);
}

void CutPart::setState(int state) {
    stateTimer_ = 0;
    state_ = state;
}

// The frame

void CutPart::update(float realDt, float dt) {
    // A two-player guest never drops a cut part for want of world-state records.
    seen_ = true;
    // Counted on real time, and even after the part is cut apart.
    hitTimer_ -= realDt;
    if (state_ == kCutApart)
        return;
    stateTimer_ += dt;
    dropTimer_ += dt;
    const auto f = static_cast<float>(dt * kStepsPerSecond);
    if (state_ == kEntering) {
        // The entrance only waits; the part does not move until kActive.
        if (enterTime_ <= stateTimer_)
            setState(kActive);
    } else if (state_ == kActive) {
        stepActive(f);
        updateTranslates();
        shedDrops(false);
    } else if (state_ == kFinishing) {
        stepFinishing(f);
        shedDrops(true);
        if (finishTime_ <= stateTimer_)
            setState(kCutApart);
    }
    // keepInView itself acts only while active.
    if (state_ == kEntering || state_ == kActive || state_ == kFinishing)
        keepInView(dt);
}

void CutPart::stepActive(float f) {
    if (rules_.velocityFirst) {
        // From rest with gravity (0,-1) and f 1, this order moves the part down 1 in the step; the
        // other order moves it 0.
        velocity_ += gravity_ * f;
        position_ += velocity_ * f;
    } else {
        position_ += velocity_ * f;
        velocity_ += gravity_ * f;
    }
    rotation_ += f * spin_;
}

void CutPart::stepFinishing(float) {
    updateTranslates();
}

void CutPart::shedDrops(bool finishing) {
    // At most one burst per 0.05 s of game time; the excess over the interval is dropped on reset.
    if (!(dropTimer_ > kDropInterval))
        return;
    dropTimer_ = 0;
    const Vec2<float> c = rotationCenter_;
    // The chord ends are turned with the part, relative to its rotation centre.
    const Vec2<float> a = turn(chordStart_ - c, rotation_);
    const Vec2<float> b = turn(chordEnd_ - c, rotation_);
    // A chord made from bad pack data may not be finite: it sheds nothing.
    const float half = actor_math::length(b - a) * 0.5f;
    if (!std::isfinite(half))
        return;
    // The half-chord length sets the count. Active: a 30-long chord gives 15 drops, clamped to
    // 2–20. Finishing: half 15, finishTime 1 and stateTimer 0.2 give 15 × 0.8 / 4 = 3, which
    // shrinks to 0 by the end.
    const int k = static_cast<int>(std::min(half, 1e6f));
    int n = 0;
    if (finishing)
        n = std::min(static_cast<int>(k * (finishTime_ - stateTimer_) / (finishTime_ * 4)),
                     kMaxDrops);
    else
        n = std::clamp(k, kMinDrops, kMaxDrops);
    for (int i = 0; i < n; ++i) {
        // t runs from 0 to 1 in steps of 0.01. Each drop starts on the chord and is pushed away
        // from the rotation centre at a speed of 0 to 6.
        const float t = static_cast<float>(context().random().next() % 101) * 0.01f;
        const Vec2<float> p = a + (b - a) * t;
        const Vec2<float> u = actor_math::unit(p - c);
        const auto speed = static_cast<float>(context().random().next() % 7);
        EffectSpawn drop;
        drop.position = position_ + c + p;
        drop.vector = u * speed;
        drop.scale = 1.0f;
        map_->spawnEffect(EffectKind::Debris, drop);
    }
}

void CutPart::keepInView(float dt) {
    if (state_ == kCutApart)
        return;
    if (state_ != kActive)
        return;
    Vec2<float> offset;
    // Ground contact counts only while the part is not rising.
    const bool contact = touchesGround(offset) && velocity_.y <= 0;
    if (contact) {
        // Landing stops the motion and lifts the part out by the penetration's y.
        velocity_ = Vec2<float>();
        position_.y += offset.y;
        if (!grounded_) {
            grounded_ = true;
            // The cue plays once, on the first contact; grounded_ is never cleared here.
            playLandingSound();
        }
    }
    if (contact || grounded_) {
        // Rolling keeps the spin's sign but fixes its rate. The part moves in x by the angle
        // turned times half the radius.
        spin_ = spin_ > 0 ? kRollSpin : -kRollSpin;
        const float r = dt * spin_;
        rolled_ += r;
        position_.x += r * radius_ * 0.5f;
    }
    // Passing the roll limit either way starts the fade.
    if (rolled_ > rollLimit_ || rolled_ < -rollLimit_)
        setState(kFinishing);
}

bool CutPart::touchesGround(Vec2<float>& offset) const {
    // The outline is turned about the rotation centre in the part's frame. The ground is the
    // horizontal line at groundHeight less position_.y in that frame.
    Polygon turned = outline_;
    turned.translate(-rotationCenter_.x, -rotationCenter_.y)
        .rotate(rotation_)
        .translate(rotationCenter_.x, rotationCenter_.y);
    const float line = actorManager_->groundHeight() - position_.y;
    const auto [normal, lift] = turned.penetration(Vec2<float>(0, line), Vec2<float>(1, line));
    offset = lift;
    return normal != Vec2<float>() || lift != Vec2<float>();
}

void CutPart::playLandingSound() {
    context().sound().playCue(res::Id(
        kSoundFolder,
        static_cast<uint16_t>(kFirstLandingSound + context().random().next() % kLandingSounds)));
}

// Drawing

void CutPart::draw(const Vec2<float>& offset, const Rect<float>&, const Transform& transform) {
    if (state_ == kCutApart)
        return;
    const bool fading = state_ == kFinishing;
    if (fading) {
        // t is the finishing fraction. With fadeSplit 0.5 and t 0.75, the colour is halfway from
        // the death colour to transparent.
        const float t = stateTimer_ / finishTime_;
        const float s = rules_.fadeSplit;
        const Rgba colour = t < s ? actor_colour::blend(actorManager_->stageColor(),
                                                        actorManager_->deathColor(), t / s)
                                  : actor_colour::blend(actorManager_->deathColor(),
                                                        Rgba(0, 0, 0, 0), (t - s) / (1 - s));
        // The sprite colour is shared, so the stage colour is put back after the layers are drawn;
        // otherwise later sprites would carry the fade.
        actor_colour::setSpriteColour(Actor::context(), colour);
    }
    for (CutLayer& layer : layers_) {
        if (!layer.present)
            continue;
        layer.node->rotation = rotation_;
        // Facing values other than 0 and 1 leave the node's scale unchanged.
        if (facing_ == 0 || facing_ == 1) {
            layer.node->scaleX = facing_ == 1 ? -1.0f : 1.0f;
            layer.node->scaleY = 1;
        }
        layer.node->drawAt(transform, position_ + rotationCenter_ + layer.translate + offset);
    }
    if (fading)
        actor_colour::setSpriteColour(Actor::context(), actorManager_->stageColor());
}

ShadowParams CutPart::shadowParams() const {
    const float ground = map_->groundHeight();
    // While finishing, the scale also shrinks linearly to 0 with the state timer.
    auto s = static_cast<float>((static_cast<double>(position_.y) - ground) / kShadowFade + 1.0);
    if (state_ == kFinishing)
        s *= 1 - stateTimer_ / finishTime_;
    // A zero scale yields an empty shadow marked by -1.
    if (s <= 0)
        return ShadowParams{0, 0, 0, 0, -1};
    return ShadowParams{position_.x, ground, s * shadowWidth_, s, 0};
}

// Slashes

void CutPart::slashTest(const Vec2<float>& from, const Vec2<float>& to, int) {
    const bool slashable = state_ == kActive || (rules_.slashableEntering && state_ == kEntering);
    if (!slashable || !(area_ > minCutArea_))
        return;
    Vec2<float> p0 = from;
    Vec2<float> p1 = to;
    // The slash is turned back by -rotation_ about the world rotation centre, so the test runs
    // against the unturned outline.
    if (rotation_ != 0) {
        const Vec2<float> w = position_ + rotationCenter_;
        p0 = w + turn(p0 - w, -rotation_);
        p1 = w + turn(p1 - w, -rotation_);
    }
    // Under mirrorSlash while facing right, the slash is reflected about position_.x to match the
    // unmirrored outline.
    if (rules_.mirrorSlash && facing_ == 1) {
        p0.x = 2 * position_.x - p0.x;
        p1.x = 2 * position_.x - p1.x;
    }
    float tMin = 0;
    float tMax = 0;
    // tMin and tMax lie along p0→p1. A crossing entirely before p0 or after p1 is ignored.
    if (!outline_.lineIntersection(p0 - position_, p1 - position_, tMin, tMax) || tMin > 1.0f ||
        tMax < 0)
        return;
    // Entry and exit keep the whole transformed slash; cutLine_ below keeps only the chord.
    slashEntry_ = SlashPoint{p0.x, p0.y, 1};
    slashExit_ = SlashPoint{p1.x, p1.y, 1};
    const Vec2<float> entry = p0 + (p1 - p0) * tMin;
    Vec2<float> exit = p0 + (p1 - p0) * tMax;
    // A chord longer than 200 collapses to its entry point, so no drops spread along it.
    if (actor_math::length(exit - entry) > kLongestChord)
        exit = entry;
    // The chord is stored in the transformed world frame; cutApart reads it as the new parts'
    // chord.
    cutLine_ = CutLine{entry.x, entry.y, exit.x, exit.y};
}

void CutPart::cutIfActive(const Vec2<float>& entry, const Vec2<float>& exit) {
    if (state_ == kActive || (rules_.slashableEntering && state_ == kEntering))
        cutApart(entry, exit);
}

void CutPart::cutApart(const Vec2<float>& p0, const Vec2<float>& p1) {
    const Vec2<float> a = p0 - position_;
    const Vec2<float> b = p1 - position_;
    // The outline is cut relative to position_. Each layer is cut relative to its own paint
    // position, unmirrored.
    const Polygon::CutResult outlineSides = outline_.cut(a, b);
    std::vector<Polygon::CutResult> layerSides;
    for (const CutLayer& layer : layers_) {
        // A mirrored layer's picture sits at its paint position's mirror image in the frame.
        const Vec2<float> at = unmirrored(layer.paintPosition);
        layerSides.push_back(layer.present ? layer.points.cut(a - at, b - at)
                                           : Polygon::CutResult());
    }
    // A slash that leaves either side empty cuts nothing; the part stays as it was.
    if (outlineSides.first.empty() || outlineSides.second.empty()) {
        clearSlashPointsForward();
        return;
    }
    // The pieces fly off the slash as the world saw it; mirroring swaps its sides.
    const Vec2<float> slashStart = toWorld(a);
    const Vec2<float> slashEnd = toWorld(b);
    // The chord is stored relative to position_ and unmirrored, as shedDrops reads it.
    const Vec2<float> chordStart = unmirrored(Vec2<float>(cutLine_.x0, cutLine_.y0) - position_);
    const Vec2<float> chordEnd = unmirrored(Vec2<float>(cutLine_.x1, cutLine_.y1) - position_);
    for (const bool first : {true, false}) {
        CutPartSide side;
        // Only the first polygon on each side is kept.
        side.outline = (first ? outlineSides.first : outlineSides.second).front();
        // The new part keeps the frame but turns about its own centroid c: moved by s - R(s),
        // s this part's rotation centre less c, it shows its piece where this part did.
        const Vec2<float> shift = rotationCenter_ - side.outline.centroid();
        // With rotation 0 the shift cancels and the position is unchanged. Otherwise the offset
        // keeps the piece in place while it turns about its own centroid.
        side.position = position_ + shift - turn(shift, rotation_);
        for (size_t i = 0; i < layers_.size(); ++i) {
            const std::vector<Polygon>& pieces = first ? layerSides[i].first : layerSides[i].second;
            // A layer with no piece on this side keeps its whole polygon but is marked absent.
            side.layerPresent.push_back(!pieces.empty());
            side.layerPoints.push_back(pieces.empty() ? layers_[i].points : pieces.front());
        }
        side.slashStart = slashStart;
        side.slashEnd = slashEnd;
        // Mirroring swaps which side of the world slash a piece lies on.
        side.firstSide = first != mirrorsSlash();
        side.chordStart = chordStart;
        side.chordEnd = chordEnd;
        handOver(side);
    }
    // This part ends only after both sides are handed over.
    setState(kCutApart);
}

}  // namespace vosk
