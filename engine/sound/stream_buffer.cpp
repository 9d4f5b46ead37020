/*
 * Makes streaming players for long sounds, and decides from a file's declared length whether to
 * stream it.
 */
#include "engine/sound/stream_buffer.h"

#include <memory>
#include <utility>

#include "engine/sound/pcm.h"
#include "engine/sound/stream_player.h"

namespace vosk::snd {

StreamBuffer::StreamBuffer(res::Id id, SharedBuffer bytes, float duration)
    : PlayableBuffer(id), bytes_(std::move(bytes)), duration_(duration) {}

Player* StreamBuffer::createPlayer(Manager* manager, std::shared_ptr<Buffer> self, bool loop) {
    auto player = std::make_unique<StreamPlayer>(manager, std::move(self), loop);
    // A player with no OpenAL source is deleted here, and the caller gets null.
    return player->hasSource() ? player.release() : nullptr;
}

float streamedSeconds(const SharedBuffer& bytes) {
    const std::unique_ptr<SampleStream> stream = SampleStream::open(bytes.begin(), bytes.size());
    if (!stream) {
        return 0.0f;
    }
    // 2,646,000 frames at 44100 Hz give 60 s and stream; 441,000 give exactly 10 s, which is not
    // over the limit, so 0.
    const float seconds =
        static_cast<float>(stream->declaredFrames()) / static_cast<float>(stream->rate());
    return seconds > StreamBuffer::kStreamFromSeconds ? seconds : 0.0f;
}

}  // namespace vosk::snd
