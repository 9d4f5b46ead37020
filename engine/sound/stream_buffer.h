#pragma once

#include "engine/core/shared_buffer.h"
#include "engine/scene/resource_id.h"
#include "engine/sound/playable_buffer.h"

namespace vosk::snd {

// A long sound kept as its file's bytes and decoded while it plays, a little ahead, so that a
// long theme never sits decoded whole in memory. Each player decodes on a thread of its own.
class StreamBuffer : public PlayableBuffer {
  public:
    // Sounds declared longer than this many seconds are streamed.
    static constexpr float kStreamFromSeconds = 10.0f;

    // bytes hold a sound file the sample stream opens; a view into a pack stays a view.
    StreamBuffer(res::Id id, SharedBuffer bytes, float duration);

    // A streaming player, or null when OpenAL gave it no source.
    Player* createPlayer(Manager* manager, std::shared_ptr<Buffer> self, bool loop) override;

    const SharedBuffer& bytes() const { return bytes_; }
    float duration() const { return duration_; }

  private:
    SharedBuffer bytes_;
    float duration_;
};

// The seconds the sound file in bytes declares, when it is long enough to stream; 0 when it is
// shorter or does not open.
float streamedSeconds(const SharedBuffer& bytes);

}  // namespace vosk::snd
