/*
 * Makes "mp3" resources and their players. createMp3Buffer reads the entry once, logs one WARNING
 * when it holds damaged frames, then picks a StreamBuffer when streamedSeconds is above zero, else
 * an Mp3Buffer that decodes the bytes at once. Mp3Buffer::createPlayer refuses, with the same
 * ERROR line, both when nothing decoded and when the player made no compressed-audio player.
 */
#include "engine/sound/mp3_buffer.h"

#include "engine/core/log_message.h"
#include "engine/core/shared_buffer.h"
#include "engine/scene/manager.h"
#include "engine/sound/mp3_player.h"
#include "engine/sound/pcm.h"
#include "engine/sound/stream_buffer.h"

namespace vosk::snd {

// Reads the entry's bytes itself, then decodes them as the two-argument form does.
Mp3Buffer::Mp3Buffer(res::Id id) : Mp3Buffer(id, res::getData(id)) {}

Mp3Buffer::Mp3Buffer(res::Id id, const SharedBuffer& bytes)
    : PlayableBuffer(id), sound_(CompressedSound::decode(bytes.begin(), bytes.size())) {}

Player* Mp3Buffer::createPlayer(Manager* manager, std::shared_ptr<Buffer> self, bool loop) {
    if (!sound_) {
        LogMessage(LOG_ERROR) << "Could not play compressed sound " << id_.folder << "/" << id_.res;
        return nullptr;
    }
    auto player = std::make_unique<Mp3Player>(manager, std::move(self), loop);
    if (!player->isValid()) {
        LogMessage(LOG_ERROR) << "Could not play compressed sound " << id_.folder << "/" << id_.res;
        return nullptr;
    }
    // The caller takes ownership of the player.
    return player.release();
}

Buffer* createMp3Buffer(res::Id id) {
    const SharedBuffer bytes = res::getData(id);
    // mpg123 plays on over damaged frames, quietly: the log says so once, as the sound loads.
    if (const int64_t damaged = damagedMpegFrames(bytes.begin(), bytes.size()); damaged > 0) {
        LogMessage(LOG_WARNING) << "MP3 sound " << id.folder << "/" << id.res << " has " << damaged
                                << (damaged == 1 ? " damaged frame; it plays"
                                                 : " damaged frames; they play")
                                << " as silence";
    }
    // The bytes already read serve both the count above and the buffer, so the entry is read once.
    if (const float seconds = streamedSeconds(bytes); seconds > 0.0f) {
        return new StreamBuffer(id, bytes, seconds);
    }
    return new Mp3Buffer(id, bytes);
}

}  // namespace vosk::snd
