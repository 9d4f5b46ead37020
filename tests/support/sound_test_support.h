#pragma once

// Helpers for the sound tests: generated WAVE and MP3 files, and a bundle of sound packs
// played on OpenAL Soft's device.

#include <sndfile.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/manager.h"
#include "engine/sound/audio_device.h"
#include "tests/support/pack_test_support.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::snd::test {

// Sample i of channel c.
using Signal = std::function<int16_t(size_t frame, int channel)>;

inline int16_t sine(size_t frame, int channel) {
    return static_cast<int16_t>(9000.0 * std::sin(0.031 * static_cast<double>(frame) + channel));
}

// A 16-bit PCM WAVE file.
inline std::vector<uint8_t> makeWave(int channels, int rate, size_t frames,
                                     const Signal& signal = &sine) {
    std::vector<uint8_t> out;
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    // Byte by byte: GCC 12 sees a range insert into the still empty vector as an overflow.
    auto text = [&out](const char* s) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(s[i]));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    text("RIFF");
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    text("data");
    u32(dataBytes);
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            u16(static_cast<uint16_t>(signal(f, c)));
        }
    }
    return out;
}

// A sound file of the given libsndfile format, encoded in memory, with title and artist
// strings when they are not empty.
inline std::vector<uint8_t> encodeSound(int format, int channels, int rate, size_t frames,
                                        const std::string& title = "",
                                        const std::string& artist = "") {
    struct Sink {
        std::vector<uint8_t> bytes;
        sf_count_t position = 0;
    } sink;
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* u) {
        return static_cast<sf_count_t>(static_cast<Sink*>(u)->bytes.size());
    };
    io.seek = [](sf_count_t offset, int whence, void* u) {
        Sink& s = *static_cast<Sink*>(u);
        const sf_count_t base = whence == SEEK_CUR   ? s.position
                                : whence == SEEK_END ? static_cast<sf_count_t>(s.bytes.size())
                                                     : 0;
        s.position = base + offset;
        return s.position;
    };
    io.read = [](void* out, sf_count_t count, void* u) {
        Sink& s = *static_cast<Sink*>(u);
        const sf_count_t size = static_cast<sf_count_t>(s.bytes.size());
        count = std::max<sf_count_t>(0, std::min(count, size - s.position));
        std::memcpy(out, s.bytes.data() + s.position, static_cast<size_t>(count));
        s.position += count;
        return count;
    };
    io.write = [](const void* in, sf_count_t count, void* u) {
        Sink& s = *static_cast<Sink*>(u);
        const size_t end = static_cast<size_t>(s.position + count);
        if (s.bytes.size() < end)
            s.bytes.resize(end);
        std::memcpy(s.bytes.data() + s.position, in, static_cast<size_t>(count));
        s.position += count;
        return count;
    };
    io.tell = [](void* u) { return static_cast<Sink*>(u)->position; };
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
    if (!sf) {
        ADD_FAILURE() << "Encoding is not available: " << sf_strerror(nullptr);
        return {};
    }
    if (!title.empty())
        sf_set_string(sf, SF_STR_TITLE, title.c_str());
    if (!artist.empty())
        sf_set_string(sf, SF_STR_ARTIST, artist.c_str());
    std::vector<int16_t> samples(frames * channels);
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c)
            samples[f * channels + c] = sine(f, c);
    }
    sf_writef_short(sf, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(sf);
    return sink.bytes;
}

// An MP3 file, encoded in memory.
inline std::vector<uint8_t> makeMp3(int channels, int rate, size_t frames) {
    return encodeSound(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, channels, rate, frames);
}

// Where each MPEG audio frame of an MP3 file starts (after any ID3v2 tag), with its length.
struct MpegFrame {
    size_t at;
    size_t length;
};
inline std::vector<MpegFrame> mpegFrames(const std::vector<uint8_t>& bytes) {
    static const int mpeg1Rates[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                     112, 128, 160, 192, 224, 256, 320};
    static const int mpeg2Rates[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int sampleRates[] = {44100, 48000, 32000};
    std::vector<MpegFrame> frames;
    size_t at = 0;
    if (bytes.size() >= 10 && std::memcmp(bytes.data(), "ID3", 3) == 0)
        at = 10 + ((bytes[6] & 0x7Fu) << 21 | (bytes[7] & 0x7Fu) << 14 | (bytes[8] & 0x7Fu) << 7 |
                   (bytes[9] & 0x7Fu));
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF && (bytes[at + 1] & 0xE0) == 0xE0) {
        const int version = (bytes[at + 1] >> 3) & 3;  // 3 MPEG 1, 2 MPEG 2, 0 MPEG 2.5
        const int bitrateIndex = bytes[at + 2] >> 4;
        const int rateIndex = (bytes[at + 2] >> 2) & 3;
        if (bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
            break;
        const int rate = sampleRates[rateIndex] / (version == 3 ? 1 : version == 2 ? 2 : 4);
        const int kbps = (version == 3 ? mpeg1Rates : mpeg2Rates)[bitrateIndex];
        const size_t length = static_cast<size_t>((version == 3 ? 144000 : 72000) * kbps / rate +
                                                  ((bytes[at + 2] >> 1) & 1));
        frames.push_back({at, length});
        at += length;
    }
    return frames;
}

// Damages a Layer III frame as a broken copy does: its first granule asks for more bits
// (part2_3_length 4095) than the frame holds.
inline void overstatePart2_3Length(std::vector<uint8_t>& bytes, const MpegFrame& frame) {
    const uint8_t* header = &bytes[frame.at];
    const bool mpeg1 = ((header[1] >> 3) & 3) == 3;
    const bool mono = (header[3] >> 6) == 3;
    const size_t crc = (header[1] & 1) ? 0 : 2;
    // main_data_begin, the private bits and (MPEG 1) the scale factor selection come first.
    size_t bit = 8 * (frame.at + 4 + crc) +
                 (mpeg1 ? 9 + (mono ? 5 : 3) + 4 * (mono ? 1 : 2) : 8 + (mono ? 1 : 2));
    for (int i = 0; i < 12; ++i, ++bit)
        bytes[bit / 8] |= static_cast<uint8_t>(0x80u >> (bit % 8));
}

// An ID3v2.3 tag of Latin-1 text frames ("TIT2" title, "TPE1" artist), to put before MPEG data.
inline std::vector<uint8_t> id3Tag(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::vector<uint8_t> body;
    for (const auto& [id, text] : fields) {
        const uint32_t size = static_cast<uint32_t>(text.size() + 1);
        body.insert(body.end(), id.begin(), id.end());
        for (int shift = 24; shift >= 0; shift -= 8)
            body.push_back(static_cast<uint8_t>(size >> shift));
        body.push_back(0);
        body.push_back(0);
        body.push_back(0);  // ISO-8859-1
        body.insert(body.end(), text.begin(), text.end());
    }
    const uint32_t size = static_cast<uint32_t>(body.size());
    std::vector<uint8_t> tag = {'I', 'D', '3', 3, 0, 0};
    for (int shift = 21; shift >= 0; shift -= 7)
        tag.push_back(static_cast<uint8_t>((size >> shift) & 0x7F));
    tag.insert(tag.end(), body.begin(), body.end());
    return tag;
}

// A 16-bit WAVE file with an INFO list naming its title and artist, written by libsndfile.
inline std::vector<uint8_t> makeTaggedWave(int channels, int rate, size_t frames,
                                           const std::string& title, const std::string& artist) {
    return encodeSound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, channels, rate, frames, title, artist);
}

// A resource manager over a temporary bundle, with the OpenAL device open.
struct SoundFixture : ::testing::Test {
    static void SetUpTestSuite() { device = new AudioDevice(); }
    static void TearDownTestSuite() {
        delete device;
        device = nullptr;
    }

    // Writes the pack of folder number and returns it.
    void writePack(uint16_t folder, const tools::PackWriter& pack) {
        bundle.writePack(std::to_string(folder), pack);
    }

    static inline AudioDevice* device = nullptr;
    res::packtest::TempBundle bundle;
    res::Manager resources;
};

// Asks until the condition holds, for at most a few seconds of real playback.
inline bool eventually(const std::function<bool()>& condition) {
    // A wall-clock bound, not a count of polls: under the thread sanitizer on a loaded machine
    // a worker may take seconds to get its turn.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (condition())
            return true;
        usleep(10000);
    }
    return condition();
}

}  // namespace vosk::snd::test
