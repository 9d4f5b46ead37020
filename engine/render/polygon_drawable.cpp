/*
 * Implements the polygon drawable. The constructor takes the engine's lines context for the
 * default blend. emit maps every point through the transform and hands the engine one closed
 * PolylineElement. setBlend moves to the lines context of another blend, and changes nothing when
 * the blend is the same.
 */
#include "engine/render/polygon_drawable.h"

#include <memory>

#include "engine/render/blend_mode.h"
#include "engine/render/draw_element.h"
#include "engine/render/engine.h"

namespace vosk {

PolygonDrawable::PolygonDrawable(const std::vector<Vec2<float>>& pts, const Rgba& color)
    : DrawableKind(color, vre::Engine::current()->getContext(vre::linesContextDesc())),
      points(pts) {}

Polygon PolygonDrawable::outline(const Transform& t) const {
    return outlineOf(t, points.data(), points.size());
}

void PolygonDrawable::emit(const Transform& t) {
    // A line needs two ends.
    if (points.size() < 2)
        return;
    // Mapped points go into a fresh vector, so the element does not depend on later edits of
    // points.
    std::vector<Vec2<float>> mapped;
    mapped.reserve(points.size());
    for (const Vec2<float>& p : points)
        mapped.push_back(mapPoint(t, p.x, p.y));
    vre::Engine::current()->addElement(
        std::make_unique<vre::PolylineElement>(color, mapped, true, context));
}

void PolygonDrawable::setBlend(const vre::BlendMode* b) {
    if (b == blend())
        return;
    context = vre::Engine::current()->getContext(vre::linesContextDesc(b));
}

}  // namespace vosk
