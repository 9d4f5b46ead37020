#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace vosk {

// A number read from outside (a save file, a table) as a whole number of a signed type: the
// fraction dropped toward zero, NaN read as 0, and a value past the type's range held at its
// nearer end. A plain conversion of NaN or of such a value is undefined.
template <typename Int>
Int checkedWhole(double value) {
    static_assert(std::is_integral_v<Int> && std::is_signed_v<Int>, "a signed integer type");
    // Both ends are powers of two, so exact as doubles: the range is [low, high).
    constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double high = -low;
    if (std::isnan(value))
        return 0;
    if (value <= low)
        return std::numeric_limits<Int>::min();
    if (value >= high)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

inline int checkedInt(double value) {
    return checkedWhole<int>(value);
}

inline int64_t checkedInt64(double value) {
    return checkedWhole<int64_t>(value);
}

}  // namespace vosk
