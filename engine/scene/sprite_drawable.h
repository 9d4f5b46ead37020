#pragma once

#include "engine/render/context.h"
#include "engine/render/draw_element.h"
#include "engine/render/drawable.h"
#include "engine/scene/image.h"

namespace vosk {

// One picture as a textured quad centred on its node, as large as the picture's display size.
// Consecutive sprites of one texture page and blend fall into one batch.
class SpriteDrawable : public DrawableKind<SpriteDrawable, ColoredDrawable> {
  public:
    static constexpr int classTypeId = DRAWABLE_TYPE_SPRITE;

    // GL_TRIANGLES into the textured quads buffer, unit 0 modulating the image's texture with
    // the texture's own sampling, the given blend.
    static vre::ContextDesc makeContextDesc(const Image& image, const vre::BlendMode* blend);
    // The same with the alpha blend when the texture has alpha bits, else the opaque one.
    static vre::ContextDesc makeContextDesc(const Image& image);

    SpriteDrawable(const Image& image, const Rgba& color, vre::Context* context);
    SpriteDrawable(const Image& image, const Rgba& color, const vre::BlendMode* blend);
    SpriteDrawable(const Image& image, const Rgba& color);

    Polygon outline(const Transform& t) const override;
    void emit(const Transform& t) override;
    void setBlend(const vre::BlendMode* blend) override;
    // Also recomputes nearest from unit 0's sampling.
    void setContext(vre::Context* c) override;

    // Changes context only when the texture page changes, keeping unit 0's sampling.
    void setImage(const Image& newImage);
    const Image& image() const { return image_; }

    Rgba secondColor{0, 0, 0, 255};
    // Snap corners to pixels so that nearest sampling hits texel centres.
    bool nearest = false;

    // A coordinate placed for nearest sampling: the nearest whole number (halves up) + 0.375.
    static float snap(float v);

    // The picture's corners (-,-), (-,+), (+,-), (+,+) through t, snapped when nearest is set.
    void quadCorners(const Transform& t, Vec2<float> (&out)[4]) const;

  protected:
    Image image_;
};

// A sprite with a fraction cut off each side, for gauges and bars. It never snaps its corners
// and keeps its own colour while the sprite colour override is on.
class CroppedSpriteDrawable : public DrawableKind<CroppedSpriteDrawable, SpriteDrawable> {
  public:
    static constexpr int classTypeId = DRAWABLE_TYPE_CROPPED_SPRITE;

    // Copies every field of the sprite; nothing cropped.
    explicit CroppedSpriteDrawable(const SpriteDrawable& sprite);

    Polygon outline(const Transform& t) const override;
    void emit(const Transform& t) override;

    // Fractions of the width (left, right) or height (top, bottom) cut away on that side.
    float cropLeft = 0;
    float cropTop = 0;
    float cropRight = 0;
    float cropBottom = 0;
};

// A texel coordinate from a float, truncated towards zero and held within 16 bits, so that no
// angle or picture size makes the conversion overflow; not a number gives 0.
int16_t truncateTexel(float v);

// A sprite's quad for this frame; reads the sprite's texels when the flush fills it.
class SpriteElement : public vre::DrawElement {
  public:
    SpriteElement(const SpriteDrawable* sprite, const Vec2<float> (&corners)[4], const Rgba& color);
    void fill(vre::VertexBufferBase* buffer) override;

    const Vec2<float>* corners() const { return corners_; }
    const Rgba& color() const { return color_; }

  private:
    const SpriteDrawable* sprite_;
    Vec2<float> corners_[4];
    Rgba color_;
};

// A cropped sprite's quad; reads the crop, texels and colour when the flush fills it.
class CroppedSpriteElement : public vre::DrawElement {
  public:
    CroppedSpriteElement(const CroppedSpriteDrawable* sprite, const Vec2<float> (&corners)[4]);
    void fill(vre::VertexBufferBase* buffer) override;

    const Vec2<float>* corners() const { return corners_; }

  private:
    const CroppedSpriteDrawable* sprite_;
    Vec2<float> corners_[4];
};

}  // namespace vosk
