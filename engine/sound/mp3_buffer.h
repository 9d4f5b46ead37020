#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/resource_id.h"
#include "engine/scene/sound_buffer.h"

namespace vosk::snd {

// A compressed sound: the entry's bytes as stored, for the compressed-audio player. They are
// not looked at when loaded.
class Mp3Buffer : public Buffer {
  public:
    explicit Mp3Buffer(res::Id id);

    // A compressed-audio player, or null (after an ERROR line) when the player refuses the
    // bytes.
    Player* createPlayer(Manager* manager, std::shared_ptr<Buffer> self, bool loop) override;

    const std::vector<uint8_t>& data() const { return data_; }

  private:
    std::vector<uint8_t> data_;
};

// The maker of "mp3" resources.
Buffer* createMp3Buffer(res::Id id);

}  // namespace vosk::snd
