#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vosk {

// Replaces the file at path with the bytes so that a reader, or the file after a crash or
// power loss, holds either the old contents or the new ones whole: a temporary file in the
// same folder ("<file>.XXXXXX", locked while written) is written and synced, renamed over the
// target, and the folder synced. Temporaries of the same target that writers killed mid-save
// left behind are removed first. On failure the target is untouched and the temporary file
// removed; returns false with errno saying why. Also false when the folder could not be synced
// after the rename: the new contents are in place but may not survive a power loss.
bool writeFileAtomically(const std::string& path, const uint8_t* data, size_t size);

}  // namespace vosk
