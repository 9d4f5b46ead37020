#pragma once

#include <memory>

#include "engine/sound/compressed_audio_player.h"
#include "engine/sound/player.h"

namespace vosk::snd {

class Mp3Player;

// Hears the compressed-audio player's end of playback for its Mp3Player.
class Mp3PlayerDelegate : public CompressedAudioPlayer::Listener {
  public:
    explicit Mp3PlayerDelegate(Mp3Player* player) : player_(player) {}
    void audioPlayerDidFinishPlaying(CompressedAudioPlayer& player) override;

  private:
    Mp3Player* player_;
};

// Plays an Mp3Buffer on the compressed-audio player. It counts as stopped once stopped or,
// when it does not loop, once its playback has ended.
class Mp3Player : public Player {
  public:
    // How often a refused player is tried, 50 ms apart, before the sound is given up.
    static constexpr int kAttempts = 3;

    // Leaves the player neither playing nor paused; check isValid before use.
    Mp3Player(Manager* manager, std::shared_ptr<Buffer> buffer, bool loop);
    ~Mp3Player() override;

    // Whether the compressed-audio player was made.
    bool isValid() const { return player_ != nullptr; }

    bool isPlaying() override;
    bool isStopped() override;
    float volume() override;
    void setVolume(float volume) override;
    float duration() override;
    float currentTime() override;
    void setCurrentTime(float seconds) override;
    void play() override;
    void pause() override;
    void stop() override;

  private:
    friend class Mp3PlayerDelegate;
    void dropDelegate();

    std::unique_ptr<CompressedAudioPlayer> player_;
    std::unique_ptr<Mp3PlayerDelegate> delegate_;
};

}  // namespace vosk::snd
