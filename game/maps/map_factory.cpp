/*
 * Maps each MapClass to its enumerator's spelling as a C string, so the name written matches the
 * class named in the source.
 */
#include "game/maps/map_factory.h"

namespace vosk {

// The switch has no default, so a compiler that warns on unhandled enumerators flags any MapClass
// added later without a name here.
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
        // SakuraMapVariant is a single-player class and has no host or guest variant among the
        // cases below.
        case MapClass::SakuraMapVariant:
            return "SakuraMapVariant";
        // From here on come the host's variants, which end in MultiplayerServer, then the guest's
        // variants, which end in MultiplayerClient. They follow the enum's order.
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
    // Only a value outside the enum's enumerators, such as one cast from an int, reaches this
    // line; it gets "?" rather than a null pointer.
    return "?";
}

}  // namespace vosk
