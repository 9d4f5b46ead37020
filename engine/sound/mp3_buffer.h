#pragma once

#include <memory>

#include "engine/core/shared_buffer.h"
#include "engine/scene/resource_id.h"
#include "engine/sound/compressed_audio_player.h"
#include "engine/sound/playable_buffer.h"

namespace vosk::snd {

// A compressed sound, decoded once when loaded so that its players share the samples and start
// without delay. Bytes that do not decode still make a buffer; its players are refused.
class Mp3Buffer : public PlayableBuffer {
  public:
    explicit Mp3Buffer(res::Id id);
    // Decodes the entry's bytes, already read.
    Mp3Buffer(res::Id id, const SharedBuffer& bytes);

    // A compressed-audio player, or null (after an ERROR line) when the player refuses the
    // bytes.
    Player* createPlayer(Manager* manager, std::shared_ptr<Buffer> self, bool loop) override;

    // The decoded sound; null when the bytes held none.
    const std::shared_ptr<const CompressedSound>& sound() const { return sound_; }

  private:
    std::shared_ptr<const CompressedSound> sound_;
};

// The maker of "mp3" resources: a StreamBuffer for a sound over StreamBuffer::kStreamFromSeconds,
// else an Mp3Buffer.
Buffer* createMp3Buffer(res::Id id);

}  // namespace vosk::snd
