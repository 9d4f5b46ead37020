#pragma once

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

}  // namespace vosk
