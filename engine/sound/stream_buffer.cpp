#include "engine/sound/stream_buffer.h"

#include <memory>
#include <utility>

#include "engine/sound/stream_player.h"

namespace vosk::snd {

StreamBuffer::StreamBuffer(res::Id id, SharedBuffer bytes, float duration)
    : Buffer(id), bytes_(std::move(bytes)), duration_(duration) {}

Player* StreamBuffer::createPlayer(Manager* manager, std::shared_ptr<Buffer> self, bool loop) {
    auto player = std::make_unique<StreamPlayer>(manager, std::move(self), loop);
    return player->hasSource() ? player.release() : nullptr;
}

}  // namespace vosk::snd
