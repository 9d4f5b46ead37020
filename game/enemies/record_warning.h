#pragma once

#include <string>

namespace vosk {

// Logs text as a warning once per process, so a record read for every spawn warns once.
void warnOnce(const std::string& text);

}  // namespace vosk
