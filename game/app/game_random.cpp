/*
 * Reproduces the C library's additive random generator with its own state and wraps it in
 * GameRandom. GameRandom adds an optional replacement source and a flag that keeps a given seed's
 * sequence across new places. The free functions forward to one process-wide GameRandom.
 * ScriptedRandom installs its list as that instance's source while it lives.
 */
#include "game/app/game_random.h"

#include <ctime>
#include <utility>

namespace vosk {

void RandomGenerator::reseed(unsigned seed) {
    // A zero seed runs as seed 1, so seed 0 and seed 1 yield the same sequence.
    if (seed == 0)
        seed = 1;
    // The library keeps the seed as a signed 32-bit word: a seed past 2^31 wraps below zero.
    int32_t word = static_cast<int32_t>(seed);
    state_[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < kDegree; ++i) {
        // 16807 * word mod (2^31 - 1) without overflow (Schrage's method).
        const int32_t hi = word / 127773;
        const int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0)
            word += 2147483647;
        state_[i] = static_cast<uint32_t>(word);
    }
    // The front index starts three ahead of the rear, and the first 310 results are discarded
    // before any draw is returned.
    front_ = kSeparation;
    rear_ = 0;
    for (int i = 0; i < kDegree * 10; ++i)
        next();
}

long RandomGenerator::next() {
    state_[front_] += state_[rear_];
    // Dropping the low bit keeps each draw within [0, 2^31 - 1].
    const long draw = static_cast<long>(state_[front_] >> 1);
    front_ = (front_ + 1) % kDegree;
    rear_ = (rear_ + 1) % kDegree;
    return draw;
}

void GameRandom::seed(unsigned seed) {
    seedGiven_ = true;
    generator_.reseed(seed);
}

void GameRandom::reseedForPlace() {
    // Without an explicit seed, each new place reseeds from the wall clock; a given seed's
    // sequence continues instead.
    if (!seedGiven_)
        generator_.reseed(static_cast<unsigned>(std::time(nullptr)));
}

void GameRandom::setSource(RandomSource source) {
    override_ = std::move(source);
}

GameRandom& processRandom() {
    static GameRandom random;
    return random;
}

void seedGameRandom(unsigned seed) {
    processRandom().seed(seed);
}

void reseedGameRandomForPlace() {
    processRandom().reseedForPlace();
}

void setRandomSource(RandomSource source) {
    processRandom().setSource(std::move(source));
}

ScriptedRandom::ScriptedRandom(std::vector<long> draws) : draws_(std::move(draws)) {
    // The lambda captures this, so the source is removed in the destructor and copying is deleted.
    setRandomSource([this] {
        if (draws_.empty())
            return 0L;
        // Past the end of the list the last draw repeats; with the list {1, 40, 7}, draws four and
        // five both return 7.
        const long draw = draws_[next_ < draws_.size() ? next_ : draws_.size() - 1];
        ++next_;
        return draw;
    });
}

ScriptedRandom::~ScriptedRandom() {
    setRandomSource(nullptr);
}

}  // namespace vosk
