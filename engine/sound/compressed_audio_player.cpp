/*
 * Decodes MP3 bytes to 16-bit PCM and uploads them into one OpenAL buffer, held by a shared
 * CompressedSound. Each CompressedAudioPlayer plays that buffer on a source of its own. create
 * runs any pending device open before asking for a source. play, pause and stop drive the source,
 * and poll compares its state with the started_, notified_ and loops_ flags to send a single end
 * notice.
 */
#include "engine/sound/compressed_audio_player.h"

#include <AL/al.h>

#include "engine/sound/audio_device.h"
#include "engine/sound/codec_library.h"
#include "engine/sound/mpg123_handle.h"
#include "engine/sound/openal_player.h"
#include "engine/sound/pcm.h"

namespace vosk::snd {

bool decodeMp3(const uint8_t* data, size_t size, Pcm& out) {
    mpg123_handle* mh = newQuietMpg123();
    if (!mh) {
        return false;
    }
    // Reset only once a handle exists, so a failure to make one leaves out as it was.
    out.samples.clear();
    out.channels = 0;
    out.rate = 0;
    // An empty input, or a failed open or feed, skips decoding and leaves out empty, so the result
    // is false.
    if (mpg123().mpg123_open_feed(mh) == MPG123_OK && size > 0 &&
        mpg123().mpg123_feed(mh, data, size) == MPG123_OK) {
        // Samples land in int16_t storage, so they are read back with their own type.
        int16_t chunk[8192];
        for (;;) {
            size_t done = 0;
            const int rc = mpg123().mpg123_read(mh, reinterpret_cast<unsigned char*>(chunk),
                                                sizeof chunk, &done);
            // A format report carries no samples. The first one sets channels and rate, and any
            // samples read before it are dropped because out.channels is still 0.
            if (rc == MPG123_NEW_FORMAT) {
                long rate = 0;
                int channels = 0, encoding = 0;
                mpg123().mpg123_getformat(mh, &rate, &channels, &encoding);
                if (out.channels != 0 && (channels != out.channels || rate != out.rate)) {
                    break;  // a stream that changes format midway: keep what came before
                }
                out.channels = channels;
                out.rate = static_cast<int>(rate);
                continue;
            }
            if (done > 0 && out.channels > 0) {
                // done counts bytes: a full 16384-byte read appends 8192 samples.
                out.samples.insert(out.samples.end(), chunk, chunk + done / sizeof(int16_t));
            }
            if (rc != MPG123_OK) {
                break;  // MPG123_NEED_MORE: all bytes used; anything else: broken data
            }
        }
    }
    mpg123().mpg123_delete(mh);
    out.samples.resize(out.frames() * static_cast<size_t>(out.channels));
    // True only when a format was seen and at least one sample kept.
    return out.channels > 0 && out.rate > 0 && !out.samples.empty();
}

std::shared_ptr<const CompressedSound> CompressedSound::decode(const uint8_t* data, size_t size) {
    Pcm pcm;
    if (!decodeMp3(data, size, pcm)) {
        return nullptr;
    }
    const unsigned buffer = uploadPcm(pcm);
    if (buffer == 0) {
        return nullptr;
    }
    // For example, 2205 frames at 22050 Hz give 0.1 seconds.
    const float duration = static_cast<float>(pcm.frames()) / static_cast<float>(pcm.rate);
    return std::shared_ptr<const CompressedSound>(
        new CompressedSound(buffer, duration, pcm.samples.size() * sizeof(int16_t)));
}

CompressedSound::~CompressedSound() {
    deleteBuffer(buffer_);
}

std::unique_ptr<CompressedAudioPlayer> CompressedAudioPlayer::create(
    std::shared_ptr<const CompressedSound> sound) {
    ensureAudioDevice();
    ALuint source = 0;
    // Clears any earlier error, so the check below sees only what alGenSources reports.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        return nullptr;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(sound->buffer()));
    // Placed relative to the listener, so listener movement does not move the sound.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    return std::unique_ptr<CompressedAudioPlayer>(
        new CompressedAudioPlayer(std::move(sound), source));
}

CompressedAudioPlayer::CompressedAudioPlayer(std::shared_ptr<const CompressedSound> sound,
                                             unsigned source)
    : sound_(std::move(sound)), source_(source) {}

CompressedAudioPlayer::~CompressedAudioPlayer() {
    // The sound's buffer goes after the source, which holds it.
    deleteSource(source_, false);
}

int CompressedAudioPlayer::state() const {
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state;
}

void CompressedAudioPlayer::setNumberOfLoops(int loops) {
    loops_ = loops;
    // Only a negative count turns OpenAL looping on; zero and positive counts leave it off, and
    // loops_ keeps the value for poll.
    alSourcei(source_, AL_LOOPING, loops < 0 ? AL_TRUE : AL_FALSE);
}

// The sound was decoded when its buffer was loaded: nothing is left to prepare.
void CompressedAudioPlayer::prepareToPlay() {}

void CompressedAudioPlayer::play() {
    // started_ lets poll tell a playback that ran out from a source never played.
    started_ = true;
    alSourcePlay(source_);
}

void CompressedAudioPlayer::pause() {
    alSourcePause(source_);
}

void CompressedAudioPlayer::stop() {
    // A stop asked for is no end of playback: no notice follows it.
    notified_ = true;
    alSourceStop(source_);
}

bool CompressedAudioPlayer::isPlaying() const {
    return state() == AL_PLAYING;
}

float CompressedAudioPlayer::volume() const {
    ALfloat gain = 0.0f;
    alGetSourcef(source_, AL_GAIN, &gain);
    return gain;
}

void CompressedAudioPlayer::setVolume(float volume) {
    alSourcef(source_, AL_GAIN, volume);
}

float CompressedAudioPlayer::currentTime() const {
    ALfloat seconds = 0.0f;
    alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void CompressedAudioPlayer::setCurrentTime(float seconds) {
    alSourcef(source_, AL_SEC_OFFSET, seconds);
}

void CompressedAudioPlayer::poll() {
    // Notifies at most once, only after play, never for an endless loop, and only when OpenAL
    // reports AL_STOPPED. A paused source reads AL_PAUSED and is not reported.
    if (notified_ || !started_ || loops_ < 0 || state() != AL_STOPPED) {
        return;
    }
    // Set before the listener runs, so a listener that polls again gets no second notice.
    notified_ = true;
    if (listener_) {
        listener_->audioPlayerDidFinishPlaying(*this);
    }
}

}  // namespace vosk::snd
