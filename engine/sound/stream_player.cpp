#include "engine/sound/stream_player.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <shared_mutex>

#include "engine/sound/audio_device.h"
#include "engine/sound/openal_player.h"
#include "engine/sound/pcm.h"
#include "engine/sound/stream_buffer.h"

namespace vosk::snd {

namespace {

// How often the worker looks at the source when nothing wakes it: well within one piece.
constexpr std::chrono::milliseconds kServiceInterval(20);

}  // namespace

StreamPlayer::StreamPlayer(Manager* manager, std::shared_ptr<Buffer> buffer, bool loop)
    : Player(manager, std::move(buffer)), loop_(loop) {
    // Only a StreamBuffer makes this player.
    const SharedBuffer& bytes = static_cast<const StreamBuffer&>(*this->buffer()).bytes();
    stream_ = SampleStream::open(bytes.begin(), bytes.size());
    if (!stream_) {
        return;
    }
    channels_ = stream_->channels();
    rate_ = stream_->rate();
    length_ = stream_->declaredFrames();
    ensureAudioDevice();
    alGetError();
    alGenBuffers(kRing, ring_);
    if (alGetError() != AL_NO_ERROR) {
        std::fill(ring_, ring_ + kRing, 0u);
        return;
    }
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        return;  // the destructor gives the buffers back
    }
    source_ = source;
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    idle_.assign(ring_, ring_ + kRing);
    held_.set((kRing + 1) * pieceFrames() * static_cast<size_t>(channels_) * sizeof(int16_t));
    worker_ = std::thread(&StreamPlayer::run, this);
}

StreamPlayer::~StreamPlayer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
    if (source_ != 0 && hasCurrentContext()) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);  // lets the ring go
    }
    // Without a context the names are kept; sources go before buffers then too.
    deleteSource(source_, false);
    for (unsigned name : ring_) {
        deleteBuffer(name);
    }
    stream_.reset();
    releaseBuffer();
}

void StreamPlayer::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
        // A piece queued while an interruption took the context away would be counted but
        // never reach the source, and the stream would stay silent for good: a pass keeps the
        // context, taking its lock before the player's as everyone does.
        lock.unlock();
        std::shared_lock<std::shared_mutex> context(contextSwitchMutex());
        lock.lock();
        service(lock);
        context.unlock();
        wake_.wait_for(lock, kServiceInterval, [this] { return quit_ || kick_; });
        kick_ = false;
    }
}

void StreamPlayer::service(std::unique_lock<std::mutex>& lock) {
    if (ended() || !hasCurrentContext()) {
        return;
    }
    if (seekTo_ >= 0) {
        // Every piece comes off the queue, played or not, and the source waits as a new one.
        alSourceStop(source_);
        alSourceRewind(source_);
        alSourcei(source_, AL_BUFFER, 0);
        idle_.assign(ring_, ring_ + kRing);
        queuedFrames_.clear();
        stream_->seek(seekTo_);
        playedFrames_ = seekTo_;
        seekTo_ = -1;
        endOfStream_ = false;
    }
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint name = 0;
        alSourceUnqueueBuffers(source_, 1, &name);
        if (name == 0) {
            break;
        }
        idle_.push_back(name);
        if (!queuedFrames_.empty()) {
            playedFrames_ += static_cast<int64_t>(queuedFrames_.front());
            queuedFrames_.erase(queuedFrames_.begin());
        }
    }
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) {
        // Ran dry or moved: every piece came back. A stopped source would count fresh pieces
        // as played too, so it waits for them as a new one does.
        alSourceRewind(source_);
    }
    const ALenum format = channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    while (!idle_.empty() && !endOfStream_) {
        const ALuint name = idle_.back();
        idle_.pop_back();
        lock.unlock();
        const size_t frames = decodePiece(piece_);
        if (frames > 0) {
            alBufferData(name, format, piece_.data(),
                         static_cast<ALsizei>(frames * static_cast<size_t>(channels_) * 2), rate_);
        }
        lock.lock();
        if (frames > 0 && !quit_ && !ended() && seekTo_ < 0) {
            alSourceQueueBuffers(source_, 1, &name);
            queuedFrames_.push_back(frames);
            continue;
        }
        idle_.push_back(name);
        if (frames > 0) {
            return;  // stopped or moved meanwhile: the next pass starts afresh
        }
        endOfStream_ = true;
    }
    if (endOfStream_ && queuedFrames_.empty()) {
        finished_ = true;
        return;
    }
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // The first pieces are in, or the source ran dry and has fresh ones again.
    if (wanted_ == Wanted::Playing && state != AL_PLAYING && !queuedFrames_.empty()) {
        alSourcePlay(source_);
    }
}

size_t StreamPlayer::pieceFrames() const {
    return static_cast<size_t>(std::max(1, rate_ / kPiecesPerSecond));
}

size_t StreamPlayer::decodePiece(std::vector<int16_t>& samples) {
    const size_t want = pieceFrames();
    samples.resize(want * static_cast<size_t>(channels_));
    return stream_->readLooped(samples.data(), want, loop_);
}

bool StreamPlayer::isPlaying() {
    std::lock_guard<std::mutex> lock(mutex_);
    return wanted_ == Wanted::Playing && !ended();
}

bool StreamPlayer::isStopped() {
    std::lock_guard<std::mutex> lock(mutex_);
    return source_ == 0 || ended();
}

float StreamPlayer::volume() {
    ALfloat gain = 0.0f;
    alGetSourcef(source_, AL_GAIN, &gain);
    return gain;
}

void StreamPlayer::setVolume(float volume) {
    alSourcef(source_, AL_GAIN, volume);
}

float StreamPlayer::duration() {
    return rate_ > 0 ? static_cast<float>(length_) / static_cast<float>(rate_) : 0.0f;
}

float StreamPlayer::currentTime() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (rate_ <= 0 || length_ <= 0) {
        return 0.0f;
    }
    int64_t frame = seekTo_;
    if (frame < 0) {
        ALint offset = 0;
        alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
        frame = playedFrames_ + offset;
    }
    return static_cast<float>(frame % length_) / static_cast<float>(rate_);
}

void StreamPlayer::setCurrentTime(float seconds) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ended()) {
            return;
        }
        const auto frame =
            static_cast<int64_t>(std::max(0.0f, seconds) * static_cast<float>(rate_));
        seekTo_ = std::min(frame, length_);
        kick_ = true;
    }
    wake_.notify_one();
}

void StreamPlayer::play() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ended()) {
            return;
        }
        wanted_ = Wanted::Playing;
        ALint state = 0;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        // A stopped source would start over its played pieces: the worker takes those back
        // first and starts it.
        if (state == AL_PAUSED || (state == AL_INITIAL && !queuedFrames_.empty())) {
            alSourcePlay(source_);
        }
        kick_ = true;
    }
    wake_.notify_one();
}

void StreamPlayer::pause() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ended()) {
        return;
    }
    wanted_ = Wanted::Paused;
    alSourcePause(source_);
}

void StreamPlayer::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ended()) {
        return;
    }
    stopped_ = true;
    wanted_ = Wanted::Nothing;
    alSourceStop(source_);
}

}  // namespace vosk::snd
