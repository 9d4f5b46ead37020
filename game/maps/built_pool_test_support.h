#pragma once

#include "game/enemies/actor_manager.h"
#include "game/maps/map.h"

namespace vosk::test {

// The pool a place built for itself, whose entries a test looks into; null when the place has
// none or holds a test's stand-in.
inline ActorManager* builtPool(Map& map) {
    return dynamic_cast<ActorManager*>(map.actorManager());
}

}  // namespace vosk::test
