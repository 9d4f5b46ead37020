#pragma once

// Where the demo story's levels are, for the programs that play them without the menus.

#include "game/app/game_records.h"

namespace vosk {

// The story's first bamboo-forest level, as the menus start it: the first entry of the
// forest's group past the tutorial's two (entries 0 and 2); -1 when the table has none.
inline int firstForestLevel(const ArenaTable& story) {
    for (int i = 0; i < story.entryCount; ++i) {
        if (story.entries[i].group == 1 && i != 0 && i != 2)
            return i;
    }
    return -1;
}

}  // namespace vosk
