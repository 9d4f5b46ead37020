#include "tools/democontent/sound_pack.h"

#include <utility>

#include "tools/democontent/demo_content.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

namespace {
constexpr size_t kFillerSamples = 64;
}  // namespace

void SoundPack::add(uint16_t res, Samples samples) {
    sounds_[res] = std::move(samples);
}

std::vector<uint8_t> SoundPack::build() const {
    PackWriter pack;
    const int last = sounds_.empty() ? -1 : sounds_.rbegin()->first;
    for (int res = 0; res <= last; ++res) {
        const auto found = sounds_.find(static_cast<uint16_t>(res));
        pack.addFile("wav",
                     pcm16Wave(found == sounds_.end() ? Samples(kFillerSamples, 0) : found->second,
                               kSoundRate));
    }
    return pack.build();
}

}  // namespace vosk::tools::democontent
