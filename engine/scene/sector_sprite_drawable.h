#pragma once

#include <vector>

#include "engine/scene/sprite_drawable.h"

namespace vosk {

// A picture clipped to the pie slice from startAngle round to endAngle, about its centre: the
// radial gauges of the upgrade screens. Angles in degrees in the sprite's own frame: 0 points
// to the middle of the top edge, 90 to the right edge, and the corners lie at 45, 135, 225 and
// 315 whatever the picture's proportions. Keep them within 0 to 360. Otherwise a sprite
// (typeId, outline and context are the sprite's).
class SectorSpriteDrawable : public SpriteDrawable {
  public:
    // Assigned but answered by no operation: the sprite's id stands for this class.
    static constexpr int classTypeId = DRAWABLE_TYPE_SECTOR_SPRITE;

    SectorSpriteDrawable(const Image& image, float startAngle, float endAngle, const Rgba& color);

    void emit(const Transform& t) override;

    // Written by the owner between frames.
    float startAngle;
    float endAngle;
};

// A sector sprite's slice for one frame; reads the sprite's texels when the flush fills it.
class SectorSpriteElement : public vre::DrawElement {
  public:
    SectorSpriteElement(const SectorSpriteDrawable* sprite, const Vec2<float> (&corners)[4],
                        const Rgba& color);
    void fill(vre::VertexBufferBase* buffer) override;

    const Vec2<float>* corners() const { return corners_; }

  private:
    vre::TexturedVertex edgePoint(float angle, int* side) const;

    float startAngle_;
    float endAngle_;
    const SectorSpriteDrawable* sprite_;
    Rgba color_;
    Vec2<float> corners_[4];
    // The picture's four corner vertices, made when a partial slice is filled.
    std::vector<vre::TexturedVertex> scratch_;
};

}  // namespace vosk
