#include "game/app/game_random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace vosk {
namespace {

std::vector<long> draws(int n) {
    std::vector<long> out;
    for (int i = 0; i < n; ++i)
        out.push_back(processRandom().next());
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

// The generator stands in for the C library's: the walks' pictures and the tuning runs were
// made with its sequences.
TEST(GameRandomTest, TheGeneratorYieldsTheLibrarysSequenceForEverySeed) {
    for (const unsigned seed :
         {0u, 1u, 2u, 5u, 24u, 40u, 2024u, 1765800000u, 0x80000005u, 0xffffffffu}) {
        SCOPED_TRACE(seed);
        ::srandom(seed);
        RandomGenerator own(seed);
        int differing = 0;
        for (int i = 0; i < 5000; ++i)
            differing += own.next() != ::random();
        EXPECT_EQ(differing, 0);
    }
    // Unseeded, both start as seed 1 does.
    EXPECT_EQ(RandomGenerator().next(), RandomGenerator(1).next());
}

// A world handed a source of its own draws from it, apart from the process's.
TEST(GameRandomTest, SourcesKeepTheirOwnSequences) {
    GameRandom own;
    own.seed(7);
    seedGameRandom(7);
    const std::vector<long> process = draws(4);
    std::vector<long> ownDraws;
    for (int i = 0; i < 4; ++i)
        ownDraws.push_back(own.next());
    EXPECT_EQ(ownDraws, process);
    // A seeded source keeps its sequence through a new place.
    own.reseedForPlace();
    RandomGenerator reference(7);
    for (int i = 0; i < 4; ++i)
        reference.next();
    EXPECT_EQ(own.next(), reference.next());
}

}  // namespace
}  // namespace vosk
