#pragma once

#include <memory>
#include <vector>

#include "engine/scene/byte_reader.h"
#include "engine/scene/key_value.h"
#include "engine/scene/pack_entry.h"
#include "engine/scene/parted_content.h"
#include "engine/scene/resource_id.h"

namespace vosk {

// A scene layout: the value of a COMPOSITION resource. Applied to a node it adds one child per
// element that makes a node, keyed by the element's index.
class Composition : public PartedContent {
  public:
    // Reads the layout: width and height from the entry, then a u32 element count and the
    // element records. On bad data the reader fails; the elements read so far are kept.
    Composition(const res::PackEntry& entry, res::ByteReader& data);
    // Same size, every element cloned; the id of no resource.
    Composition(const Composition& other);
    Composition& operator=(const Composition&) = delete;

    using PartedContent::apply;
    void apply(Node& node, const std::vector<bool>& bare,
               const Placement& placement) const override;

    // Whether the layout or animation of this id is being read right now (one that refers to
    // it would contain itself).
    static bool isLoading(res::Id id);

    float width = 0;
    float height = 0;
    std::vector<std::unique_ptr<KeyValue>> elements;
    res::Id id;
    // Levels of layouts and animations this one holds, itself included (1: nothing nested).
    int nesting = 1;
};

// The cached layout of an id, read on first use; empty when it cannot be read.
std::shared_ptr<Composition> getComposition(res::Id id);

// The manager's COMPOSITION maker; the library registers it at start-up.
std::shared_ptr<Composition> makeComposition(const res::PackEntry& entry, res::ByteReader& data,
                                             res::Id id);

}  // namespace vosk
