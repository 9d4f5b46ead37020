#pragma once

#include <memory>

namespace vosk::snd {

class Player;

// A weak handle to one playing sound; copies refer to the same sound. Once the sound was
// collected, or when none could be started, every operation does nothing.
class Remote {
  public:
    Remote() = default;
    explicit Remote(std::weak_ptr<Player> player) : player_(std::move(player)) {}

    void pause();
    // Starts the sound again only when it was paused through a handle.
    void resume();
    void stop();
    bool isPlaying() const;
    // Whether the handle still reaches a player.
    bool alive() const { return !player_.expired(); }

  private:
    std::weak_ptr<Player> player_;
};

}  // namespace vosk::snd
