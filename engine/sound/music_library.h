#pragma once

#include <atomic>
#include <cstdint>

namespace vosk::snd {

// The player of the user's own music library and the audio session, as the theme player uses
// them. The platform layer installs one after the application object is built; until then
// there is none, and asking it does nothing (its volume reads 0).
class MusicLibrary {
  public:
    // Audio session categories: the game alone, or the game mixed with the library.
    static constexpr uint32_t kSoloAmbient = 0x736F6C6F;  // 'solo'
    static constexpr uint32_t kAmbient = 0x616D6269;      // 'ambi'

    // Playback states as the library reports them.
    enum State { STOPPED, PLAYING, PAUSED, INTERRUPTED, SEEKING_FORWARD, SEEKING_BACKWARD };

    virtual ~MusicLibrary() = default;
    // Starts or continues the library's queue.
    virtual void play() = 0;
    // The device's music volume, 0 to 1.
    virtual float volume() = 0;
    virtual void setVolume(float volume) = 0;
    virtual void setAudioCategory(uint32_t category) = 0;

    // The installed library, or null.
    static MusicLibrary* current() { return current_.load(); }
    static void install(MusicLibrary* library) { current_.store(library); }

  private:
    // The volume setter's thread reads it while the main thread installs it.
    static inline std::atomic<MusicLibrary*> current_{nullptr};
};

// Where the platform has no music library: it holds a volume, a play state and the audio
// category, and plays nothing. It reports the state stopped at launch, so the theme plays.
class LocalMusicLibrary : public MusicLibrary {
  public:
    void play() override { state_.store(PLAYING); }
    float volume() override { return volume_.load(); }
    void setVolume(float volume) override { volume_.store(volume); }
    void setAudioCategory(uint32_t category) override { category_.store(category); }

    State state() const { return state_.load(); }
    uint32_t audioCategory() const { return category_.load(); }

  private:
    std::atomic<State> state_{STOPPED};
    std::atomic<float> volume_{1.0f};
    std::atomic<uint32_t> category_{kSoloAmbient};
};

}  // namespace vosk::snd
