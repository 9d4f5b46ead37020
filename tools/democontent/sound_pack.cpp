/*
 * Gathers WAVE files by resource number, then writes them into a pack in number order. Gaps are
 * filled with a short silent wave so that each entry's position is its number.
 */
#include "tools/democontent/sound_pack.h"

#include "tools/democontent/demo_content.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

namespace {
constexpr size_t kFillerSamples = 64;
}  // namespace

void SoundPack::add(uint16_t res, std::vector<uint8_t> wave) {
    sounds_[res] = std::move(wave);
}

std::vector<uint8_t> SoundPack::build() const {
    PackWriter pack;
    // One more than the highest number; no sounds give an empty pack.
    const int count = sounds_.empty() ? 0 : sounds_.rbegin()->first + 1;
    const std::vector<uint8_t> silence =
        pcm16Wave(std::vector<int16_t>(kFillerSamples, 0), kSoundRate);
    for (int res = 0; res < count; ++res) {
        const auto it = sounds_.find(static_cast<uint16_t>(res));
        pack.addFile("wav", it != sounds_.end() ? it->second : silence);
    }
    return pack.build();
}

}  // namespace vosk::tools::democontent
