#pragma once

#include <functional>
#include <vector>

namespace vosk {

// The game's one source of random draws: every random choice of the level, the maps, the
// heroes and the enemies takes gameRandom() mod n. It is the system library's random() unless
// a test (or a replay) installs another source.

// A draw in [0, 2^31 - 1].
long gameRandom();
// Seeds the system generator the default source uses. From then on the sequence is the seed's:
// a new place no longer reseeds it (tests, replays and the host's --seed repeat a run so).
void seedGameRandom(unsigned seed);
// A new place's fresh sequence: the system generator seeded from the wall clock, unless a seed
// was given with seedGameRandom, whose sequence then goes on.
void reseedGameRandomForPlace();

using RandomSource = std::function<long()>;
// Replaces the source; an empty one restores the system generator. Not for use while another
// thread draws.
void setRandomSource(RandomSource source);

// For tests: while alive, draws are taken from the list in order (the last one repeats);
// destroying it restores the system generator.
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
