#pragma once

#include "game/app/game_mode.h"

namespace vosk {

class Level;

// The clock of a timed competitive game: the two warnings and the end, in seconds of match
// time. The later warning is tested first; each plays once per level.
struct CompetitiveLimits {
    float laterWarning;
    float earlierWarning;
    float end;
};

// The limits of a competitive mode; null in every other mode.
const CompetitiveLimits* competitiveLimits(GameMode mode);

// Plays the warnings that match time t has reached in this mode; true once t is past the end.
bool playTimeWarnings(Level& level, GameMode mode, float t);

// Asks the platform for the two players' names; the answer arrives later through the
// application's setPlayerNames. Without the service nothing is asked.
void askForPlayerNames();

}  // namespace vosk
