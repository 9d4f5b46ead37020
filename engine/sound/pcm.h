#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vosk::snd {

// Interleaved signed 16-bit samples.
struct Pcm {
    std::vector<int16_t> samples;
    int channels = 0;
    int rate = 0;

    size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Decodes a whole WAVE file held in memory to 16-bit PCM at the file's rate and channel count,
// as far as its bytes go: frames the file declares but does not deliver are left out. False
// when the bytes are not a readable WAVE file.
bool decodeWave(const uint8_t* data, size_t size, Pcm& out);

// Copies PCM into a new OpenAL buffer (mono or stereo); 0 when OpenAL made none.
unsigned uploadPcm(const Pcm& pcm);

}  // namespace vosk::snd
