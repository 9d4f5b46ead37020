/*
 * Builds glyph tables and one-page fonts in code for font tests, with no textures or pack data.
 */
#pragma once

// Fonts built in code for the text tests.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/scene/font.h"

namespace vosk::fonttest {

// Defaults make an 8 x 12 picture at the pen; values are narrowed to the record's 16-bit fields.
inline Glyph glyph(unsigned code, int advance, int xOffset = 0, int width = 8, int height = 12,
                   int yOffset = 0) {
    Glyph g;
    g.code = code;
    g.advance = static_cast<int16_t>(advance);
    g.xOffset = static_cast<int16_t>(xOffset);
    g.width = static_cast<uint16_t>(width);
    g.height = static_cast<uint16_t>(height);
    g.yOffset = static_cast<int16_t>(yOffset);
    return g;
}

// Space 5, '?' 7, every lower-case letter 10; extra glyphs are merged in code order.
inline std::vector<Glyph> letters(std::vector<Glyph> extra = {}) {
    // The space has a zero-size picture.
    std::vector<Glyph> glyphs = {glyph(' ', 5, 0, 0, 0), glyph('?', 7)};
    for (unsigned c = 'a'; c <= 'z'; ++c) {
        glyphs.push_back(glyph(c, 10));
    }
    // An extra glyph replaces one with the same code or is appended; the sort below then restores
    // code order, which Font's binary search needs.
    for (const Glyph& e : extra) {
        bool replaced = false;
        for (Glyph& g : glyphs) {
            if (g.code == e.code) {
                g = e;
                replaced = true;
            }
        }
        if (!replaced) {
            glyphs.push_back(e);
        }
    }
    std::sort(glyphs.begin(), glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
    return glyphs;
}

// A one-page font without a page texture; page positions (10 * index, 0).
inline std::shared_ptr<BitmapFont> bitmapFont(std::vector<Glyph> glyphs, float lineHeight = 20) {
    std::vector<PagePosition> positions(glyphs.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        // Only x varies, so a quad's s coordinate shows which glyph index it was drawn from.
        positions[i].x = static_cast<uint16_t>(10 * i);
    }
    return std::make_shared<BitmapFont>(lineHeight, 0.0f, std::move(glyphs), nullptr,
                                        std::move(positions));
}

}  // namespace vosk::fonttest
