// Pack 121: the interface sounds, short generated WAVE clips.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/democontent/content_parts.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/sound_pack.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

namespace {

constexpr double kPi = 3.14159265358979323846;

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// Byte by byte: GCC 12's release inliner takes a range insert into a still empty vector
// for an overflow.
void putText(std::vector<uint8_t>& out, const char* four) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(four[i]));
}

}  // namespace

std::vector<uint8_t> pcm16Wave(const std::vector<int16_t>& samples, int rate) {
    std::vector<uint8_t> out;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    putText(out, "RIFF");
    put32(out, 36 + dataBytes);
    putText(out, "WAVE");
    putText(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate * 2));
    put16(out, 2);
    put16(out, 16);
    putText(out, "data");
    put32(out, dataBytes);
    for (int16_t s : samples)
        put16(out, static_cast<uint16_t>(s));
    return out;
}

std::vector<int16_t> blip(double frequency, double seconds, double decay, int rate) {
    const int n = static_cast<int>(seconds * rate);
    std::vector<int16_t> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        // A quick attack, then an exponential fall, so the clip starts and ends without a pop.
        const double envelope = std::min(1.0, t / 0.002) * std::exp(-t * decay);
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(12000.0 * envelope * std::sin(2.0 * kPi * frequency * t));
    }
    return samples;
}

std::vector<uint8_t> interfaceSoundPack() {
    SoundPack pack;
    // Entries 0 to 6 are plain blips, each a little higher, until their own sounds are made.
    for (int i = 0; i < kButtonClick.res; ++i)
        pack.add(static_cast<uint16_t>(i),
                 pcm16Wave(blip(440.0 + 60.0 * i, 0.08, 40.0, kSoundRate), kSoundRate));
    // The buttons' click: a short, bright tick.
    pack.add(kButtonClick.res, pcm16Wave(blip(1800.0, 0.04, 120.0, kSoundRate), kSoundRate));
    for (const auto& part : partsByName<AddSounds>())
        part.run(pack);
    return pack.build();
}

}  // namespace vosk::tools::democontent
