#include "platform/ios/host/host_music_library.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/core/log_message.h"
#include "engine/sound/pcm.h"

namespace vosk {

namespace {

// Bigger files are not the player's music but a mistake; longer music is cut.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
constexpr int64_t kMaxSeconds = 20 * 60;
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

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > kMaxFileBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    bytes.resize(static_cast<size_t>(size));
    return static_cast<bool>(
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())));
}

// The whole file as 16-bit PCM of one or two channels; false when it does not decode.
bool decodeFile(const std::string& path, snd::Pcm& pcm) {
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes))
        return false;
    if (snd::decodeWave(bytes.data(), bytes.size(), pcm))
        return pcm.channels >= 1 && pcm.channels <= 2 && pcm.frames() > 0;
    const std::unique_ptr<snd::SampleStream> stream =
        snd::SampleStream::open(bytes.data(), bytes.size());
    if (!stream || stream->channels() < 1 || stream->channels() > 2 || stream->rate() <= 0)
        return false;
    pcm.channels = stream->channels();
    pcm.rate = stream->rate();
    const int64_t limit = kMaxSeconds * pcm.rate;
    std::vector<int16_t> piece(kReadFrames * static_cast<size_t>(pcm.channels));
    int64_t frames = 0;
    while (frames < limit) {
        const size_t got = stream->read(piece.data(), kReadFrames);
        if (got == 0)
            break;
        pcm.samples.insert(pcm.samples.end(), piece.begin(),
                           piece.begin() + static_cast<std::ptrdiff_t>(got * pcm.channels));
        frames += static_cast<int64_t>(got);
    }
    return pcm.frames() > 0;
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
    releaseSource();
    for (Item& item : queue_) {
        if (item.buffer && haveContext())
            alDeleteBuffers(1, &item.buffer);
    }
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

void HostMusicLibrary::releaseSource() {
    if (source_ && haveContext()) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }
    source_ = 0;
}

void HostMusicLibrary::play() {
    std::vector<std::pair<Notification, int>> changes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty())
            return;
        if (!source_ && haveContext()) {
            alGenSources(1, &source_);
            if (alGetError() != AL_NO_ERROR)
                source_ = 0;
            // One queue plays on one source: only buffers of the first one's kind join it.
            ALint rate = 0, channels = 0;
            for (const Item& item : queue_) {
                if (!source_ || !item.buffer)
                    continue;
                ALint r = 0, c = 0;
                alGetBufferi(item.buffer, AL_FREQUENCY, &r);
                alGetBufferi(item.buffer, AL_CHANNELS, &c);
                if (rate == 0) {
                    rate = r;
                    channels = c;
                }
                if (r != rate || c != channels) {
                    LogMessage(LOG_WARNING)
                        << "Music: " << item.title << " differs in rate or channels; left out";
                    continue;
                }
                alSourceQueueBuffers(source_, 1, &item.buffer);
            }
            if (source_) {
                alSourcei(source_, AL_LOOPING, AL_TRUE);
                alSourcef(source_, AL_GAIN, volume_);
            }
        }
        if (source_ && haveContext())
            alSourcePlay(source_);
        setState(kPlaying, changes);
    }
    announce(changes);
}

void HostMusicLibrary::pause() {
    std::vector<std::pair<Notification, int>> changes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ != kPlaying)
            return;
        if (source_ && haveContext())
            alSourcePause(source_);
        setState(kPaused, changes);
    }
    announce(changes);
}

void HostMusicLibrary::stop() {
    std::vector<std::pair<Notification, int>> changes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (source_ && haveContext()) {
            alSourceStop(source_);
            alSourceRewind(source_);
        }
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
    std::vector<Item> items;
    for (const MusicTrack& track : tracks) {
        snd::Pcm pcm;
        if (!decodeFile(track.path, pcm)) {
            LogMessage(LOG_WARNING) << "Music: " << track.title << " does not decode; skipped";
            continue;
        }
        items.push_back(Item{track.title, haveContext() ? snd::uploadPcm(pcm) : 0u});
    }
    std::vector<std::pair<Notification, int>> changes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        releaseSource();
        for (Item& item : queue_) {
            if (item.buffer && haveContext())
                alDeleteBuffers(1, &item.buffer);
        }
        const bool itemChanged = queue_.empty() != items.empty() ||
                                 (!items.empty() && queue_.front().title != items.front().title);
        queue_ = std::move(items);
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
        if (source_ && haveContext())
            alSourcef(source_, AL_GAIN, volume_);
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
    title = queue_.empty() ? std::string() : queue_.front().title;
    return !queue_.empty();
}

uint32_t HostMusicLibrary::audioCategory() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return category_;
}

std::vector<std::string> HostMusicLibrary::queuedTitles() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> titles;
    for (const Item& item : queue_)
        titles.push_back(item.title);
    return titles;
}

bool HostMusicLibrary::sounding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!source_ || !haveContext())
        return false;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace vosk
