/*
 * Builds colour-quad drawables on a context chosen by two settings, indexed or not and the blend,
 * fetched from the current engine by description. Changing either setting takes the engine's
 * context for the new description instead of altering the present context.
 */
#include "engine/render/color_quad_drawable.h"

#include <memory>

#include "engine/render/blend_mode.h"
#include "engine/render/draw_element.h"
#include "engine/render/engine.h"

namespace vosk {

vre::ContextDesc ColorQuadDrawable::makeContextDesc(bool indexed, const vre::BlendMode* blend) {
    return indexed ? vre::linesContextDesc(blend) : vre::colorQuadsContextDesc(blend);
}

ColorQuadDrawable::ColorQuadDrawable(bool indexed, const Rgba& color, const vre::BlendMode* blend)
    : DrawableKind(color, vre::Engine::current()->getContext(makeContextDesc(indexed, blend))),
      indexed_(indexed) {}

ColorQuadDrawable::ColorQuadDrawable(bool indexed, const Rgba& color)
    : ColorQuadDrawable(indexed, color, vre::BlendMode::forColor(color)) {}

// Corners go round the square, (-,-), (-,+), (+,+), (+,-), so the outline follows the edges in
// order.
Polygon ColorQuadDrawable::outline(const Transform& t) const {
    static const Vec2<float> kSquare[4] = {
        {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    return outlineOf(t, kSquare, 4);
}

void ColorQuadDrawable::emit(const Transform& t) {
    // Indexed quads keep an outline but add no element.
    if (indexed_)
        return;
    vre::Engine::current()->addElement(std::make_unique<vre::ColorQuadElement>(context, color, t));
}

void ColorQuadDrawable::setBlend(const vre::BlendMode* b) {
    if (b == blend())
        return;
    // The new description is built from indexed_ and the blend alone, with the default units of a
    // fresh ContextDesc.
    context = vre::Engine::current()->getContext(makeContextDesc(indexed_, b));
}

void ColorQuadDrawable::setIndexed(bool flag) {
    if (flag == indexed_)
        return;
    indexed_ = flag;
    context = vre::Engine::current()->getContext(makeContextDesc(flag, blend()));
}

}  // namespace vosk
