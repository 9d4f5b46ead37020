#pragma once

#include <string>

namespace vosk {

// What the Linux stand-ins of the phone's services have been asked for. The desktop has no
// social-gaming service: its start is noted and does nothing else.
struct BridgeCalls {
    int socialStarts = 0;
    // The names of the last start; the product key and secret are not kept.
    std::string displayName;
    std::string shortName;
};

// A copy of the calls so far; safe from any thread.
BridgeCalls bridgeCalls();

}  // namespace vosk
