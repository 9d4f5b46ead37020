/*
 * Breaks a text into lines for a font, each line kept as a byte range into the layout's own copy.
 * Lines end at LF, CR or CR LF, and before a word or blank that would pass maxWidth. A word wider
 * than maxWidth is split between characters. With fitWidth, the widest line's width replaces
 * maxWidth.
 */
#include "engine/scene/text_layout.h"

#include <algorithm>

namespace vosk {

namespace {

bool isBreak(unsigned code) {
    return code == '\n' || code == '\r';
}

// Space, and the other blanks that get a space's room: TAB, VT, FF.
bool isBlank(unsigned code) {
    return code == ' ' || code == '\t' || code == '\v' || code == '\f';
}

// What ends a word: the C locale's white space.
bool isWhiteSpace(unsigned code) {
    return isBlank(code) || isBreak(code);
}

}  // namespace

TextLayout::TextLayout(std::shared_ptr<Font> font, UString text, float maxWidth, bool fitWidth)
    : text_(text.bytes()), count_(text.count()), width_(maxWidth), font_(std::move(font)) {
    layOut(maxWidth);
    height_ = font_->lineHeight() * static_cast<float>(lines_.size());
    if (fitWidth) {
        width_ = 0.0f;
        for (size_t i = 0; i < lines_.size(); ++i) {
            width_ = std::max(width_, lineWidth(i));
        }
    }
}

float TextLayout::lineWidth(size_t i) const {
    return font_->textWidth(lineBegin(i), lineEnd(i));
}

void TextLayout::layOut(float maxWidth) {
    const Font& font = *font_;
    const char* const first = text_.data();
    const char* const end = first + text_.size();
    auto at = [first](const char* p) { return static_cast<size_t>(p - first); };

    const char* lineStart = first;
    const char* pos = first;
    float x = 0.0f;
    unsigned pending = 0;  // blanks (one byte each) at the end of the current line
    while (pos < end) {
        const char* next = pos;
        const unsigned c = UString::next(next, end);
        if (isBreak(c)) {
            lines_.emplace_back(at(lineStart), at(pos));
            pos = next;
            // CR LF is one break: without this skip the LF would end a second, empty line.
            if (c == '\r' && pos < end && *pos == '\n') {
                ++pos;
            }
            lineStart = pos;
            x = 0.0f;
            pending = 0;
        } else if (isBlank(c)) {
            // Only blanks before anything on the line are dropped: a line of glyphs without
            // advance still keeps them.
            if (pos == lineStart) {
                pos = next;
                lineStart = pos;
                continue;
            }
            x += font.glyph(c).advance;
            // A blank that fits is held as pending, so a break at the next word can cut it from
            // the line's end.
            if (x <= maxWidth) {
                ++pending;
                pos = next;
            } else {
                // The overflowing blank is dropped and the pending ones are cut; each blank is one
                // byte, so their count is subtracted from the byte offset.
                lines_.emplace_back(at(lineStart), at(pos) - pending);
                pos = next;
                lineStart = pos;
                x = 0.0f;
                pending = 0;
            }
        } else {
            const char* wordEnd = next;
            while (wordEnd < end) {
                const char* after = wordEnd;
                if (isWhiteSpace(UString::next(after, end))) {
                    break;
                }
                wordEnd = after;
            }
            const float w = font.textWidth(pos, wordEnd);
            // Mid-line, a word whose first glyph has a negative x offset counts that much
            // narrower; at the line start it counts in full.
            const float pad = std::max(0, -static_cast<int>(font.glyph(c).xOffset));
            const float lead = x != 0.0f ? pad : 0.0f;
            const float newX = x + w - lead;
            if (newX <= maxWidth) {
                x = newX;
            } else if (w <= maxWidth) {
                // With advances a 15, b 15 and space 5, "ab cd" at maxWidth 40 reaches x 35 after
                // the blank, and "cd" would make 55, so "ab" ends without its blank and "cd"
                // starts the next line at 20.
                lines_.emplace_back(at(lineStart), at(pos) - pending);
                lineStart = pos;
                x = w;
            } else {
                // Characters go one by one, and a new line starts at the character that passes
                // maxWidth, with x set to that character's advance.
                for (const char* p = pos; p < wordEnd;) {
                    const char* characterStart = p;
                    const float advance = font.glyph(UString::next(p, wordEnd)).advance;
                    x += advance;
                    if (x > maxWidth) {
                        lines_.emplace_back(at(lineStart), at(characterStart));
                        lineStart = characterStart;
                        x = advance;
                    }
                }
            }
            pending = 0;
            pos = wordEnd;
        }
    }
    if (lineStart != end) {
        lines_.emplace_back(at(lineStart), at(end));
    }
    if (lines_.empty()) {
        // An empty or all-blank text still has one empty line, so its height is one line height.
        lines_.emplace_back(0, 0);
    }
}

}  // namespace vosk
