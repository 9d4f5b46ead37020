/*
 * Renders a set of Unicode codes with FreeType into one 8-bit alpha texture page and records each
 * glyph's place and metrics. bakeFont opens the face and renders each code into a Picture padded
 * by the outline width. It packs the pictures in code order onto shelves rising from the bottom of
 * the page, then copies them in with rows flipped so that row 0 is the bottom. When an outline is
 * asked for, a second page with the same layout holds each glyph widened by a disc. addBakedFont
 * stores the page or pages and the glyph table in a pack.
 */
#include "tools/fontbaker/font_baker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/scene/ustring.h"

namespace vosk::tools {

namespace {

// The texture format number passed to addTexture for these one-channel alpha pages.
constexpr int kAlphaFormat = 4;
constexpr int kMaxPageHeight = 4096;

// One rendered glyph before packing: its picture, top row first.
struct Picture {
    FontGlyph glyph;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

// FreeType metrics are 26.6 fixed point, 64 units to a pixel, so 1216 rounds to 19.
int roundedPixels(long fixed26_6) {
    return static_cast<int>(std::lround(static_cast<double>(fixed26_6) / 64.0));
}

// Owns the FreeType library and face for one bake.
class Face {
  public:
    // The face is freed before the library that made it; either may still be null after a failed
    // open.
    ~Face() {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
    // If open fails part way, the destructor still frees whatever was created.
    bool open(const std::string& path, int pixelSize, std::string& error) {
        if (FT_Init_FreeType(&library_) != 0) {
            error = "FreeType did not start";
            return false;
        }
        if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
            error = "cannot read font face " + path;
            return false;
        }
        if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            error = "font face has no size " + std::to_string(pixelSize);
            return false;
        }
        return true;
    }
    FT_Face get() const { return face_; }

  private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// The widened copy of a picture: every texel takes the largest alpha within `radius`
// (a disc), so the outline is as round as the glyph.
std::vector<uint8_t> widened(const std::vector<uint8_t>& alpha, int w, int h, int radius) {
    std::vector<uint8_t> out(alpha.size(), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t best = 0;
            // The cost is w*h*(2r+1)^2 offsets; radius 2 tries 25 offsets per texel, and 13 of
            // them lie in the disc.
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    // Texels outside the picture count as empty; the outline padding that render
                    // adds gives the widening its room.
                    if (dx * dx + dy * dy > radius * radius || sx < 0 || sy < 0 || sx >= w ||
                        sy >= h) {
                        continue;
                    }
                    best = std::max(best, alpha[static_cast<size_t>(sy * w + sx)]);
                }
            }
            out[static_cast<size_t>(y * w + x)] = best;
        }
    }
    return out;
}

bool render(FT_Face face, uint32_t code, int outline, int descent, Picture& out) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // Index 0 is the face's missing-glyph shape. It is kept only for '?', so the fallback code
    // still gets a picture.
    if (index == 0 && code != '?') {
        return false;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) {
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int bw = static_cast<int>(bitmap.width);
    const int bh = static_cast<int>(bitmap.rows);
    // Empty bitmaps, such as the one for a space, give a 0×0 picture but keep their advance.
    out.width = bw > 0 && bh > 0 ? bw + 2 * outline : 0;
    out.height = bw > 0 && bh > 0 ? bh + 2 * outline : 0;
    out.alpha.assign(static_cast<size_t>(out.width * out.height), 0);
    for (int r = 0; r < bh && out.width > 0; ++r) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
        for (int c = 0; c < bw; ++c) {
            uint8_t a = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // 1-bit bitmaps pack eight pixels into each byte, with the leftmost pixel in the
                // top bit.
                a = (row[c / 8] & (0x80 >> (c % 8))) ? 255 : 0;
            } else {
                a = row[c];
            }
            // Each pixel is shifted by outline on both axes, which leaves a border for the widened
            // copy.
            out.alpha[static_cast<size_t>((r + outline) * out.width + c + outline)] = a;
        }
    }
    FontGlyph& g = out.glyph;
    g.code = code;
    g.width = static_cast<uint16_t>(out.width);
    g.height = static_cast<uint16_t>(out.height);
    g.xOffset = static_cast<int16_t>(slot->bitmap_left - outline);
    // yOffset places the picture's bottom above the line's bottom, with the descent lying below
    // the baseline. For example, descent 4, bitmap_top 14, 14 rows and outline 0 give 4, so the
    // glyph sits on the baseline.
    g.yOffset = static_cast<int16_t>(descent + slot->bitmap_top - bh - outline);
    // The advance is the face's rounded advance; the outline does not widen it.
    g.advance = static_cast<int16_t>(roundedPixels(slot->advance.x));
    return true;
}

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v)
        p *= 2;
    return p;
}

}  // namespace

// Returns codes in order of first appearance, each once; the linear find makes this quadratic in
// the number of distinct codes.
std::vector<uint32_t> codesOf(const std::string& utf8) {
    std::vector<uint32_t> codes;
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        const uint32_t code = UString::next(p, end);
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) {
            codes.push_back(code);
        }
    }
    return codes;
}

bool bakeFont(const BakeOptions& options, BakedFont& out, std::string& error) {
    // pageWidth is capped at 4096, so it fits the uint16_t fields.
    if (options.pixelSize <= 0 || options.outline < 0 || options.padding < 0 ||
        options.pageWidth <= 0 || options.pageWidth > 4096) {
        error = "bad bake options";
        return false;
    }
    Face face;
    if (!face.open(options.fontPath, options.pixelSize, error)) {
        return false;
    }
    const FT_Size_Metrics& metrics = face.get()->size->metrics;
    out = BakedFont();
    // kind 1 marks an outlined font, which carries the second page.
    out.kind = options.outline > 0 ? 1 : 0;
    out.ascent = static_cast<uint16_t>(std::max(0, roundedPixels(metrics.ascender)));
    out.descent = static_cast<uint16_t>(std::max(0, -roundedPixels(metrics.descender)));
    // The line height is never smaller than ascent plus descent.
    out.lineHeight =
        static_cast<uint16_t>(std::max(roundedPixels(metrics.height), out.ascent + out.descent));

    std::vector<uint32_t> codes = options.codes;
    // An empty list of codes means printable ASCII, 32 to 126.
    if (codes.empty()) {
        for (uint32_t c = 32; c <= 126; ++c)
            codes.push_back(c);
    }
    // '?' is added every time, and sorting then deduplicating gives the ascending code order that
    // a binary search over glyphs needs.
    codes.push_back('?');
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

    std::vector<Picture> pictures;
    for (uint32_t code : codes) {
        Picture p;
        // Codes the face cannot render are dropped without an error.
        if (render(face.get(), code, options.outline, out.descent, p)) {
            pictures.push_back(std::move(p));
        }
    }

    // Shelves from the bottom of the page up, in code order.
    const int pad = options.padding;
    // Pictures run left to right along a shelf. When the next one would pass the page edge, a new
    // shelf starts above the tallest picture so far. For example, with page width 256 and padding
    // 1, pictures 20 wide fit 12 to a shelf, ending at x=253.
    int x = pad;
    int y = pad;
    int shelf = 0;
    for (Picture& p : pictures) {
        if (p.width + 2 * pad > options.pageWidth) {
            error = "glyph wider than the page";
            return false;
        }
        if (x + p.width + pad > options.pageWidth) {
            x = pad;
            y += shelf + pad;
            shelf = 0;
        }
        // secondX and secondY repeat the place, because the widened page shares the layout.
        p.glyph.pageX = p.glyph.secondX = static_cast<uint16_t>(x);
        p.glyph.pageY = p.glyph.secondY = static_cast<uint16_t>(y);
        x += p.width + pad;
        shelf = std::max(shelf, p.height);
    }
    // Only the height is rounded up to a power of two; the width is used as given.
    const int height = nextPowerOfTwo(std::max(1, y + shelf + pad));
    if (height > kMaxPageHeight) {
        error = "glyphs do not fit one page";
        return false;
    }
    out.pageWidth = static_cast<uint16_t>(options.pageWidth);
    out.pageHeight = static_cast<uint16_t>(height);
    const size_t texels = static_cast<size_t>(options.pageWidth) * static_cast<size_t>(height);
    out.page.assign(texels, 0);
    // Glyphs sit at the same places on both pages, so one set of coordinates serves both.
    if (out.kind == 1) {
        out.secondPage.assign(texels, 0);
    }
    // Pictures come top row first; the page keeps row 0 at the bottom.
    auto blit = [&](std::vector<uint8_t>& page, const std::vector<uint8_t>& alpha,
                    const Picture& p) {
        for (int r = 0; r < p.height; ++r) {
            // Picture row r lands at pageY + height-1-r, so pageY is the glyph's bottom row.
            const int pageRow = p.glyph.pageY + (p.height - 1 - r);
            std::copy_n(&alpha[static_cast<size_t>(r * p.width)], p.width,
                        &page[static_cast<size_t>(pageRow * options.pageWidth + p.glyph.pageX)]);
        }
    };
    for (const Picture& p : pictures) {
        blit(out.page, p.alpha, p);
        if (out.kind == 1) {
            blit(out.secondPage, widened(p.alpha, p.width, p.height, options.outline), p);
        }
        out.glyphs.push_back(p.glyph);
    }
    return true;
}

// Returns the number addFont gives the font in the pack. The pages are named to it as ids in
// folder, so the font data can point at them.
uint16_t addBakedFont(PackWriter& pack, uint16_t folder, const BakedFont& font, Storage storage) {
    const uint16_t page =
        pack.addTexture(kAlphaFormat, font.pageWidth, font.pageHeight, font.page, storage);
    // Stays default-made when the font has no outline page.
    res::Id second;
    if (font.kind == 1) {
        second = res::Id(folder, pack.addTexture(kAlphaFormat, font.pageWidth, font.pageHeight,
                                                 font.secondPage, storage));
    }
    return pack.addFont(font.kind, font.lineHeight, font.ascent,
                        fontData(font.kind, font.glyphs, res::Id(folder, page), second), storage);
}

}  // namespace vosk::tools
