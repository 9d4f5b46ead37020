/*
 * Runs checkedInt and checkedInt64 on one table of inputs, each value checked at both widths.
 */
#include "game/app/checked_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vosk {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// Values an edited save file may hold; the undefined-behaviour sanitizer fails the run on any
// conversion out of range.
TEST(CheckedNumberTest, TruncatesTowardZeroAndHoldsOutsideValuesAtTheEnds) {
    struct Case {
        double value;
        int asInt;
        int64_t asInt64;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 2147483647.9 truncates inside int's range, while 2147483648.0 is 2^31, the excluded top, and
    // is held. -2147483648.9 lies below int's minimum and is held there. 9223372036854774784.0 is
    // the largest double below 2^63 and converts exactly.
    const Case cases[] = {
        {0.0, 0, 0},
        {59.99, 59, 59},
        {-1.5, -1, -1},
        {nan, 0, 0},
        {-nan, 0, 0},
        {1e30, kIntMax, kInt64Max},
        {-1e30, kIntMin, kInt64Min},
        {inf, kIntMax, kInt64Max},
        {-inf, kIntMin, kInt64Min},
        {2147483647.9, kIntMax, 2147483647},
        {2147483648.0, kIntMax, 2147483648LL},
        {-2147483648.9, kIntMin, -2147483648LL},
        {9223372036854775808.0, kIntMax, kInt64Max},
        {9223372036854774784.0, kIntMax, 9223372036854774784LL},
    };
    for (const Case& c : cases) {
        // Each failed expectation prints the input being checked.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(checkedInt(c.value), c.asInt);
        EXPECT_EQ(checkedInt64(c.value), c.asInt64);
    }
}

}  // namespace
}  // namespace vosk
