#pragma once

#include "game/enemies/actor_manager.h"
#include "game/maps/map.h"

namespace vosk::test {

// The pool a place built for itself, whose entries a test looks into; null when the place has
// none or holds a test's stand-in.
inline ActorManager* builtPool(ActorPlace& place) {
    return dynamic_cast<ActorManager*>(place.actorManager());
}

// The map behind a level's place, for a test whose level builds the program's places; null for a
// test's stand-in.
inline Map* builtMap(LevelPlace* place) {
    return dynamic_cast<Map*>(place);
}

}  // namespace vosk::test
