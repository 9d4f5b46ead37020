#include "tools/democontent/samurai_content.h"

#include <algorithm>
#include <cmath>

#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/hero_content.h"
#include "tools/democontent/layered_art.h"
#include "tools/democontent/picture_pack.h"
#include "tools/democontent/sound_pack.h"

namespace vosk::tools::democontent {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Skin 1 keeps the hero's entries 10-17 at 13-20 and its down, gesture and power-done clips
// (entries 18-20) at 10-12: each resource's hero entry.
constexpr int kSkin1Order[kHeroClipCount] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 18,
                                             19, 20, 10, 11, 12, 13, 14, 15, 16, 17};

// Lacquered red armour over dark trousers, a black band and a crested helmet; the art faces
// left, as the enemies' does.
const HeroOutfit kSamuraiOutfit{pack::kSamuraiFolder,
                                Rgba(150, 34, 32, 255),
                                Rgba(92, 18, 20, 255),
                                Rgba(214, 92, 70, 255),
                                Rgba(30, 26, 30, 255),
                                Rgba(44, 36, 40, 255),
                                true,
                                true,
                                kSamuraiTargetWidth,
                                kSamuraiTargetHeight,
                                kSkin1Order};

// The ghost: a pale wisp with a head, trailing upward into a flame-like tail, and two dark
// eyes. White, so the duel's colour (green, red, white) is what the player sees.
Picture drawGhost() {
    constexpr int w = 36, h = 64;
    Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // u across (-1..1), v from the bottom (0) to the top (1).
            const float u = (2.0f * x + 1) / w - 1;
            const float v = 1 - (y + 0.5f) / h;
            const float sway = 0.25f * std::sin(static_cast<float>(kPi) * 2.2f * v);
            // A round head low down, a body that narrows into a swaying tail.
            const float head = 1 - std::hypot(u / 0.8f, (v - 0.3f) / 0.25f);
            const float width = 0.75f * (1 - v) + 0.08f;
            const float tail = v > 0.3f ? 1 - std::fabs(u - sway * (v - 0.3f)) / width : 0;
            float a = std::clamp(std::max(head, tail) * 2.2f, 0.0f, 1.0f) * (1 - 0.5f * v);
            uint8_t shade = 255;
            // Two eyes and a mouth in the head.
            const bool eye = std::hypot(std::fabs(u) - 0.32f, (v - 0.32f) / 0.8f) < 0.13f;
            const bool mouth = std::fabs(u) < 0.2f && std::fabs(v - 0.2f) < 0.025f;
            if (a > 0 && (eye || mouth))
                shade = 40;
            else if (a > 0)
                shade = static_cast<uint8_t>(200 + 55 * std::clamp(head, 0.0f, 1.0f));
            uint8_t* px = p.rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
            px[0] = px[1] = px[2] = shade;
            px[3] = static_cast<uint8_t>(a * 235);
        }
    }
    return p;
}

// A sound of seconds: a tone from f0 to f1 Hz under a little noise, pulsed pulses times.
std::vector<int16_t> shout(double f0, double f1, double seconds, double noise, int pulses,
                           uint32_t seed) {
    const int n = static_cast<int>(seconds * kSoundRate);
    std::vector<int16_t> s(static_cast<size_t>(n));
    double phase = 0;
    uint32_t state = seed * 2654435761u + 7;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        phase += 2 * kPi * (f0 + (f1 - f0) * t) / kSoundRate;
        state = state * 1664525u + 1013904223u;
        const double hiss = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        const double pulse = pulses > 0 ? 0.6 + 0.4 * std::cos(2 * kPi * pulses * t) : 1.0;
        const double envelope = std::min(1.0, t * 25) * std::pow(1 - t, 1.5) * pulse;
        const double v =
            ((1 - noise) * (std::sin(phase) + 0.3 * std::sin(2 * phase)) / 1.3 + noise * hiss) *
            envelope * 0.55;
        s[static_cast<size_t>(i)] = static_cast<int16_t>(v * 32767);
    }
    return s;
}

}  // namespace

std::vector<uint8_t> samuraiPack() {
    return heroPackOf(kSamuraiOutfit);
}

std::vector<uint8_t> ghostPicturePack() {
    PicturePack pack;
    pack.add(kGhostPicture.res, drawGhost());
    return pack.build(kGhostPicture.folder);
}

std::vector<uint8_t> samuraiSoundsPack() {
    SoundPack pack;
    // Three battle cries, a little apart in pitch, then two dashing swishes.
    pack.add(0, pcm16Wave(shout(180, 120, 0.45, 0.15, 3, 1), kSoundRate));
    pack.add(1, pcm16Wave(shout(210, 150, 0.4, 0.15, 2, 2), kSoundRate));
    pack.add(2, pcm16Wave(shout(160, 230, 0.5, 0.2, 4, 3), kSoundRate));
    pack.add(3, pcm16Wave(shout(2400, 600, 0.25, 0.75, 0, 4), kSoundRate));
    pack.add(4, pcm16Wave(shout(1900, 500, 0.3, 0.8, 0, 5), kSoundRate));
    return pack.build();
}

bool writeSamuraiPacks(const std::string& folder) {
    return writeNumberedPacks(folder, {{kGhostPicture.folder, ghostPicturePack()},
                                       {pack::kSamuraiFolder, samuraiPack()},
                                       {pack::kSamuraiSoundFolder, samuraiSoundsPack()}});
}

const RegisterPart<WriteFiles> kSamuraiPart("samurai", &writeSamuraiPacks);

}  // namespace vosk::tools::democontent
