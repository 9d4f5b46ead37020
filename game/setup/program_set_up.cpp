/*
 * Builds the program's places, levels and application object. Places come from a table that pairs
 * each map class with a maker function, and `makeProgramMap` searches it by class.
 * `makeProgramLevel` picks the level type by class and passes `makeProgramMap` to it, so every
 * level builds its places through the same table. `createGameApp` gives the new application the
 * program's screen factory and a sender for two-player messages.
 */
#include "game/setup/program_set_up.h"

#include <memory>

#include "engine/core/log_message.h"
#include "game/app/game_app.h"
#include "game/app/social_bridge.h"
#include "game/level/level.h"
#include "game/level/level_multiplayer_client.h"
#include "game/level/level_multiplayer_server.h"
#include "game/maps/bamboo_forest_map.h"
#include "game/maps/port_map.h"
#include "game/maps/sakura_map.h"
#include "game/maps/ship_cargo_map.h"
#include "game/maps/ship_dungeon_map.h"
#include "game/maps/ship_map.h"
#include "game/maps/stairway_map.h"
#include "game/maps/tutorial_map.h"
#include "game/maps/village_map.h"
#include "game/setup/game_screen_factory.h"

namespace vosk {

namespace {

// Shared maker for every place whose constructor takes only the context, level and arena.
template <class Place>
std::unique_ptr<Map> make(WorldContext& context, int level, int arena) {
    return std::make_unique<Place>(context, level, arena);
}

// Sakura places need two more constructor arguments: 0 and `SakuraMap::kPlace`.
std::unique_ptr<Map> makeSakura(WorldContext& context, int level, int arena) {
    return std::make_unique<SakuraMap>(context, level, arena, 0, SakuraMap::kPlace);
}

// The variant takes one extra argument, 0, and no place constant.
std::unique_ptr<Map> makeSakuraVariant(WorldContext& context, int level, int arena) {
    return std::make_unique<SakuraMapVariant>(context, level, arena, 0);
}

// Every class of place, by its code.
const struct {
    // The class a row answers for; the search takes the first row with a matching class.
    MapClass kind;
    // Plain function pointer, so the table is built with no code run at startup.
    std::unique_ptr<Map> (*make)(WorldContext& context, int level, int arena);
} kMapMakers[] = {
    {MapClass::TutorialMap, &make<TutorialMap>},
    {MapClass::BambooForestMap, &make<BambooForestMap>},
    {MapClass::VillageMap, &make<VillageMap>},
    {MapClass::PortMap, &make<PortMap>},
    {MapClass::ShipMap, &make<ShipMap>},
    {MapClass::ShipDungeonMap, &make<ShipDungeonMap>},
    {MapClass::ShipCargoMap, &make<ShipCargoMap>},
    {MapClass::StairwayMap, &make<StairwayMap>},
    {MapClass::SakuraMap, &makeSakura},
    {MapClass::SakuraMapVariant, &makeSakuraVariant},
    {MapClass::BambooForestMapMultiplayerServer, &make<BambooForestMapMultiplayerServer>},
    {MapClass::VillageMapMultiplayerServer, &make<VillageMapMultiplayerServer>},
    {MapClass::PortMapMultiplayerServer, &make<PortMapMultiplayerServer>},
    {MapClass::ShipMapMultiplayerServer, &make<ShipMapMultiplayerServer>},
    {MapClass::ShipDungeonMapMultiplayerServer, &make<ShipDungeonMapMultiplayerServer>},
    {MapClass::ShipCargoMapMultiplayerServer, &make<ShipCargoMapMultiplayerServer>},
    {MapClass::StairwayMapMultiplayerServer, &make<StairwayMapMultiplayerServer>},
    {MapClass::SakuraMapMultiplayerServer, &make<SakuraMapMultiplayerServer>},
    {MapClass::BambooForestMapMultiplayerClient, &make<BambooForestMapMultiplayerClient>},
    {MapClass::VillageMapMultiplayerClient, &make<VillageMapMultiplayerClient>},
    {MapClass::PortMapMultiplayerClient, &make<PortMapMultiplayerClient>},
    {MapClass::ShipMapMultiplayerClient, &make<ShipMapMultiplayerClient>},
    {MapClass::ShipDungeonMapMultiplayerClient, &make<ShipDungeonMapMultiplayerClient>},
    {MapClass::ShipCargoMapMultiplayerClient, &make<ShipCargoMapMultiplayerClient>},
    {MapClass::StairwayMapMultiplayerClient, &make<StairwayMapMultiplayerClient>},
    {MapClass::SakuraMapMultiplayerClient, &make<SakuraMapMultiplayerClient>},
};

}  // namespace

// A linear search over the table. A class with no row gets a warning naming it and a null result,
// so callers must check before using the place.
std::unique_ptr<Map> makeProgramMap(WorldContext& context, MapClass kind, int level, int arena) {
    for (const auto& maker : kMapMakers)
        if (maker.kind == kind)
            return maker.make(context, level, arena);
    LogMessage(LOG_WARNING) << "No place is built for " << mapClassName(kind) << " (level " << level
                            << ", arena " << arena << ")";
    return nullptr;
}

// Each level gets `makeProgramMap` and builds its places through the same table.
std::unique_ptr<GameLevel> makeProgramLevel(GameApp& game, LevelClass kind, int levelNumber) {
    LogMessage(LOG_INFO) << "Level " << levelNumber << " starts as " << levelClassName(kind);
    switch (kind) {
        case LevelClass::LevelMultiplayerServer:
            return std::make_unique<LevelMultiplayerServer>(game, levelNumber, &makeProgramMap);
        case LevelClass::LevelMultiplayerClient:
            return std::make_unique<LevelMultiplayerClient>(game, levelNumber, &makeProgramMap);
        // The plain `Level` breaks out to the shared return below. A value outside the three cases
        // also reaches that return and gets a plain `Level`.
        case LevelClass::Level:
            break;
    }
    return std::make_unique<Level>(game, levelNumber, &makeProgramMap);
}

// The factory and the sender are both set before the application is returned, so they are in place
// before its first frame.
App* createGameApp(EventQueue* queue, GLCanvas* canvas) {
    GameApp* app = GameApp::create(queue, canvas);
    app->setScreenFactory(std::make_unique<GameScreenFactory>());
    // The two-player messages leave through the platform's bridge, when it has a match
    // transport.
    app->setMultiplayerSender([](const uint8_t* bytes, int length, bool unreliable) {
        // Checked on every send, so a bridge hook set after start-up is still used. With no hook
        // set, the message is dropped.
        if (GameBridge::sendMultiplayerData)
            GameBridge::sendMultiplayerData(bytes, length, unreliable);
    });
    return app;
}

}  // namespace vosk
