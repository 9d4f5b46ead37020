#pragma once

#include <memory>

#include "engine/scene/resource_id.h"

namespace vosk::snd {

class Manager;
class Player;

// Sound data made from a FILE entry of a pack. The sound subsystem's kinds read their bytes
// with res::getData(id) and turn them into players.
class Buffer {
  public:
    explicit Buffer(res::Id id) : id_(id) {}
    virtual ~Buffer() = default;

    // A new player of this buffer, keeping self alive while it plays.
    virtual Player* createPlayer(Manager* manager, std::shared_ptr<Buffer> self, bool loop) = 0;

    res::Id id() const { return id_; }

    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

  protected:
    res::Id id_;
};

}  // namespace vosk::snd
