/*
 * Builds the ship deck: a fixed backdrop, two rows of tiles that creep to the right, and a row of
 * arenas from the arena table, each drawn with its back and front picture. Arena codes map to back
 * layers through kCodes, with kTransitLayer as the kind given to kArenas. updatePlace moves both
 * tile rows each frame and recycles a tile once it passes the last arena's right edge.
 * drawLayerGroup paints them in three groups. In quest mode onArenaStart posts the opening
 * cutscene and the crate story event, and onStoryEvent then removes the crates from the first
 * arena's picture.
 */
#include "game/maps/ship_map.h"

#include <iterator>

#include "engine/scene/composition.h"
#include "engine/scene/node.h"
#include "engine/scene/resource_id.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/config/game_configs.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero_manager.h"

namespace vosk {

namespace {

// Tile rows move right at 10 units per second, so at dt 1/30 they move one third of a unit per
// frame.
constexpr float kCreep = 10;
constexpr int kCutscene = pack::kShipStoryFolder;
constexpr uint16_t kThemeFolder = pack::kShipDeckThemeFolder;

constexpr uint16_t kDeck = pack::kShipDeckFolder;
// {folder, res} by layer: backdrop, the two tiles, then each arena kind's back and front.
const res::Id kLayerSources[ShipMap::kLayers] = {{kDeck, 0},  {kDeck, 2},  {kDeck, 1},  {kDeck, 3},
                                                 {kDeck, 4},  {kDeck, 5},  {kDeck, 6},  {kDeck, 13},
                                                 {kDeck, 14}, {kDeck, 11}, {kDeck, 12}, {kDeck, 7},
                                                 {kDeck, 8},  {kDeck, 9},  {kDeck, 10}};

// Pairs of arena code and back layer. A back's front picture is the layer after it.
const Map::ArenaCode kCodes[] = {{1, ShipMap::kFirstArenaLayer},
                                 {2, 5},
                                 {50, ShipMap::kSticksLayer},
                                 {90, 9},
                                 {1000, ShipMap::kBossLayer}};
const Map::ArenaSource kArenas = {ShipMap::kPlace, ShipMap::kTransitLayer, "The ship", kCodes,
                                  std::size(kCodes)};

float groundOfShip(const WorldContext& context) {
    return context.configs().ship().map_ground_height.value();
}

}  // namespace

int ShipMap::layerOfArenaCode(int code) {
    return Map::layerOfArenaCode(code, kArenas);
}

int ShipMap::transitOfArenaCode(int code) {
    return Map::transitOfArenaCode(code, kArenas);
}

ShipMap::ShipMap(WorldContext& context, int levelNumber, int arenaCode)
    : ShipMap(context, levelNumber, arenaCode, MapBuild()) {}

ShipMap::ShipMap(WorldContext& context, int levelNumber, int arenaCode, const MapBuild& build)
    : Map(context, levelNumber, groundOfShip(context), build) {
    enterPlace(PlaceId::Ship, arenaCode, build, kPlace);
    // buildLayers writes into both rows, so they must exist before it runs.
    frontTiles_ = std::make_unique<SceneryTile[]>(kTiles);
    middleTiles_ = std::make_unique<SceneryTile[]>(kTiles);
    setColorsOf(context.configs().ship(), build);
    // Unlike the port, the waves are in place before the arena's start.
    startPlace(build, StartEnd::ArenaStart);
}

ShipMap::~ShipMap() = default;

// ---- Layers and tile rows ----

void ShipMap::buildLayers() {
    allocateLayers(kLayers);
    for (int i = 0; i < kLayers; ++i)
        setLayer(true, i, getComposition(kLayerSources[i]));
    layers_[kMiddleTile].pickChance = 100;
    layers_[kFrontTile].pickChance = 100;
    // Each tile starts with picture -1, which drawRow skips. The kTiles calls to advance that
    // follow push picture-0 tiles in from the end, so afterwards every slot holds a placed tile.
    for (int i = 0; i < kTiles; ++i)
        frontTiles_[i] = SceneryTile{-1, kTiles * layers_[kFrontTile].width, 0, 0};
    for (int i = 0; i < kTiles; ++i)
        advanceFrontTiles();
    for (int i = 0; i < kTiles; ++i)
        middleTiles_[i] = SceneryTile{-1, kTiles * layers_[kMiddleTile].width, 0, 0};
    for (int i = 0; i < kTiles; ++i)
        advanceMiddleTiles();
}

// Drops row[0], shifts the rest down, and appends a new picture-0 tile one width to the left of
// the tile before it, with that tile's y. Needs at least two tiles.
void ShipMap::advanceRow(SceneryTile* row, int layerOffset) {
    for (int k = 0; k + 1 < kTiles; ++k)
        row[k] = row[k + 1];
    const SceneryTile& before = row[kTiles - 2];
    SceneryTile& tile = row[kTiles - 1];
    tile.picture = 0;
    tile.x = before.x - before.width;
    tile.y = before.y;
    tile.width = layers_[layerOffset].width;
}

void ShipMap::advanceFrontTiles() {
    advanceRow(frontTiles_.get(), kFrontTile);
}

void ShipMap::advanceMiddleTiles() {
    advanceRow(middleTiles_.get(), kMiddleTile);
}

// Moves the first tile right by kCreep × dt and lays the others out leftward by the first tile's
// width. For example, first.x 100 with width 64 puts row[1] at 36 and row[2] at -28. Once the
// first tile passes the last arena's right edge (0 when there are no arenas), the advance function
// drops it.
void ShipMap::creepRow(SceneryTile* row, float dt, void (ShipMap::*advance)()) {
    SceneryTile& first = row[0];
    first.x += kCreep * dt;
    for (int k = 1; k < kTiles; ++k)
        row[k].x = first.x - static_cast<float>(k) * first.width;
    const float end = arenas_ && arenaCount_ > 0 ? arenas_[arenaCount_ - 1].right : 0;
    if (first.x > end)
        (this->*advance)();
}

void ShipMap::updatePlace(float dt) {
    creepRow(frontTiles_.get(), dt, &ShipMap::advanceFrontTiles);
    creepRow(middleTiles_.get(), dt, &ShipMap::advanceMiddleTiles);
}

void ShipMap::drawRow(const SceneryTile* row, int layerOffset, const Vec2<float>& offset,
                      const Transform& t) {
    for (int k = 0; k < kTiles; ++k) {
        const SceneryTile& tile = row[k];
        const float x = offset.x + tile.x;
        // Skips unset tiles and tiles wholly off screen. A tile is drawn when its left edge is
        // below screenWidth_ and its right edge is at or past 0.
        if (tile.picture != -1 && x < screenWidth_ && x + tile.width >= 0)
            drawLayer(tile.picture + layerOffset, {x, offset.y + tile.y}, t);
    }
}

void ShipMap::drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>&,
                             const Transform& t) {
    if (!layers_ || layerCount_ < kLayers)
        return;
    // The backdrop is drawn at (0, 0), unaffected by the camera. The arena backs follow the
    // offset. Group 2 paints the front row last, over the arena fronts.
    if (group == 0) {
        drawLayer(kBackdrop, {0, 0}, t);
        for (int i = 0; i < arenaCount_; ++i)
            drawLayer(arenas_[i].layerIndex, {offset.x + arenas_[i].left, offset.y}, t);
    } else if (group == 1) {
        drawRow(middleTiles_.get(), kMiddleTile, offset, t);
    } else if (group == 2) {
        for (int i = 0; i < arenaCount_; ++i) {
            const int layer = arenas_[i].layerIndex;
            // Backs are the odd layers from kFirstArenaLayer to kTransitLayer, and each front is
            // the next layer index.
            if (layer >= kFirstArenaLayer && layer <= kTransitLayer && layer % 2 == 1)
                drawLayer(layer + 1, {offset.x + arenas_[i].left, offset.y}, t);
        }
        drawRow(frontTiles_.get(), kFrontTile, offset, t);
    }
}

// ---- Arenas and story ----

void ShipMap::buildArenas() {
    buildArenaList(kArenas, countedEntries(ArenaTable::kEntries));
}

// Gives false for an index outside the list, so unlike the dungeon the camera is not fixed once
// the arena is left.
bool ShipMap::currentArenaHasLayer(int layer) const {
    return arenas_ && currentArena_ >= 0 && currentArena_ < arenaCount_ &&
           arenas_[currentArena_].layerIndex == layer;
}

bool ShipMap::isFixedCameraArena() {
    return currentArenaHasLayer(kSticksLayer);
}

bool ShipMap::hasRightMargin() {
    return currentArenaHasLayer(kBossLayer);
}

void ShipMap::onArenaStart(int arena) {
    const Profile& p = context().profile();
    if (p.play.gameMode == GameMode::Quest) {
        // The game keeps one pending call: when both come due, the first one plays.
        if (arena == 0) {
            if (p.story.resumeCheckpoint) {
                context().post(WorldEvent::storyEvent(kCrateEvent, 0));
            } else {
                stopHeroLoopSounds();
                context().post(
                    WorldEvent::cutscene(kCutscene, pack::kShipOpeningPart, -1, -1, kCrateEvent));
            }
        }
        // The boss cutscene plays only when the arena uses the boss layer and the game is not
        // resuming from a checkpoint.
        if (arenas_ && arenaCount_ > 0 && arenas_[arenaIndex(arena)].layerIndex == kBossLayer &&
            !p.story.resumeCheckpoint) {
            stopHeroLoopSounds();
            context().post(WorldEvent::cutscene(kCutscene, pack::kShipBossPart, -1, -1, -1));
        }
    }
    const int boss = actorManager_ ? actorManager_->bossTypeCode() : -1;
    context().sound().setTheme(res::Id(kThemeFolder, boss < 0 ? 0 : 1));
}

void ShipMap::onStoryEvent(int event, bool finished) {
    // Acts only on the crate event before it has finished, and only once the first arena's layer
    // has been built.
    if (event != kCrateEvent || finished || !layers_ || layerCount_ <= kFirstArenaLayer)
        return;
    Node* picture = layers_[kFirstArenaLayer].node.get();
    if (!picture)
        return;
    // A second call, or a picture without the crates, finds nothing to take.
    for (int key : kCrateKeys)
        picture->removeChild(key);
}

}  // namespace vosk
