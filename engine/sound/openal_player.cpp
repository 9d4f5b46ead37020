/*
 * Keeps OpenAL sources within a fixed budget and plays a buffer on one of them. freeSourceCount
 * counts the sources left; a player takes one in its constructor through takeSource and gives it
 * back through deleteSource when destroyed or after an OpenAL error. OpenAL deletes nothing while
 * no context is current, so deleteSource and deleteBuffer then queue names in keptNames.
 * deleteKeptNames deletes them once a context returns, and only then is a counted source's slot
 * freed. Play, pause and stop all pass through control, which ignores a stopped player.
 */
#include "engine/sound/openal_player.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/sound/audio_device.h"

namespace vosk::snd {

namespace {

// Music may start from the main thread while effects start on the frame thread.
std::atomic<int> freeSourceCount{OpenALPlayer::kMaxSources};

// Lowers the count by one unless it is already zero. On failure compare_exchange_weak reloads free
// with the current count, so two threads racing for the last slot cannot both succeed: the loser
// sees 0 and returns false.
bool takeSource() {
    int free = freeSourceCount.load();
    while (free > 0) {
        if (freeSourceCount.compare_exchange_weak(free, free - 1)) {
            return true;
        }
    }
    return false;
}

struct KeptName {
    unsigned name;
    // COUNTED_SOURCE gives a slot back to freeSourceCount once it is finally deleted; SOURCE and
    // BUFFER do not.
    enum Kind { COUNTED_SOURCE, SOURCE, BUFFER } kind;
};

// Players are destroyed on the frame thread while the main thread attaches the context.
std::mutex keptMutex;
std::vector<KeptName> keptNames;

void keep(unsigned name, KeptName::Kind kind) {
    std::lock_guard<std::mutex> lock(keptMutex);
    keptNames.push_back(KeptName{name, kind});
}

}  // namespace

bool hasCurrentContext() {
    ensureAudioDevice();
    return alcGetCurrentContext() != nullptr;
}

std::shared_mutex& contextSwitchMutex() {
    // A function-local static, built on first use; C++ makes that initialization thread-safe.
    static std::shared_mutex mutex;
    return mutex;
}

void deleteSource(unsigned source, bool counted) {
    if (source == 0) {
        return;
    }
    // Without a context the name is queued, and a counted source's slot stays taken until
    // deleteKeptNames deletes it.
    if (!hasCurrentContext()) {
        keep(source, counted ? KeptName::COUNTED_SOURCE : KeptName::SOURCE);
        return;
    }
    alDeleteSources(1, &source);
    if (counted) {
        ++freeSourceCount;
    }
}

void deleteBuffer(unsigned buffer) {
    if (buffer == 0) {
        return;
    }
    if (!hasCurrentContext()) {
        keep(buffer, KeptName::BUFFER);
        return;
    }
    alDeleteBuffers(1, &buffer);
}

void deleteKeptNames() {
    std::vector<KeptName> names;
    {
        std::lock_guard<std::mutex> lock(keptMutex);
        // Swapped out under the lock so deletion runs unlocked; if the context has gone again,
        // deleteSource puts the name back through keep.
        names.swap(keptNames);
    }
    // Sources first: a buffer still attached to a source cannot be deleted.
    for (const KeptName& kept : names) {
        if (kept.kind != KeptName::BUFFER) {
            deleteSource(kept.name, kept.kind == KeptName::COUNTED_SOURCE);
        }
    }
    for (const KeptName& kept : names) {
        if (kept.kind == KeptName::BUFFER) {
            deleteBuffer(kept.name);
        }
    }
}

int keptNameCount() {
    std::lock_guard<std::mutex> lock(keptMutex);
    return static_cast<int>(keptNames.size());
}

int OpenALPlayer::freeSources() {
    return freeSourceCount.load();
}

float pcmDuration(int bytes, int bits, int channels, int frequency) {
    // Returns 0 for a nonpositive sample width, channel count or rate instead of dividing by zero.
    if (bits <= 0 || channels <= 0 || frequency <= 0) {
        return 0.0f;
    }
    // For 882 bytes of 16-bit mono: 882 × 8 / 16 = 441 frames, and 441 / 44100 Hz gives 0.01 s.
    const int frames = bytes * 8 / (bits * channels);
    return static_cast<float>(frames) / static_cast<float>(frequency);
}

OpenALPlayer::OpenALPlayer(Manager* manager, std::shared_ptr<Buffer> buffer, unsigned alBuffer,
                           bool loop)
    : Player(manager, std::move(buffer)), alBuffer_(alBuffer) {
    ensureAudioDevice();
    // With no free slot, source_ stays 0, so the player reports stopped and plays nothing.
    if (!takeSource()) {
        return;
    }
    alGetError();  // an earlier caller's error is not this source's
    ALuint name = 0;
    alGenSources(1, &name);
    if (alGetError() != AL_NO_ERROR || name == 0) {
        // Gives back the slot taken above, since no source was made.
        ++freeSourceCount;
        return;
    }
    source_ = name;
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(alBuffer_));
    alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // The source is positioned relative to the listener rather than in world space.
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    // An error from any of the three settings above drops the source again.
    dropSourceOnError();
}

OpenALPlayer::~OpenALPlayer() {
    // The source goes first, matching deleteKeptNames' order, since a buffer still attached to a
    // source cannot be deleted.
    dropSource();
    releaseBuffer();
}

void OpenALPlayer::dropSource() {
    // Counted, because the constructor took this source through takeSource.
    deleteSource(source_, true);
    // With source_ at 0 the player is stopped for good: isStopped returns true and control ignores
    // later calls.
    source_ = 0;
}

void OpenALPlayer::dropSourceOnError() {
    // Without a context the error comes from the missing context, not the source, so the source is
    // kept.
    if (alGetError() != AL_NO_ERROR && hasCurrentContext()) {
        dropSource();
    }
}

bool OpenALPlayer::isPlaying() {
    if (source_ == 0) {
        return false;
    }
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A source never started is in AL_INITIAL, so a new player is neither playing nor stopped.
    return state == AL_PLAYING;
}

bool OpenALPlayer::isStopped() {
    if (source_ == 0) {
        return true;
    }
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
}

float OpenALPlayer::volume() {
    ALfloat gain = 0.0f;
    if (source_ != 0) {
        alGetSourcef(source_, AL_GAIN, &gain);
    }
    // 0 when the player has no source.
    return gain;
}

void OpenALPlayer::setVolume(float volume) {
    if (source_ != 0) {
        alSourcef(source_, AL_GAIN, volume);
    }
}

float OpenALPlayer::duration() {
    ALint size = 0, bits = 0, channels = 0, frequency = 0;
    // Read from the buffer, so the length is known even when the player got no source.
    alGetBufferi(alBuffer_, AL_SIZE, &size);
    alGetBufferi(alBuffer_, AL_BITS, &bits);
    alGetBufferi(alBuffer_, AL_CHANNELS, &channels);
    alGetBufferi(alBuffer_, AL_FREQUENCY, &frequency);
    return pcmDuration(size, bits, channels, frequency);
}

float OpenALPlayer::currentTime() {
    ALfloat seconds = 0.0f;
    if (source_ != 0) {
        alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
    }
    return seconds;
}

void OpenALPlayer::setCurrentTime(float seconds) {
    if (source_ != 0) {
        alSourcef(source_, AL_SEC_OFFSET, seconds);
    }
}

void OpenALPlayer::control(void (*call)(unsigned source)) {
    // Because of this check, play and pause after a stop do nothing, and a second stop is
    // harmless.
    if (isStopped()) {
        return;
    }
    // Clears earlier errors so dropSourceOnError judges only this call.
    alGetError();
    call(source_);
    dropSourceOnError();
}

void OpenALPlayer::play() {
    control(&alSourcePlay);
}

void OpenALPlayer::pause() {
    control(&alSourcePause);
}

void OpenALPlayer::stop() {
    // Without a context the source cannot be stopped now; it is given back instead, which
    // deletes (and so stops) it once a context is current.
    if (!isStopped() && !hasCurrentContext()) {
        // deleteSource puts the name in keptNames, and with source_ at 0 isStopped returns true at
        // once.
        dropSource();
        return;
    }
    control(&alSourceStop);
}

}  // namespace vosk::snd
