#pragma once

#include <climits>
#include <cmath>

namespace vosk {

// A number read from a table as an int, its fraction dropped. Table values are outside input:
// a value that is no number counts as 0 and one beyond the int range is held at its end, so the
// conversion never leaves the defined range of a cast.
inline int truncatedInt(float value) {
    if (std::isnan(value))
        return 0;
    // INT_MAX is not a float; 2^31 is, and anything at or above it is held.
    if (value >= 2147483648.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace vosk
