/*
 * Draws a hero: the body node with its colour override and mirroring, the power effects on the
 * effect node, and the stroke trail as chains of stamped sprites. Colour goes through the world
 * context's sprite colour and override flag. drawBody leaves the stage colour in force, and both
 * trail paths leave the override off. While a hit flash or the wind is on, the body's pictures are
 * switched to the combiner environment for the draw and back to modulation after it.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/engine.h"
#include "engine/render/tex_env_mode.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/world_context.h"
#include "game/hero/hero.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// Degrees per radian, 180 / pi, for the node rotation.
constexpr float kRadiansToDegrees = 57.29578f;
constexpr uint8_t kWindAlpha = 60;
// Distance between stamps at scale 1; a piece's step is this times the piece's start scale.
constexpr float kStampSpacing = 8;
// Bounds for a stamp's scale: a fresh point gets 0.75, and one at or past the time limit gets
// 0.25.
constexpr float kMinStampScale = 0.25f;
constexpr float kMaxStampScale = 0.75f;
constexpr Rgba kSkin0Trail(255, 0, 0, 255);
constexpr Rgba kSkin1Trail(205, 6, 248, 255);
// Indexes into trailNodes_; stampTrail draws nothing for an index whose node is null.
enum TrailSprite { kStamp = 0, kSegmentStart = 1, kRunEnd = 2 };

// Negates y before atan2: a step along +x gives 0 degrees, and one along -y gives 90.
float degreesOf(const Vec2<float>& d) {
    return std::atan2(-d.y, d.x) * kRadiansToDegrees;
}

// Points the pictures of a subtree at the texturing environment given: modulation draws them
// in their own colours, the combiner as a shape of the vertex colour with the pictures' alpha.
void setPictureEnvironment(Node& node, const vre::TexEnvMode* env) {
    if (node.drawable && node.drawable->isKindOf(SpriteDrawable::classTypeId)) {
        auto& sprite = static_cast<SpriteDrawable&>(*node.drawable);
        // The sprite's context is copied and fetched again from the engine with the new
        // environment. Only an enabled first unit with a different environment is changed, so a
        // repeated call leaves sprites as they are.
        vre::ContextDesc desc(*sprite.context);
        if (desc.units[0].enabled && desc.units[0].env != env) {
            desc.units[0].env = env;
            sprite.setContext(vre::Engine::current()->getContext(desc));
        }
    }
    // Recurses into every child, so the whole subtree is switched.
    for (Node& child : node.children())
        setPictureEnvironment(child, env);
}

}  // namespace

// Writes the world context's shared colour and flag; every sprite drawn afterwards uses them until
// the next call.
void Hero::setOverride(bool on, const Rgba& colour) {
    const WorldContext& world = context();
    world.spriteColour() = colour;
    world.overrideSpriteColour() = on;
}

void Hero::drawBody(const Vec2<float>& offset, const Transform& transform) {
    motion_.drawOffset = offset;
    const Rgba stage = map_->colours().stage;
    const bool wind = powers_.timers[0] > 0;
    if (vitals_.hitFlash.time > 0)
        setOverride(true, vitals_.hitFlash.colour);
    // Set after the flash, so when both are on the wind colour wins.
    if (wind)
        setOverride(true, Rgba(stage.r, stage.g, stage.b, kWindAlpha));

    // Skin 1's clips are drawn facing left, skin 0's facing right.
    const bool mirrored = identity_.skin == 1 ? motion_.facing == 1 : motion_.facing == 0;
    bodyNode_->scaleY = 1;
    bodyNode_->scaleX = mirrored ? -1.0f : 1.0f;
    // Mirroring flips the x scale and the body offset's x together. For example, an offset x of 4
    // on a mirrored hero is drawn at position x - 4.
    const Vec2<float> body(mirrored ? -motion_.bodyOffset.x : motion_.bodyOffset.x,
                           motion_.bodyOffset.y);
    // The pictures are drawn in colour, so a flash or the wind would only darken them: while
    // either is on the body is drawn as a shape of the override colour instead.
    const bool shape = vitals_.hitFlash.time > 0 || wind;
    if (shape)
        setPictureEnvironment(*bodyNode_, &vre::texEnvCombine);
    bodyNode_->drawAt(transform, motion_.position + body + offset);
    // Always restores modulation, not whatever environment was there before.
    if (shape)
        setPictureEnvironment(*bodyNode_, &vre::texEnvModulate);

    // The stage colour stays in force after drawBody returns, and also applies to the wind and
    // fire clips below.
    setOverride(true, stage);
    if (wind)
        effectNode_->drawAt(transform, motion_.effectAnchor + motion_.windEffectOffset + offset);
    // The water strike is drawn without the override, in its own colours, at the strike position.
    if (powers_.code == kPowerWater) {
        setOverride(false, stage);
        effectNode_->drawAt(transform, motion_.strikePosition + offset);
    }
    // Fire is drawn 65 units along y from the effect anchor.
    if (powers_.code == kPowerFire)
        effectNode_->drawAt(transform, motion_.effectAnchor + Vec2<float>(0, 65) + offset);
}

void Hero::drawTrail(const Vec2<float>& offset, const Transform& transform) {
    const WorldContext& world = context();
    // A hero is remote when the host draws the second player's hero or a guest draws the first
    // player's; single play is neither.
    const bool remote = (world.isHost() && identity_.heroId == kSecondPlayerHeroId) ||
                        (world.isGuest() && identity_.heroId == kFirstPlayerHeroId);
    if (!remote && phase_.state != kHeroGesture)
        drawTrailStamps(offset, transform);
    // Turns the override off but keeps the current colour, whether or not any stamps were drawn.
    setOverride(false, world.spriteColour());
}

void Hero::drawTrailAlways(const Vec2<float>& offset, const Transform& transform) {
    // Skips the remote and gesture checks of drawTrail.
    drawTrailStamps(offset, transform);
    setOverride(false, context().spriteColour());
}

void Hero::stampTrail(int sprite, float x, float y, float rotation, float scale,
                      const Vec2<float>& offset, const Transform& transform) {
    // sprite is a TrailSprite index; a missing node draws nothing.
    Node* node = trailNodes_[static_cast<size_t>(sprite)].get();
    if (!node)
        return;
    // Position, rotation and scale go on the node itself, which is then drawn at the offset alone.
    node->x = x;
    node->y = y;
    node->rotation = rotation;
    node->scaleX = node->scaleY = scale;
    node->drawAt(transform, offset);
}

// Every cut piece of a segment is stamped from its first point to its end, bending toward the
// piece after it; the stamps shrink as the point ages against the stroke time limit.
void Hero::drawTrailStamps(const Vec2<float>& offset, const Transform& transform) {
    // Fewer than two points make no piece, and the colour override is left as it was.
    if (stroke_.pointCount < 2)
        return;
    // Skins other than 0 and 1 keep whatever colour is already set.
    if (identity_.skin == 0)
        setOverride(true, kSkin0Trail);
    else if (identity_.skin == 1)
        setOverride(true, kSkin1Trail);

    // pointCount is capped at the array capacity.
    const int count = std::min(stroke_.pointCount, kStrokeCapacity);
    auto scaleOf = [this](const StrokePoint& p) {
        // A time limit of zero or less counts as 1. With limit 1, time 0 gives 1 clamped to 0.75,
        // time 0.5 gives 0.625, and time 1 or 2 gives 0.25.
        const float limit = stroke_.timeLimit > 0 ? stroke_.timeLimit : 1.0f;
        return std::clamp(1 - 0.75f * (p.time / limit), kMinStampScale, kMaxStampScale);
    };
    auto cutPiece = [this, count](int i) {
        // A piece runs from point i to i+1 when point i has status 1 and both share a segment. An
        // index with no next point is never a piece.
        if (i < 0 || i + 1 >= count)
            return false;
        const StrokePoint& p = stroke_.points[static_cast<size_t>(i)];
        return p.status == 1 && stroke_.points[static_cast<size_t>(i + 1)].segment == p.segment;
    };

    for (int i = 0; i + 1 < count; ++i) {
        if (!cutPiece(i))
            continue;
        const StrokePoint& p = stroke_.points[static_cast<size_t>(i)];
        const StrokePoint& q = stroke_.points[static_cast<size_t>(i + 1)];
        const Vec2<float> from(p.x, p.y), d(q.x - p.x, q.y - p.y);
        const float angle = degreesOf(d);
        const float length = heroLength(d);
        const float startScale = scaleOf(p);
        const bool following = cutPiece(i + 1);
        Vec2<float> bend;
        float endScale = startScale;
        // When the next piece continues the run, the stamps bow toward it and their scale eases to
        // the next point's scale.
        if (following) {
            const StrokePoint& r = stroke_.points[static_cast<size_t>(i + 2)];
            bend = Vec2<float>(r.x - q.x, r.y - q.y);
            endScale = scaleOf(q);
        }
        // For example, 49 units at scale 0.75 give a step of 6; 49 / 6 truncates to 8, and j from
        // 0 to 8 gives 9 stamps. A piece shorter than one step gives 0, so one stamp still lands
        // on the first point.
        const int stamps = std::max(0, static_cast<int>(length / (kStampSpacing * startScale)));
        for (int j = 0; j <= stamps; ++j) {
            const float t = stamps > 0 ? static_cast<float>(j) / static_cast<float>(stamps) : 0;
            // Stamps are placed by fixed steps, not by t times the length, so the last one falls
            // at most a step short of q.
            const float along = stamps > 0 ? kStampSpacing * startScale * static_cast<float>(j) : 0;
            const float reach = length > 0 ? along / length : 0;
            Vec2<float> at = from + d * reach;
            // t - t squared is 0 at both ends and peaks at 0.25 when t = 0.5, so the bow never
            // moves the piece's ends.
            if (following)
                at += bend * (t - t * t);
            const float scale = startScale + (endScale - startScale) * t;
            stampTrail(kStamp, at.x, at.y, angle, scale, offset, transform);
        }
        // Only the last piece of a run gets the end sprite at q, at q's own scale.
        if (!following)
            stampTrail(kRunEnd, q.x, q.y, angle, scaleOf(q), offset, transform);
        // The start sprite marks the first piece of each segment and is drawn after that piece's
        // stamps.
        const bool segmentStart =
            i == 0 || stroke_.points[static_cast<size_t>(i - 1)].segment != p.segment;
        if (segmentStart)
            stampTrail(kSegmentStart, p.x, p.y, angle, startScale, offset, transform);
    }
}

}  // namespace vosk
