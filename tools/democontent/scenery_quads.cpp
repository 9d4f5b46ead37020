/*
 * Builds scenery layers out of coloured rectangles and adds them to a pack as composition records.
 * It also supplies a repeatable hash for scattering pieces and a synthesized looping tune. A Quads
 * gathers element records and counts them as quad is called. addTo then writes that count ahead of
 * the elements and adds the composition at the layer's size.
 */
#include "tools/democontent/scenery_quads.h"

#include <cmath>

#include "engine/scene/key_value.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/demo_content.h"

namespace vosk::tools::democontent {

namespace {

constexpr uint16_t kIndexedQuad = 1;
constexpr float kSpawnHeight = 40;

float unit(uint8_t c) {
    return c / 255.0f;
}

}  // namespace

float hashed(int a, int b) {
    uint32_t h = static_cast<uint32_t>(a) * 2654435761u ^ static_cast<uint32_t>(b) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // Only the low 16 bits are kept, so the result runs from 0 up to 65535/65536 and never reaches
    // 1.
    return static_cast<float>(h & 0xFFFFu) / 65536.0f;
}

Quads& Quads::quad(float x, float y, float w, float h, Rgba c, uint16_t indexed) {
    // The left-bottom corner becomes a centre measured from the layer's centre; in a 512-wide
    // layer a quad at x 0 and w 512 gets x 0. Colour bytes become 0-1 floats.
    elements_.element(ELEMENT_COLOR, indexed, ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND)
        .f32s({x + w / 2 - width_ / 2.0f, y + h / 2 - height_ / 2.0f, w, h, unit(c.r), unit(c.g),
               unit(c.b), unit(c.a)});
    // count_ is the key the next quad will get in the layer.
    ++count_;
    return *this;
}

Quads& Quads::spawnArea(float x, float w, float ground) {
    return quad(x, ground, w, kSpawnHeight, Rgba(255, 255, 255, 255), kIndexedQuad);
}

void Quads::addTo(PackWriter& pack) const {
    RecordBuilder r;
    // The count goes ahead of the elements so a reader knows how many follow.
    r.u32(static_cast<uint32_t>(count_)).append(elements_);
    pack.addComposition(static_cast<uint16_t>(width_), static_cast<uint16_t>(height_), r);
}

void emptyLayer(PackWriter& pack) {
    Quads(1, 1).addTo(pack);
}

std::vector<uint8_t> loopTheme(double base, double beat) {
    const double steps[] = {1.0, 1.125, 1.25, 1.5, 1.667, 1.5, 1.25, 1.125};
    // Sixteen notes of beat seconds each, in samples.
    const int count = static_cast<int>(16 * beat * kSoundRate);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        const int n = static_cast<int>(t / beat);
        const double inNote = t - n * beat;
        // The steps repeat every eight notes, and every fourth note (n 3, 7, 11, 15) is an octave
        // up: n 3 gives 1.5 × 2, three times base.
        const double f = base * steps[n % 8] * (n % 4 == 3 ? 2 : 1);
        const double pluck = std::exp(-inNote * 9) * std::sin(2 * 3.14159265 * f * inNote);
        const double drone = 0.25 * std::sin(2 * 3.14159265 * base / 2 * t);
        // The pluck peaks at 1 and the drone at 0.25, so the sample stays within ±8750, inside
        // int16.
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(7000 * (pluck + drone)));
    }
    return pcm16Wave(samples, kSoundRate);
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return writePack(path, bytes);
}

}  // namespace vosk::tools::democontent
