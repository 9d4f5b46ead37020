#pragma once

#include <memory>

#include "engine/scene/byte_reader.h"
#include "engine/scene/pack_entry.h"
#include "engine/scene/resource_id.h"

namespace vosk {

// Marks a layout or animation id as being read for as long as the mark lives. Content that
// names an id being read would contain itself and recurse until the stack ran out, so the
// readers of nested content refuse such ids. Layouts and animations share the one set, which
// also catches loops that pass from one kind to the other.
class LoadMark {
  public:
    explicit LoadMark(res::Id id);
    ~LoadMark();
    LoadMark(const LoadMark&) = delete;
    LoadMark& operator=(const LoadMark&) = delete;

    static bool isLoading(res::Id id);

  private:
    res::Id id_;
};

// The maker of a layout or animation: refuses an id already being read (failing the reader
// with selfReason), else reads T under a mark and gives it its id.
template <typename T>
std::shared_ptr<T> makeMarked(const res::PackEntry& entry, res::ByteReader& data, res::Id id,
                              const char* selfReason) {
    if (LoadMark::isLoading(id)) {
        data.fail(selfReason);
        return nullptr;
    }
    LoadMark mark(id);
    auto made = std::make_shared<T>(entry, data);
    made->id = id;
    return made;
}

}  // namespace vosk
