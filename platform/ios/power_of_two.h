#pragma once

namespace vosk {

// The least power of two not below n: GL ES 1.1 promises textures of such sizes only.
constexpr int powerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

}  // namespace vosk
