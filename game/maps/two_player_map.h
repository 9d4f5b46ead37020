#pragma once

#include "game/maps/map_build.h"
#include "game/maps/map_factory.h"

namespace vosk {

// A place's host or guest class in a two-player match: the place itself, built in its
// two-player form, with the two-player frame. The guest's wave operations do nothing: its
// enemies are the host's, replayed from the world-state messages.
template <class Place, MapClass kClass>
class TwoPlayerMap : public Place {
  public:
    static constexpr bool kGuest = kClass >= MapClass::BambooForestMapMultiplayerClient;

    TwoPlayerMap(WorldContext& context, int levelNumber, int arenaCode)
        : Place(context, levelNumber, arenaCode,
                MapBuild{kGuest ? MapBuild::Side::Guest : MapBuild::Side::Host,
                         mapClassName(kClass)}) {}

    void update(float dt) override { this->updateTwoPlayer(dt); }
    void startWave(int wave) override {
        if (!kGuest)
            Place::startWave(wave);
    }
    void updateWaves(float dt) override {
        if (!kGuest)
            Place::updateWaves(dt);
    }
};

}  // namespace vosk
