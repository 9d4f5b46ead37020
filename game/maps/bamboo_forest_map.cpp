#include "game/maps/bamboo_forest_map.h"

#include <algorithm>
#include <iterator>

#include "engine/app/app.h"
#include "engine/scene/composition.h"
#include "engine/scene/resource_id.h"
#include "engine/sound/theme_player.h"
#include "game/app/game_app.h"
#include "game/app/game_random.h"
#include "game/config/map_configs.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero_manager.h"

namespace vosk {

namespace {

constexpr int kPlace = 1;
constexpr int kThirdPower = 2;
const ForestSceneryMap::LayerSource kLayerSources[BambooForestMap::kLayers] = {
    {10, 0, true}, {9, 12, true}, {9, 13, true},  {9, 14, true}, {10, 1, true},
    {10, 4, true}, {10, 5, true}, {10, 6, true},  {10, 7, true}, {10, 10, true},
    {10, 8, true}, {10, 9, true}, {10, 2, false}, {10, 3, true},
};

// Codes 1 to 5 show the arena pictures after the second backdrop; 1000 is the boss arena.
const Map::ArenaCode kCodes[] = {
    {1, 5}, {2, 6}, {3, 7}, {4, 8}, {5, 8}, {90, 9}, {1000, BambooForestMap::kBossLayer}};
const Map::ArenaSource kArenas = {kPlace, BambooForestMap::kTransitLayer, "The bamboo forest",
                                  kCodes, std::size(kCodes)};

GameApp& game() {
    return *GameApp::instance();
}

}  // namespace

int BambooForestMap::layerOfArenaCode(int code) {
    return Map::layerOfArenaCode(code, kArenas);
}

int BambooForestMap::transitOfArenaCode(int code) {
    return Map::transitOfArenaCode(code, kArenas);
}

BambooForestMap::BambooForestMap(WorldContext& context, int levelNumber, int arenaCode)
    : BambooForestMap(context, levelNumber, arenaCode, MapBuild()) {}

BambooForestMap::BambooForestMap(WorldContext& context, int levelNumber, int arenaCode,
                                 const MapBuild& build)
    : ForestSceneryMap(context, levelNumber, kLayers, kMiddleTile, kFrontTile, build) {
    arenaCode_ = arenaCode;
    if (!build.twoPlayer())
        chooseStartArena();
    setColors(game().configs().bambooForest());
    reloadLayers();
    buildArenas();
    startArena(currentArena_);
    spawnStartHeroes();
    loadStartWaves();
    if (build.twoPlayer()) {
        onArenaStart(levelNumber_);
        return;
    }
    onArenaStart(currentArena_);
    game().profile().resumeCheckpoint_ = false;
}

BambooForestMap::~BambooForestMap() = default;

int BambooForestMap::countedEntries() const {
    const Profile& p = game().profile();
    return Map::countedEntries(p.powerActive_[kThirdPower] ? ArenaTable::kEntries
                                                           : p.powerUnlockLevel_ - 1);
}

void BambooForestMap::chooseStartArena() {
    Profile& p = game().profile();
    if (p.gameMode_ == GameMode::Quest && levelNumber_ == p.powerUnlockLevel_)
        p.powerActive_[kThirdPower] = true;
    Map::chooseStartArena(kPlace, countedEntries());
}

// ---- Layers ----

void BambooForestMap::buildLayers() {
    buildScenery(kLayerSources);
}

// ---- Arenas ----

void BambooForestMap::buildArenas() {
    buildArenaList(kArenas, countedEntries());
}

void BambooForestMap::postNextLevel(int level, bool direct) {
    postedLevel_ = level;
    postedDirect_ = direct;
    if (direct)
        game().postStartLevel(level);
    else
        startNextLevel(level);
}

void BambooForestMap::goToNextArena() {
    GameApp& g = game();
    const Profile& p = g.profile();
    arenaFinished_ = false;
    if (postedLevel_ >= 0) {
        // The level is left already; post it again until the App takes it.
        postNextLevel(postedLevel_, postedDirect_);
        return;
    }
    if (currentArena_ < arenaCount_)
        ++currentArena_;
    if (p.gameMode_ == GameMode::Waves) {
        // Every arena ends a waves level.
        postNextLevel(levelNumber_ + 1, false);
        return;
    }
    if (currentArena_ < arenaCount_) {
        enterCurrentArena();
        return;
    }
    const int n = levelNumber_ + currentArena_;
    if (p.gameMode_ == GameMode::Quest && n <= p.powerUnlockLevel_)
        postNextLevel(2, true);
    else
        postNextLevel(n, false);
}

void BambooForestMap::onArenaStart(int arena) {
    GameApp& g = game();
    const Profile& p = g.profile();
    if (p.gameMode_ == GameMode::Quest) {
        if (arena == 0)
            g.postStoryEvent(-10000, 0);
        if (arena == 5 || arena == 6)
            g.postChapterPicture(1);
        if (arenas_ && arenaCount_ > 0 && arenas_[arenaIndex(arena)].layerIndex == kBossLayer &&
            !p.resumeCheckpoint_) {
            stopHeroLoopSounds();
            g.postCutscene(86, 3, -1, -1, -1);
        }
    }
    const int boss = actorManager_ ? actorManager_->bossTypeCode() : -1;
    g.themePlayer().setTheme(res::Id(111, boss < 0 ? 0 : 1));
}

}  // namespace vosk
