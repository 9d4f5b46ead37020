#include "game/enemies/actor_colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vosk {
namespace {

TEST(ActorColourTest, BlendsHoldEveryChannelInsideAByte) {
    const Rgba from(10, 100, 250, 255);
    const Rgba to(250, 0, 0, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float k;
        Rgba expected;
    } cases[] = {
        {0, from},
        {1, to},
        {0.5f, Rgba(130, 50, 125, 127)},
        // Past either end a channel stops at 0 or 255 instead of wrapping.
        {2, Rgba(255, 0, 0, 0)},
        {-1, Rgba(0, 200, 255, 255)},
        {std::numeric_limits<float>::infinity(), Rgba(255, 0, 0, 0)},
        // Not a number (an entrance of no length divided out) gives 0.
        {nan, Rgba(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(actor_colour::blend(from, to, c.k), c.expected);
    }
    EXPECT_EQ(actor_colour::toByte(nan), 0);
    EXPECT_EQ(actor_colour::toByte(254.9f), 254);
    EXPECT_EQ(actor_colour::toByte(1e9f), 255);
    EXPECT_EQ(actor_colour::toByte(-3), 0);
}

}  // namespace
}  // namespace vosk
