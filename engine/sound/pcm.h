#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

// Decodes a sound file held in memory piece by piece, to 16-bit PCM at the file's rate and
// channel count (any format the sound-file library reads). The bytes must outlive it.
class SampleStream {
  public:
    // Null when the bytes are not a readable sound file.
    static std::unique_ptr<SampleStream> open(const uint8_t* data, size_t size);
    ~SampleStream();

    int channels() const { return channels_; }
    int rate() const { return rate_; }
    // The frame count the file declares: its own word, which its bytes may not bear out.
    int64_t declaredFrames() const { return declared_; }
    // Up to frames frames into out (room for frames * channels samples); 0 at the end.
    size_t read(int16_t* out, size_t frames);
    // As read, but at the end starts again from the first frame when loop is set, so a looped
    // sound fills out every piece (unless it has no frames at all).
    size_t readLooped(int16_t* out, size_t frames, bool loop);
    // Moves to frame (clamped to the declared ones); false when the decoder cannot.
    bool seek(int64_t frame);

    SampleStream(const SampleStream&) = delete;
    SampleStream& operator=(const SampleStream&) = delete;

  private:
    struct File;
    SampleStream() = default;

    std::unique_ptr<File> file_;
    int channels_ = 0;
    int rate_ = 0;
    int64_t declared_ = 0;
    int64_t position_ = 0;
};

// Copies PCM into a new OpenAL buffer (mono or stereo); 0 when OpenAL made none.
unsigned uploadPcm(const Pcm& pcm);

// Counts the bytes of decoded samples its owner holds (in OpenAL buffers or its own) for as long
// as it lives,
// so that a memory report reads what the sounds hold instead of guessing it.
class HeldSamples {
  public:
    HeldSamples() = default;
    ~HeldSamples() { set(0); }

    void set(size_t bytes);
    size_t bytes() const { return bytes_; }
    // What every holder alive counts; holders live on the frame, loading and streaming threads.
    static size_t total();

    HeldSamples(const HeldSamples&) = delete;
    HeldSamples& operator=(const HeldSamples&) = delete;

  private:
    size_t bytes_ = 0;
};

}  // namespace vosk::snd
