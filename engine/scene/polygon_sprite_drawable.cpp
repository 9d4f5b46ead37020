/*
 * Turns a picture clipped to a polygon into textured quads for the render engine. The drawable
 * copies the outline's points, keeps a second copy as texture points, and triangulates once at
 * construction. On each emit it queues one element that holds the frame's transform and colour,
 * unless the picture's page is lost. An active colour override replaces the sprite's own colour.
 * When the flush fills the element, each triangle becomes one quad: positions go through the
 * transform, and texels are computed from the centre-relative points offset by the texel
 * rectangle's corner. The element reads the sprite through a pointer at fill time, so the sprite
 * must still exist when the flush runs.
 */
#include "engine/scene/polygon_sprite_drawable.h"

#include <cassert>
#include <memory>

#include "engine/render/engine.h"
#include "engine/render/quads_vertex_buffer.h"
#include "engine/render/sprite_colour_override.h"
#include "engine/scene/page_lost.h"

namespace vosk {

// The indices come from a Polygon rebuilt from the copied points, so they index points and
// texturePoints alike, since both start equal.
PolygonSpriteDrawable::PolygonSpriteDrawable(const Image& image, const Polygon& polygon,
                                             const Rgba& color)
    : SpriteDrawable(image, color),
      points(polygon.points()),
      texturePoints(points),
      indices(Polygon(points).drawIndices()) {}

void PolygonSpriteDrawable::emit(const Transform& t) {
    // When the page is lost, no element is queued for this frame.
    if (pageLost(image()))
        return;
    const Rgba* override = SpriteColourOverride::current();
    vre::Engine::current()->addElement(
        std::make_unique<PolygonSpriteElement>(this, t, override ? *override : color));
}

PolygonSpriteElement::PolygonSpriteElement(const PolygonSpriteDrawable* sprite, const Transform& t,
                                           const Rgba& color)
    : DrawElement(sprite->context, Rect<float>()), sprite_(sprite), transform_(t), color_(color) {
    needsDestroy_ = false;
    // The bounds are the box of the placed texture points, snapping included, so they cover the
    // same positions fill draws.
    const std::vector<Vec2<float>>& points = sprite->texturePoints;
    bounds_ = vre::boundsOf(points.begin(), points.end(),
                            [this](const Vec2<float>& p) { return placed(p); });
}

Vec2<float> PolygonSpriteElement::placed(const Vec2<float>& p) const {
    const Transform& t = transform_;
    const Vec2<float> at(t.a * p.x + t.b * p.y + t.tx, t.c * p.x + t.d * p.y + t.ty);
    // Without nearest, placement is the plain affine map: with a=d=1, b=c=0, tx=10 and ty=5, the
    // point (2,3) lands at (12,8).
    if (!sprite_->nearest)
        return at;
    return Vec2<float>(SpriteDrawable::snap(at.x), SpriteDrawable::snap(at.y));
}

void PolygonSpriteElement::fill(vre::VertexBufferBase* buffer) {
    using Quads = vre::QuadsVertexBuffer<vre::TexturedVertex>;
    assert(buffer && buffer->formatId() == Quads::kFormatId);
    auto* quads = static_cast<Quads*>(buffer);
    const TexelRect& r = sprite_->image().texels;
    // Texture points are measured from the picture's centre; texels from its corner.
    const float hw = sprite_->image().width * 0.5f;
    const float hh = sprite_->image().height * 0.5f;
    // Example with width 64, r.w 64 and r.x 100: hw is 32 and sx is 1, so q.x of -32 gives texel
    // 100 and q.x of 32 gives 164.
    const float sx = sprite_->image().width / r.w;
    const float sy = sprite_->image().height / r.h;
    const std::vector<Vec2<float>>& points = sprite_->texturePoints;
    auto vertex = [&](size_t i) {
        const Vec2<float>& q = points[i];
        const Vec2<float> p = placed(q);
        return vre::TexturedVertex{p.x,
                                   p.y,
                                   color_.r,
                                   color_.g,
                                   color_.b,
                                   color_.a,
                                   truncateTexel(r.x + (q.x + hw) * sx),
                                   truncateTexel(r.y + (q.y + hh) * sy)};
    };
    const std::vector<uint16_t>& indices = sprite_->indices;
    const size_t count = points.size();
    // Indices are read in threes, and a trailing one or two are ignored.
    for (size_t k = 0; k + 2 < indices.size(); k += 3) {
        const size_t i0 = indices[k];
        const size_t i1 = indices[k + 1];
        const size_t i2 = indices[k + 2];
        // A triangle naming a point past the end is skipped instead of being read out of range.
        if (i0 >= count || i1 >= count || i2 >= count) {
            continue;
        }
        // The fourth vertex sits at the third's position but takes the texel rectangle's far
        // corner.
        vre::TexturedVertex v3 = vertex(i2);
        v3.s = static_cast<int16_t>(r.x + r.w);
        v3.t = static_cast<int16_t>(r.y + r.h);
        quads->addQuad(vertex(i0), vertex(i1), vertex(i2), v3);
    }
}

}  // namespace vosk
