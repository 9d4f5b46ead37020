#pragma once

#include <string>

#include "engine/core/rgba.h"

namespace vosk {

// Reads the colour text of the configuration records: one unsigned 32-bit number in base 16,
// read as strtoul does (leading blanks, an optional sign and "0x", up to the first character
// that is no hexadecimal digit, the largest 32-bit value when too large). Red is bits 16-23,
// green 8-15, blue 0-7; alpha is 255 for a text of at most six characters, else bits 24-31.
Rgba parseColor(const std::string& text);

}  // namespace vosk
