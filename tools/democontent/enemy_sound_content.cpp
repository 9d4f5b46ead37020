/*
 * Synthesises pack 120's short enemy sounds and writes them as 16-bit mono PCM WAVE files. A
 * seeded Noise generator feeds hitSamples and landingSamples, which return samples in -1..1;
 * waveFile wraps them in a RIFF header, and enemySound picks the kind by index. enemySoundsPack
 * adds the files in index order, and writeEnemySounds stores the pack under the registered "enemy
 * sounds" part.
 */
#include "tools/democontent/enemy_sound_content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A small deterministic noise source, so every build writes the same bytes.
class Noise {
  public:
    // Spreads the seed before the first step; the +1 keeps a zero product from starting at zero.
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    // In -1..1.
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits of the state over 2^23 give 0 to just under 2, shifted to -1 to just
        // under 1.
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }

  private:
    uint32_t state_;
};

// A slash hit: a burst of filtered noise over a falling tone, each one pitched a little apart.
std::vector<double> hitSamples(int i) {
    // Sound i lasts 0.18 s plus 0.02 s per step: 3969 samples for i = 0 and 6174 for i = 5.
    const int n = kEnemySoundRate * (18 + 2 * i) / 100;
    std::vector<double> s(static_cast<size_t>(n));
    // Hit and landing seeds (i + 1 and 100 + i) differ, so no two sounds share their noise.
    Noise noise(static_cast<uint32_t>(i + 1));
    double low = 0;
    double phase = 0;
    for (int k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / n;
        // A one-pole low-pass that softens the noise into a duller burst.
        low += 0.35 * (noise.next() - low);
        // The tone slides down by 380 Hz over the sound from 620 Hz plus 40 Hz per index: 620 to
        // 240 Hz for i = 0.
        phase += 2 * kPi * (620.0 - 380.0 * t + 40.0 * i) / kEnemySoundRate;
        // Rises over the first fortieth to avoid a click, then decays as (1 - t)^2.5 to silence at
        // the end.
        const double envelope = std::min(1.0, t * 40) * std::pow(1 - t, 2.5);
        s[static_cast<size_t>(k)] = envelope * (0.6 * low + 0.35 * std::sin(phase));
    }
    return s;
}

// A landing: a low thump with a little grit, shorter and duller than a hit.
std::vector<double> landingSamples(int i) {
    const int n = kEnemySoundRate * (14 + 2 * i) / 100;
    std::vector<double> s(static_cast<size_t>(n));
    Noise noise(static_cast<uint32_t>(100 + i));
    double phase = 0;
    for (int k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / n;
        // Around 95 Hz plus 12 Hz per index, sagging 50 Hz by the end; the attack is twice as
        // quick as a hit's and the exponential tail keeps it short.
        phase += 2 * kPi * (95.0 + 12.0 * i - 50.0 * t) / kEnemySoundRate;
        const double envelope = std::min(1.0, t * 80) * std::exp(-6 * t);
        s[static_cast<size_t>(k)] = envelope * (0.8 * std::sin(phase) + 0.12 * noise.next());
    }
    return s;
}

// WAVE fields are little-endian, low byte first.
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// Byte by byte: GCC 12's release inliner takes a range insert into a still empty vector
// for an overflow.
void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

std::vector<uint8_t> waveFile(const std::vector<double>& samples) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    // The RIFF size counts everything after its first 8 bytes: 36 header bytes plus the samples.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kEnemySoundRate);
    // Byte rate and block align for one channel of 2-byte samples.
    put32(out, kEnemySoundRate * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (double v : samples) {
        // Clamped and scaled to 32000 rather than 32767, leaving headroom; going through int16_t
        // keeps the two's-complement bits of negative samples.
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32000.0);
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    return out;
}

}  // namespace

std::vector<uint8_t> enemySound(int i) {
    // Indices below kEnemyHitSounds are hits; the rest become landings counted from 0.
    return waveFile(i < kEnemyHitSounds ? hitSamples(i) : landingSamples(i - kEnemyHitSounds));
}

std::vector<uint8_t> enemySoundsPack() {
    PackWriter pack;
    // Files are numbered in the order they are added, hits first.
    for (int i = 0; i < kEnemyHitSounds + kEnemyLandingSounds; ++i)
        pack.addFile("wav", enemySound(i));
    return pack.build();
}

bool writeEnemySounds(const std::string& folder) {
    const std::string path = packPath(folder, pack::kEnemySoundFolder);
    const std::vector<uint8_t> bytes = enemySoundsPack();
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed open or a short write fails; fclose is checked too, since buffered bytes can still
    // fail to reach the file there.
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0)
        ok = false;
    if (!ok)
        std::fprintf(stderr, "could not write %s\n", path.c_str());
    return ok;
}

const RegisterPart<WriteFiles> kEnemySoundsPart("enemy sounds", &writeEnemySounds);

}  // namespace vosk::tools::democontent
