#pragma once

namespace vosk::vre {

// Diagnostics that read GL state back and compare it with what the engine believes it set.
// Nothing on the drawing path calls them.

// Writes the ERROR line "GL context inconsistency: " + what.
void logInconsistency(const char* what);

// Compares every client array's enablement with its bit in mask; one line per difference.
// Leaves the client-active texture unit at 0.
bool checkClientArrays(unsigned mask);

}  // namespace vosk::vre
