#pragma once

#include <mpg123.h>

namespace vosk::snd {

// A new mpg123 decoder that writes nothing to the console and gives 16-bit samples at the
// stream's own rate and channel count; null when mpg123 made none. mpg123_delete frees it.
mpg123_handle* newQuietMpg123();

}  // namespace vosk::snd
