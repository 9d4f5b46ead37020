/*
 * Builds the render contexts and per-frame elements for sprites and cropped sprites. A
 * SpriteDrawable gets its context from its image's texture page and a blend, and caches from unit
 * 0's sampling whether to snap corners (nearest). emit maps the picture's centred corners through
 * a transform into an element for the current engine. Elements keep a pointer to their drawable
 * and read its texels, and for cropped sprites also its crop and colour, only when the flush fills
 * them. CroppedSpriteDrawable trims each side by a fraction, both in geometry and in texels, and
 * passes texel arithmetic through truncateTexel.
 */
#include "engine/scene/sprite_drawable.h"

#include <cassert>
#include <cmath>
#include <memory>

#include "engine/render/blend_mode.h"
#include "engine/render/engine.h"
#include "engine/render/quads_vertex_buffer.h"
#include "engine/render/sprite_colour_override.h"
#include "engine/render/tex_env_mode.h"
#include "engine/render/texture.h"
#include "engine/scene/page_lost.h"

namespace vosk {

namespace {

// The tests rely on an equal description returning the same context, so contexts can be compared
// by pointer.
vre::Context* contextFor(const vre::ContextDesc& desc) {
    return vre::Engine::current()->getContext(desc);
}

// A null context, or a unit without sampling, counts as not nearest.
bool samplesNearest(const vre::Context* c) {
    const vre::TextureSampling* s = c ? c->unit(0).getSampling() : nullptr;
    return s && s->isNearest();
}

Rect<float> cornerBounds(const Vec2<float> (&c)[4]) {
    return vre::boundsOf(c, c + 4, [](const Vec2<float>& p) { return p; });
}

// The corners must come in quadCorners order: corner 1 pairs with (s0,t1) and corner 2 with
// (s1,t0).
void addTexturedQuad(vre::VertexBufferBase* buffer, const Vec2<float> (&c)[4], const Rgba& color,
                     int s0, int t0, int s1, int t1) {
    using Quads = vre::QuadsVertexBuffer<vre::TexturedVertex>;
    assert(buffer && buffer->formatId() == Quads::kFormatId);
    auto vertex = [&](int i, int s, int t) {
        return vre::TexturedVertex{c[i].x,
                                   c[i].y,
                                   color.r,
                                   color.g,
                                   color.b,
                                   color.a,
                                   static_cast<int16_t>(s),
                                   static_cast<int16_t>(t)};
    };
    static_cast<Quads*>(buffer)->addQuad(vertex(0, s0, t0), vertex(1, s0, t1), vertex(2, s1, t0),
                                         vertex(3, s1, t1));
}

}  // namespace

vre::ContextDesc SpriteDrawable::makeContextDesc(const Image& image, const vre::BlendMode* blend) {
    vre::ContextDesc desc(GL_TRIANGLES);
    desc.setBuffer(vre::Engine::current()->buffers().quadsBuffer<vre::TexturedVertex>());
    // A picture without a page (an unreadable pack entry) draws untextured rather than with
    // a context that would expire at the next flush.
    if (image.texture) {
        desc.setUnit(vre::TextureUnitState(0, image.texture, &vre::texEnvModulate));
    }
    desc.setBlend(blend);
    return desc;
}

vre::ContextDesc SpriteDrawable::makeContextDesc(const Image& image) {
    // A picture without a page has no pixel format to ask, so it takes the opaque blend.
    bool alpha = image.texture && image.texture->pixelFormat()->hasAlpha();
    return makeContextDesc(image, alpha ? vre::BlendMode::alphaBlend() : vre::BlendMode::opaque());
}

SpriteDrawable::SpriteDrawable(const Image& image, const Rgba& color, vre::Context* context)
    : DrawableKind(color, context), nearest(samplesNearest(context)), image_(image) {}

SpriteDrawable::SpriteDrawable(const Image& image, const Rgba& color, const vre::BlendMode* blend)
    : SpriteDrawable(image, color, contextFor(makeContextDesc(image, blend))) {}

SpriteDrawable::SpriteDrawable(const Image& image, const Rgba& color)
    : SpriteDrawable(image, color, contextFor(makeContextDesc(image))) {}

// The outline goes round the rectangle, (-,-), (-,+), (+,+), (+,-), unlike the quad's vertex
// order.
Polygon SpriteDrawable::outline(const Transform& t) const {
    float hw = image_.width * 0.5f;
    float hh = image_.height * 0.5f;
    const Vec2<float> corners[4] = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
    return outlineOf(t, corners, 4);
}

// Worked values: 0.5 gives floor(1.0) + 0.375 = 1.375, -0.5 gives 0.375, and -1.5 gives -0.625.
float SpriteDrawable::snap(float v) {
    return floorf(v + 0.5f) + 0.375f;
}

void SpriteDrawable::quadCorners(const Transform& t, Vec2<float> (&out)[4]) const {
    float hw = image_.width * 0.5f;
    float hh = image_.height * 0.5f;
    out[0] = mapPoint(t, -hw, -hh);
    out[1] = mapPoint(t, -hw, hh);
    out[2] = mapPoint(t, hw, -hh);
    out[3] = mapPoint(t, hw, hh);
    // Snapping follows the transform, so it acts on final coordinates; a 64-wide sprite moved to x
    // 10.3 has its left edge at -21.7, which becomes -21.625.
    if (nearest) {
        for (Vec2<float>& c : out)
            c = Vec2<float>(snap(c.x), snap(c.y));
    }
}

void SpriteDrawable::emit(const Transform& t) {
    if (pageLost(image_))
        return;
    // The override colour is copied into the element at emit time, while a cropped element reads
    // the sprite's colour only at fill.
    const Rgba* override = SpriteColourOverride::current();
    Vec2<float> corners[4];
    quadCorners(t, corners);
    vre::Engine::current()->addElement(
        std::make_unique<SpriteElement>(this, corners, override ? *override : color));
}

// The new context is rebuilt from the image with the texture's own sampling, so a sampling set
// earlier through setContext is dropped, and nearest is recomputed.
void SpriteDrawable::setBlend(const vre::BlendMode* b) {
    if (b == blend())
        return;
    setContext(contextFor(makeContextDesc(image_, b)));
}

void SpriteDrawable::setContext(vre::Context* c) {
    if (c == context)
        return;
    context = c;
    nearest = samplesNearest(c);
}

void SpriteDrawable::setImage(const Image& newImage) {
    // For the same page only the image changes; for another page the present description is
    // copied, so blend and unit 0's sampling carry over.
    if (newImage.texture != image_.texture) {
        vre::ContextDesc desc(*context);
        if (newImage.texture) {
            vre::TextureUnitState unit = desc.units[0];
            // Unit 0 is disabled when the old picture had no page; a fresh modulating unit is
            // built for the new texture.
            if (!unit.enabled) {
                unit = vre::TextureUnitState(0, newImage.texture, &vre::texEnvModulate);
            }
            unit.setTexture(newImage.texture);
            desc.setUnit(unit);
        } else {
            vre::TextureUnitState disabled;
            disabled.setUnit(0);
            desc.setUnit(disabled);
        }
        setContext(contextFor(desc));
    }
    image_ = newImage;
}

// !(v > -32768) holds for NaN and for anything at or below -32768; NaN alone fails v == v and
// gives 0. Examples: 2.5 gives 2, -inf gives -32768, and 1e30 gives 32767.
int16_t truncateTexel(float v) {
    if (!(v > -32768.0f)) {
        return v == v ? -32768 : 0;
    }
    return v < 32767.0f ? static_cast<int16_t>(v) : 32767;
}

// The corners and colour are fixed at emit; only the texels are read later.
SpriteElement::SpriteElement(const SpriteDrawable* sprite, const Vec2<float> (&corners)[4],
                             const Rgba& color)
    : DrawElement(sprite->context, cornerBounds(corners)), sprite_(sprite), color_(color) {
    for (int i = 0; i < 4; ++i)
        corners_[i] = corners[i];
    needsDestroy_ = false;
}

void SpriteElement::fill(vre::VertexBufferBase* buffer) {
    const TexelRect& r = sprite_->image().texels;
    addTexturedQuad(buffer, corners_, color_, r.x, r.y, r.x + r.w, r.y + r.h);
}

CroppedSpriteDrawable::CroppedSpriteDrawable(const SpriteDrawable& sprite) : DrawableKind(sprite) {}

namespace {

// Left, top, right and bottom edges of the cropped quad in the sprite's own frame.
struct CropEdges {
    float xL, yT, xR, yB;
};

// Example: width 100 with cropRight 0.25 gives xL = -50 and xR = 100 * (0.5 - 0.25) = 25.
CropEdges cropEdges(const CroppedSpriteDrawable& s) {
    float w = s.image().width;
    float h = s.image().height;
    return {w * (s.cropLeft - 0.5f), h * (s.cropTop - 0.5f), w * (0.5f - s.cropRight),
            h * (0.5f - s.cropBottom)};
}

}  // namespace

Polygon CroppedSpriteDrawable::outline(const Transform& t) const {
    CropEdges e = cropEdges(*this);
    // Cropped to nothing (a bar with no fill) covers no ground: no outline, and nothing logged.
    if (!(e.xR > e.xL) || !(e.yB > e.yT))
        return Polygon();
    const Vec2<float> corners[4] = {{e.xL, e.yT}, {e.xL, e.yB}, {e.xR, e.yB}, {e.xR, e.yT}};
    return outlineOf(t, corners, 4);
}

void CroppedSpriteDrawable::emit(const Transform& t) {
    if (pageLost(image()))
        return;
    CropEdges e = cropEdges(*this);
    // The same vertex order as quadCorners, with no snapping, whatever nearest says.
    Vec2<float> corners[4] = {mapPoint(t, e.xL, e.yT), mapPoint(t, e.xL, e.yB),
                              mapPoint(t, e.xR, e.yT), mapPoint(t, e.xR, e.yB)};
    vre::Engine::current()->addElement(std::make_unique<CroppedSpriteElement>(this, corners));
}

CroppedSpriteElement::CroppedSpriteElement(const CroppedSpriteDrawable* sprite,
                                           const Vec2<float> (&corners)[4])
    : DrawElement(sprite->context, cornerBounds(corners)), sprite_(sprite) {
    for (int i = 0; i < 4; ++i)
        corners_[i] = corners[i];
    needsDestroy_ = false;
}

void CroppedSpriteElement::fill(vre::VertexBufferBase* buffer) {
    const TexelRect& r = sprite_->image().texels;
    // w and h as signed 16-bit numbers; every step truncates towards zero. A crop worked out
    // from a bad value (not a number, or far out of range) gives a held texel, never an
    // overflowing conversion.
    float w = static_cast<int16_t>(r.w);
    float h = static_cast<int16_t>(r.h);
    float L = sprite_->cropLeft, T = sprite_->cropTop;
    float R = sprite_->cropRight, B = sprite_->cropBottom;
    // The far edges add a truncated span to the truncated start. For a 10-texel picture with L
    // 0.25, T 0.33, B 0.1: s0 = 2, t0 = 3, t1 = 3 + trunc(5.7) = 8, and s1 = 2 + trunc(7.5) = 9.
    int s0 = r.x + truncateTexel(L * w);
    int t0 = r.y + truncateTexel(T * h);
    int t1 = t0 + truncateTexel(((1 - T) - B) * h);
    int s1 = s0 + truncateTexel(((1 - L) - R) * w);
    // The colour is the sprite's own at fill time; the sprite colour override is never consulted.
    addTexturedQuad(buffer, corners_, sprite_->color, s0, t0, s1, t1);
}

}  // namespace vosk
