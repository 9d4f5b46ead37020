#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packwriter/pack_writer.h"

namespace vosk::tools {

// What to bake: a TrueType (or any FreeType) face at one pixel size, for a set of codes.
struct BakeOptions {
    std::string fontPath;
    int pixelSize = 16;
    // Character codes; empty: printable ASCII (32 to 126). '?' is always added, since missing
    // characters are drawn with it.
    std::vector<uint32_t> codes;
    // Above 0 bakes a two-page font: every glyph picture grows by this many texels on each side
    // and the second page holds the glyph widened by as much, drawn under the first as an
    // outline.
    int outline = 0;
    // Empty texels between pictures in the page.
    int padding = 1;
    int pageWidth = 256;
};

// A baked bitmap font: glyph records in code order with their page positions, and the pages
// as 8-bit alpha texels (texture format 4), row 0 at the bottom. Pens sit at the bottom of the
// line box, the baseline `descent` texels above it.
struct BakedFont {
    int kind = 0;
    uint16_t lineHeight = 0;
    uint16_t ascent = 0;
    uint16_t descent = 0;
    std::vector<FontGlyph> glyphs;
    uint16_t pageWidth = 0;
    uint16_t pageHeight = 0;
    std::vector<uint8_t> page;
    std::vector<uint8_t> secondPage;  // kind 1 only
};

// Renders the glyphs with FreeType and packs them into pages; the result depends only on the
// face file, the options and the FreeType version. False with a reason when the face cannot
// be read or the glyphs do not fit a page of at most 4096 rows.
bool bakeFont(const BakeOptions& options, BakedFont& out, std::string& error);

// Adds the page texture(s) and the FONT entry to a pack that will be folder `folder`; returns
// the FONT entry's index. The line height goes to the entry's first metric, the ascent to its
// second.
uint16_t addBakedFont(PackWriter& pack, uint16_t folder, const BakedFont& font,
                      Storage storage = Storage::Compressed);

// The codes of a UTF-8 text, in order of first appearance.
std::vector<uint32_t> codesOf(const std::string& utf8);

}  // namespace vosk::tools
