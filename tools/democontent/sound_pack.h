#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace vosk::tools::democontent {

// A pack of sounds (FILE entries, tag "wav") at fixed resource numbers. A number below the
// highest that no sound takes gets a few milliseconds of silence, since a resource number is
// its entry's position.
// The WAVE files themselves come from pcm16Wave (demo_content.h).
class SoundPack {
  public:
    // A second sound for the same number replaces the first.
    void add(uint16_t res, std::vector<uint8_t> wave);
    bool has(uint16_t res) const { return sounds_.count(res) != 0; }
    std::vector<uint8_t> build() const;

  private:
    std::map<uint16_t, std::vector<uint8_t>> sounds_;
};

}  // namespace vosk::tools::democontent
