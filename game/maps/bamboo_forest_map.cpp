/*
 * Builds the bamboo forest place on the forest scenery from two fixed tables: one source per
 * layer, and arena codes mapped to layers. The constructor enters the place, picks a start arena
 * (single-player only), applies the place's colours and starts it. countedEntries limits how many
 * arena table entries the place uses, and both the start-arena choice and the arena list read it.
 * goToNextArena steps through the arenas and hands the level on through postNextLevel, which
 * remembers what it posted so that later calls post it again.
 */
#include "game/maps/bamboo_forest_map.h"

#include <algorithm>
#include <iterator>

#include "engine/scene/composition.h"
#include "engine/scene/resource_id.h"
#include "game/app/game_random.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/config/game_configs.h"
#include "game/config/map_configs.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero_manager.h"

namespace vosk {

namespace {

constexpr int kPlace = 1;
constexpr int kThirdPower = 2;
// One source per layer, kLayers (14) in all; only index 12, the middle tile, has false as its
// third field, and the tests expect that layer to be the one static layer.
const ForestSceneryMap::LayerSource kLayerSources[BambooForestMap::kLayers] = {
    {10, 0, true}, {9, 12, true}, {9, 13, true},  {9, 14, true}, {10, 1, true},
    {10, 4, true}, {10, 5, true}, {10, 6, true},  {10, 7, true}, {10, 10, true},
    {10, 8, true}, {10, 9, true}, {10, 2, false}, {10, 3, true},
};

// Codes 1 to 5 show the arena pictures after the second backdrop; 1000 is the boss arena.
const Map::ArenaCode kCodes[] = {
    {1, 5}, {2, 6}, {3, 7}, {4, 8}, {5, 8}, {90, 9}, {1000, BambooForestMap::kBossLayer}};
// Ties the arena code table to place kPlace and to kTransitLayer (11), for both the static lookups
// and buildArenas.
const Map::ArenaSource kArenas = {kPlace, BambooForestMap::kTransitLayer, "The bamboo forest",
                                  kCodes, std::size(kCodes)};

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
    enterPlace(PlaceId::BambooForest, arenaCode, build, -1);
    // Two-player builds keep the start arena that enterPlace gives them.
    if (!build.twoPlayer())
        chooseStartArena();
    setColors(context.configs().bambooForest());
    startPlace(build, StartEnd::ArenaStart);
}

BambooForestMap::~BambooForestMap() = default;

int BambooForestMap::countedEntries() const {
    const Profile& p = context().profile();
    // With the third power inactive, the count is unlockLevel - 1; for example, unlockLevel 5
    // gives 4 entries.
    return Map::countedEntries(p.upgrades.powerActive[kThirdPower] ? ArenaTable::kEntries
                                                                   : p.powers.unlockLevel - 1);
}

void BambooForestMap::chooseStartArena() {
    Profile& p = context().profile();
    // This runs before countedEntries below, so the quest level that grants the third power
    // already counts every entry.
    if (p.play.gameMode == GameMode::Quest && levelNumber_ == p.powers.unlockLevel)
        p.upgrades.powerActive[kThirdPower] = true;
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
    // Stored so that goToNextArena can repeat the same post on later calls.
    postedLevel_ = level;
    postedDirect_ = direct;
    if (direct)
        context().post(WorldEvent::startLevel(level));
    else
        startNextLevel(level);
}

void BambooForestMap::goToNextArena() {
    const Profile& p = context().profile();
    // Cleared before any branch, including the repost path.
    arenaFinished_ = false;
    if (postedLevel_ >= 0) {
        // The level is left already; post it again until the game takes it.
        postNextLevel(postedLevel_, postedDirect_);
        return;
    }
    // Capped so that currentArena_ never passes arenaCount_.
    if (currentArena_ < arenaCount_)
        ++currentArena_;
    if (p.play.gameMode == GameMode::Waves) {
        // Every arena ends a waves level.
        postNextLevel(levelNumber_ + 1, false);
        return;
    }
    if (currentArena_ < arenaCount_) {
        enterCurrentArena();
        return;
    }
    // For example, level 3 after 2 arenas gives 5. In the quest with unlockLevel 5, that sends
    // level 2 directly; 6 would go through startNextLevel(6).
    const int n = levelNumber_ + currentArena_;
    if (p.play.gameMode == GameMode::Quest && n <= p.powers.unlockLevel)
        postNextLevel(2, true);
    else
        postNextLevel(n, false);
}

void BambooForestMap::onArenaStart(int arena) {
    const Profile& p = context().profile();
    if (p.play.gameMode == GameMode::Quest) {
        if (arena == 0)
            context().post(WorldEvent::storyEvent(-10000, 0));
        if (arena == 5 || arena == 6)
            context().post(WorldEvent::chapterPicture(1));
        // The arenas_ and arenaCount_ checks guard the lookup before it indexes the list; resuming
        // from a checkpoint skips the boss cutscene.
        if (arenas_ && arenaCount_ > 0 && arenas_[arenaIndex(arena)].layerIndex == kBossLayer &&
            !p.story.resumeCheckpoint) {
            stopHeroLoopSounds();
            context().post(
                WorldEvent::cutscene(pack::kOpeningFolder, pack::kForestBossPart, -1, -1, -1));
        }
    }
    // Theme variant 1 plays only when the actor manager reports a boss type; otherwise, or with no
    // manager, variant 0 plays.
    const int boss = actorManager_ ? actorManager_->bossTypeCode() : -1;
    context().sound().setTheme(res::Id(pack::kForestThemeFolder, boss < 0 ? 0 : 1));
}

}  // namespace vosk
