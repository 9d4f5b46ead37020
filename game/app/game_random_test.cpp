#include "game/app/game_random.h"

#include <gtest/gtest.h>

#include <vector>

namespace vosk {
namespace {

std::vector<long> draws(int n) {
    std::vector<long> out;
    for (int i = 0; i < n; ++i)
        out.push_back(gameRandom());
    return out;
}

TEST(GameRandomTest, SeedRepeatsTheDrawsAndAScriptStandsInForAWhile) {
    seedGameRandom(2024);
    const std::vector<long> first = draws(8);
    seedGameRandom(2024);
    EXPECT_EQ(draws(8), first);
    for (long d : first) {
        EXPECT_GE(d, 0);
        EXPECT_LE(d, 0x7fffffffL);
    }

    seedGameRandom(2024);
    {
        ScriptedRandom script({1, 40, 7});
        // The list in order, then its last draw again.
        EXPECT_EQ(draws(5), (std::vector<long>{1, 40, 7, 7, 7}));
        EXPECT_EQ(script.taken(), 5u);
    }
    // The system generator again, where it was left.
    EXPECT_EQ(draws(8), first);
}

}  // namespace
}  // namespace vosk
