#include "game/app/profile.h"

namespace vosk {

Profile::Profile() {
    load();
}

Profile::~Profile() = default;

// The save file's reader and writer are not built yet: the profile keeps its zero start and
// saving writes nothing.
void Profile::load() {}

void Profile::save() {}

// Built with the rest of the profile's operations.
void Profile::unlockChallengesByStory() {}

}  // namespace vosk
