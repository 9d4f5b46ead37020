#include "game/app/game_random.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace vosk {

namespace {

RandomSource& source() {
    static RandomSource s;
    return s;
}

// Set once a seed was given; places keep its sequence.
std::atomic<bool> gSeedGiven{false};

}  // namespace

long gameRandom() {
    const RandomSource& s = source();
    return s ? s() : ::random();
}

void seedGameRandom(unsigned seed) {
    gSeedGiven = true;
    ::srandom(seed);
}

void reseedGameRandomForPlace() {
    if (!gSeedGiven)
        ::srandom(static_cast<unsigned>(std::time(nullptr)));
}

void setRandomSource(RandomSource s) {
    source() = std::move(s);
}

ScriptedRandom::ScriptedRandom(std::vector<long> draws) : draws_(std::move(draws)) {
    setRandomSource([this] {
        if (draws_.empty())
            return 0L;
        const long draw = draws_[next_ < draws_.size() ? next_ : draws_.size() - 1];
        ++next_;
        return draw;
    });
}

ScriptedRandom::~ScriptedRandom() {
    setRandomSource(nullptr);
}

}  // namespace vosk
