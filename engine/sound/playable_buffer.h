#pragma once

#include <memory>

#include "engine/scene/sound_buffer.h"

namespace vosk::snd {

class Manager;
class Player;

// Sound data the sound layer can play: every kind it registers as a file maker. A buffer of
// another kind (a maker that only keeps bytes) plays nothing.
class PlayableBuffer : public Buffer {
  public:
    using Buffer::Buffer;

    // A new player of this buffer, keeping self alive while it plays.
    virtual Player* createPlayer(Manager* manager, std::shared_ptr<Buffer> self, bool loop) = 0;
};

// A new player of any buffer: null when it is not of a kind the sound layer plays.
Player* createPlayer(Manager* manager, const std::shared_ptr<Buffer>& buffer, bool loop);

}  // namespace vosk::snd
