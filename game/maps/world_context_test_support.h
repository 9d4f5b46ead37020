#pragma once

#include "engine/app/app.h"
#include "game/app/game_app.h"
#include "game/app/world_context.h"

namespace vosk::test {

// The context a test's place is built on when the test names none: the running game
// application's when the test made one, else a context of the process's own (a new player's
// profile, empty tables, silent sounds).
inline WorldContext& testWorldContext() {
    if (App::instance())
        return GameApp::instance()->worldContext();
    static StandaloneWorld* const world = new StandaloneWorld();
    return world->context();
}

}  // namespace vosk::test
