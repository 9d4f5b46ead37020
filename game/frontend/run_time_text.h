#pragma once

#include <string>

namespace vosk {

// A run time of the endless modes, in whole seconds (the fraction dropped; NaN, a negative or
// an outside value from an edited save read through the checked conversion, below 0 as 0).
// As minutes and seconds: 65.9 gives "1:05", 3600 gives "60:00".
std::string shortRunTime(float seconds);
// As the leaderboard's text: minutes in at least two digits, "01:05"; 6000 gives "100:00".
std::string boardRunTime(float seconds);

}  // namespace vosk
