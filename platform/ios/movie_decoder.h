#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vosk {

// One picture of a movie, RGBA rows from the top, and the time it is due.
struct MovieFrame {
    int width = 0;
    int height = 0;
    double time = 0;
    std::vector<uint8_t> rgba;
};

// Reads a movie file: its pictures as RGBA frames in the order they are due, its sound as
// interleaved 16-bit stereo at kAudioRate. The bytes come from outside the game, so only the
// movie containers are read, the file names nothing else that would be opened, and a damaged
// stream ends where the damage makes reading impossible. The decoder (libavformat and
// libavcodec) lives in the media module, which create() loads the first time.
class MovieDecoder {
  public:
    static constexpr int kAudioRate = 44100;
    static constexpr int kAudioChannels = 2;
    // Larger pictures are refused: a texture of the game's GL holds the frame.
    static constexpr int kMaxSide = 2048;

    // Null, after one ERROR line, when the media module cannot be loaded.
    static std::unique_ptr<MovieDecoder> create();
    // Filled by the media module as it loads.
    static MovieDecoder* (*factory)();

    virtual ~MovieDecoder() = default;

    // False with the reason in error: no such file, not a movie, no picture or sound in it.
    virtual bool open(const std::string& path, std::string& error) = 0;
    // The same over bytes in memory, which must outlive the decoder.
    virtual bool openMemory(const uint8_t* data, size_t size, std::string& error) = 0;

    // The movie's length in seconds as its container gives it (0 when it gives none).
    double duration() const { return duration_; }
    bool hasVideo() const { return videoIndex_ >= 0; }
    bool hasAudio() const { return audioIndex_ >= 0; }
    // Seconds between two pictures (from the stream's rate; 1/30 when it gives none).
    virtual double frameStep() const = 0;

    // Reads one packet and decodes what it holds; false once the file is used up and the
    // decoders are drained.
    virtual bool readMore() = 0;
    bool ended() const { return ended_; }
    // Frames decoded and not yet taken, in the order they are due.
    std::deque<MovieFrame>& frames() { return frames_; }
    bool framesLeft() const { return !frames_.empty(); }
    // The sound decoded since the last call.
    std::vector<int16_t> takeAudio() {
        std::vector<int16_t> taken;
        taken.swap(audio_);
        return taken;
    }
    // Seconds of sound decoded so far.
    double audioDecoded() const {
        return static_cast<double>(audioFrames_) / static_cast<double>(kAudioRate);
    }

    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

  protected:
    MovieDecoder() = default;

    int videoIndex_ = -1;
    int audioIndex_ = -1;
    double duration_ = 0;
    bool ended_ = false;
    std::deque<MovieFrame> frames_;
    std::vector<int16_t> audio_;
    long long audioFrames_ = 0;
};

}  // namespace vosk
