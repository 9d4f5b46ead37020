/*
 * Keeps a player's manager and buffer, and decides between manager and handle pauses which resume
 * may start the sound again.
 */
#include "engine/sound/player.h"

#include <utility>

#include "engine/scene/sound_buffer.h"

namespace vosk::snd {

Player::Player(Manager* manager, std::shared_ptr<Buffer> buffer)
    : manager_(manager), buffer_(std::move(buffer)) {}

Player::~Player() = default;

void Player::pauseBy(bool owner) {
    // Only a false owner is replaced: once a handle has paused, later manager pauses keep its
    // claim.
    if (!pauseOwner_) {
        pauseOwner_ = owner;
    }
    pause();
}

void Player::resumeBy(bool owner) {
    if (pauseOwner_ == owner) {
        play();
        pauseOwner_ = false;
    }
}

}  // namespace vosk::snd
