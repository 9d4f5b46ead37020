/*
 * Plays an Mp3Buffer's decoded sound on a CompressedAudioPlayer. delegate_ marks the player as
 * live: it is reset when playback ends (through the listener callback), when stop is called, or
 * when no player could be made, and isStopped is just delegate_ being null. isPlaying and
 * isStopped poll the compressed-audio player first, which is how an end of playback reaches the
 * delegate. play, pause and stop all do nothing once stopped.
 */
#include "engine/sound/mp3_player.h"

#include <chrono>
#include <thread>

#include "engine/sound/mp3_buffer.h"

namespace vosk::snd {

void Mp3PlayerDelegate::audioPlayerDidFinishPlaying(CompressedAudioPlayer&) {
    // Destroys this delegate: nothing may follow.
    player_->dropDelegate();
}

Mp3Player::Mp3Player(Manager* manager, std::shared_ptr<Buffer> buffer, bool loop)
    : Player(manager, std::move(buffer)), delegate_(std::make_unique<Mp3PlayerDelegate>(this)) {
    // Only an Mp3Buffer makes this player.
    const auto& sound = static_cast<const Mp3Buffer&>(*this->buffer()).sound();
    // A refusal (no OpenAL source for the moment) may pass, so the player is tried again a few
    // times, but never without bound on the frame thread.
    for (int attempt = 0; sound && attempt < kAttempts; ++attempt) {
        // Up to kAttempts tries, 3, with a 50 ms sleep before each retry: at most 100 ms of
        // waiting.
        if (attempt > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        player_ = CompressedAudioPlayer::create(sound);
        if (player_) {
            break;
        }
    }
    if (!player_) {
        // With no player the delegate goes too, so the player reads as stopped and every call
        // below does nothing.
        delegate_.reset();
        return;
    }
    player_->setListener(delegate_.get());
    // -1 loops without end; 0 plays once, after which the callback marks the player stopped.
    player_->setNumberOfLoops(loop ? -1 : 0);
    player_->prepareToPlay();
}

Mp3Player::~Mp3Player() {
    if (player_) {
        // The listener is cleared first so no callback can reach the delegate being destroyed.
        player_->setListener(nullptr);
    }
    delegate_.reset();
    player_.reset();
    releaseBuffer();
}

void Mp3Player::dropDelegate() {
    player_->setListener(nullptr);
    delegate_.reset();
}

bool Mp3Player::isPlaying() {
    if (!player_) {
        return false;
    }
    player_->poll();
    return player_->isPlaying();
}

bool Mp3Player::isStopped() {
    if (player_) {
        // Polling may fire the end callback, which resets delegate_ before the check below.
        player_->poll();
    }
    return delegate_ == nullptr;
}

float Mp3Player::volume() {
    return player_ ? player_->volume() : 0.0f;
}

void Mp3Player::setVolume(float volume) {
    if (player_) {
        player_->setVolume(volume);
    }
}

float Mp3Player::duration() {
    return player_ ? player_->duration() : 0.0f;
}

float Mp3Player::currentTime() {
    return player_ ? player_->currentTime() : 0.0f;
}

void Mp3Player::setCurrentTime(float seconds) {
    if (player_) {
        player_->setCurrentTime(seconds);
    }
}

void Mp3Player::play() {
    if (!isStopped()) {
        // Not stopped means delegate_ exists, which holds only when player_ was made, so player_
        // is not null here.
        player_->play();
    }
}

void Mp3Player::pause() {
    if (!isStopped()) {
        player_->pause();
    }
}

void Mp3Player::stop() {
    if (!isStopped()) {
        player_->stop();
        // Marks the player stopped at once rather than waiting for a callback.
        dropDelegate();
    }
}

}  // namespace vosk::snd
