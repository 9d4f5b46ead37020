/*
 * Rasterizes shapes given in points into an RGBA picture at a fixed scale. Each shape method hands
 * cover its bounding box and an inside test. cover visits the box's pixels clipped to the picture
 * and blends the colour over every pixel whose centre, mapped back to points, passes the test.
 * shade then darkens or lightens the whole picture along one axis. PicturePage copies finished
 * pictures onto a page whose rows run from the bottom.
 */
#include "tools/democontent/sketch.h"

#include <algorithm>
#include <cmath>

namespace vosk::tools::democontent {

Sketch::Sketch(float width, float height, float scale) : scale_(scale) {
    picture_.width = static_cast<int>(std::lround(width * scale));
    picture_.height = static_cast<int>(std::lround(height * scale));
    // The picture starts fully transparent black.
    picture_.rgba.assign(static_cast<size_t>(picture_.width) * picture_.height * 4, 0);
}

template <typename Inside>
void Sketch::cover(float x0, float y0, float x1, float y1, Rgba c, Inside inside) {
    const float s = scale_;
    // floor on the low edge and ceil on the high edge, so partly covered pixels are still tested;
    // then clamped to the picture.
    const int px0 = std::max(0, static_cast<int>(std::floor(x0 * s)));
    const int py0 = std::max(0, static_cast<int>(std::floor(y0 * s)));
    const int px1 = std::min(picture_.width, static_cast<int>(std::ceil(x1 * s)));
    const int py1 = std::min(picture_.height, static_cast<int>(std::ceil(y1 * s)));
    for (int y = py0; y < py1; ++y) {
        for (int x = px0; x < px1; ++x) {
            // The pixel's centre in points: at scale 2, pixel 3 tests 1.75.
            if (!inside((x + 0.5f) / s, (y + 0.5f) / s))
                continue;
            uint8_t* p = picture_.rgba.data() + (static_cast<size_t>(y) * picture_.width + x) * 4;
            // Over what is there, by the shape's alpha.
            const float a = c.a / 255.0f, keep = 1 - a;
            p[0] = static_cast<uint8_t>(c.r * a + p[0] * keep);
            p[1] = static_cast<uint8_t>(c.g * a + p[1] * keep);
            p[2] = static_cast<uint8_t>(c.b * a + p[2] * keep);
            p[3] = static_cast<uint8_t>(std::min(255.0f, c.a + p[3] * keep));
        }
    }
}

Sketch& Sketch::rect(float x0, float y0, float x1, float y1, Rgba c) {
    cover(x0, y0, x1, y1, c, [](float, float) { return true; });
    return *this;
}

Sketch& Sketch::roundRect(float x0, float y0, float x1, float y1, float r, Rgba c) {
    cover(x0, y0, x1, y1, c, [=](float x, float y) {
        // The distances to the nearest vertical and horizontal edges. Where their sum is under r
        // the point is cut, so corners are cut diagonally. With r 4, a point 1 in from both edges
        // (sum 2) is left out.
        const float dx = std::min(x - x0, x1 - x), dy = std::min(y - y0, y1 - y);
        return dx + dy >= r;
    });
    return *this;
}

Sketch& Sketch::ellipse(float cx, float cy, float rx, float ry, Rgba c) {
    cover(cx - rx, cy - ry, cx + rx, cy + ry, c, [=](float x, float y) {
        const float u = (x - cx) / rx, v = (y - cy) / ry;
        return u * u + v * v <= 1;
    });
    return *this;
}

Sketch& Sketch::line(float x0, float y0, float x1, float y1, float width, Rgba c) {
    const float r = width / 2;
    const float dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
    cover(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r, c,
          [=](float x, float y) {
              // Projects the point onto the segment. Clamping t to 0-1 measures points beyond the
              // ends from the end points, which gives round ends. A zero-length line draws a disc
              // of radius r.
              float t = length2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0;
              t = std::clamp(t, 0.0f, 1.0f);
              const float ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
              return ex * ex + ey * ey <= r * r;
          });
    return *this;
}

Sketch& Sketch::triangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgba c) {
    const auto side = [](float ax, float ay, float bx, float by, float x, float y) {
        return (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    };
    cover(std::min({x0, x1, x2}), std::min({y0, y1, y2}), std::max({x0, x1, x2}),
          std::max({y0, y1, y2}), c, [=](float x, float y) {
              const float a = side(x0, y0, x1, y1, x, y), b = side(x1, y1, x2, y2, x, y),
                          d = side(x2, y2, x0, y0, x, y);
              // All three edge signs must agree in either direction, so both windings fill. Points
              // on an edge count as inside.
              return (a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0);
          });
    return *this;
}

Sketch& Sketch::shade(float from, float to, float amount, bool vertical) {
    const float s = scale_;
    for (int y = 0; y < picture_.height; ++y) {
        for (int x = 0; x < picture_.width; ++x) {
            const float at = ((vertical ? y : x) + 0.5f) / s;
            // The pixel centre along the axis, in points, gives t: 0 at from, rising to amount at
            // to and held beyond.
            const float t = std::clamp((at - from) / (to - from), 0.0f, 1.0f) * amount;
            uint8_t* p = picture_.rgba.data() + (static_cast<size_t>(y) * picture_.width + x) * 4;
            for (int i = 0; i < 3; ++i) {
                // A positive t scales the channel toward black, and a negative t moves it toward
                // 255 by -t. Alpha is not changed.
                const float v = t >= 0 ? p[i] * (1 - t) : p[i] + (255 - p[i]) * -t;
                p[i] = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
            }
        }
    }
    return *this;
}

void PicturePage::place(const Picture& p, int x, int top) {
    for (int row = 0; row < p.height; ++row) {
        // Picture row 0 is its top. It lands on page row height_-1-top, and rows off the page are
        // skipped.
        const int pageRow = height_ - 1 - (top + row);
        if (pageRow < 0 || pageRow >= height_)
            continue;
        // Columns past the page's right edge are dropped.
        for (int col = 0; col < p.width && x + col < width_; ++col) {
            const uint8_t* from = p.rgba.data() + (static_cast<size_t>(row) * p.width + col) * 4;
            std::copy_n(from, 4,
                        rgba_.data() + (static_cast<size_t>(pageRow) * width_ + x + col) * 4);
        }
    }
}

}  // namespace vosk::tools::democontent
