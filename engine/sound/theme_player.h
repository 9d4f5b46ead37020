#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/core/platform_factory.h"
#include "engine/scene/resource_id.h"
#include "engine/sound/ipod_volume_setter.h"
#include "engine/sound/manager.h"
#include "engine/sound/remote.h"

namespace vosk {

// Follows the user's music library through the theme player.
class IPodListener {
  public:
    virtual ~IPodListener() = default;
    virtual void onIPodStopped() = 0;
    virtual void onIPodPlaying() = 0;
    virtual void onIPodPaused() = 0;
    virtual void onIPodInterrupted() = 0;
    virtual void onIPodSeekingForward() = 0;
    virtual void onIPodSeekingBackward() = 0;
    virtual void onIPodNowPlaying(const std::string& title, const std::string& artist) = 0;
    virtual void onIPodVolumeChanged(float volume) = 0;
};

// The game's music. It plays the chosen theme, looped, through a sound manager of its own, and
// gives way to the user's music library: while the library plays, the theme is stopped and the
// music volume drives the library's volume instead.
//
// The frames call collect, setTheme and setVolume; the main thread switches between theme and
// library. Every use of the manager is taken under the theme mutex.
class ThemePlayer {
  public:
    static constexpr float kDefaultVolume = 0.7f;

    ThemePlayer() : ThemePlayer(kDefaultVolume) {}
    explicit ThemePlayer(float volume);
    ~ThemePlayer();

    ThemePlayer(const ThemePlayer&) = delete;
    ThemePlayer& operator=(const ThemePlayer&) = delete;

    // The FILE resource to loop; {0xFFFF, 0} for silence. Choosing the current theme again
    // does not restart it.
    void setTheme(res::Id id);
    // The music volume: the theme's while it plays, else the music library's.
    void setVolume(float volume);
    // Drops the players whose sound has stopped; called at the end of every frame.
    void collect();
    void pause();
    void resume();

    void switchToTheme();
    void switchToIPod();

    // The music library's reports, on the main thread.
    void onIPodStopped();
    void onIPodPlaying();
    void onIPodInterrupted();
    void onIPodSeekingForward();
    void onIPodSeekingBackward();
    void onIPodNowPlaying(const std::string& title, const std::string& artist);
    void onIPodVolumeChanged(float volume);
    // Listeners hear every report above, on the reporting thread; a listener removes itself
    // before it goes.
    void addIPodListener(IPodListener* listener) { iPodListeners_.insert(listener); }
    void removeIPodListener(IPodListener* listener) { iPodListeners_.erase(listener); }

    // What plays: undecided until the library first reports, then the theme or the library.
    static constexpr int kUndecided = 0;
    static constexpr int kTheme = 1;
    static constexpr int kMusicLibrary = 2;
    int state() const;
    res::Id theme() const;
    // The theme's volume.
    float volume() const;
    bool isThemePlaying() const;
    const std::string& iPodTitle() const { return iPodTitle_; }
    const std::string& iPodArtist() const { return iPodArtist_; }

  private:
    // Starts the theme when it is due; the caller holds mutex_.
    void update();
    void notify(void (IPodListener::*handler)());

    IPodVolumeSetter setIPodVolume;
    int state_ = kUndecided;
    snd::Manager manager_;
    snd::Remote remote_;
    res::Id id_;
    std::set<IPodListener*> iPodListeners_;
    std::string iPodTitle_;
    std::string iPodArtist_;
    std::unique_ptr<Mutex> mutex_;
};

// Hands a playback state of the music library (0 stopped ... 5 seeking backward) to the
// matching handler; paused counts as stopped.
void reportIPodState(ThemePlayer& theme, int state);

}  // namespace vosk
