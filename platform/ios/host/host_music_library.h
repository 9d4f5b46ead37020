#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/sound/music_library.h"
#include "engine/sound/stream_player.h"

namespace vosk {

// One piece of the player's own music: a WAV or MP3 file, the title it shows (its file name
// until the queue reads the file's tags) and its artist.
struct MusicTrack {
    MusicTrack(std::string path = {}, std::string title = {}, std::string artist = {})
        : path(std::move(path)), title(std::move(title)), artist(std::move(artist)) {}

    std::string path;
    std::string title;
    std::string artist;
};

// Whose music folder is listed, which decides what is said of its faults: nothing, as the data
// folder's own (which need not have one), or as the folder the player named.
enum class MusicFolderFrom { Silent, DataFolder, Player };

// The music files of a folder (".wav", ".wave", ".mp3", any case), by file name, at most
// kMaxTracks of them; an unreadable or missing folder has none. A missing folder the player
// named, a plain file, an unreadable folder and one of more than kMaxTracks files are each said
// in one WARNING.
constexpr size_t kMaxTracks = 20;
std::vector<MusicTrack> listMusicFolder(const std::string& folder,
                                        MusicFolderFrom from = MusicFolderFrom::Silent);

// Stands in for the device's music player: the picked tracks loop one after the other at the
// library's volume, each streamed from its file's bytes by the engine's checked sound decoders
// (only the track playing is read, and only a small ring of it is held decoded).
// Every change of state, of the playing item and of the volume is announced through the
// notification hook, on the thread that made it (the host hands it on to the main thread).
// Without an OpenAL context it keeps its state and plays nothing.
class HostMusicLibrary : public snd::MusicLibrary {
  public:
    // The device's notifications.
    enum class Notification { PlaybackState, NowPlayingItem, Volume };
    using Notify = std::function<void(Notification, int state)>;

    // The device's playback states, as its notifications carry them.
    static constexpr int kStopped = 0, kPlaying = 1, kPaused = 2;

    HostMusicLibrary() = default;
    ~HostMusicLibrary() override;

    // Null stops the notifications.
    void setNotify(Notify notify);

    // Starts or continues the queue; with nothing queued nothing happens.
    void play() override;
    float volume() override;
    void setVolume(float volume) override;
    void setAudioCategory(uint32_t category) override;

    // The system's own controls.
    void pause();
    void stop();
    void togglePlayPause();

    // Replaces the queue, stopping what plays; files that do not decode or whose header is out
    // of bounds are left out, each with one WARNING naming the file, and a file with damaged
    // MPEG frames is said once in the library's life (it plays, those frames silent). A track's
    // title and artist come from its file's tags where it has them. An empty queue is taken too.
    void setQueue(const std::vector<MusicTrack>& tracks);
    // Moves on to the next track once the one playing has ended; the host calls it once a pass
    // of its main loop.
    void poll();

    int playbackState() const;
    // The item playing or paused: false (and both texts empty) when there is none.
    bool nowPlaying(std::string& title, std::string& artist) const;
    uint32_t audioCategory() const;
    // The titles queued, in order.
    std::vector<std::string> queuedTitles() const;
    // Whether OpenAL is playing the queue (false without a context).
    bool sounding() const;

    HostMusicLibrary(const HostMusicLibrary&) = delete;
    HostMusicLibrary& operator=(const HostMusicLibrary&) = delete;

  private:
    // The caller holds mutex_.
    void setState(int state, std::vector<std::pair<Notification, int>>& out);
    // Starts the current track on a player of its own; nothing plays without a context.
    void startTrack();
    void announce(const std::vector<std::pair<Notification, int>>& changes);

    mutable std::mutex mutex_;
    Notify notify_;
    std::vector<MusicTrack> queue_;
    size_t current_ = 0;
    std::unique_ptr<snd::StreamPlayer> player_;
    int state_ = kStopped;
    float volume_ = 1.0f;
    uint32_t category_ = kSoloAmbient;
    std::set<std::string> saidDamaged_;  // files whose damaged frames the log has told of
};

}  // namespace vosk
