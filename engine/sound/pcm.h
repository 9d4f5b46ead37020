#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vosk::snd {

// Interleaved signed 16-bit samples.
struct Pcm {
    std::vector<int16_t> samples;
    int channels = 0;
    int rate = 0;

    size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    // MPEG frames whose data was damaged: they decode as silence.
    int64_t damagedFrames = 0;
};

// What a sound file's header may declare and still be played: a rate OpenAL takes and a stream's
// ring can hold a quarter second of, mono or stereo, and a length that fits the players' counts.
constexpr int kMinSoundRate = 1000;
constexpr int kMaxSoundRate = 192000;
constexpr int kMaxSoundChannels = 2;
constexpr int64_t kMaxSoundSeconds = 4 * 3600;

// The damaged frames of MPEG audio bytes, as SampleStream::damagedFrames counts them; 0 for
// bytes that are no MPEG audio.
int64_t damagedMpegFrames(const uint8_t* data, size_t size);

// Decodes a whole WAVE file held in memory to 16-bit PCM at the file's rate and channel count,
// as far as its bytes go: frames the file declares but does not deliver are left out. False
// when the bytes are not a readable WAVE file.
bool decodeWave(const uint8_t* data, size_t size, Pcm& out);

// Decodes a sound file held in memory piece by piece, to 16-bit PCM at the file's rate and
// channel count (any format the sound-file library reads; MPEG audio through mpg123, kept
// quiet). The bytes must outlive it.
class SampleStream {
  public:
    // Null when the bytes are not a readable sound file, or when its header declares a rate,
    // channel count or length outside the bounds above; then refusal (when given) says why,
    // as the end of a sentence naming the file ("has 6 channels; only mono and stereo play"),
    // and is empty for bytes that are no sound at all.
    static std::unique_ptr<SampleStream> open(const uint8_t* data, size_t size,
                                              std::string* refusal = nullptr);
    ~SampleStream();

    int channels() const { return channels_; }
    int rate() const { return rate_; }
    // The file's own title and artist tags (ID3 or a WAVE file's INFO list), empty when absent.
    const std::string& title() const { return title_; }
    const std::string& artist() const { return artist_; }
    // The MPEG frames of the file whose data is damaged (they play as silence, and the
    // decoder goes on after them); 0 for other kinds of file. Counted at the first call, as a
    // walk over every frame that a stream only played has no use for.
    int64_t damagedFrames() const;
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
    std::string title_;
    std::string artist_;
    // The MPEG bytes whose damaged frames are not counted yet; null once counted or for
    // other kinds of file.
    mutable const uint8_t* mpegBytes_ = nullptr;
    mutable size_t mpegSize_ = 0;
    mutable int64_t damaged_ = 0;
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
