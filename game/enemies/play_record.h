#pragma once

#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/game_configs.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

// The record of type Record that the profile's difficulty and game mode choose (the stairway
// ones on the stairway map); the configuration takes the mode by its number.
template <typename Record>
const Record& playRecord(const WorldContext& world, bool stairway) {
    const Profile& p = world.profile();
    return world.configs().choose<Record>(p.play.difficulty, static_cast<int>(p.play.gameMode),
                                          stairway);
}

// The same for the place's context and map.
template <typename Record>
const Record& playRecord(const ActorPlace& place) {
    return playRecord<Record>(place.context(), place.place().stairway);
}

}  // namespace vosk
