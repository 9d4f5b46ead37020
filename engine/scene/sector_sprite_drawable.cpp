/*
 * Draws a picture clipped to a pie slice about its centre as textured quads. emit transforms the
 * four corners and queues an element holding them, the angles and the colour, where an active
 * override wins. fill builds the corner vertices with their texels and draws the whole quad for an
 * exact 0 to 360 sweep. Otherwise it finds where the start and end angles meet the edges, then
 * fans quads about the centre through the corners in between. edgePoint reads scratch_, so fill
 * must set scratch_ before calling it.
 */
#include "engine/scene/sector_sprite_drawable.h"

#include <cassert>
#include <cmath>
#include <memory>

#include "engine/render/engine.h"
#include "engine/render/quads_vertex_buffer.h"
#include "engine/render/sprite_colour_override.h"
#include "engine/scene/page_lost.h"

namespace vosk {

namespace {

using Quads = vre::QuadsVertexBuffer<vre::TexturedVertex>;

vre::TexturedVertex vertexAt(const Vec2<float>& p, const Rgba& c, int s, int t) {
    return vre::TexturedVertex{
        p.x, p.y, c.r, c.g, c.b, c.a, static_cast<int16_t>(s), static_cast<int16_t>(t)};
}

// The vertex at fraction f from a to b; texels truncated.
vre::TexturedVertex between(const vre::TexturedVertex& a, const vre::TexturedVertex& b, float f) {
    // The colour is copied from a; only the position and texels move.
    vre::TexturedVertex v = a;
    v.x = a.x + f * (b.x - a.x);
    v.y = a.y + f * (b.y - a.y);
    v.s = truncateTexel(a.s + f * (b.s - a.s));
    v.t = truncateTexel(a.t + f * (b.t - a.t));
    return v;
}

// End vertex of each side going round: side 0 is the top edge from V1 to V3, then the right
// edge V3 to V2, the bottom edge V2 to V0 and the left edge V0 to V1.
constexpr int kSideFrom[4] = {1, 3, 2, 0};
constexpr int kSideTo[4] = {3, 2, 0, 1};

int sideOf(float angle) {
    // Each side owns a quarter turn centred on it: 45 up to 135 is the right side, and so on.
    // Anything outside those three ranges, such as 350 or 400, falls to side 0, the top.
    if (angle >= 45 && angle < 135) {
        return 1;
    }
    if (angle >= 135 && angle < 225) {
        return 2;
    }
    if (angle >= 225 && angle < 315) {
        return 3;
    }
    return 0;
}

}  // namespace

SectorSpriteDrawable::SectorSpriteDrawable(const Image& image, float startAngle, float endAngle,
                                           const Rgba& color)
    : SpriteDrawable(image, color), startAngle(startAngle), endAngle(endAngle) {}

void SectorSpriteDrawable::emit(const Transform& t) {
    if (pageLost(image()))
        return;
    const Rgba* override = SpriteColourOverride::current();
    Vec2<float> corners[4];
    quadCorners(t, corners);
    vre::Engine::current()->addElement(
        std::make_unique<SectorSpriteElement>(this, corners, override ? *override : color));
}

SectorSpriteElement::SectorSpriteElement(const SectorSpriteDrawable* sprite,
                                         const Vec2<float> (&corners)[4], const Rgba& color)
    : DrawElement(sprite->context,
                  vre::boundsOf(corners, corners + 4, [](const Vec2<float>& p) { return p; })),
      startAngle_(sprite->startAngle),
      endAngle_(sprite->endAngle),
      sprite_(sprite),
      color_(color) {
    for (int i = 0; i < 4; ++i) {
        corners_[i] = corners[i];
    }
}

vre::TexturedVertex SectorSpriteElement::edgePoint(float angle, int* side) const {
    *side = sideOf(angle);
    // f runs from the side's start to its end. Angle 0 on side 0 gives 0.5+0.5·tan 0° = 0.5, the
    // middle of the top. Angle 45 falls on side 1 and gives 0.5+0.5·tan(−45°) = 0, which is V3.
    const float f = 0.5f + 0.5f * tanf((angle - *side * 90.0f) * 3.1415927f / 180);
    return between(scratch_[kSideFrom[*side]], scratch_[kSideTo[*side]], f);
}

void SectorSpriteElement::fill(vre::VertexBufferBase* buffer) {
    assert(buffer && buffer->formatId() == Quads::kFormatId);
    auto* quads = static_cast<Quads*>(buffer);
    const TexelRect& r = sprite_->image().texels;
    const int s1 = static_cast<int16_t>(r.x + r.w);
    const int t1 = static_cast<int16_t>(r.y + r.h);
    // Vertex 0 takes the rectangle's texel origin, 1 takes t1, 2 takes s1 and 3 takes both; the
    // side tables use these numbers.
    const vre::TexturedVertex v[4] = {
        vertexAt(corners_[0], color_, r.x, r.y), vertexAt(corners_[1], color_, r.x, t1),
        vertexAt(corners_[2], color_, s1, r.y), vertexAt(corners_[3], color_, s1, t1)};
    // Only exactly 0 and 360, in either order, draws the whole picture as a single quad.
    if ((startAngle_ == 0 && endAngle_ == 360) || (startAngle_ == 360 && endAngle_ == 0)) {
        quads->addQuad(v[0], v[1], v[2], v[3]);
        return;
    }
    // edgePoint reads scratch_, so scratch_ is filled before either end is found.
    scratch_.assign(v, v + 4);

    // The centre, texels truncated after each halving.
    const vre::TexturedVertex q =
        between(between(v[0], v[1], 0.5f), between(v[2], v[3], 0.5f), 0.5f);

    int startSide;
    int endSide;
    const vre::TexturedVertex start = edgePoint(startAngle_, &startSide);
    const vre::TexturedVertex end = edgePoint(endAngle_, &endSide);

    // With both ends on one side, the slice is either a sliver inside that side or nearly a full
    // turn, and d decides which.
    if (startSide == endSide) {
        // fmodf rather than repeated steps of 360, which stop changing a huge float.
        float d = endAngle_ - startAngle_;
        if (d > 360) {
            d = fmodf(d, 360);
            if (d == 0) {
                d = 360;
            }
        }
        // Example: start 30 and end 20 give d = −10, which becomes 350, so the fan is drawn. Start
        // 10 and end 20 give d = 10, so a single sliver is drawn.
        if (d < 0) {
            d = fmodf(d, 360);
            if (d < 0) {
                d += 360;
            }
        }
        if (d < 90) {
            // Equal angles give d = 0, and nothing is drawn.
            if (startAngle_ != endAngle_) {
                // The sliver is a triangle sent as a quad with the end point repeated.
                quads->addQuad(start, end, q, end);
            }
            return;
        }
    }

    // The slice as a fan about the centre: the start point, the corners passed going round,
    // the end point.
    vre::TexturedVertex points[6];
    int n = 0;
    points[n++] = start;
    int side = startSide;
    // The loop starts at startSide, adds each side's end corner and moves on until it reaches
    // endSide. Because it is a do-while, ends on the same side make a full lap of four corners, so
    // points holds at most six entries.
    do {
        points[n++] = scratch_[kSideTo[side]];
        side = (side + 1) % 4;
    } while (side != endSide);
    points[n++] = end;
    // With n = 3, one quad takes points 0, 1, the centre and 2. With n = 4, a second quad takes
    // points 2, 3 and the centre twice.
    for (int j = 2;; j += 2) {
        if (j < n) {
            quads->addQuad(points[j - 2], points[j - 1], q, points[j]);
        } else {
            if (j == n) {
                quads->addQuad(points[j - 2], points[j - 1], q, q);
            }
            break;
        }
    }
}

}  // namespace vosk
