/*
 * Hands any buffer to its own player factory, and gives null for buffers that are not
 * PlayableBuffer kinds.
 */
#include "engine/sound/playable_buffer.h"

namespace vosk::snd {

Player* createPlayer(Manager* manager, const std::shared_ptr<Buffer>& buffer, bool loop) {
    auto* playable = dynamic_cast<PlayableBuffer*>(buffer.get());
    return playable ? playable->createPlayer(manager, buffer, loop) : nullptr;
}

}  // namespace vosk::snd
