#pragma once

#include <functional>
#include <memory>

namespace vosk {

class Map;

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
// with. The level makes every map through createMap, so tests can put a recording factory in
// place of the program's.
using MapFactory = std::function<std::unique_ptr<Map>(MapClass kind, int level, int arena)>;

// The installed factory's map; without one, the program's own. The program's own builds the
// tutorial and the bamboo forest; for a class not built yet it builds nothing and says so: a
// level then runs without a place.
std::unique_ptr<Map> createMap(MapClass kind, int level, int arena);
// An empty factory restores the program's own.
void setMapFactory(MapFactory factory);

}  // namespace vosk
