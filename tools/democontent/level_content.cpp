#include "tools/democontent/level_content.h"

#include <algorithm>
#include <cmath>

#include "tools/democontent/content_parts.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/sound_pack.h"

namespace vosk::tools::democontent {

namespace {
constexpr double kBeep = 0.1;  // seconds of each beep and of the gap between them
constexpr double kFade = 0.01;
constexpr double kPitch = 1320.0;
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

std::vector<int16_t> timeWarningSamples() {
    const int count = static_cast<int>(kTimeWarningSeconds * kSoundRate);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        // Beep, gap, beep; each beep fades in and out over kFade so it starts and ends cleanly.
        const double inSlot = std::fmod(t, kBeep);
        const bool on = static_cast<int>(t / kBeep) % 2 == 0;
        const double fade = std::clamp(std::min(inSlot, kBeep - inSlot) / kFade, 0.0, 1.0);
        const double v = on ? 14000.0 * fade * std::sin(kTwoPi * kPitch * t) : 0.0;
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(v));
    }
    return samples;
}

std::vector<uint8_t> timeWarningSound() {
    return pcm16Wave(timeWarningSamples(), kSoundRate);
}

void addLevelSounds(SoundPack& pack121) {
    pack121.add(kTimeWarningSound.res, timeWarningSound());
}

const RegisterPart<AddSounds> kLevelSoundsPart("level", &addLevelSounds);

}  // namespace vosk::tools::democontent
