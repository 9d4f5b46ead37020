#pragma once

#include <algorithm>
#include <boost/intrusive/list.hpp>
#include <vector>

#include "engine/core/rect.h"
#include "engine/core/rgba.h"
#include "engine/core/vec2.h"
#include "engine/render/frame_allocator.h"
#include "engine/render/transform.h"
#include "engine/render/vertex_buffer_base.h"

namespace vosk::vre {

class Context;

// One piece of a frame's geometry, made in frame memory with its context and its geometry
// already in viewport coordinates. The engine culls it by its bounds and batches it; at flush
// it writes its vertices into the buffer of its batch's context.
class DrawElement : public FrameObject {
  public:
    DrawElement(Context* context, const Rect<float>& bounds) : context_(context), bounds_(bounds) {}
    virtual ~DrawElement() = default;

    DrawElement(const DrawElement&) = delete;
    DrawElement& operator=(const DrawElement&) = delete;

    // Writes into the buffer of the batch's context; a client-array batch passes null and
    // the element draws itself.
    virtual void fill(VertexBufferBase* buffer) = 0;

    Context* context() const { return context_; }
    const Rect<float>& bounds() const { return bounds_; }
    // False for an element whose destructor has nothing to do (it holds no memory of its own):
    // its batch may then let the frame's reset reclaim it without visiting it again.
    bool needsDestroy() const { return needsDestroy_; }

    // Links the element into its batch. The batch unlinks every element only to destroy it, so
    // the hook keeps no unlinked state of its own.
    using Hook = boost::intrusive::list_member_hook<
        boost::intrusive::link_mode<boost::intrusive::normal_link>>;
    Hook hook_;

  protected:
    Context* context_;
    Rect<float> bounds_;
    bool needsDestroy_ = true;
};

using ElementList = boost::intrusive::list<
    DrawElement, boost::intrusive::member_hook<DrawElement, DrawElement::Hook, &DrawElement::hook_>,
    boost::intrusive::constant_time_size<true>>;

// The axis-aligned box around a set of points; empty at the origin for none.
template <typename It, typename Pos>
Rect<float> boundsOf(It begin, It end, Pos pos) {
    if (begin == end)
        return Rect<float>();
    Vec2<float> lo = pos(*begin);
    Vec2<float> hi = lo;
    for (It it = begin; it != end; ++it) {
        Vec2<float> p = pos(*it);
        if (p.x < lo.x)
            lo.x = p.x;
        if (p.y < lo.y)
            lo.y = p.y;
        if (p.x > hi.x)
            hi.x = p.x;
        if (p.y > hi.y)
            hi.y = p.y;
    }
    return Rect<float>(lo, hi - lo);
}

// One textured quad (a glyph, a sprite) for the quads buffer of TexturedVertex.
class TexturedQuadElement : public DrawElement {
  public:
    TexturedQuadElement(Context* context, const TexturedVertex (&vertices)[4]);
    void fill(VertexBufferBase* buffer) override;

    const TexturedVertex* vertices() const { return vertices_; }

  private:
    TexturedVertex vertices_[4];
};

// An outline of coloured lines for the indexed buffer, drawn as GL_LINES pairs.
class PolylineElement : public DrawElement {
  public:
    PolylineElement(const Rgba& color, const std::vector<Vec2<float>>& points, bool closed,
                    Context* context);
    void fill(VertexBufferBase* buffer) override;

  private:
    Rgba color_;
    bool closed_;
    std::vector<Vec2<float>> points_;
};

// The unit square centred on the origin, through a transform, in one colour.
class UnitQuadElement : public DrawElement {
  public:
    UnitQuadElement(Context* context, const Rgba& color, const Transform& t)
        : DrawElement(context, Rect<float>()), color_(color) {
        bounds_ = cornersOf(t, corners_);
        needsDestroy_ = false;
    }

    const Vec2<float>* corners() const { return corners_; }
    const Rgba& color() const { return color_; }

  protected:
    // The corners (-,-), (-,+), (+,-), (+,+) of the unit square through t, and their bounds.
    static Rect<float> cornersOf(const Transform& t, Vec2<float> (&out)[4]) {
        const float ax = 0.5f * t.a, bx = 0.5f * t.b, cy = 0.5f * t.c, dy = 0.5f * t.d;
        out[0] = Vec2<float>(-ax + -bx + t.tx, -cy + -dy + t.ty);
        out[1] = Vec2<float>(-ax + bx + t.tx, -cy + dy + t.ty);
        out[2] = Vec2<float>(ax + -bx + t.tx, cy + -dy + t.ty);
        out[3] = Vec2<float>(ax + bx + t.tx, cy + dy + t.ty);
        const float x0 = std::min(std::min(out[0].x, out[1].x), std::min(out[2].x, out[3].x));
        const float x1 = std::max(std::max(out[0].x, out[1].x), std::max(out[2].x, out[3].x));
        const float y0 = std::min(std::min(out[0].y, out[1].y), std::min(out[2].y, out[3].y));
        const float y1 = std::max(std::max(out[0].y, out[1].y), std::max(out[2].y, out[3].y));
        return Rect<float>(x0, y0, x1 - x0, y1 - y0);
    }

    Rgba color_;
    Vec2<float> corners_[4];
};

// A unit quad for the quads buffer of ColoredVertex.
class ColorQuadElement : public UnitQuadElement {
  public:
    using UnitQuadElement::UnitQuadElement;
    void fill(VertexBufferBase* buffer) override;
};

}  // namespace vosk::vre
