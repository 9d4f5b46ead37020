#pragma once

#include <functional>
#include <memory>

namespace vosk {

class Map;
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

// Builds the place of a level: the class, the level number and the arena code it is built
// with. The level makes every map through createMap; the program installs its own factory at
// start-up, and tests may put a recording one over it.
using MapFactory =
    std::function<std::unique_ptr<Map>(WorldContext& context, MapClass kind, int level, int arena)>;

// The test's factory's map if one is set, else the program's. A class that is not built yet
// gives no map (the factory says so): the level then runs without a place. Without any factory
// it says so and gives no map either.
std::unique_ptr<Map> createMap(WorldContext& context, MapClass kind, int level, int arena);
// A test's factory, put over the program's; an empty one takes it away again.
void setMapFactory(MapFactory factory);
// The program's own factory, installed once by the program's set-up.
void setProgramMapFactory(MapFactory factory);

}  // namespace vosk
