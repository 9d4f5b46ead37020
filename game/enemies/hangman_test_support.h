#pragma once

#include <cstdint>
#include <vector>

#include "game/config/pack_numbers.h"
#include "game/enemies/crew_test_support.h"
#include "tools/democontent/hangman_content.h"

namespace vosk::test {

// The demo's hangman pack and sounds over the crew fixture, a 1000 wide arena from x 0 with the
// ground at 40, and the hero standing on it at the x given.
class HangmanArenaFixture : public CrewFixture {
  protected:
    explicit HangmanArenaFixture(float heroX) {
        install(pack::kHangmanFolder, pack_);
        install(pack::kHangmanSoundFolder, sounds_);
        map_.ground = 40;
        map_.arenaLeft = 0;
        map_.arenaRight = 1000;
        heroes().position = {heroX, 40};
    }

    FakeHeroManager& heroes() { return map_.heroes; }

    std::vector<uint8_t> pack_ = tools::democontent::hangmanPack();
    std::vector<uint8_t> sounds_ = tools::democontent::hangmanSoundsPack();
};

}  // namespace vosk::test
