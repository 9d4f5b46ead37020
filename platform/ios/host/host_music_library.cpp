#include "platform/ios/host/host_music_library.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/core/log_message.h"
#include "engine/core/shared_buffer.h"
#include "engine/sound/pcm.h"
#include "engine/sound/stream_buffer.h"

namespace vosk {

namespace {

// Bigger files are not the player's music but a mistake.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
constexpr size_t kReadFrames = 4096;

std::string lowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isMusicFile(const std::filesystem::path& path) {
    const std::string ext = lowerCase(path.extension().string());
    return ext == ".wav" || ext == ".wave" || ext == ".mp3";
}

bool readFile(const std::string& path, SharedBuffer& bytes) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > kMaxFileBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    SharedBuffer read(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(read.data()), static_cast<std::streamsize>(read.size())))
        return false;
    bytes = read;
    return true;
}

// Whether the file is sound of one or two channels with frames to read: its first piece is
// decoded, then let go.
bool isPlayable(const std::string& path) {
    SharedBuffer bytes;
    if (!readFile(path, bytes))
        return false;
    const std::unique_ptr<snd::SampleStream> stream =
        snd::SampleStream::open(bytes.begin(), bytes.size());
    if (!stream || stream->channels() < 1 || stream->channels() > 2 || stream->rate() <= 0)
        return false;
    std::vector<int16_t> piece(kReadFrames * static_cast<size_t>(stream->channels()));
    return stream->read(piece.data(), kReadFrames) > 0;
}

bool haveContext() {
    return alcGetCurrentContext() != nullptr;
}

}  // namespace

std::vector<MusicTrack> listMusicFolder(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error) && isMusicFile(it->path()))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    if (files.size() > kMaxTracks)
        files.resize(kMaxTracks);
    std::vector<MusicTrack> tracks;
    for (const std::filesystem::path& file : files)
        tracks.push_back(MusicTrack{file.string(), file.stem().string()});
    return tracks;
}

HostMusicLibrary::~HostMusicLibrary() {
    std::lock_guard<std::mutex> lock(mutex_);
    player_.reset();
}

void HostMusicLibrary::setNotify(Notify notify) {
    std::lock_guard<std::mutex> lock(mutex_);
    notify_ = std::move(notify);
}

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

void HostMusicLibrary::setState(int state, std::vector<std::pair<Notification, int>>& out) {
    if (state == state_)
        return;
    state_ = state;
    out.emplace_back(Notification::PlaybackState, state);
}

void HostMusicLibrary::startTrack() {
    player_.reset();
    if (queue_.empty() || !haveContext())
        return;
    const MusicTrack& track = queue_[current_];
    SharedBuffer bytes;
    if (!readFile(track.path, bytes)) {
        LogMessage(LOG_WARNING) << "Music: " << track.title << " can no longer be read";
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
    if (playbackState() == kPlaying)
        pause();
    else
        play();
}

void HostMusicLibrary::setQueue(const std::vector<MusicTrack>& tracks) {
    std::vector<MusicTrack> playable;
    for (const MusicTrack& track : tracks) {
        if (!isPlayable(track.path)) {
            LogMessage(LOG_WARNING) << "Music: " << track.title << " does not decode; skipped";
            continue;
        }
        playable.push_back(track);
    }
    std::vector<std::pair<Notification, int>> changes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        player_.reset();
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
    const float v = volume > 0 ? (volume < 1 ? volume : 1.0f) : 0.0f;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (v == volume_)
            return;
        volume_ = v;
        if (player_)
            player_->setVolume(volume_);
    }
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
    artist.clear();
    title = queue_.empty() ? std::string() : queue_[current_].title;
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

bool HostMusicLibrary::sounding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!player_ || !haveContext())
        return false;
    ALint state = 0;
    alGetSourcei(player_->source(), AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace vosk
