#pragma once

// Reads the shapes of an "i" and a "t" drawn as "i t" from pixels read back: whether the i's
// dot stands apart above its stem and the t's bar crosses its stem. Small text drawn wrongly
// (scaled down under nearest sampling, baked too coarse, cropped) loses exactly these: the "i"
// turns into "l" and the "t" into "L".

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/rgba.h"

namespace vosk::test {

// The text spelled "i t", its letters blanked for the picture without it.
constexpr const char* kShapeText = "i t";
constexpr const char* kBlankShapeText = "   ";

// Where a text was drawn in its ink: the pixels of a picture with the text that are nearer to
// the ink than to the same picture without the text and, for a font drawn with an outline, to
// the outline's colour: the pixels the glyphs cover by half or more. Pixels bottom row first.
class InkMask {
  public:
    InkMask(const std::vector<Rgba>& with, const std::vector<Rgba>& without, int width, int height,
            Rgba ink, const Rgba* outline = nullptr)
        : width_(width), height_(height), ink_(with.size(), false) {
        for (size_t i = 0; i < with.size() && i < without.size(); ++i) {
            const int toInk = distance(with[i], ink);
            ink_[i] = toInk < distance(with[i], without[i]) &&
                      (!outline || toInk < distance(with[i], *outline));
        }
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ &&
               ink_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    }

    // The inked pixels as rows of '#' and '.', top row first, within their bounding box.
    std::string picture() const {
        int left = width_, right = -1, bottom = height_, top = -1;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (at(x, y)) {
                    left = std::min(left, x), right = std::max(right, x);
                    bottom = std::min(bottom, y), top = std::max(top, y);
                }
            }
        }
        std::string out;
        for (int y = top; y >= bottom; --y) {
            for (int x = left; x <= right; ++x)
                out += at(x, y) ? '#' : '.';
            out += '\n';
        }
        return out;
    }

  private:
    static int distance(const Rgba& a, const Rgba& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    int width_;
    int height_;
    std::vector<bool> ink_;
};

namespace glyphshapes {

struct Box {
    int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
    int pixels = 0;
    void add(int x, int y) {
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
        ++pixels;
    }
};

// The 8-connected pieces of ink within columns [from, to].
inline std::vector<Box> pieces(const InkMask& m, int from, int to) {
    std::vector<int> seen(static_cast<size_t>(m.width()) * static_cast<size_t>(m.height()), 0);
    std::vector<Box> out;
    for (int y = 0; y < m.height(); ++y) {
        for (int x = from; x <= to; ++x) {
            const size_t i =
                static_cast<size_t>(y) * static_cast<size_t>(m.width()) + static_cast<size_t>(x);
            if (!m.at(x, y) || seen[i])
                continue;
            Box box;
            std::vector<std::pair<int, int>> todo = {{x, y}};
            seen[i] = 1;
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                box.add(px, py);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        if (nx < from || nx > to || !m.at(nx, ny))
                            continue;
                        const size_t n = static_cast<size_t>(ny) * static_cast<size_t>(m.width()) +
                                         static_cast<size_t>(nx);
                        if (!seen[n]) {
                            seen[n] = 1;
                            todo.push_back({nx, ny});
                        }
                    }
                }
            }
            out.push_back(box);
        }
    }
    return out;
}

inline bool inkedColumn(const InkMask& m, int x) {
    for (int y = 0; y < m.height(); ++y) {
        if (m.at(x, y))
            return true;
    }
    return false;
}

}  // namespace glyphshapes

// What is wrong with the "i" and the "t" of a mask of "i t"; empty when the i's dot stands
// apart above its stem, with a clear row between them, and a row of the t crosses its stem:
// ink on both sides of the columns the stem fills.
inline std::string glyphShapeFaults(const InkMask& m) {
    using glyphshapes::Box;
    // The letters: the two runs of inked columns either side of the widest clear gap.
    std::vector<int> columns;
    for (int x = 0; x < m.width(); ++x) {
        if (glyphshapes::inkedColumn(m, x))
            columns.push_back(x);
    }
    if (columns.size() < 2)
        return "no text drawn";
    size_t split = 0;
    for (size_t k = 1; k < columns.size(); ++k) {
        if (columns[k] - columns[k - 1] > columns[split + 1] - columns[split])
            split = k - 1;
    }
    if (columns[split + 1] - columns[split] < 2)
        return "the i and the t run together";
    std::string faults;
    const std::vector<Box> i = glyphshapes::pieces(m, columns.front(), columns[split]);
    if (i.size() != 2) {
        faults += "the i is " + std::to_string(i.size()) + " pieces, not a dot and a stem; ";
    } else {
        const Box& dot = i[0].bottom > i[1].bottom ? i[0] : i[1];
        const Box& stem = i[0].bottom > i[1].bottom ? i[1] : i[0];
        if (dot.bottom <= stem.top + 1 || dot.right < stem.left || dot.left > stem.right)
            faults += "the i's dot does not stand apart above its stem; ";
    }
    const int tLeft = columns[split + 1], tRight = columns.back();
    const std::vector<Box> t = glyphshapes::pieces(m, tLeft, tRight);
    if (t.size() != 1) {
        faults += "the t is " + std::to_string(t.size()) + " pieces; ";
        return faults;
    }
    // The stem: the columns inked over at least two thirds of the fullest one's height.
    std::vector<int> heights;
    for (int x = tLeft; x <= tRight; ++x) {
        int n = 0;
        for (int y = t[0].bottom; y <= t[0].top; ++y)
            n += m.at(x, y) ? 1 : 0;
        heights.push_back(n);
    }
    const int fullest = *std::max_element(heights.begin(), heights.end());
    int stemLeft = tRight, stemRight = tLeft;
    for (int x = tLeft; x <= tRight; ++x) {
        if (3 * heights[static_cast<size_t>(x - tLeft)] >= 2 * fullest) {
            stemLeft = std::min(stemLeft, x);
            stemRight = std::max(stemRight, x);
        }
    }
    bool crossed = false;
    for (int y = t[0].bottom; y <= t[0].top && !crossed; ++y) {
        bool before = false, after = false;
        for (int x = tLeft; x < stemLeft; ++x)
            before = before || m.at(x, y);
        for (int x = stemRight + 1; x <= tRight; ++x)
            after = after || m.at(x, y);
        crossed = before && after && m.at(stemLeft, y);
    }
    if (!crossed)
        faults += "the t's bar does not cross its stem; ";
    return faults;
}

}  // namespace vosk::test
