/*
 * Turns a WAVE resource entry into a playable sound. createWavBuffer first opens a sample stream
 * to vet the bytes, and logs and returns null when that fails. It hands entries with a positive
 * streamedSeconds to a StreamBuffer. It decodes all other entries whole into a Pcm, which
 * WavBuffer uploads into one OpenAL buffer that every player it makes is given.
 */
#include "engine/sound/wav_buffer.h"

#include <string>

#include "engine/core/log_message.h"
#include "engine/core/shared_buffer.h"
#include "engine/scene/manager.h"
#include "engine/sound/openal_player.h"
#include "engine/sound/pcm.h"
#include "engine/sound/stream_buffer.h"

namespace vosk::snd {

WavBuffer::WavBuffer(res::Id id, const Pcm& pcm) : PlayableBuffer(id), buffer_(uploadPcm(pcm)) {
    // held_ counts bytes of 16-bit samples, so 4410 stereo frames (8820 samples) count 17 640; an
    // upload that yields name 0 counts nothing.
    held_.set(buffer_ != 0 ? pcm.samples.size() * sizeof(int16_t) : 0);
}

WavBuffer::~WavBuffer() {
    deleteBuffer(buffer_);
}

Player* WavBuffer::createPlayer(Manager* manager, std::shared_ptr<Buffer> self, bool loop) {
    auto player = std::make_unique<OpenALPlayer>(manager, std::move(self), buffer_, loop);
    // Without a source the unique_ptr deletes the player here and the caller gets null; otherwise
    // the caller takes ownership of the raw pointer.
    return player->hasSource() ? player.release() : nullptr;
}

Buffer* createWavBuffer(res::Id id) {
    const SharedBuffer bytes = res::getData(id);
    std::string refusal;
    const std::unique_ptr<SampleStream> stream =
        SampleStream::open(bytes.begin(), bytes.size(), &refusal);
    // A non-empty refusal carries the reason the stream would not open, as for a six-channel
    // entry, and is logged as a warning; bytes that fail with no reason fall through to the error
    // below.
    if (!stream && !refusal.empty()) {
        LogMessage(LOG_WARNING) << "WAVE sound " << id.folder << "/" << id.res << " " << refusal;
        return nullptr;
    }
    if (!stream) {
        LogMessage(LOG_ERROR) << "Could not decode WAVE sound " << id.folder << "/" << id.res;
        return nullptr;
    }
    // A positive duration sends the entry to a StreamBuffer holding the raw bytes instead of
    // decoding them here.
    if (const float seconds = streamedSeconds(bytes); seconds > 0.0f) {
        return new StreamBuffer(id, bytes, seconds);
    }
    Pcm pcm;
    decodeWave(bytes.begin(), bytes.size(), pcm);
    if (pcm.damagedFrames > 0) {
        LogMessage(LOG_WARNING) << "WAVE sound " << id.folder << "/" << id.res << " has "
                                << pcm.damagedFrames
                                << (pcm.damagedFrames == 1 ? " damaged frame; it plays"
                                                           : " damaged frames; they play")
                                << " as silence";
    }
    return new WavBuffer(id, pcm);
}

}  // namespace vosk::snd
