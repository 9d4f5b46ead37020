/*
 * Manager keeps each player it made in a set of shared pointers, while a Remote holds only a weak
 * pointer, so a handle never keeps a player alive once the manager drops it. Pauses carry an owner
 * flag: true from a handle or an unstarted play, false from the manager. Manager::resume cannot
 * restart a sound its handle paused.
 */
#include "engine/sound/manager.h"

#include "engine/sound/playable_buffer.h"
#include "engine/sound/player.h"

namespace vosk::snd {

Manager::Manager(float volume) : volume_(volume) {}

Manager::~Manager() {
    clear();
}

Remote Manager::play(const std::shared_ptr<Buffer>& buffer, bool loop, bool start) {
    if (!buffer) {
        return Remote();
    }
    std::shared_ptr<Player> player(createPlayer(this, buffer, loop));
    if (!player) {
        return Remote();
    }
    players_.insert(player);
    // Counted only once a player exists, so refused buffers leave madeCount unchanged.
    ++made_;
    player->setVolume(volume_);
    if (start) {
        player->resumeBy(false);
    } else {
        // A handle-owned pause, so only Remote::resume can start the sound.
        player->pauseBy(true);
    }
    return Remote(player);
}

void Manager::setVolume(float volume) {
    volume_ = volume;
    for (const auto& player : players_) {
        player->setVolume(volume);
    }
}

void Manager::collect() {
    for (auto it = players_.begin(); it != players_.end();) {
        if ((*it)->isStopped()) {
            it = players_.erase(it);
        } else {
            ++it;
        }
    }
}

void Manager::clear() {
    players_.clear();
    collect();
}

void Manager::resume() {
    for (const auto& player : players_) {
        player->pauseBy(false);
        player->resumeBy(false);
        // Restores the manager's volume over any the player took meanwhile.
        player->setVolume(volume_);
    }
}

void Remote::pause() {
    // Once the manager has dropped the player the lock fails and the call does nothing.
    if (auto player = player_.lock()) {
        player->pauseBy(true);
    }
}

void Remote::resume() {
    if (auto player = player_.lock()) {
        player->resumeBy(true);
    }
}

void Remote::stop() {
    if (auto player = player_.lock()) {
        player->stop();
    }
}

bool Remote::isPlaying() const {
    auto player = player_.lock();
    return player && player->isPlaying();
}

}  // namespace vosk::snd
