#pragma once

#include <functional>
#include <memory>

namespace vosk {

class LevelPlace;
class WorldContext;

// Every class of place a level can be played on: the single-player places, then the
// two-player host's and the guest's variant of each place that has them.
enum class MapClass {
    TutorialMap,
    BambooForestMap,
    VillageMap,
    PortMap,
    ShipMap,
    ShipDungeonMap,
    ShipCargoMap,
    StairwayMap,
    SakuraMap,
    SakuraMapVariant,
    BambooForestMapMultiplayerServer,
    VillageMapMultiplayerServer,
    PortMapMultiplayerServer,
    ShipMapMultiplayerServer,
    ShipDungeonMapMultiplayerServer,
    ShipCargoMapMultiplayerServer,
    StairwayMapMultiplayerServer,
    SakuraMapMultiplayerServer,
    BambooForestMapMultiplayerClient,
    VillageMapMultiplayerClient,
    PortMapMultiplayerClient,
    ShipMapMultiplayerClient,
    ShipDungeonMapMultiplayerClient,
    ShipCargoMapMultiplayerClient,
    StairwayMapMultiplayerClient,
    SakuraMapMultiplayerClient,
};

const char* mapClassName(MapClass kind);

// Builds the place of a level on the world's context: the class, the level number and the
// arena code it is built with. The composition root hands the program's own to every level it
// makes, and tests a recording one; a class that is not built yet gives no map, and the level
// then runs without a place.
using MapMaker = std::function<std::unique_ptr<LevelPlace>(WorldContext& context, MapClass kind,
                                                           int level, int arena)>;

}  // namespace vosk
