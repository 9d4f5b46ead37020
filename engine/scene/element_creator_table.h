#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/key_value.h"

namespace vosk {

namespace res {
class ByteReader;
}

// Reads the rest of one element record after its 8-byte head. On bad data it fails the reader
// (and may return null); the caller checks the reader.
using ElementCreator = std::unique_ptr<KeyValue> (*)(res::ByteReader& data, uint16_t extra,
                                                     uint32_t flags);

// The creator of every element kind, indexed by kind code. Made on first use, so kinds may
// register from static initialisers in any order; the eight standard kinds are in it before
// any resource is read.
class ElementCreatorTable {
  public:
    static ElementCreatorTable& instance();

    // Empty (null) for a kind outside 0..7 or one without a creator.
    ElementCreator creator(int kind) const;
    void set(int kind, ElementCreator creator);

  private:
    ElementCreatorTable() = default;
    ElementCreator creators_[ELEMENT_KIND_COUNT] = {};
};

// Stores the creator in slot kind (0..7), replacing an earlier one. True, so that it can
// initialise a static; a kind outside 0..7 is refused with false.
bool registerElementCreator(int kind, ElementCreator creator);

// Reads one element record: u16 kind, u16 extra field, u32 flags, then what the kind's creator
// reads. A kind without a creator fails the reader ("Unknown element kind") and gives null;
// so does a record that ends early.
std::unique_ptr<KeyValue> readElement(res::ByteReader& data);

}  // namespace vosk
