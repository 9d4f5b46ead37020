/*
 * Plays a queue of music files from disk through OpenAL for the desktop host, in the role of the
 * device's music library. listMusicFolder lists a folder's WAV and MP3 files sorted by path.
 * setQueue decodes the start of each to keep only playable ones and take their tags. play, pause,
 * stop and poll drive one StreamPlayer for the current track and move on when it stops. State
 * changes are collected as notifications under mutex_ and passed to listeners by announce only
 * after the lock is released.
 */
#include "platform/ios/host/host_music_library.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/core/log_message.h"
#include "engine/core/shared_buffer.h"
#include "engine/sound/audio_device.h"
#include "engine/sound/pcm.h"
#include "engine/sound/stream_buffer.h"

namespace vosk {

namespace {

// Bigger files are not the player's music but a mistake.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// The number of frames in checkTrack's trial read.
constexpr size_t kReadFrames = 4096;

std::string lowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The extension check ignores case, so TRACK.MP3 counts.
bool isMusicFile(const std::filesystem::path& path) {
    const std::string ext = lowerCase(path.extension().string());
    return ext == ".wav" || ext == ".wave" || ext == ".mp3";
}

// False with the reason in why (the end of a sentence naming the file).
bool readFile(const std::string& path, SharedBuffer& bytes, std::string& why) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // The checks run in order: a size error, then zero bytes, then over 64 MB (64u << 20); an
    // empty why means the size is acceptable.
    why = error                  ? "cannot be read"
          : size == 0            ? "is empty"
          : size > kMaxFileBytes ? "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB"
                                 : "";
    if (!why.empty())
        return false;
    // The file is read in one piece into a buffer of its size; a short read fails as unreadable.
    std::ifstream in(path, std::ios::binary);
    SharedBuffer read(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(read.data()), static_cast<std::streamsize>(read.size()))) {
        why = "cannot be read";
        return false;
    }
    // bytes is changed only on success.
    bytes = read;
    return true;
}

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Whether the file is sound the game plays with frames to read, said in one WARNING naming the
// file when it is not: its first piece is decoded, then let go. Its tags replace the track's
// title and artist; damaged is the count of its damaged MPEG frames.
bool checkTrack(MusicTrack& track, int64_t& damaged) {
    damaged = 0;
    SharedBuffer bytes;
    std::string refusal;
    std::unique_ptr<snd::SampleStream> stream;
    // A file refused here leaves stream null with the reason in refusal; open is given refusal to
    // fill as well.
    if (readFile(track.path, bytes, refusal))
        stream = snd::SampleStream::open(bytes.begin(), bytes.size(), &refusal);
    // The buffer holds room for one read of kReadFrames frames interleaved across the channels,
    // and is empty when there is no stream.
    std::vector<int16_t> piece(kReadFrames * static_cast<size_t>(stream ? stream->channels() : 0));
    // A file that opens but yields no frames is refused too; with no reason given, the warning
    // says it does not decode.
    if (!stream || stream->read(piece.data(), kReadFrames) == 0) {
        LogMessage(LOG_WARNING) << "Music: '" << fileName(track.path) << "' "
                                << (refusal.empty() ? "does not decode" : refusal) << "; skipped";
        return false;
    }
    // An empty title tag keeps the file-stem title, but the artist is always replaced, even by an
    // empty tag.
    if (!stream->title().empty())
        track.title = stream->title();
    track.artist = stream->artist();
    damaged = stream->damagedFrames();
    return true;
}

// Calls ensureAudioDevice, then reports whether OpenAL has a current context; without one nothing
// is played or queried.
bool haveContext() {
    snd::ensureAudioDevice();
    return alcGetCurrentContext() != nullptr;
}

}  // namespace

std::vector<MusicTrack> listMusicFolder(const std::string& folder, MusicFolderFrom from) {
    // Silent suppresses every warning here; the missing-folder warning is given only for Player.
    const bool say = from != MusicFolderFrom::Silent;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (!std::filesystem::exists(status)) {
        // The data folder need not bring music of its own.
        if (from == MusicFolderFrom::Player)
            LogMessage(LOG_WARNING)
                << "Music folder '" << folder << "' does not exist; the picker offers no music";
        return {};
    }
    if (!std::filesystem::is_directory(status)) {
        if (say)
            LogMessage(LOG_WARNING) << "Music folder '" << folder
                                    << "' is a file, not a folder; the picker offers no music";
        return {};
    }
    std::vector<std::filesystem::path> files;
    // An error while iterating stops the loop; files found before it are still offered.
    std::filesystem::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        std::error_code kind;
        // Only regular files with a music extension count; an error reading an entry's kind just
        // leaves it out.
        if (it->is_regular_file(kind) && isMusicFile(it->path()))
            files.push_back(it->path());
    }
    if (error) {
        if (say)
            LogMessage(LOG_WARNING)
                << "Music folder '" << folder << "' cannot be read: " << error.message();
        if (files.empty())
            return {};
    }
    // Sorted by full path, so the cap keeps the first kMaxTracks by name.
    std::sort(files.begin(), files.end());
    if (files.size() > kMaxTracks) {
        if (say)
            LogMessage(LOG_WARNING)
                << "Music folder '" << folder << "' holds " << files.size()
                << " music files; the picker offers the first " << kMaxTracks << " by name";
        files.resize(kMaxTracks);
    }
    std::vector<MusicTrack> tracks;
    for (const std::filesystem::path& file : files)
        tracks.push_back(MusicTrack{file.string(), file.stem().string(), {}});
    return tracks;
}

HostMusicLibrary::~HostMusicLibrary() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The player is released under the lock.
    player_.reset();
}

void HostMusicLibrary::setNotify(Notify notify) {
    std::lock_guard<std::mutex> lock(mutex_);
    notify_ = std::move(notify);
}

// Because the callback is copied under the lock and called without it, a listener may call back
// into the library without deadlocking.
void HostMusicLibrary::announce(const std::vector<std::pair<Notification, int>>& changes) {
    Notify notify;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        notify = notify_;
    }
    if (!notify)
        return;
    for (const auto& [what, state] : changes)
        notify(what, state);
}

// A state is recorded once, so setting the same state again adds no notification.
void HostMusicLibrary::setState(int state, std::vector<std::pair<Notification, int>>& out) {
    if (state == state_)
        return;
    state_ = state;
    out.emplace_back(Notification::PlaybackState, state);
}

// Called with mutex_ held. Replaces any player with one for queue_[current_]; player_ stays null
// on an empty queue, no context, a file that can no longer be read, or no player made.
void HostMusicLibrary::startTrack() {
    player_.reset();
    if (queue_.empty() || !haveContext())
        return;
    const MusicTrack& track = queue_[current_];
    SharedBuffer bytes;
    std::string why;
    if (!readFile(track.path, bytes, why)) {
        LogMessage(LOG_WARNING) << "Music: '" << fileName(track.path) << "' " << why
                                << " now; not played";
        return;
    }
    auto sound = std::make_shared<snd::StreamBuffer>(res::Id(), bytes, 0.0f);
    // A lone track loops in its player; a queue moves on when a track ends (poll).
    snd::Player* made = sound->createPlayer(nullptr, sound, queue_.size() == 1);
    player_.reset(static_cast<snd::StreamPlayer*>(made));
    if (!player_)
        return;
    player_->setVolume(volume_);
    player_->play();
}

// A paused player resumes, while a stopped or missing one starts the current track anew; the state
// becomes playing even if startTrack made no player.
void HostMusicLibrary::play() {
    std::vector<std::pair<Notification, int>> changes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty())
            return;
        if (player_ && !player_->isStopped())
            player_->play();
        else
            startTrack();
        setState(kPlaying, changes);
    }
    announce(changes);
}

// When a player has stopped while playing, moves to the next track and announces the new item,
// wrapping from track 2 of 3 back to 0; with one track current_ stays 0.
void HostMusicLibrary::poll() {
    std::vector<std::pair<Notification, int>> changes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ != kPlaying || !player_ || !player_->isStopped() || queue_.empty())
            return;
        current_ = (current_ + 1) % queue_.size();
        startTrack();
        changes.emplace_back(Notification::NowPlayingItem, state_);
    }
    announce(changes);
}

// Only acts from playing; pausing while paused or stopped changes and announces nothing.
void HostMusicLibrary::pause() {
    std::vector<std::pair<Notification, int>> changes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ != kPlaying)
            return;
        if (player_)
            player_->pause();
        setState(kPaused, changes);
    }
    announce(changes);
}

void HostMusicLibrary::stop() {
    std::vector<std::pair<Notification, int>> changes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Playing again starts the queue from its first track.
        player_.reset();
        current_ = 0;
        setState(kStopped, changes);
    }
    announce(changes);
}

void HostMusicLibrary::togglePlayPause() {
    // The state is read under one lock, and pause or play then takes it again on its own.
    if (playbackState() == kPlaying)
        pause();
    else
        play();
}

void HostMusicLibrary::setQueue(const std::vector<MusicTrack>& tracks) {
    std::vector<MusicTrack> playable;
    // Checking runs outside the lock, since it reads and decodes files; track is a copy, so the
    // tags fill it and not the caller's list.
    for (MusicTrack track : tracks) {
        int64_t damaged = 0;
        if (!checkTrack(track, damaged))
            continue;
        playable.push_back(track);
        // The track plays on over its damaged frames (as silence); the log says so once.
        std::lock_guard<std::mutex> lock(mutex_);
        // saidDamaged_ remembers the paths already warned of, so queueing the same file again logs
        // nothing new.
        if (damaged > 0 && saidDamaged_.insert(track.path).second)
            LogMessage(LOG_WARNING)
                << "Music: '" << fileName(track.path) << "' has " << damaged
                << (damaged == 1 ? " damaged frame; it plays" : " damaged frames; they play")
                << " as silence";
    }
    std::vector<std::pair<Notification, int>> changes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        player_.reset();
        // The item changes when the queue goes from empty to filled or back, or when the first
        // title differs from the current one; the same list set again while stopped on track 0
        // announces nothing.
        const bool itemChanged =
            queue_.empty() != playable.empty() ||
            (!playable.empty() && queue_[current_].title != playable.front().title);
        queue_ = std::move(playable);
        current_ = 0;
        setState(kStopped, changes);
        if (itemChanged)
            changes.emplace_back(Notification::NowPlayingItem, state_);
    }
    announce(changes);
}

float HostMusicLibrary::volume() {
    std::lock_guard<std::mutex> lock(mutex_);
    return volume_;
}

void HostMusicLibrary::setVolume(float volume) {
    // Clamped to 0..1: 1.5 becomes 1, and -0.2 or NaN becomes 0.
    const float v = volume > 0 ? (volume < 1 ? volume : 1.0f) : 0.0f;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (v == volume_)
            return;
        volume_ = v;
        if (player_)
            player_->setVolume(volume_);
    }
    // Announced with the playback state read after the lock is released.
    announce({{Notification::Volume, playbackState()}});
}

void HostMusicLibrary::setAudioCategory(uint32_t category) {
    std::lock_guard<std::mutex> lock(mutex_);
    category_ = category;
}

int HostMusicLibrary::playbackState() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

bool HostMusicLibrary::nowPlaying(std::string& title, std::string& artist) const {
    std::lock_guard<std::mutex> lock(mutex_);
    title = queue_.empty() ? std::string() : queue_[current_].title;
    artist = queue_.empty() ? std::string() : queue_[current_].artist;
    // False, with both strings empty, when the queue is empty.
    return !queue_.empty();
}

uint32_t HostMusicLibrary::audioCategory() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return category_;
}

std::vector<std::string> HostMusicLibrary::queuedTitles() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> titles;
    for (const MusicTrack& track : queue_)
        titles.push_back(track.title);
    return titles;
}

// True only while the player's OpenAL source reports AL_PLAYING; false with no player or no
// context.
bool HostMusicLibrary::sounding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!player_ || !haveContext())
        return false;
    ALint state = 0;
    alGetSourcei(player_->source(), AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace vosk
