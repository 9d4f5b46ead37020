#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/vec2.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

// What the packs of the enemies drawn as posed layers (the crew and the parted kinds) are made
// of: pictures painted on a canvas, placed on a texture page, clips that pose one picture by
// keys, and outline elements of their layouts.

// An RGBA picture, top row first.
struct Canvas {
    int width, height;
    std::vector<uint8_t> rgba;

    Canvas(int w, int h);
    void fill(int x0, int y0, int x1, int y1, const uint8_t c[3]);
    void disc(float cx, float cy, float r, const uint8_t c[3]);
};

// Copies the canvas onto an RGBA page pageWidth wide at column atX, its bottom row atRow rows
// above the page's bottom: the canvas's top row lands in its highest page row (row 0 is the
// bottom).
void placeOnPage(std::vector<uint8_t>& page, int pageWidth, const Canvas& c, int atX,
                 int atRow = 0);

// One key of a pose: offset from the layer's place and turn in degrees.
struct PoseKey {
    float dx, dy, turn;
};

// A clip of one track: picture {folder, picture} at `at` posed by the keys, spread evenly over
// the length.
RecordBuilder poseClip(float length, const std::vector<PoseKey>& keys, uint16_t folder,
                       uint16_t picture, Vec2<float> at);

// A polygon element of a layout at `at`, unturned, unscaled and uncoloured.
void outlineElement(RecordBuilder& r, Vec2<float> at, const std::vector<Vec2<float>>& points);

// Writes each pack as "<number>.mp" into folder; false (with a message on stderr) on failure.
bool writeNumberedPacks(const std::string& folder,
                        const std::vector<std::pair<int, std::vector<uint8_t>>>& packs);

}  // namespace vosk::tools::democontent
