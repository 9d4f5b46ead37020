/*
 * Builds, draws and sequences the village place. The constructor takes the ground height and
 * colours from the village config, enters the place and starts it at an arena start. buildLayers
 * loads the scenery compositions and fills a row of front tiles, which advanceFrontTiles extends
 * from random draws. drawLayerGroup draws each arena's scenery in group 0 and the front row in
 * group 2. Arena starts post the quest's opening cutscene and set the theme, and startNextLevel
 * either starts the level directly or posts the closing cutscene first.
 */
#include "game/maps/village_map.h"

#include <iterator>

#include "engine/scene/composition.h"
#include "engine/scene/resource_id.h"
#include "game/app/game_random.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/game_configs.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero_manager.h"

namespace vosk {

namespace {

// The front row moves 1.5 times as far as the world: at offset -200 it is drawn from -300.
constexpr float kFrontFactor = 1.5f;
constexpr int kOpeningCutscene = pack::kVillageStoryFolder;

// Resource numbers in pack 13, by layer.
const uint16_t kLayerSources[VillageMap::kLayers] = {4, 5, 6, 7, 9, 10, 12, 8, 11, 0, 1, 2, 3};
// Percentage chances for the front pictures; the fourth is kept on 20 of 100 draws.
const int kPickChances[VillageMap::kFrontPictures] = {100, 100, 100, 20};

// Arena codes paired with the layer indices of their scenery; code 50 uses the sticks layer that
// isFixedCameraArena looks for.
const Map::ArenaCode kCodes[] = {{1, 0},  {2, 1},  {3, 2},   {4, 3}, {50, VillageMap::kSticksLayer},
                                 {51, 5}, {90, 6}, {1000, 7}};
const Map::ArenaSource kArenas = {VillageMap::kPlace, VillageMap::kTransitLayer, "The village",
                                  kCodes, std::size(kCodes)};

float groundOfVillage(const WorldContext& context) {
    return context.configs().village().map_ground_height.value();
}

}  // namespace

int VillageMap::layerOfArenaCode(int code) {
    return Map::layerOfArenaCode(code, kArenas);
}

int VillageMap::transitOfArenaCode(int code) {
    return Map::transitOfArenaCode(code, kArenas);
}

VillageMap::VillageMap(WorldContext& context, int levelNumber, int arenaCode)
    : VillageMap(context, levelNumber, arenaCode, MapBuild()) {}

VillageMap::VillageMap(WorldContext& context, int levelNumber, int arenaCode, const MapBuild& build)
    : Map(context, levelNumber, groundOfVillage(context), build) {
    enterPlace(PlaceId::Village, arenaCode, build, kPlace);
    frontTiles_ = std::make_unique<SceneryTile[]>(kFrontTiles);
    setColors(context.configs().village());
    // Its arena start clears the restart flag, in a match too.
    startPlace(build, StartEnd::ArenaStart);
}

VillageMap::~VillageMap() = default;

// ---- Layers ----

void VillageMap::buildLayers() {
    allocateLayers(kLayers);
    for (int i = 0; i < kLayers; ++i)
        setLayer(true, i, getComposition(res::Id(pack::kVillageSceneryFolder, kLayerSources[i])));
    for (int a = 0; a < kFrontPictures; ++a)
        layers_[kFirstFrontPicture + a].pickChance = kPickChances[a];
    // Blank tiles at x 0 and width 0, so the first advance places its tile at x 0; the advances
    // that follow shift every blank out.
    for (int i = 0; i < kFrontTiles; ++i)
        frontTiles_[i] = SceneryTile{-1, 0, 0, 0};
    for (int i = 0; i < kFrontTiles; ++i)
        advanceFrontTiles();
}

void VillageMap::advanceFrontTiles() {
    for (int k = 0; k + 1 < kFrontTiles; ++k)
        frontTiles_[k] = frontTiles_[k + 1];
    // A picture index is drawn and then a percentage, at most twice. If both are refused the tile
    // stays a gap, e.g. picture 3 with 50 fails since 50 is not below 20.
    int picture = -1;
    for (int attempt = 0; attempt < 2 && picture < 0; ++attempt) {
        const int a = static_cast<int>(context().random().next() % kFrontPictures);
        if (context().random().next() % 100 < layers_[kFirstFrontPicture + a].pickChance)
            picture = a;
    }
    const SceneryTile& before = frontTiles_[kFrontTiles - 2];
    SceneryTile& tile = frontTiles_[kFrontTiles - 1];
    tile.picture = picture;
    // Each tile starts where the one before it ends; a picture of width 0 adds nothing.
    tile.x = before.x + before.width;
    tile.y = before.y;
    // A gap takes one more draw, giving a width of 100 to 200.
    tile.width = picture >= 0 ? layers_[kFirstFrontPicture + picture].width
                              : static_cast<float>(100 + context().random().next() % 101);
}

void VillageMap::drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>&,
                                const Transform& t) {
    // Nothing is drawn until all layers are built.
    if (!layers_ || layerCount_ < kLayers)
        return;
    if (group == 0) {
        for (int i = 0; i < arenaCount_; ++i)
            drawLayer(arenas_[i].layerIndex, {offset.x + arenas_[i].left, offset.y}, t);
    } else if (group == 2) {
        for (int i = 0; i < kFrontTiles; ++i) {
            const SceneryTile& f = frontTiles_[i];
            const Vec2<float> at(kFrontFactor * offset.x + f.x, kFrontFactor * offset.y + f.y);
            // Gaps and tiles wholly left of or past the screen are skipped.
            if (f.picture != -1 && at.x < screenWidth_ && at.x + f.width >= 0)
                drawLayer(kFirstFrontPicture + f.picture, at, t);
        }
    }
}

// ---- Arenas ----

void VillageMap::buildArenas() {
    buildArenaList(kArenas, countedEntries(ArenaTable::kEntries));
}

bool VillageMap::isFixedCameraArena() {
    return arenas_ && currentArena_ >= 0 && currentArena_ < arenaCount_ &&
           arenas_[currentArena_].layerIndex == kSticksLayer;
}

void VillageMap::onArenaStart(int arena) {
    Profile& p = context().profile();
    // Only a quest's first arena, and not on a checkpoint resume, plays the opening cutscene.
    if (p.play.gameMode == GameMode::Quest && arena == 0 && !p.story.resumeCheckpoint) {
        stopHeroLoopSounds();
        context().post(WorldEvent::cutscene(kOpeningCutscene, pack::kVillageOpeningPart,
                                            kOpeningCutscene, pack::kVillageArrivalPart, -1));
    }
    // The second theme plays when the actor manager reports a boss type.
    const int boss = actorManager_ ? actorManager_->bossTypeCode() : -1;
    context().sound().setTheme(res::Id(pack::kVillageThemeFolder, boss < 0 ? 0 : 1));
    // A restart skips only the cutscene of the arena it starts in.
    p.story.resumeCheckpoint = false;
}

void VillageMap::startNextLevel(int levelNumber) {
    // The village's completion is the port's to mark.
    if (context().profile().play.gameMode == GameMode::Waves) {
        context().post(WorldEvent::startLevel(levelNumber));
        return;
    }
    stopHeroLoopSounds();
    context().post(
        WorldEvent::cutscene(kOpeningCutscene, pack::kVillageEndPart, -1, -1, levelNumber));
}

}  // namespace vosk
