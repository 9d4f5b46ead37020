#pragma once

namespace vosk {

// The game's music player. The App holds one and calls only setVolume and collect; the sound
// subsystem gives it its players, its manager and the music library.
class ThemePlayer {
public:
    ThemePlayer();
    ~ThemePlayer();

    ThemePlayer(const ThemePlayer&) = delete;
    ThemePlayer& operator=(const ThemePlayer&) = delete;

    void setVolume(float volume);
    // Drops the players whose sound has stopped; called at the end of every frame.
    void collect();

    float volume() const { return volume_; }

private:
    float volume_ = 0.7f;
};

}  // namespace vosk
