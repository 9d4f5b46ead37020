#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/polygon.h"
#include "engine/scene/sprite_drawable.h"

namespace vosk {

// A picture clipped to a polygon in the sprite's own frame (the picture spans -W/2..W/2 and
// -H/2..H/2): the pieces a slash cuts off an enemy keep its picture inside their outlines.
// Otherwise a sprite (typeId, outline and context are the sprite's).
class PolygonSpriteDrawable : public SpriteDrawable {
  public:
    // Assigned but answered by no operation: the sprite's id stands for this class.
    static constexpr int classTypeId = DRAWABLE_TYPE_POLYGON_SPRITE;

    // A polygon of fewer than three points has no triangles and draws nothing.
    PolygonSpriteDrawable(const Image& image, const Polygon& polygon, const Rgba& color);

    void emit(const Transform& t) override;

    std::vector<Vec2<float>> points;
    // Where each point looks the picture up; drawn positions come from these too.
    std::vector<Vec2<float>> texturePoints;
    // Three per triangle, into points.
    std::vector<uint16_t> indices;
};

// A polygon sprite's triangles for one frame; reads the sprite's points, triangles, texels and
// display size when the flush fills it, so it holds no memory of its own.
class PolygonSpriteElement : public vre::DrawElement {
  public:
    PolygonSpriteElement(const PolygonSpriteDrawable* sprite, const Transform& t,
                         const Rgba& color);
    void fill(vre::VertexBufferBase* buffer) override;

    const Rgba& color() const { return color_; }

  private:
    // Where the frame draws the sprite's point.
    Vec2<float> placed(const Vec2<float>& p) const;

    const PolygonSpriteDrawable* sprite_;
    Transform transform_;
    Rgba color_;
};

}  // namespace vosk
