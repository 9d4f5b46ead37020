#include "game/frontend/run_time_text.h"

#include <algorithm>

#include "game/app/checked_number.h"

namespace vosk {

namespace {
int wholeSeconds(float seconds) {
    // A time is never below 0; only an edited save holds one.
    return std::max(0, checkedInt(seconds));
}
}  // namespace

std::string shortRunTime(float seconds) {
    const int t = wholeSeconds(seconds);
    const int m = t / 60, s = t % 60;
    return std::to_string(m) + (s <= 9 ? ":0" : ":") + std::to_string(s);
}

std::string boardRunTime(float seconds) {
    const int t = wholeSeconds(seconds);
    const int m = t / 60, s = t % 60;
    return std::to_string(m / 10) + std::to_string(m % 10) + ":" + std::to_string(s / 10) +
           std::to_string(s % 10);
}

}  // namespace vosk
