/*
 * Turns a place class into the map of a level, either through a replaceable factory or through a
 * built-in fallback, and names each class for log text. The factory lives in a function-local
 * static. setMapFactory swaps it, and createMap consults it on every call, so an installed factory
 * builds every later map until an empty one is set.
 */
#include "game/app/map_factory.h"

#include <utility>

#include "engine/core/log_message.h"
#include "game/maps/bamboo_forest_map.h"
#include "game/maps/map.h"

namespace vosk {

namespace {

// A function-local static, so the factory exists on first use whatever the order of static
// initialisation across files; it starts as an empty std::function.
MapFactory& installed() {
    static MapFactory factory;
    return factory;
}

}  // namespace

// Used only for text; a value outside the enumerators falls out of the switch and gives "?".
const char* mapClassName(MapClass kind) {
    switch (kind) {
        case MapClass::TutorialMap:
            return "TutorialMap";
        case MapClass::BambooForestMap:
            return "BambooForestMap";
        case MapClass::VillageMap:
            return "VillageMap";
        case MapClass::PortMap:
            return "PortMap";
        case MapClass::ShipMap:
            return "ShipMap";
        case MapClass::ShipDungeonMap:
            return "ShipDungeonMap";
        case MapClass::ShipCargoMap:
            return "ShipCargoMap";
        case MapClass::StairwayMap:
            return "StairwayMap";
        case MapClass::SakuraMap:
            return "SakuraMap";
        case MapClass::SakuraMapVariant:
            return "SakuraMapVariant";
        case MapClass::BambooForestMapMultiplayerServer:
            return "BambooForestMapMultiplayerServer";
        case MapClass::VillageMapMultiplayerServer:
            return "VillageMapMultiplayerServer";
        case MapClass::PortMapMultiplayerServer:
            return "PortMapMultiplayerServer";
        case MapClass::ShipMapMultiplayerServer:
            return "ShipMapMultiplayerServer";
        case MapClass::ShipDungeonMapMultiplayerServer:
            return "ShipDungeonMapMultiplayerServer";
        case MapClass::ShipCargoMapMultiplayerServer:
            return "ShipCargoMapMultiplayerServer";
        case MapClass::StairwayMapMultiplayerServer:
            return "StairwayMapMultiplayerServer";
        case MapClass::SakuraMapMultiplayerServer:
            return "SakuraMapMultiplayerServer";
        case MapClass::BambooForestMapMultiplayerClient:
            return "BambooForestMapMultiplayerClient";
        case MapClass::VillageMapMultiplayerClient:
            return "VillageMapMultiplayerClient";
        case MapClass::PortMapMultiplayerClient:
            return "PortMapMultiplayerClient";
        case MapClass::ShipMapMultiplayerClient:
            return "ShipMapMultiplayerClient";
        case MapClass::ShipDungeonMapMultiplayerClient:
            return "ShipDungeonMapMultiplayerClient";
        case MapClass::ShipCargoMapMultiplayerClient:
            return "ShipCargoMapMultiplayerClient";
        case MapClass::StairwayMapMultiplayerClient:
            return "StairwayMapMultiplayerClient";
        case MapClass::SakuraMapMultiplayerClient:
            return "SakuraMapMultiplayerClient";
    }
    return "?";
}

std::unique_ptr<Map> createMap(MapClass kind, int level, int arena) {
    // An empty std::function converts to false, so the fallback below runs until a factory is
    // installed.
    if (const MapFactory& factory = installed())
        return factory(kind, level, arena);
    // The fallback builds only the bamboo forest. Any other class logs a warning and yields null,
    // so callers must cope with a level that has no map.
    if (kind == MapClass::BambooForestMap)
        return std::make_unique<BambooForestMap>(level, arena);
    LogMessage(LOG_WARNING) << "No place is built yet for " << mapClassName(kind) << " (level "
                            << level << ", arena " << arena << ")";
    return nullptr;
}

void setMapFactory(MapFactory factory) {
    // Moving an empty factory in makes createMap use the fallback again.
    installed() = std::move(factory);
}

}  // namespace vosk
