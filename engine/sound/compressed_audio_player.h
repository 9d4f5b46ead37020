#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vosk::snd {

struct Pcm;

// Decodes MP3 bytes held in memory to 16-bit PCM at the stream's rate and channels. False when
// no audio frame could be decoded.
bool decodeMp3(const uint8_t* data, size_t size, Pcm& out);

// The player of compressed sound bytes in memory: decoded whole when made, played on an OpenAL
// source of its own. It tells its listener once when a playback that does not repeat forever
// has ended; the notice goes out from poll, on the thread that runs the frames, so it cannot
// race the destruction of whoever listens.
class CompressedAudioPlayer {
  public:
    class Listener {
      public:
        virtual ~Listener() = default;
        virtual void audioPlayerDidFinishPlaying(CompressedAudioPlayer& player) = 0;
    };

    // Null when the bytes hold no sound it can decode, or OpenAL gave it no source.
    static std::unique_ptr<CompressedAudioPlayer> create(const std::vector<uint8_t>& data);
    ~CompressedAudioPlayer();

    void setListener(Listener* listener) { listener_ = listener; }
    // 0 plays once, -1 repeats without end.
    void setNumberOfLoops(int loops);
    void prepareToPlay();
    void play();
    void pause();
    void stop();
    bool isPlaying() const;
    float volume() const;
    void setVolume(float volume);
    float duration() const { return duration_; }
    float currentTime() const;
    void setCurrentTime(float seconds);

    // Sends the end notice when the playback has run out.
    void poll();

    CompressedAudioPlayer(const CompressedAudioPlayer&) = delete;
    CompressedAudioPlayer& operator=(const CompressedAudioPlayer&) = delete;

  private:
    CompressedAudioPlayer(unsigned buffer, unsigned source, float duration);
    int state() const;

    unsigned buffer_;
    unsigned source_;
    float duration_;
    int loops_ = 0;
    bool started_ = false;
    bool notified_ = false;
    Listener* listener_ = nullptr;
};

}  // namespace vosk::snd
