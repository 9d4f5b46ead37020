/*
 * Draws lines of text with the game's face into one 8-bit alpha page whose row 0 is at the bottom,
 * and gives each line its own rectangle on that page. drawWords bakes a font holding only the
 * codes the lines use, then measures every line by summing glyph advances. It sizes the page to
 * powers of two and copies each glyph's alpha from the baked font's page into its line's row,
 * stacking lines from the top down. glyphOf serves both measuring and drawing, so a missing code
 * is handled the same way in both.
 */
#include "tools/democontent/words_page.h"

#include <algorithm>

#include "engine/scene/ustring.h"
#include "tools/fontbaker/font_baker.h"

namespace vosk::tools::democontent {

namespace {

constexpr int kMaxSide = 2048;
constexpr int kGap = 2;  // empty texels around each line

// Returns the smallest power of two at or above n, and 1 for n ≤ 1; for example, 130 gives 256.
// Callers check n against 2048 first, so the uint16_t cast holds.
uint16_t powerOfTwo(int n) {
    int side = 1;
    while (side < n)
        side *= 2;
    return static_cast<uint16_t>(side);
}

// The binary search needs font.glyphs sorted by code, which bakeFont gives. An absent code is
// looked up again as '?', and the result is null only when no glyph lies at or past that code.
const FontGlyph* glyphOf(const BakedFont& font, uint32_t code) {
    auto it = std::lower_bound(font.glyphs.begin(), font.glyphs.end(), code,
                               [](const FontGlyph& g, uint32_t c) { return g.code < c; });
    if (it != font.glyphs.end() && it->code == code)
        return &*it;
    it = std::lower_bound(font.glyphs.begin(), font.glyphs.end(), uint32_t('?'),
                          [](const FontGlyph& g, uint32_t c) { return g.code < c; });
    return it != font.glyphs.end() ? &*it : nullptr;
}

// A code with no glyph adds nothing to the width.
int lineWidth(const BakedFont& font, const std::vector<uint32_t>& codes) {
    int width = 0;
    for (uint32_t code : codes)
        if (const FontGlyph* g = glyphOf(font, code))
            width += g->advance;
    return width;
}

// The codes of a UTF-8 line in order, repeats kept.
std::vector<uint32_t> lineCodes(const std::string& utf8) {
    std::vector<uint32_t> codes;
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end)
        codes.push_back(UString::next(p, end));
    return codes;
}

}  // namespace

bool drawWords(const std::vector<std::string>& lines, int pixelSize, WordsPage& out,
               std::string& error) {
    // The font is baked from the joined text, so it holds every code that any line uses, each code
    // once.
    std::string all;
    for (const std::string& line : lines)
        all += line;
    BakeOptions options;
    options.fontPath = kGameFontFace;
    options.pixelSize = pixelSize;
    options.codes = codesOf(all);
    BakedFont font;
    if (!bakeFont(options, font, error))
        return false;

    // out is reset before the size check, so a page that does not fit returns false with an empty
    // out.
    out = WordsPage();
    int widest = 0;
    std::vector<std::vector<uint32_t>> codes;
    for (const std::string& line : lines) {
        codes.push_back(lineCodes(line));
        widest = std::max(widest, lineWidth(font, codes.back()));
    }
    // Each row adds kGap texels above and below the font's line height; for example, a line height
    // of 19 gives rows of 23.
    const int rowHeight = font.lineHeight + 2 * kGap;
    // Both limits are checked before the uint16_t casts below, so the page's sides stay at 2048 or
    // less.
    if (widest + 2 * kGap > kMaxSide || rowHeight * static_cast<int>(lines.size()) > kMaxSide) {
        error = "the words do not fit a page of " + std::to_string(kMaxSide) + " texels";
        return false;
    }
    out.width = powerOfTwo(widest + 2 * kGap);
    // The max(1, …) gives a 1-texel-high page when the list of lines is empty.
    out.height = powerOfTwo(std::max(1, rowHeight * static_cast<int>(lines.size())));
    out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);

    // Rows from the top of the page down; the page's row 0 is its bottom.
    for (size_t i = 0; i < codes.size(); ++i) {
        WordsPage::Line line;
        line.width = static_cast<uint16_t>(lineWidth(font, codes[i]) + 2 * kGap);
        line.height = static_cast<uint16_t>(rowHeight);
        line.x = 0;
        line.y = static_cast<uint16_t>(out.height - rowHeight * static_cast<int>(i + 1));
        int pen = kGap;
        for (uint32_t code : codes[i]) {
            const FontGlyph* g = glyphOf(font, code);
            if (!g)
                continue;
            for (int row = 0; row < g->height; ++row) {
                for (int col = 0; col < g->width; ++col) {
                    const int x = pen + g->xOffset + col;
                    // bakeFont measures yOffset from the bottom of the font's line, with the
                    // descent added, and kGap lifts that bottom off the row's lower edge.
                    const int y = line.y + kGap + g->yOffset + row;
                    // Texels outside the page's width or outside this line's own row are dropped,
                    // so a tall glyph cannot spill into the next line.
                    if (x < 0 || x >= out.width || y < line.y || y >= line.y + rowHeight)
                        continue;
                    // The baked page also keeps row 0 at the bottom, with pageY as the glyph's
                    // lowest row, so glyph row 0 maps to the lowest row here without flipping.
                    const uint8_t a =
                        font.page[static_cast<size_t>(g->pageY + row) * font.pageWidth + g->pageX +
                                  col];
                    uint8_t& dst = out.alpha[static_cast<size_t>(y) * out.width + x];
                    // Taking the larger value instead of overwriting keeps the stronger coverage
                    // where neighbouring glyphs overlap.
                    dst = std::max(dst, a);
                }
            }
            pen += g->advance;
        }
        out.lines.push_back(line);
    }
    return true;
}

}  // namespace vosk::tools::democontent
