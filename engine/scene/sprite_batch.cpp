/*
 * SpriteBatch gathers the quads of one SpriteDrawable into a block of frame memory that it takes
 * at the first add. Each add maps the sprite's corners through a transform, drops the quad when it
 * lies wholly outside the viewport captured at construction, and widens a running bounding box.
 * submit wraps the gathered run in a SpriteQuadsElement for the current engine and moves past it,
 * so later adds fill the remaining room. The element's fill writes every quad with the sprite's
 * texel rectangle, read only when the flush fills it.
 */
#include "engine/scene/sprite_batch.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <new>

#include "engine/render/engine.h"
#include "engine/render/frame_allocator.h"
#include "engine/render/quads_vertex_buffer.h"
#include "engine/scene/sprite_drawable.h"

namespace vosk {

// The element keeps only pointers: the quad array and the sprite must still be alive when the
// flush calls fill.
SpriteQuadsElement::SpriteQuadsElement(const SpriteDrawable* sprite, const Quad* quads, int count,
                                       const Rect<float>& bounds)
    : DrawElement(sprite->context, bounds), sprite_(sprite), quads_(quads), count_(count) {
    needsDestroy_ = false;  // the quads are frame memory
}

// Each quad becomes four vertices in quadCorners order, paired with texels (s0,t0), (s0,t1),
// (s1,t0), (s1,t1), so every quad shows the whole picture, as a single SpriteElement does.
void SpriteQuadsElement::fill(vre::VertexBufferBase* buffer) {
    using Quads = vre::QuadsVertexBuffer<vre::TexturedVertex>;
    assert(buffer && buffer->formatId() == Quads::kFormatId);
    auto* out = static_cast<Quads*>(buffer);
    const TexelRect& r = sprite_->image().texels;
    const auto s0 = static_cast<int16_t>(r.x), t0 = static_cast<int16_t>(r.y);
    const auto s1 = static_cast<int16_t>(r.x + r.w), t1 = static_cast<int16_t>(r.y + r.h);
    for (int i = 0; i < count_; ++i) {
        const Quad& q = quads_[i];
        const Rgba& c = q.color;
        const auto vertex = [&](int k, int16_t s, int16_t t) {
            return vre::TexturedVertex{q.corners[k].x, q.corners[k].y, c.r, c.g, c.b, c.a, s, t};
        };
        out->addQuad(vertex(0, s0, t0), vertex(1, s0, t1), vertex(2, s1, t0), vertex(3, s1, t1));
    }
}

SpriteBatch::SpriteBatch(const SpriteDrawable& sprite, int capacity)
    : sprite_(sprite), capacity_(capacity), viewport_(vre::Engine::current()->viewport()) {}

// Capacity is checked before culling, so a full batch refuses even a quad that would have been
// left out.
bool SpriteBatch::add(const Transform& t, const Rgba& color) {
    if (count_ >= capacity_)
        return false;
    // The room is taken at the first quad, so a batch left empty costs no frame memory.
    if (!quads_) {
        void* memory =
            vre::frameAlloc(sizeof(SpriteQuadsElement::Quad) * static_cast<size_t>(capacity_));
        quads_ = static_cast<SpriteQuadsElement::Quad*>(memory);
    }
    // A culled quad is still written into slot count_, but count_ does not advance, so the next
    // add overwrites it and an off-screen quad takes no room.
    SpriteQuadsElement::Quad* q = new (&quads_[count_]) SpriteQuadsElement::Quad;
    sprite_.quadCorners(t, q->corners);
    q->color = color;
    Vec2<float> lo = q->corners[0];
    Vec2<float> hi = lo;
    for (const Vec2<float>& c : q->corners) {
        lo = Vec2<float>(std::min(lo.x, c.x), std::min(lo.y, c.y));
        hi = Vec2<float>(std::max(hi.x, c.x), std::max(hi.y, c.y));
    }
    // This is the viewport at construction; a viewport set afterwards is not seen.
    const Rect<float>& v = viewport_;
    if (hi.x < v.origin.x || lo.x > v.origin.x + v.size.x || hi.y < v.origin.y ||
        lo.y > v.origin.y + v.size.y)
        return true;  // outside: left out, as the engine culls a single sprite
    if (count_ == 0) {
        lo_ = lo;
        hi_ = hi;
    } else {
        lo_ = Vec2<float>(std::min(lo_.x, lo.x), std::min(lo_.y, lo.y));
        hi_ = Vec2<float>(std::max(hi_.x, hi.x), std::max(hi_.y, hi.y));
    }
    ++count_;
    return true;
}

void SpriteBatch::submit() {
    if (count_ == 0)
        return;
    vre::Engine::current()->addElement(std::make_unique<SpriteQuadsElement>(
        &sprite_, quads_, count_, Rect<float>(lo_, hi_ - lo_)));
    // The submitted quads stay where the element points, and later adds write after them; capacity
    // shrinks by the same count.
    quads_ += count_;
    capacity_ -= count_;
    count_ = 0;
}

}  // namespace vosk
