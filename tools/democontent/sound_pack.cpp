#include "tools/democontent/sound_pack.h"

#include <utility>

#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

namespace {
constexpr size_t kFillerSamples = 64;
}  // namespace

std::vector<uint8_t> waveFile(const Samples& samples) {
    RecordBuilder r;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    r.bytes("RIFF", 4).u32(36 + dataBytes).bytes("WAVE", 4);
    r.bytes("fmt ", 4).u32(16).u16(1).u16(1).u32(kSoundRate).u32(kSoundRate * 2).u16(2).u16(16);
    r.bytes("data", 4).u32(dataBytes);
    for (int16_t s : samples)
        r.i16(s);
    return r.data();
}

void SoundPack::add(uint16_t res, Samples samples) {
    sounds_[res] = std::move(samples);
}

std::vector<uint8_t> SoundPack::build() const {
    PackWriter pack;
    const int last = sounds_.empty() ? -1 : sounds_.rbegin()->first;
    for (int res = 0; res <= last; ++res) {
        const auto found = sounds_.find(static_cast<uint16_t>(res));
        pack.addFile("wav",
                     waveFile(found == sounds_.end() ? Samples(kFillerSamples, 0) : found->second));
    }
    return pack.build();
}

}  // namespace vosk::tools::democontent
