#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace vosk::tools::democontent {

// Samples of a short mono sound, 16-bit, at kSoundRate.
using Samples = std::vector<int16_t>;

// A pack of sounds (FILE entries, tag "wav") at fixed resource numbers. A number below the
// highest that no sound takes gets a few milliseconds of silence, since a resource number is
// its entry's position.
// The WAVE files themselves come from pcm16Wave (demo_content.h).
class SoundPack {
  public:
    // A second sound for the same number replaces the first.
    void add(uint16_t res, std::vector<uint8_t> wave);
    // The samples as a 16-bit PCM WAVE file at kSoundRate.
    void add(uint16_t res, const Samples& samples);
    bool has(uint16_t res) const { return sounds_.count(res) != 0; }
    std::vector<uint8_t> build() const;

  private:
    std::map<uint16_t, std::vector<uint8_t>> sounds_;
};

}  // namespace vosk::tools::democontent
