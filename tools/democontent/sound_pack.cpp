#include "tools/democontent/sound_pack.h"

#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

namespace {
constexpr int kFillerRate = 22050;
constexpr size_t kFillerSamples = 64;
}  // namespace

std::vector<uint8_t> pcm16Wave(int rate, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto text = [&out](const char* s) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(s[i]));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    text("RIFF");
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    for (int16_t s : samples)
        u16(static_cast<uint16_t>(s));
    return out;
}

void SoundPack::add(uint16_t res, std::vector<uint8_t> wave) {
    sounds_[res] = std::move(wave);
}

std::vector<uint8_t> SoundPack::build() const {
    PackWriter pack;
    const int count = sounds_.empty() ? 0 : sounds_.rbegin()->first + 1;
    const std::vector<uint8_t> silence =
        pcm16Wave(kFillerRate, std::vector<int16_t>(kFillerSamples, 0));
    for (int res = 0; res < count; ++res) {
        const auto it = sounds_.find(static_cast<uint16_t>(res));
        pack.addFile("wav", it != sounds_.end() ? it->second : silence);
    }
    return pack.build();
}

}  // namespace vosk::tools::democontent
