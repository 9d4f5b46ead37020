/*
 * Builds sound files in memory for the tests and sets up a resource manager over a temporary
 * bundle. makeWave writes a plain 44-byte-header PCM WAVE from any signal. makeMp3 encodes the
 * fixed sine through libsndfile's virtual I/O into a growing byte vector. SoundFixture opens one
 * device for the whole suite and gives each test a fresh bundle and manager, while eventually
 * polls a condition as playback runs.
 */
#pragma once

// Helpers for the sound tests: generated WAVE and MP3 files, and a bundle of sound packs
// played on OpenAL Soft's device.

#include <sndfile.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/manager.h"
#include "engine/scene/pack_test_support.h"
#include "engine/sound/audio_device.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::snd::test {

// Sample i of channel c.
using Signal = std::function<int16_t(size_t frame, int channel)>;

// Amplitude 9000 keeps every sample well inside int16, and the per-channel phase of one radian
// makes the channels differ.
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
    // Two bytes per sample, interleaved: stereo at 44100 frames gives 44100 * 2 * 2 = 176400
    // bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    text("RIFF");
    // The RIFF size counts what follows it: WAVE tag 4, fmt chunk 8 + 16 and data header 8 make
    // 36, plus the samples.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    // A 16-byte fmt body with format tag 1, plain PCM.
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    // Byte rate and block align: stereo 44100 Hz gives 176400 bytes a second and 4 bytes a frame.
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    text("data");
    u32(dataBytes);
    // Frames in order with channels interleaved, each sample written little-endian.
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            u16(static_cast<uint16_t>(signal(f, c)));
        }
    }
    return out;
}

// An MP3 file, encoded in memory.
inline std::vector<uint8_t> makeMp3(int channels, int rate, size_t frames) {
    // The file libsndfile writes into: a byte vector plus the current offset that the callbacks
    // below share.
    struct Sink {
        std::vector<uint8_t> bytes;
        sf_count_t position = 0;
    } sink;
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* u) {
        return static_cast<sf_count_t>(static_cast<Sink*>(u)->bytes.size());
    };
    // Offsets count from the current position, the end, or the start; nothing clamps them here.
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
        // Clamps to the bytes left after the position, and to zero past the end, so a read never
        // runs beyond the vector.
        count = std::max<sf_count_t>(0, std::min(count, size - s.position));
        std::memcpy(out, s.bytes.data() + s.position, static_cast<size_t>(count));
        s.position += count;
        return count;
    };
    io.write = [](const void* in, sf_count_t count, void* u) {
        Sink& s = *static_cast<Sink*>(u);
        // Grows the vector to cover the write, so the encoder may seek back and rewrite earlier
        // bytes or write past the end.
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
    // Needs a libsndfile built with MPEG encoding; without it the test fails and gets an empty
    // vector.
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
    if (!sf) {
        ADD_FAILURE() << "MP3 encoding is not available: " << sf_strerror(nullptr);
        return {};
    }
    std::vector<int16_t> samples(frames * channels);
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c)
            samples[f * channels + c] = sine(f, c);
    }
    // sf_close must come before taking the bytes, as it finishes writing the file into the sink.
    sf_writef_short(sf, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(sf);
    return sink.bytes;
}

// A resource manager over a temporary bundle, with the OpenAL device open.
struct SoundFixture : ::testing::Test {
    // One device for the whole suite, kept in the static below and deleted after the last test.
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
    // 500 tries 10 ms apart, about five seconds, then one last check.
    for (int i = 0; i < 500; ++i) {
        if (condition())
            return true;
        usleep(10000);
    }
    return condition();
}

}  // namespace vosk::snd::test
