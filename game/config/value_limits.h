#pragma once

namespace vosk {

// The largest magnitude a number of the game's tuning may have, in its configuration files and
// its tables: far above any real value (a boss's health, an XP price), and low enough that a
// value cut to a whole number, or added up a few times, stays well within an int.
constexpr double kMaxTuningValue = 1e6;

}  // namespace vosk
