#include "game/app/profile.h"

#include <algorithm>
#include <iterator>

namespace vosk {

Profile::Profile() {
    load();
}

Profile::~Profile() = default;

// The save file's reader and writer are not built yet: the profile keeps its zero start and
// saving writes nothing.
void Profile::load() {}

void Profile::save() {}

void Profile::revertProgress() {
    xp_ = savedXp_;
    healthLevel_ = savedHealthLevel_;
    staminaLevel_ = savedStaminaLevel_;
    std::copy(std::begin(savedPowerLevel_), std::end(savedPowerLevel_), powerLevel_);
    std::copy(std::begin(savedPowerActive_), std::end(savedPowerActive_), powerActive_);
}

// Built with the rest of the profile's operations.
void Profile::unlockChallengesByStory() {}

}  // namespace vosk
