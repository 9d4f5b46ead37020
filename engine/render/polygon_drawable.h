#pragma once

#include <vector>

#include "engine/render/drawable.h"

namespace vosk {

// A closed outline in one colour: a line from each point to the next and from the last back
// to the first. Scene layouts use it for their coloured polygons.
class PolygonDrawable : public DrawableKind<PolygonDrawable, ColoredDrawable> {
  public:
    static constexpr int classTypeId = DRAWABLE_TYPE_POLYGON;

    // The points are kept as given, neither validated nor reordered.
    PolygonDrawable(const std::vector<Vec2<float>>& points, const Rgba& color);

    Polygon outline(const Transform& t) const override;
    // A closed polyline; nothing when there are fewer than two points.
    void emit(const Transform& t) override;
    void setBlend(const vre::BlendMode* blend) override;

    // In the node's own frame, in drawing order, not closed by a repeated point.
    std::vector<Vec2<float>> points;
};

}  // namespace vosk
