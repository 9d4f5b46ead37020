#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sound/pcm.h"

namespace vosk::snd {

// Decodes MP3 bytes held in memory to 16-bit PCM at the stream's rate and channels. False when
// no audio frame could be decoded.
bool decodeMp3(const uint8_t* data, size_t size, Pcm& out);

// Compressed sound bytes decoded once into one OpenAL buffer, shared by every player of them.
class CompressedSound {
  public:
    // Null when the bytes hold no sound it can decode, or OpenAL made no buffer.
    static std::shared_ptr<const CompressedSound> decode(const uint8_t* data, size_t size);
    ~CompressedSound();

    unsigned buffer() const { return buffer_; }
    float duration() const { return duration_; }

    CompressedSound(const CompressedSound&) = delete;
    CompressedSound& operator=(const CompressedSound&) = delete;

  private:
    CompressedSound(unsigned buffer, float duration, size_t bytes)
        : buffer_(buffer), duration_(duration) {
        held_.set(bytes);
    }

    unsigned buffer_;
    float duration_;
    HeldSamples held_;
};

// The player of a decoded compressed sound, on an OpenAL source of its own; making one decodes
// nothing. It tells its listener once when a playback that does not repeat forever
// has ended; the notice goes out from poll, on the thread that runs the frames, so it cannot
// race the destruction of whoever listens.
class CompressedAudioPlayer {
  public:
    class Listener {
      public:
        virtual ~Listener() = default;
        virtual void audioPlayerDidFinishPlaying(CompressedAudioPlayer& player) = 0;
    };

    // Null when OpenAL gave it no source.
    static std::unique_ptr<CompressedAudioPlayer> create(
        std::shared_ptr<const CompressedSound> sound);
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
    float duration() const { return sound_->duration(); }
    float currentTime() const;
    void setCurrentTime(float seconds);

    // Sends the end notice when the playback has run out.
    void poll();

    CompressedAudioPlayer(const CompressedAudioPlayer&) = delete;
    CompressedAudioPlayer& operator=(const CompressedAudioPlayer&) = delete;

  private:
    CompressedAudioPlayer(std::shared_ptr<const CompressedSound> sound, unsigned source);
    int state() const;

    std::shared_ptr<const CompressedSound> sound_;
    unsigned source_;
    int loops_ = 0;
    bool started_ = false;
    bool notified_ = false;
    Listener* listener_ = nullptr;
};

}  // namespace vosk::snd
