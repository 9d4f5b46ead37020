#pragma once

#include "engine/scene/resource_id.h"

namespace vosk::snd {

// Sound data made from a FILE entry of a pack, as the resource layer keeps it: by id, under
// shared pointers. The sound layer's kinds read their bytes with res::getData(id) and derive
// from snd::PlayableBuffer (engine/sound), which turns them into players.
class Buffer {
  public:
    explicit Buffer(res::Id id) : id_(id) {}
    virtual ~Buffer() = default;

    res::Id id() const { return id_; }

    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

  protected:
    res::Id id_;
};

}  // namespace vosk::snd
