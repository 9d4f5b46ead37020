#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/font.h"
#include "engine/scene/ustring.h"

namespace vosk {

// One text broken into lines for one font and width. Lines break at LF, CR and CR LF, and
// between words (or, for a word wider than the width, between characters) where the next
// word would pass the width. Spaces that start a line are dropped; spaces before a break
// between words end no line. TAB, VT and FF are spaced like spaces.
class TextLayout {
  public:
    // [begin, end) byte positions into text().
    using Line = std::pair<size_t, size_t>;

    // With fitWidth, width() is the widest line's width; otherwise maxWidth.
    TextLayout(std::shared_ptr<Font> font, UString text, float maxWidth, bool fitWidth);

    const std::string& text() const { return text_; }
    unsigned count() const { return count_; }
    float width() const { return width_; }
    float height() const { return height_; }
    const std::vector<Line>& lines() const { return lines_; }
    const std::shared_ptr<Font>& font() const { return font_; }

    const char* lineBegin(size_t i) const { return text_.data() + lines_[i].first; }
    const char* lineEnd(size_t i) const { return text_.data() + lines_[i].second; }
    float lineWidth(size_t i) const;

  private:
    void layOut(float maxWidth);

    std::string text_;
    unsigned count_ = 0;
    float width_ = 0.0f;
    float height_ = 0.0f;
    std::vector<Line> lines_;
    std::shared_ptr<Font> font_;
};

}  // namespace vosk
