#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/rgba.h"
#include "engine/render/drawable.h"
#include "engine/render/vertex_buffer_base.h"
#include "engine/scene/font.h"
#include "engine/scene/ustring.h"

namespace vosk {

namespace vre {
class Context;
struct BlendMode;
}  // namespace vre

// How text drawables draw their glyphs.
struct RenderOptions {
    // filter 0: linear filtering; 1: nearest filtering with every vertex snapped to the pixel
    // grid. The blend is the alpha blend.
    explicit RenderOptions(int filter);

    const vre::BlendMode* blend;
    int filter;
};

// The pen position of one character of a text drawable, in the drawable's own coordinates.
struct GlyphPlacement {
    uint32_t code;
    float x;
    float y;
};

// Text in a bitmap font: laid out when the text is set, one textured quad per character (and
// per page, for a two-page font) each frame. A two-page font draws the whole text from its
// second page first, in secondPageColor, then from its first page over it. Drawn smaller than
// its font, a text of nearest filtering samples its pages linearly instead, each glyph's quad
// moved whole onto the pixel grid, so no row or column of a glyph is skipped.
class TextDrawable : public DrawableKind<TextDrawable, Drawable> {
  public:
    static constexpr int classTypeId = DRAWABLE_TYPE_TEXT;

    // Anchor bits 0-1: 1 top edge on the origin, 2 centred vertically, 0 and 3 bottom edge.
    // Bits 2-3 (anchor and line alignment): 2 centred, 3 right edge, 0 and 1 left edge.
    static constexpr unsigned kAnchorBottom = 0;
    static constexpr unsigned kAnchorTop = 1;
    static constexpr unsigned kAnchorMiddle = 2;
    static constexpr unsigned kAnchorLeft = 0 << 2;
    static constexpr unsigned kAnchorCenter = 2 << 2;
    static constexpr unsigned kAnchorRight = 3 << 2;

    // Needs the current render engine. No text is set: nothing is drawn and the size is 0.
    TextDrawable(std::shared_ptr<Font> font, const RenderOptions& options);

    // The box of the placed glyphs through t; the empty polygon without characters.
    Polygon outline(const Transform& t) const override;
    void emit(const Transform& t) override;

    // Lines break only at LF and CR; the width is the widest line's.
    void setText(const UString& text, unsigned anchor, unsigned lineAlign, bool reverseLines);
    // Lines also break to fit maxWidth, which becomes the width.
    void setWrappedText(const UString& text, float maxWidth, unsigned anchor, unsigned lineAlign,
                        bool reverseLines);

    const std::vector<GlyphPlacement>& placements() const { return placements_; }
    float width() const { return width_; }
    float height() const { return height_; }
    const std::shared_ptr<Font>& font() const { return font_; }
    int filter() const { return filter_; }
    vre::Context* context() const { return context_; }
    vre::Context* secondPageContext() const { return secondPageContext_; }

    Rgba color{0, 0, 0, 255};
    Rgba secondPageColor{255, 255, 255, 255};

  protected:
    // The emit of both classes: first-page glyphs shade from bottom (lower vertices) to color.
    void emitShaded(const Transform& t, const Rgba& bottom);

  private:
    void place(const UString& text, float maxWidth, bool fitWidth, unsigned anchor,
               unsigned lineAlign, bool reverseLines);
    // Maps the quad through t, snaps it to the pixel grid (moved whole when the text is drawn
    // smaller than its font) and adds its element.
    void addQuad(vre::Context* context, vre::TexturedVertex (&quad)[4], const Transform& t,
                 bool smaller) const;
    void makeSmallerContexts();

    std::vector<GlyphPlacement> placements_;
    float width_ = 0.0f;
    float height_ = 0.0f;
    std::shared_ptr<Font> font_;
    int filter_;
    const vre::BlendMode* blend_;
    vre::Context* context_;
    vre::Context* secondPageContext_ = nullptr;
    // The linear contexts of a text drawn smaller than its font, made when first needed.
    vre::Context* smallerContext_ = nullptr;
    vre::Context* smallerSecondPageContext_ = nullptr;
    vre::TexturedVertex quad_[4];
    vre::TexturedVertex secondPageQuad_[4];
};

}  // namespace vosk
