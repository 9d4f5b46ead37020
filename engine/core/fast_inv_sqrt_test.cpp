#include "engine/core/fast_inv_sqrt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vosk {
namespace {

TEST(FastInvSqrt, WithinFiveMillionthsOverManyMagnitudes) {
    // Every binade from tiny to huge, at several mantissas, so both halves of the exponent
    // parity and the mantissa's ends are covered.
    for (float x = 1e-20f; x < 1e20f; x *= 1.37f) {
        const double exact = 1.0 / std::sqrt(static_cast<double>(x));
        EXPECT_LT(std::fabs(fastInvSqrt(x) - exact) / exact, 5e-6) << x;
        const double root = std::sqrt(static_cast<double>(x));
        EXPECT_LT(std::fabs(fastSqrt(x) - root) / root, 5e-6) << x;
    }
}

TEST(FastInvSqrt, LengthOfZeroIsExactlyZero) {
    EXPECT_EQ(fastSqrt(0.0f), 0.0f);
    EXPECT_TRUE(std::isfinite(fastInvSqrt(0.0f)));
    EXPECT_NEAR(fastSqrt(25.0f), 5.0f, 5.0f * 5e-6f);
}

}  // namespace
}  // namespace vosk
