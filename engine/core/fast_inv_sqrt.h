#pragma once

#include <cstdint>
#include <cstring>

namespace vosk {

// 1 / sqrt(x) from the bit-level estimate 0x5F3759DF - bits / 2, refined by two Newton steps:
// relative error below 5e-6 for positive finite x, no square root called. Lengths and unit
// vectors of the slash cut, the camera, the heroes and the screens all take it from here.
inline float fastInvSqrt(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = 0x5f3759dfu - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    const float half = 0.5f * x;
    y = y * (1.5f - half * y * y);
    y = y * (1.5f - half * y * y);
    return y;
}

// sqrt(x) as x / sqrt(x); exactly 0 at 0.
inline float fastSqrt(float x) {
    return x * fastInvSqrt(x);
}

}  // namespace vosk
