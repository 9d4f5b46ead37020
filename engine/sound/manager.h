#pragma once

#include <memory>
#include <set>

#include "engine/sound/remote.h"

namespace vosk::snd {

class Buffer;
class Player;

// Owns the players it started, gives them one volume and drops those that have ended. Used by
// one thread at a time.
class Manager {
  public:
    explicit Manager(float volume);
    ~Manager();

    // Starts (or, with start false, holds paused for its handle) a new player of the buffer.
    // An empty handle when the buffer is null, not of a kind the sound layer plays, or made no
    // player.
    Remote play(const std::shared_ptr<Buffer>& buffer, bool loop, bool start);

    // Reaches every held player, paused and ended ones included.
    void setVolume(float volume);
    float volume() const { return volume_; }
    // Drops the players that have ended.
    void collect();
    // Drops every player, which silences it.
    void clear();
    // Players keep playing while the game is paused.
    void pause() {}
    // Restarts every player not paused through its handle, at the manager's volume.
    void resume();

    // Held players, ended ones included until the next collect.
    int playerCount() const { return static_cast<int>(players_.size()); }
    // Players made since the manager began: unlike the held ones, a count that a sound ending
    // on its own never lowers.
    int madeCount() const { return made_; }

    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

  private:
    float volume_;
    std::set<std::shared_ptr<Player>> players_;
    int made_ = 0;
};

}  // namespace vosk::snd
