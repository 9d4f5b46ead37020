/*
 * Plays the looped game theme through its own sound manager and hands playback over to the music
 * library when the library reports activity. Each library report calls either switchToTheme or
 * switchToIPod, which set the library's audio category, change state_ and stop or start the theme
 * through update; only after that are listeners notified. State, theme id, remote and manager are
 * guarded by a mutex from the platform factory, or by a std::mutex when no factory hook is set.
 */
#include "engine/sound/theme_player.h"

#include <mutex>

#include "engine/scene/file_creator.h"
#include "engine/scene/sound_buffer.h"
#include "engine/sound/music_library.h"

namespace vosk {

namespace {

// For programs that link no platform hooks.
class LocalMutex : public Mutex {
  public:
    void lock() override { mutex_.lock(); }
    void unlock() override { mutex_.unlock(); }

  private:
    std::mutex mutex_;
};

Mutex* makeMutex() {
    // createMutex is a hook that may be left unset; in either case the caller owns the returned
    // object, which goes into a unique_ptr.
    return PlatformFactory::createMutex ? PlatformFactory::createMutex() : new LocalMutex();
}

void setAudioCategory(uint32_t category) {
    // Without an installed library nothing happens, so the player also runs with no library at
    // all.
    if (snd::MusicLibrary* library = snd::MusicLibrary::current()) {
        library->setAudioCategory(category);
    }
}

}  // namespace

ThemePlayer::ThemePlayer(float volume) : manager_(volume), mutex_(makeMutex()) {}

ThemePlayer::~ThemePlayer() {
    // The manager goes before the setter: the theme falls silent, then the thread ends.
    MutexLock lock(*mutex_);
    manager_.clear();
}

void ThemePlayer::update() {
    // The theme starts only in the theme state, with a theme chosen, and when it is not already
    // playing; this last check is what stops a second setTheme or switchToTheme from starting a
    // second copy.
    if (state_ != kTheme || id_ == res::Id() || remote_.isPlaying()) {
        return;
    }
    // If getFile gives no buffer, as for a type with no maker, nothing plays.
    remote_ = manager_.play(res::getFile(id_), true, true);
}

void ThemePlayer::setTheme(res::Id id) {
    // Returning early leaves the current theme playing instead of restarting it.
    if (id == id_) {
        return;
    }
    MutexLock lock(*mutex_);
    id_ = id;
    // The old theme is stopped first, so update sees nothing playing and starts the new one. In
    // library state update returns at once; the id is kept and started by the next switchToTheme.
    remote_.stop();
    update();
}

void ThemePlayer::setVolume(float volume) {
    MutexLock lock(*mutex_);
    if (state_ == kTheme) {
        manager_.setVolume(volume);
        return;
    }
    // In the undecided state the volume goes both to the manager and to the library setter,
    // because it is not yet known which of them will play.
    if (state_ == kUndecided) {
        // Until the library reports, the saved volume must also be the theme's first note.
        manager_.setVolume(volume);
    }
    setIPodVolume.setVolume(volume);
}

void ThemePlayer::collect() {
    MutexLock lock(*mutex_);
    manager_.collect();
}

void ThemePlayer::pause() {
    MutexLock lock(*mutex_);
    manager_.pause();
}

void ThemePlayer::resume() {
    MutexLock lock(*mutex_);
    manager_.resume();
}

void ThemePlayer::switchToTheme() {
    // state() takes and releases the mutex on its own, so the audio category is set outside the
    // lock.
    if (state() == kTheme) {
        return;
    }
    setAudioCategory(snd::MusicLibrary::kSoloAmbient);
    MutexLock lock(*mutex_);
    state_ = kTheme;
    update();
}

void ThemePlayer::switchToIPod() {
    // This guard makes a second report start the library only once.
    if (state() == kMusicLibrary) {
        return;
    }
    setAudioCategory(snd::MusicLibrary::kAmbient);
    if (snd::MusicLibrary* library = snd::MusicLibrary::current()) {
        library->play();
    }
    MutexLock lock(*mutex_);
    state_ = kMusicLibrary;
    // Only the remote is stopped here; the stopped player stays with the manager until collect
    // drops it.
    remote_.stop();
}

void ThemePlayer::notify(void (IPodListener::*handler)()) {
    for (IPodListener* listener : iPodListeners_) {
        (listener->*handler)();
    }
}

void ThemePlayer::onIPodStopped() {
    switchToTheme();
    notify(&IPodListener::onIPodStopped);
}

void ThemePlayer::onIPodPlaying() {
    switchToIPod();
    notify(&IPodListener::onIPodPlaying);
}

void ThemePlayer::onIPodInterrupted() {
    switchToIPod();
    notify(&IPodListener::onIPodInterrupted);
}

void ThemePlayer::onIPodSeekingForward() {
    switchToIPod();
    notify(&IPodListener::onIPodSeekingForward);
}

void ThemePlayer::onIPodSeekingBackward() {
    switchToIPod();
    notify(&IPodListener::onIPodSeekingBackward);
}

void ThemePlayer::onIPodNowPlaying(const std::string& title, const std::string& artist) {
    iPodTitle_ = title;
    iPodArtist_ = artist;
    for (IPodListener* listener : iPodListeners_) {
        listener->onIPodNowPlaying(iPodTitle_, iPodArtist_);
    }
}

void ThemePlayer::onIPodVolumeChanged(float volume) {
    for (IPodListener* listener : iPodListeners_) {
        listener->onIPodVolumeChanged(volume);
    }
}

int ThemePlayer::state() const {
    MutexLock lock(*mutex_);
    return state_;
}

res::Id ThemePlayer::theme() const {
    MutexLock lock(*mutex_);
    return id_;
}

float ThemePlayer::volume() const {
    MutexLock lock(*mutex_);
    return manager_.volume();
}

bool ThemePlayer::isThemePlaying() const {
    MutexLock lock(*mutex_);
    return remote_.isPlaying();
}

void reportIPodState(ThemePlayer& theme, int state) {
    // Any state not listed below, including paused, is treated as stopped and so brings the theme
    // back.
    switch (state) {
        case snd::MusicLibrary::PLAYING:
            theme.onIPodPlaying();
            break;
        case snd::MusicLibrary::INTERRUPTED:
            theme.onIPodInterrupted();
            break;
        case snd::MusicLibrary::SEEKING_FORWARD:
            theme.onIPodSeekingForward();
            break;
        case snd::MusicLibrary::SEEKING_BACKWARD:
            theme.onIPodSeekingBackward();
            break;
        default:
            theme.onIPodStopped();
            break;
    }
}

}  // namespace vosk
