#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace vosk {

// The game's random draws. The world draws from the source in its context (WorldContext::
// random()), and the HUD, the table readers and the match's place pick are handed the same
// source by their owner; the program's context holds the process's one source. A draw is in
// [0, 2^31 - 1] and is taken mod n.

// The C library's additive generator (degree 31, separation 3) with a state of its own: for a
// seed it yields exactly what random() yields after srandom(seed), so a seeded run repeats the
// draws, pictures and tunings it has always had.
class RandomGenerator {
  public:
    explicit RandomGenerator(unsigned seed = 1) { reseed(seed); }
    void reseed(unsigned seed);
    long next();

  private:
    static constexpr int kDegree = 31;
    static constexpr int kSeparation = 3;
    uint32_t state_[kDegree];
    int front_ = kSeparation;
    int rear_ = 0;
};

using RandomSource = std::function<long()>;

// One random source: the generator, a flag telling whether a seed was given, and a stand-in
// source that tests and replays may install in the generator's place.
class GameRandom {
  public:
    long next() { return override_ ? override_() : generator_.next(); }
    // From then on the sequence is the seed's: a new place no longer reseeds it (tests,
    // replays and the host's --seed repeat a run so).
    void seed(unsigned seed);
    // A new place's fresh sequence: seeded from the wall clock, unless a seed was given, whose
    // sequence then goes on.
    void reseedForPlace();
    // Replaces the draws; an empty source restores the generator.
    void setSource(RandomSource source);

  private:
    RandomGenerator generator_;
    RandomSource override_;
    bool seedGiven_ = false;
};

// The process's one source, which the program's world context holds.
GameRandom& processRandom();

// processRandom().seed(seed).
void seedGameRandom(unsigned seed);
// processRandom().reseedForPlace().
void reseedGameRandomForPlace();
// processRandom().setSource(source). Not for use while another thread draws.
void setRandomSource(RandomSource source);

// For tests: while alive, the process's draws are taken from the list in order (the last one
// repeats); destroying it restores the generator where it was left.
class ScriptedRandom {
  public:
    explicit ScriptedRandom(std::vector<long> draws);
    ~ScriptedRandom();

    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    // How many draws were taken so far.
    size_t taken() const { return next_; }

  private:
    std::vector<long> draws_;
    size_t next_ = 0;
};

}  // namespace vosk
