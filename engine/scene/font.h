#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/vertex_buffer_base.h"
#include "engine/scene/byte_reader.h"
#include "engine/scene/pack_entry.h"
#include "engine/scene/resource_id.h"

namespace vosk {

namespace vre {
class Texture;
}

// One glyph record, as stored in FONT data and kept in memory.
struct Glyph {
    uint32_t code = 0;
    uint16_t width = 0;  // of the picture, in texels
    uint16_t height = 0;
    int16_t xOffset = 0;  // picture's left edge from the pen
    int16_t yOffset = 0;  // picture's lower edge from the pen (y up)
    int16_t advance = 0;  // pen movement after the glyph
    uint16_t unused = 0;
};
static_assert(sizeof(Glyph) == 16, "the size of a glyph record in FONT data");

// Where a glyph's picture lies in a page: the texel at the pen position plus the offsets.
struct PagePosition {
    uint16_t x = 0;
    uint16_t y = 0;
};
static_assert(sizeof(PagePosition) == 4, "the size of a page position in FONT data");

// A bitmap font: glyph records in increasing code order and the text metrics. Shared through
// shared pointers; made by the resource manager from FONT entries (kind 0 or 1).
class Font {
  public:
    static constexpr unsigned kFallbackCode = '?';

    virtual ~Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    virtual int kind() const = 0;

    float lineHeight() const { return lineHeight_; }
    float secondMetric() const { return secondMetric_; }
    const std::vector<Glyph>& glyphs() const { return glyphs_; }
    res::Id id() const { return id_; }
    void setId(res::Id id) { id_ = id; }

    // Index of the code's glyph by binary search. A code without a glyph takes the first
    // glyph from '?' on; TAB, VT and FF take the space's when the font has none of their own
    // (the layout spaces them like spaces). A font with nothing from '?' on falls back to its
    // last glyph; -1 only for a font without glyphs.
    int glyphIndex(unsigned code) const;
    // The glyph of glyphIndex; an all-zero glyph for a font without glyphs.
    const Glyph& glyph(unsigned code) const;
    // Width of the UTF-8 text [begin, end): the advances of all its characters, widened by the
    // first glyph's reach left of the pen.
    float textWidth(const char* begin, const char* end) const;

  protected:
    Font(float lineHeight, float secondMetric, std::vector<Glyph> glyphs)
        : lineHeight_(lineHeight), secondMetric_(secondMetric), glyphs_(std::move(glyphs)) {}

    // glyphs_[i] or the all-zero glyph for i < 0.
    const Glyph& glyphAt(int i) const;

  private:
    int lowerBound(unsigned code) const;

    float lineHeight_;
    float secondMetric_;
    std::vector<Glyph> glyphs_;
    res::Id id_;
};

// A font drawn from one texture page.
class BitmapFont : public Font {
  public:
    // positions holds one entry per glyph.
    BitmapFont(float lineHeight, float secondMetric, std::vector<Glyph> glyphs,
               std::shared_ptr<vre::Texture> page, std::vector<PagePosition> positions);

    int kind() const override { return 0; }

    const std::shared_ptr<vre::Texture>& page() const { return page_; }
    const std::vector<PagePosition>& pagePositions() const { return pagePositions_; }

    // Positions and texels of the code's glyph quad with the pen at (px, py), vertices in the
    // order (left, bottom), (left, top), (right, bottom), (right, top); colours untouched.
    // Returns the glyph's advance.
    float glyphQuad(unsigned code, float px, float py, vre::TexturedVertex (&quad)[4]) const;

  protected:
    static float fillQuad(const Glyph& g, PagePosition at, float px, float py,
                          vre::TexturedVertex (&quad)[4]);

  private:
    std::shared_ptr<vre::Texture> page_;
    std::vector<PagePosition> pagePositions_;
};

// A font drawn in two layers: every glyph also has a picture in a second page.
class LayeredFont : public BitmapFont {
  public:
    LayeredFont(float lineHeight, float secondMetric, std::vector<Glyph> glyphs,
                std::shared_ptr<vre::Texture> page, std::vector<PagePosition> positions,
                std::shared_ptr<vre::Texture> secondPage,
                std::vector<PagePosition> secondPositions);

    int kind() const override { return 1; }

    const std::shared_ptr<vre::Texture>& secondPage() const { return secondPage_; }
    const std::vector<PagePosition>& secondPagePositions() const { return secondPagePositions_; }

    // Both quads of the code's glyph at once: the same positions, each with its own page's
    // texels. Returns the glyph's advance.
    float glyphQuads(unsigned code, float px, float py, vre::TexturedVertex (&first)[4],
                     vre::TexturedVertex (&second)[4]) const;

  private:
    std::shared_ptr<vre::Texture> secondPage_;
    std::vector<PagePosition> secondPagePositions_;
};

namespace res {

// The FONT maker the manager starts with: kind 0 or 1 from the flags' low byte (other kinds
// make nothing), page textures loaded with load true. Data too short for its glyph count, or
// a font without glyphs, fails the reader.
std::shared_ptr<Font> makeFont(const PackEntry& entry, ByteReader& data, Id id);

constexpr const char* kFontWithoutGlyphs = "Font has no glyphs";
// The reason a font whose glyph page did not load is refused.
constexpr const char* kFontPageMissing = "Font page could not be loaded";

}  // namespace res

}  // namespace vosk
