#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace vosk::tools {

// Writes a table of a pack's entries (index, type, flags, sizes, offset, tag and what the type
// says about itself) for people who debug content. The entry count comes from the writer's
// header when it is there, else from where the first entry's data starts. Bytes that are not a
// whole pack (too short, an entry of no known type, a table or data cut off) get one line
// saying so instead, and false.
bool listPack(const uint8_t* data, size_t length, std::ostream& out);

}  // namespace vosk::tools
