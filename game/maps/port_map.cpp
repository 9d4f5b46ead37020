/*
 * Builds and runs the port map. It loads twenty layer pictures, keeps a row of eight scenery tiles
 * drifting right, draws a back and a front layer group, and maps arena codes to layers through one
 * arena source. buildLayers creates the drifters, and updatePlace moves them, calling
 * advanceDrifters to drop the oldest once it leaves the screen on the right. Arena bounds and
 * scroll limits are the stored ones shifted by the arena's layer through leftShift and rightShift.
 * onArenaStart posts the quest cutscenes and picks the theme by whether a boss is present.
 */
#include "game/maps/port_map.h"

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

// Each scenery tile moves this many units a second to the right, so crossing a 480-wide screen
// takes 24 s.
constexpr float kDrift = 20;
// How far leftShift and rightShift move an arena's bounds: inward for most kinds, outward for the
// transit layer.
constexpr float kEdge = 50;
constexpr int kCutscene = pack::kPortStoryFolder;
// An arena index, not an arena code; starting this arena posts the arrival part.
constexpr int kCutsceneArena = 2;

// At namespace scope, as in kLayerSources, kDrifters is this folder. Inside PortMap's member
// functions the class's own kDrifters, the tile count 8, is found first.
constexpr uint16_t kScenery = pack::kPortSceneryFolder, kDrifters = pack::kPortDrifterFolder;
// {folder, res} by layer: backdrops, drifters, then each arena kind's back and front pictures.
const res::Id kLayerSources[PortMap::kLayers] = {
    {kScenery, 0},  {kDrifters, 25}, {kDrifters, 26}, {kDrifters, 27}, {kScenery, 1},
    {kScenery, 2},  {kScenery, 3},   {kScenery, 4},   {kScenery, 5},   {kScenery, 6},
    {kScenery, 7},  {kScenery, 8},   {kScenery, 9},   {kScenery, 15},  {kScenery, 16},
    {kScenery, 13}, {kScenery, 14},  {kScenery, 10},  {kScenery, 11},  {kScenery, 12}};

// Codes 1 to 4 take layers 5, 7, 9 and 11. Each back layer's front picture is the next layer up,
// which group 2 of drawLayerGroup draws.
const Map::ArenaCode kCodes[] = {{1, 5},
                                 {2, 7},
                                 {3, 9},
                                 {4, 11},
                                 {50, PortMap::kSticksLayer},
                                 {90, 15},
                                 {1000, PortMap::kBossLayer}};
// Shared by the static code lookups and buildArenas, so both agree on the layer each code gets.
const Map::ArenaSource kArenas = {PortMap::kPlace, PortMap::kTransitLayer, "The port", kCodes,
                                  std::size(kCodes)};

// Reads only the context, because it runs in the Map base initializer, before the map itself
// exists.
float groundOfPort(const WorldContext& context) {
    return context.configs().port().map_ground_height.value();
}

}  // namespace

int PortMap::layerOfArenaCode(int code) {
    return Map::layerOfArenaCode(code, kArenas);
}

int PortMap::transitOfArenaCode(int code) {
    return Map::transitOfArenaCode(code, kArenas);
}

// Example: an arena on layer 11 stored at 1200..1920 reports 1250..1920. Layers not listed here,
// such as 15, keep their stored bounds.
float PortMap::leftShift(int layer) {
    switch (layer) {
        case 7:
        case 9:
        case 11:
        case kSticksLayer:
        case kBossLayer:
            return kEdge;
        case kTransitLayer:
            return -kEdge;
        default:
            return 0;
    }
}

// Layer 5 moves only its right edge. Layers 11 and 17 appear only in leftShift, so their right
// edge stays put.
float PortMap::rightShift(int layer) {
    switch (layer) {
        case 5:
        case 7:
        case 9:
        case kSticksLayer:
            return -kEdge;
        case kTransitLayer:
            return kEdge;
        default:
            return 0;
    }
}

PortMap::PortMap(WorldContext& context, int levelNumber, int arenaCode)
    : PortMap(context, levelNumber, arenaCode, MapBuild()) {}

PortMap::PortMap(WorldContext& context, int levelNumber, int arenaCode, const MapBuild& build)
    : Map(context, levelNumber, groundOfPort(context), build) {
    enterPlace(PlaceId::Port, arenaCode, build, kPlace);
    drifters_ = std::make_unique<SceneryTile[]>(kDrifters);
    // The port's single-player colours are the bamboo forest's.
    setColorsOf(context.configs().port(), build);
    // The heroes start from the arena's moved left edge.
    startPlace(build, StartEnd::ArenaStartThenWaves);
}

PortMap::~PortMap() = default;

// ---- Layers ----

void PortMap::buildLayers() {
    allocateLayers(kLayers);
    for (int i = 0; i < kLayers; ++i)
        setLayer(true, i, getComposition(kLayerSources[i]));
    // A chance of 100 makes every first draw succeed while building, so all the initial tiles
    // carry pictures. A lower pickChance later lets draws be refused.
    for (int i = kFirstDrifter; i < kFirstDrifter + 3; ++i)
        layers_[i].pickChance = 100;
    // Every slot starts as a gap at x 240 with no width. With an x draw of 20, the first new tile
    // lands at 240 - 0 + 130 = 370.
    for (int i = 0; i < kDrifters; ++i)
        drifters_[i] = SceneryTile{-1, 240, 0, 0};
    // Eight advances push out all eight placeholders, and each new tile is placed from the one
    // before it.
    for (int i = 0; i < kDrifters; ++i)
        advanceDrifters();
}

void PortMap::advanceDrifters() {
    // Slot 0, the oldest and furthest right, is dropped, and slot 7 is freed for the new tile.
    for (int k = 0; k + 1 < kDrifters; ++k)
        drifters_[k] = drifters_[k + 1];
    int picture = -1;
    // At most two tries. r picks drifter layer 1 to 3 and is kept when a percentage draw falls
    // below that layer's pickChance; two refusals leave picture -1, a gap.
    for (int attempt = 0; attempt < 2 && picture < 0; ++attempt) {
        const int r = static_cast<int>(context().random().next() % 3) + 1;
        if (context().random().next() % 100 < layers_[r].pickChance)
            picture = r - 1;
    }
    const SceneryTile& before = drifters_[kDrifters - 2];
    SceneryTile& tile = drifters_[kDrifters - 1];
    tile.picture = picture;
    // The tile goes left of the previous one by that tile's width, then 0 to 150 right. After a
    // tile at 530 of width 120, a draw of 10 gives 530 - 120 + 140 = 550.
    tile.x = before.x - before.width + static_cast<float>(150 - context().random().next() % 151);
    tile.y = static_cast<float>(170 + context().random().next() % 91);
    // A gap still gets a width of 100 to 200, so the tiles placed after it keep their spacing.
    tile.width = picture >= 0 ? layers_[kFirstDrifter + picture].width
                              : static_cast<float>(100 + context().random().next() % 101);
}

void PortMap::updatePlace(float dt) {
    for (int i = 0; i < kDrifters; ++i)
        drifters_[i].x += kDrift * dt;
    // Only slot 0 is checked, so at most one tile is replaced per frame. At 370 with dt 10 it
    // reaches 570, past 480.
    if (drifters_[0].x > screenWidth_)
        advanceDrifters();
}

void PortMap::drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>&,
                             const Transform& t) {
    // Nothing is drawn until buildLayers has allocated all twenty layers.
    if (!layers_ || layerCount_ < kLayers)
        return;
    if (group == 0) {
        drawLayer(kBackdrop, {0, 0}, t);
        drawLayer(kSecondBackdrop, {0, 0}, t);
        // Drifters use their own screen positions, not the camera offset. They are skipped when
        // they are gaps or lie wholly off screen.
        for (int i = 0; i < kDrifters; ++i) {
            const SceneryTile& d = drifters_[i];
            if (d.picture != -1 && d.x < screenWidth_ && d.x + d.width >= 0)
                drawLayer(kFirstDrifter + d.picture, {d.x, d.y}, t);
        }
        // Arena pictures move with the camera: offset.x -100 and left 1200 draw at 1100.
        for (int i = 0; i < arenaCount_; ++i)
            drawLayer(arenas_[i].layerIndex, {offset.x + arenas_[i].left, offset.y}, t);
    } else if (group == 2) {
        for (int i = 0; i < arenaCount_; ++i) {
            const int layer = arenas_[i].layerIndex;
            // Transit arenas get no front picture. The bound check keeps layer + 1 inside the
            // allocated layers.
            if (layer != kTransitLayer && layer + 1 < layerCount_)
                drawLayer(layer + 1, {offset.x + arenas_[i].left, offset.y}, t);
        }
    }
}

// ---- Arenas ----

void PortMap::buildArenas() {
    buildArenaList(kArenas, countedEntries(ArenaTable::kEntries));
}

float PortMap::currentArenaLeft() {
    if (!arenas_ || arenaCount_ <= 0)
        return 0;
    // These two go through arenaIndex, while the scroll limits below check currentArena_'s range
    // themselves.
    const ArenaRecord& a = arenas_[arenaIndex(currentArena_)];
    return a.left + leftShift(a.layerIndex);
}

float PortMap::currentArenaRight() {
    if (!arenas_ || arenaCount_ <= 0)
        return 0;
    const ArenaRecord& a = arenas_[arenaIndex(currentArena_)];
    return a.right + rightShift(a.layerIndex);
}

float PortMap::scrollLeftLimit() {
    if (!arenas_ || currentArena_ < 0 || currentArena_ >= arenaCount_)
        return scrollLeftLimit_;
    return scrollLeftLimit_ + leftShift(arenas_[currentArena_].layerIndex);
}

float PortMap::scrollRightLimit() {
    if (!arenas_ || currentArena_ < 0 || currentArena_ >= arenaCount_)
        return scrollRightLimit_;
    return scrollRightLimit_ + rightShift(arenas_[currentArena_].layerIndex);
}

// Only an arena on the sticks layer, code 50, holds the camera fixed.
bool PortMap::isFixedCameraArena() {
    return arenas_ && currentArena_ >= 0 && currentArena_ < arenaCount_ &&
           arenas_[currentArena_].layerIndex == kSticksLayer;
}

void PortMap::onArenaStart(int arena) {
    const Profile& p = context().profile();
    // A resumed checkpoint skips both cutscenes.
    if (p.play.gameMode == GameMode::Quest && !p.story.resumeCheckpoint) {
        // The game keeps one pending call: when both come due, the first one plays.
        if (arena == kCutsceneArena) {
            stopHeroLoopSounds();
            context().post(WorldEvent::cutscene(kCutscene, pack::kPortArrivalPart, -1, -1, -1));
        }
        // The boss is detected by layer, so any arena whose code maps to layer 17 posts the boss
        // part.
        if (arenas_ && arenaCount_ > 0 && arenas_[arenaIndex(arena)].layerIndex == kBossLayer) {
            stopHeroLoopSounds();
            context().post(WorldEvent::cutscene(kCutscene, pack::kPortBossPart, -1, -1, -1));
        }
    }
    // Theme 1 plays while the actor manager reports a boss type. Otherwise, including when there
    // is no manager, theme 0 plays.
    const int boss = actorManager_ ? actorManager_->bossTypeCode() : -1;
    context().sound().setTheme(res::Id(pack::kPortThemeFolder, boss < 0 ? 0 : 1));
}

}  // namespace vosk
