/*
 * Helpers for layered figure art: a Canvas paints solid rectangles and discs into an RGBA buffer,
 * placeOnPage copies a canvas onto a larger page flipped top to bottom, poseClip and
 * outlineElement emit animation and polygon records, and writeNumberedPacks saves built packs as
 * numbered files.
 */
#include "tools/democontent/layered_art.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/key_value.h"

namespace vosk::tools::democontent {

namespace {

constexpr uint32_t kOutlineFlags = ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE | ELEMENT_NO_COLOR;

// Each key offsets the picture from at by dx and dy and turns it by turn, while its scale and
// colour stay 1.
RecordBuilder imageElement(uint16_t folder, uint16_t picture, Vec2<float> at, const PoseKey& key) {
    RecordBuilder r;
    r.element(ELEMENT_IMAGE, 0, ELEMENT_NO_BLEND)
        .f32s({at.x + key.dx, at.y + key.dy, key.turn, 1, 1})
        .id(res::Id(folder, picture))
        .f32s({1, 1, 1, 1});
    return r;
}

}  // namespace

Canvas::Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

void Canvas::fill(int x0, int y0, int x1, int y1, const uint8_t c[3]) {
    // Clipped to the canvas, so a rectangle partly or wholly outside paints only the part inside;
    // x1 and y1 are exclusive.
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
            std::copy_n(c, 3, p);
            p[3] = 255;
        }
}

void Canvas::disc(float cx, float cy, float r, const uint8_t c[3]) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Tests each pixel's centre, so a disc of radius 0.5 at (2.5, 2.5) covers just pixel
            // (2, 2).
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            if (dx * dx + dy * dy <= r * r)
                fill(x, y, x + 1, y + 1, c);
        }
}

void placeOnPage(std::vector<uint8_t>& page, int pageWidth, const Canvas& c, int atX, int atRow) {
    for (int row = 0; row < c.height; ++row) {
        // Canvas row 0 lands on page row atRow + height - 1, so the page must be tall and wide
        // enough to hold the canvas at atX and atRow.
        const int pageRow = atRow + c.height - 1 - row;
        std::copy_n(c.rgba.data() + static_cast<size_t>(row) * c.width * 4,
                    static_cast<size_t>(c.width) * 4,
                    page.data() + (static_cast<size_t>(pageRow) * pageWidth + atX) * 4);
    }
}

RecordBuilder poseClip(float length, const std::vector<PoseKey>& keys, uint16_t folder,
                       uint16_t picture, Vec2<float> at) {
    RecordBuilder r;
    r.f32(length).u32(1);
    r.u16(0).u16(1).u32(static_cast<uint32_t>(keys.size()));
    for (size_t k = 0; k < keys.size(); ++k) {
        // Keys are spread evenly over length, so three keys over 1 s fall at 0, 0.5 and 1, and a
        // single key sits at 0.
        const float time = keys.size() > 1 ? length * static_cast<float>(k) / (keys.size() - 1) : 0;
        r.f32(time).append(imageElement(folder, picture, at, keys[k]));
    }
    return r;
}

void outlineElement(RecordBuilder& r, Vec2<float> at, const std::vector<Vec2<float>>& points) {
    r.element(ELEMENT_POLYGON, 0, kOutlineFlags)
        .f32(at.x)
        .f32(at.y)
        .u32(static_cast<uint32_t>(points.size()));
    for (const Vec2<float>& p : points)
        r.f32(p.x).f32(p.y);
}

bool writeNumberedPacks(const std::string& folder,
                        const std::vector<std::pair<int, std::vector<uint8_t>>>& packs) {
    for (const auto& [number, bytes] : packs) {
        const std::string path = folder + "/" + std::to_string(number) + ".mp";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        // A short write or a failed close both count as failure, and the file is closed even after
        // a short write.
        bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (f && std::fclose(f) != 0)
            ok = false;
        if (!ok) {
            // Stops at the first failure, so the files written before it stay on disk.
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace vosk::tools::democontent
