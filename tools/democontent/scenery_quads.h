#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/rgba.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

// A hash in [0, 1) of two integers: the same scenery every run.
float hashed(int a, int b);

// The colour quads of one scenery layer, placed by their left-bottom corners in layer
// coordinates (y up); the records hold them from the layer's centre. The places' backdrops,
// arena pictures and drifting pieces are built of them.
class Quads {
  public:
    Quads(int width, int height) : width_(width), height_(height) {}

    Quads& quad(float x, float y, float w, float h, Rgba c, uint16_t indexed = 0);
    // A spawn area: an indexed quad standing on the ground line.
    Quads& spawnArea(float x, float w, float ground);
    void addTo(PackWriter& pack) const;

    int width() const { return width_; }
    int height() const { return height_; }
    // The quads so far: the next one's key in the layer.
    int count() const { return count_; }

  private:
    int width_;
    int height_;
    int count_ = 0;
    RecordBuilder elements_;
};

// A 1 x 1 layer with nothing in it, for the numbers of a pack no place reads.
void emptyLayer(PackWriter& pack);

// A loop of sixteen plucked notes over a drone whose period divides the loop, so it joins
// without a click: base the drone's and the tune's pitch, beat the seconds a note.
std::vector<uint8_t> loopTheme(double base, double beat);

// Writes a place's pack; false, with a line on stderr, when it cannot.
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace vosk::tools::democontent
