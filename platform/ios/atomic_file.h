#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vosk {

// Replaces the file at path with the bytes so that a reader, or the file after a crash or
// power loss, holds either the old contents or the new ones whole: a temporary file in the
// same folder is written and synced, renamed over the target, and the folder synced. On
// failure the target is untouched and the temporary file removed; returns false.
bool writeFileAtomically(const std::string& path, const uint8_t* data, size_t size);

}  // namespace vosk
