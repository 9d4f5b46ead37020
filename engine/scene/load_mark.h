#pragma once

#include <memory>

#include "engine/scene/byte_reader.h"
#include "engine/scene/pack_entry.h"
#include "engine/scene/resource_id.h"

namespace vosk {

class KeyValue;

// Layouts and animations nest at most this many levels, the outermost one counted: far above
// any real layout, far below what the reader's and the node builder's recursion can take.
constexpr int kMaxNesting = 64;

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
    // How many layouts and animations are being read right now, each inside the one before.
    static int depth();

    // The failure reason of content nested too deep; one object, compared by address.
    static const char kTooDeep[];

  private:
    res::Id id_;
};

// Whether content of levels nesting levels fits inside the layouts and animations being read
// now; fails data with LoadMark::kTooDeep when it does not. A reader asks with 1 before it
// loads nested content, then with the loaded content's own nesting (cached content may be
// deep already).
bool checkNesting(res::ByteReader& data, int levels);

// Nested content (id) that could not be loaded. A damaged part is left out of the content
// that names it, which keeps its other parts and their keys: one ERROR line names the part
// (its own read has said why) and the answer is true. A read stopped at the nesting limit
// fails data with LoadMark::kTooDeep instead, so that only the outermost read reports it.
bool leaveOutNested(res::ByteReader& data, res::Id id, const char* reason);

// Levels of layouts and animations below an element: those of its nested content, 0 for kinds
// that nest nothing.
int nestingOf(const KeyValue& value);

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
