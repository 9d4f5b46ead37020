#include "game/setup/program_set_up.h"

#include <memory>

#include "engine/core/log_message.h"
#include "game/app/game_app.h"
#include "game/app/social_bridge.h"
#include "game/hero/hero_manager.h"
#include "game/hero/samurai_hero.h"
#include "game/ingame/level_factory.h"
#include "game/level/level.h"
#include "game/level/level_multiplayer_client.h"
#include "game/level/level_multiplayer_server.h"
#include "game/maps/bamboo_forest_map.h"
#include "game/maps/map_factory.h"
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

std::unique_ptr<Map> makeProgramMap(MapClass kind, int level, int arena) {
    if (kind == MapClass::BambooForestMap)
        return std::make_unique<BambooForestMap>(level, arena);
    if (kind == MapClass::TutorialMap)
        return std::make_unique<TutorialMap>(level, arena);
    if (kind == MapClass::VillageMap)
        return std::make_unique<VillageMap>(level, arena);
    if (kind == MapClass::PortMap)
        return std::make_unique<PortMap>(level, arena);
    if (kind == MapClass::ShipMap)
        return std::make_unique<ShipMap>(level, arena);
    if (kind == MapClass::ShipDungeonMap)
        return std::make_unique<ShipDungeonMap>(level, arena);
    if (kind == MapClass::ShipCargoMap)
        return std::make_unique<ShipCargoMap>(level, arena);
    if (kind == MapClass::StairwayMap)
        return std::make_unique<StairwayMap>(level, arena);
    if (kind == MapClass::SakuraMap)
        return std::make_unique<SakuraMap>(level, arena, 0, SakuraMap::kPlace);
    if (kind == MapClass::SakuraMapVariant)
        return std::make_unique<SakuraMapVariant>(level, arena, 0);
    LogMessage(LOG_WARNING) << "No place is built yet for " << mapClassName(kind) << " (level "
                            << level << ", arena " << arena << ")";
    return nullptr;
}

std::unique_ptr<GameLevel> makeProgramLevel(LevelClass kind, int levelNumber) {
    LogMessage(LOG_INFO) << "Level " << levelNumber << " starts as " << levelClassName(kind);
    switch (kind) {
        case LevelClass::LevelMultiplayerServer:
            return std::make_unique<LevelMultiplayerServer>(levelNumber);
        case LevelClass::LevelMultiplayerClient:
            return std::make_unique<LevelMultiplayerClient>(levelNumber);
        case LevelClass::Level:
            break;
    }
    return std::make_unique<Level>(levelNumber);
}

}  // namespace

void installProgramFactories() {
    setProgramMapFactory(&makeProgramMap);
    setProgramLevelFactory(&makeProgramLevel);
    HeroManager::setSamuraiHeroFactory([](HeroManager* manager, Map* map, const Vec2<float>& at) {
        return std::unique_ptr<Hero>(std::make_unique<SamuraiHero>(manager, map, at));
    });
}

App* createGameApp(EventQueue* queue, GLCanvas* canvas) {
    installProgramFactories();
    GameApp* app = GameApp::create(queue, canvas);
    app->setScreenFactory(std::make_unique<GameScreenFactory>());
    // The two-player messages leave through the platform's bridge, when it has a match
    // transport.
    app->setMultiplayerSender([](const uint8_t* bytes, int length, bool unreliable) {
        if (GameBridge::sendMultiplayerData)
            GameBridge::sendMultiplayerData(bytes, length, unreliable);
    });
    return app;
}

}  // namespace vosk
