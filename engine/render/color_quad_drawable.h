#pragma once

#include "engine/render/context.h"
#include "engine/render/drawable.h"

namespace vosk {

// The unit square of its node's frame in one colour; the node's scale gives it its size. An
// indexed quad draws nothing: layouts use those as invisible markers whose outline game code
// measures as an area.
class ColorQuadDrawable : public DrawableKind<ColorQuadDrawable, ColoredDrawable> {
  public:
    static constexpr int classTypeId = DRAWABLE_TYPE_COLOR_QUAD;

    // GL_LINES over the indexed buffer when indexed, else the coloured quads.
    static vre::ContextDesc makeContextDesc(bool indexed, const vre::BlendMode* blend);

    ColorQuadDrawable(bool indexed, const Rgba& color, const vre::BlendMode* blend);
    // Opaque for alpha 255, alpha blending otherwise.
    ColorQuadDrawable(bool indexed, const Rgba& color);

    Polygon outline(const Transform& t) const override;
    void emit(const Transform& t) override;
    void setBlend(const vre::BlendMode* blend) override;

    void setIndexed(bool flag);
    bool indexed() const { return indexed_; }

  private:
    bool indexed_;
};

}  // namespace vosk
