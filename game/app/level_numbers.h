#pragma once

namespace vosk {

// Level numbers below kHostLevels are single-player levels; from kHostLevels the two-player
// host's, from kGuestLevels the guest's.
constexpr int kHostLevels = 1000;
constexpr int kGuestLevels = 2000;

}  // namespace vosk
