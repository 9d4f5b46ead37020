#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/rgba.h"
#include "tools/democontent/demo_content.h"

namespace vosk::tools::democontent {

// A picture drawn with shapes in points, scaled to pixels: the same drawing at every pack
// scale. x runs right and y down from the top left; shapes cover the pixels whose centres they
// hold, later shapes over earlier ones.
class Sketch {
  public:
    Sketch(float width, float height, float scale);

    Sketch& rect(float x0, float y0, float x1, float y1, Rgba c);
    // A rectangle with its corners cut by r.
    Sketch& roundRect(float x0, float y0, float x1, float y1, float r, Rgba c);
    Sketch& ellipse(float cx, float cy, float rx, float ry, Rgba c);
    // A line of that width between two points, with round ends.
    Sketch& line(float x0, float y0, float x1, float y1, float width, Rgba c);
    // A filled triangle.
    Sketch& triangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgba c);
    // Darkens (amount > 0) or lightens (< 0) the drawn pixels towards one side: by amount at
    // x = x1 and not at all at x = x0 (or y for a vertical shade).
    Sketch& shade(float from, float to, float amount, bool vertical);

    const Picture& picture() const { return picture_; }

  private:
    template <typename Inside>
    void cover(float x0, float y0, float x1, float y1, Rgba c, Inside inside);

    float scale_;
    Picture picture_;
};

// One RGBA texture page the pictures of a pack are laid out on, row 0 at the bottom as the
// packs keep it.
class PicturePage {
  public:
    PicturePage(int width, int height) : width_(width), height_(height) {
        rgba_.assign(static_cast<size_t>(width) * height * 4, 0);
    }
    // Copies a picture with its top left at (x, top) counted from the page's top left.
    void place(const Picture& p, int x, int top);
    int width() const { return width_; }
    int height() const { return height_; }
    // The page row (from the bottom) of a picture placed at top with that height.
    int bottomRow(int top, int height) const { return height_ - top - height; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }

  private:
    int width_, height_;
    std::vector<uint8_t> rgba_;
};

}  // namespace vosk::tools::democontent
