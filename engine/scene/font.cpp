/*
 * Finds glyphs in a font's code-sorted table, measures UTF-8 text, fills textured quads from one
 * or two texture pages, and builds fonts from FONT data. Every lookup runs through glyphIndex,
 * which returns -1 only for a glyphless font and otherwise a valid index; glyphAt maps -1 to a
 * shared all-zero glyph. The constructors size the page position arrays to the glyph count, so the
 * same index also reads them. makeFont reads the glyph records, then a page id and positions per
 * page, and builds the font only once each page has loaded.
 */
#include "engine/scene/font.h"

#include <algorithm>

#include "engine/scene/manager.h"
#include "engine/scene/ustring.h"

namespace vosk {

namespace {

// Returned for index -1, so a glyphless font measures and draws with zero sizes and advances.
const Glyph kNoGlyph;

bool spacedLikeSpace(unsigned code) {
    return code == '\t' || code == '\v' || code == '\f';
}

}  // namespace

// Index of the first glyph whose code is not below the given one, or the glyph count; correct only
// while glyphs_ is sorted by code.
int Font::lowerBound(unsigned code) const {
    const auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), code,
                                     [](const Glyph& g, unsigned c) { return g.code < c; });
    return static_cast<int>(it - glyphs_.begin());
}

int Font::glyphIndex(unsigned code) const {
    const int n = static_cast<int>(glyphs_.size());
    if (n == 0) {
        return -1;
    }
    int i = lowerBound(code);
    if (i < n && glyphs_[i].code == code) {
        return i;
    }
    // Reached only on a miss, so a font with its own TAB glyph keeps it.
    if (spacedLikeSpace(code)) {
        i = lowerBound(' ');
        if (i < n && glyphs_[i].code == ' ') {
            return i;
        }
    }
    // With glyphs ' ' and 'a', '#' gives lowerBound('?') = 1, so 'a'; with ' ' and '0' it gives 2
    // = n, so the last glyph, '0'. n >= 1 here, so n - 1 is valid.
    i = lowerBound(kFallbackCode);
    return i < n ? i : n - 1;
}

const Glyph& Font::glyphAt(int i) const {
    return i < 0 ? kNoGlyph : glyphs_[static_cast<size_t>(i)];
}

const Glyph& Font::glyph(unsigned code) const {
    return glyphAt(glyphIndex(code));
}

float Font::textWidth(const char* begin, const char* end) const {
    if (begin >= end) {
        return 0.0f;
    }
    const char* p = begin;
    const Glyph& first = glyph(UString::next(p, end));
    // Only the first glyph is widened by its reach left of the pen: xOffset -2 with advance 10
    // gives 12, while a positive xOffset adds nothing.
    float width = static_cast<float>(std::max(0, -static_cast<int>(first.xOffset))) + first.advance;
    while (p < end) {
        width += glyph(UString::next(p, end)).advance;
    }
    return width;
}

BitmapFont::BitmapFont(float lineHeight, float secondMetric, std::vector<Glyph> glyphs,
                       std::shared_ptr<vre::Texture> page, std::vector<PagePosition> positions)
    : Font(lineHeight, secondMetric, std::move(glyphs)),
      page_(std::move(page)),
      pagePositions_(std::move(positions)) {
    // Pads or cuts to one position per glyph, since glyphQuad indexes it by glyph index.
    pagePositions_.resize(this->glyphs().size());
}

// Pen (100.5, 50), offsets (-1, -3), size 6 x 11, page position (10, 0): x 99.5..105.5, y 47..58,
// s 10..16, t 0..11.
float BitmapFont::fillQuad(const Glyph& g, PagePosition at, float px, float py,
                           vre::TexturedVertex (&quad)[4]) {
    const float left = px + static_cast<float>(g.xOffset);
    const float bottom = py + static_cast<float>(g.yOffset);
    const float right = left + static_cast<float>(g.width);
    const float top = bottom + static_cast<float>(g.height);
    const int16_t s0 = static_cast<int16_t>(at.x);
    const int16_t t0 = static_cast<int16_t>(at.y);
    const int16_t s1 = static_cast<int16_t>(at.x + g.width);
    const int16_t t1 = static_cast<int16_t>(at.y + g.height);
    quad[0].x = left;
    quad[0].y = bottom;
    quad[0].s = s0;
    quad[0].t = t0;
    quad[1].x = left;
    quad[1].y = top;
    quad[1].s = s0;
    quad[1].t = t1;
    quad[2].x = right;
    quad[2].y = bottom;
    quad[2].s = s1;
    quad[2].t = t0;
    quad[3].x = right;
    quad[3].y = top;
    quad[3].s = s1;
    quad[3].t = t1;
    return static_cast<float>(g.advance);
}

float BitmapFont::glyphQuad(unsigned code, float px, float py,
                            vre::TexturedVertex (&quad)[4]) const {
    const int i = glyphIndex(code);
    // For -1 the zero position and zero glyph put all four vertices on the pen and return advance
    // 0.
    const PagePosition at = i < 0 ? PagePosition() : pagePositions_[static_cast<size_t>(i)];
    return fillQuad(glyphAt(i), at, px, py, quad);
}

LayeredFont::LayeredFont(float lineHeight, float secondMetric, std::vector<Glyph> glyphs,
                         std::shared_ptr<vre::Texture> page, std::vector<PagePosition> positions,
                         std::shared_ptr<vre::Texture> secondPage,
                         std::vector<PagePosition> secondPositions)
    : BitmapFont(lineHeight, secondMetric, std::move(glyphs), std::move(page),
                 std::move(positions)),
      secondPage_(std::move(secondPage)),
      secondPagePositions_(std::move(secondPositions)) {
    secondPagePositions_.resize(this->glyphs().size());
}

float LayeredFont::glyphQuads(unsigned code, float px, float py, vre::TexturedVertex (&first)[4],
                              vre::TexturedVertex (&second)[4]) const {
    const int i = glyphIndex(code);
    const Glyph& g = glyphAt(i);
    // Clamped so the conversion cannot wrap; the index is only read when any is true.
    const size_t at = static_cast<size_t>(i < 0 ? 0 : i);
    const bool any = i >= 0;
    fillQuad(g, any ? pagePositions()[at] : PagePosition(), px, py, first);
    return fillQuad(g, any ? secondPagePositions_[at] : PagePosition(), px, py, second);
}

namespace res {

namespace {

// A page id and one position per glyph; the page is loaded only while the data reads well.
std::shared_ptr<vre::Texture> readPage(ByteReader& data, size_t glyphCount,
                                       std::vector<PagePosition>& positions) {
    const Id pageId = data.id();
    positions.resize(glyphCount);
    for (PagePosition& p : positions) {
        p.x = data.u16();
        p.y = data.u16();
    }
    if (!data.ok()) {
        return nullptr;
    }
    return Manager::instance().loadTexture(pageId, true);
}

// Whether a page the data read well names was loaded; a font without it would draw nothing,
// so it is refused with a reason of its own (the page's loader has said why).
bool pageLoaded(ByteReader& data, const std::shared_ptr<vre::Texture>& page) {
    // Sets its own reason only when the reader has not failed yet, so an earlier read failure
    // keeps its message.
    if (!page && data.ok()) {
        data.fail(kFontPageMissing);
    }
    return data.ok();
}

}  // namespace

std::shared_ptr<Font> makeFont(const PackEntry& entry, ByteReader& data, Id id) {
    // Other kinds return null without failing the reader.
    const int kind = entry.lowFlags();
    if (kind != 0 && kind != 1) {
        return nullptr;
    }
    // Each glyph takes a record and a position per page; the page ids follow.
    const size_t perGlyph = sizeof(Glyph) + sizeof(PagePosition) * (kind == 1 ? 2 : 1);
    // 20 bytes per glyph for kind 0, 24 for kind 1; a kind 1 entry holding kind 0 data fails this
    // count check.
    const uint32_t n = data.count(perGlyph);
    if (!data.ok()) {
        return nullptr;
    }
    if (n == 0) {
        data.fail(kFontWithoutGlyphs);
        return nullptr;
    }
    // Field by field: the data is little-endian whatever the host is.
    std::vector<Glyph> glyphs(n);
    for (Glyph& g : glyphs) {
        g.code = data.u32();
        g.width = data.u16();
        g.height = data.u16();
        g.xOffset = data.i16();
        g.yOffset = data.i16();
        g.advance = data.i16();
        // Read so that each record takes its full 16 bytes.
        g.unused = data.u16();
    }
    std::vector<PagePosition> positions;
    std::shared_ptr<vre::Texture> page = readPage(data, n, positions);
    if (!pageLoaded(data, page)) {
        return nullptr;
    }
    std::shared_ptr<Font> font;
    if (kind == 0) {
        font = std::make_shared<BitmapFont>(entry.width(), entry.height(), std::move(glyphs),
                                            std::move(page), std::move(positions));
    } else {
        std::vector<PagePosition> secondPositions;
        // The second page is read only for kind 1, after the first page's positions.
        std::shared_ptr<vre::Texture> secondPage = readPage(data, n, secondPositions);
        if (!pageLoaded(data, secondPage)) {
            return nullptr;
        }
        font = std::make_shared<LayeredFont>(entry.width(), entry.height(), std::move(glyphs),
                                             std::move(page), std::move(positions),
                                             std::move(secondPage), std::move(secondPositions));
    }
    font->setId(id);
    return font;
}

}  // namespace res

}  // namespace vosk
