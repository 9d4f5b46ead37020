#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/vec2.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/layered_art.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

// What the single-body kinds' content shares (made in forest_beasts_content.cpp). A clip
// posing one picture by keys over its length.
struct Motion {
    float length;
    bool loop;
    int picture;  // which of the kind's pictures
    std::vector<PoseKey> keys;
};
// A shape of four children: a speck, the cut outline, the hit outline and the anchor at (0, 0).
RecordBuilder bodyShapeLayout(const std::vector<Vec2<float>>& cut,
                              const std::vector<Vec2<float>>& hit);
std::vector<Vec2<float>> outlineBox(float x0, float y0, float x1, float y1);
// Adds the pictures side by side on one page after the entries so far: the first picture's
// entry is the next one, the page follows them.
void addPicturePage(PackWriter& pack, uint16_t folder, uint16_t first,
                    const std::vector<Picture>& pictures, int pageWidth, int pageHeight);
// One clip per motion, posing the kind's pictures from firstPicture on.
void addPoseClips(PackWriter& pack, const std::vector<Motion>& motions, uint16_t folder,
                  uint16_t firstPicture, Vec2<float> size, Vec2<float> at);
// seconds of sound from sample (t from 0 to 1, the phase in radians per second, noise in
// -1..1), clamped, at 0.7 of full scale.
std::vector<int16_t> synthSound(double seconds, uint32_t seed,
                                double (*sample)(double t, double phase, double hiss));

}  // namespace vosk::tools::democontent
