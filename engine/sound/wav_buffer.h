#pragma once

#include <memory>

#include "engine/scene/resource_id.h"
#include "engine/sound/pcm.h"
#include "engine/sound/playable_buffer.h"

namespace vosk::snd {

// A sound decoded once, at load, into one OpenAL buffer that all its players share.
class WavBuffer : public PlayableBuffer {
  public:
    // Uploads the samples; pcm has one or two channels.
    WavBuffer(res::Id id, const Pcm& pcm);
    ~WavBuffer() override;

    // An OpenAL player, or null when no source was free.
    Player* createPlayer(Manager* manager, std::shared_ptr<Buffer> self, bool loop) override;

    // The OpenAL buffer name (0: OpenAL made none).
    unsigned buffer() const { return buffer_; }

  private:
    unsigned buffer_ = 0;
    HeldSamples held_;
};

// The maker of "wav" and "wave" resources: null, after an ERROR line, when the entry cannot be
// decoded or has more than two channels.
Buffer* createWavBuffer(res::Id id);

}  // namespace vosk::snd
