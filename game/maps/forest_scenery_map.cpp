/*
 * Builds and runs the bamboo forest's moving scenery. buildScenery fills the place's layers from
 * its sources and lays out three drifters and a row of 50 middle tiles, so it has to run before
 * anything is updated or drawn. updatePlace moves both rows to the right each frame. Once a row's
 * first tile passes its limit, it is recycled to the left end. drawLayerGroup paints three depth
 * groups from these arrays and the arena list.
 */
#include "game/maps/forest_scenery_map.h"

#include "engine/scene/composition.h"
#include "engine/scene/resource_id.h"
#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/config/game_configs.h"

namespace vosk {

namespace {

// Speeds in units per second: the drifters move 20, so at dt = 1/30 they move about 0.67 per
// frame. The middle row creeps 10. The front row moves with 1.5 times the world offset.
constexpr float kDrift = 20;
constexpr float kCreep = 10;
constexpr float kFrontFactor = 1.5f;

// The ground height is read before the Map base is built, because the base takes it as an
// argument.
float groundOfForest(const WorldContext& context) {
    return context.configs().bambooForest().map_ground_height.value();
}

}  // namespace

ForestSceneryMap::ForestSceneryMap(WorldContext& context, int levelNumber, int layers,
                                   int middleTile, int frontTile, const MapBuild& build)
    : Map(context, levelNumber, groundOfForest(context), build),
      sceneryLayers_(layers),
      middleTileLayer_(middleTile),
      frontTileLayer_(frontTile),
      drifters_(std::make_unique<SceneryTile[]>(kDrifters)),
      middleTiles_(std::make_unique<SceneryTile[]>(kMiddleTiles)) {}

ForestSceneryMap::~ForestSceneryMap() = default;

// sources must hold at least sceneryLayers_ entries, one per layer index.
void ForestSceneryMap::buildScenery(const LayerSource* sources) {
    allocateLayers(sceneryLayers_);
    for (int i = 0; i < sceneryLayers_; ++i) {
        const LayerSource& s = sources[i];
        setLayer(s.animated, i, getComposition(res::Id(s.folder, s.res)));
    }
    // With a chance of 100, the roll next() % 100 (0 to 99) always passes, so while these stay at
    // 100 each drifter gets a picture on its first attempt.
    for (int i = kFirstDrifter; i < kFirstDrifter + kDrifters; ++i)
        layers_[i].pickChance = 100;
    // The drifters start as gaps at x 0 with no width. Three advances then push each seed out, so
    // every slot ends up freshly generated.
    for (int i = 0; i < kDrifters; ++i)
        drifters_[i] = SceneryTile{-1, 0, 0, 0};
    for (int i = 0; i < kDrifters; ++i)
        advanceDrifters();
    const float w = layers_[middleTileLayer_].width;
    for (int i = 0; i < kMiddleTiles; ++i)
        middleTiles_[i] = SceneryTile{-1, kMiddleTiles * w, 0, 0};
    for (int i = 0; i < kMiddleTiles; ++i)
        advanceMiddleTiles();
}

void ForestSceneryMap::advanceDrifters() {
    drifters_[0] = drifters_[1];
    drifters_[1] = drifters_[2];
    // If neither attempt picks a picture, the tile stays -1: a gap with a random width.
    int picture = -1;
    for (int attempt = 0; attempt < 2 && picture < 0; ++attempt) {
        const int a = static_cast<int>(context().random().next() % kDrifters);
        if (context().random().next() % 100 < layers_[kFirstDrifter + a].pickChance)
            picture = a;
    }
    SceneryTile& tile = drifters_[2];
    const SceneryTile& before = drifters_[1];
    tile.picture = picture;
    // 150 - (0 to 150) gives an offset of 0 to 150 added to the previous tile's x minus its width.
    // y is 110 to 230, and a gap's width is 100 to 200.
    tile.x = before.x - before.width + static_cast<float>(150 - context().random().next() % 151);
    tile.y = static_cast<float>(110 + context().random().next() % 121);
    tile.width = picture >= 0 ? layers_[kFirstDrifter + picture].width
                              : static_cast<float>(100 + context().random().next() % 101);
}

void ForestSceneryMap::advanceMiddleTiles() {
    for (int k = 0; k + 1 < kMiddleTiles; ++k)
        middleTiles_[k] = middleTiles_[k + 1];
    // After the shift, index kMiddleTiles - 2 holds the tile that was last, so the new tile joins
    // on to it.
    const SceneryTile& before = middleTiles_[kMiddleTiles - 2];
    middleTiles_[kMiddleTiles - 1] =
        SceneryTile{0, before.x - before.width, before.y, layers_[middleTileLayer_].width};
}

void ForestSceneryMap::updatePlace(float dt) {
    for (int i = 0; i < kDrifters; ++i)
        drifters_[i].x += kDrift * dt;
    // The first drifter is recycled only after its x passes the screen width. Recycling drops it
    // and generates a new one at index 2.
    if (drifters_[0].x > screenWidth_)
        advanceDrifters();
    SceneryTile& first = middleTiles_[0];
    first.x += kCreep * dt;
    for (int k = 1; k < kMiddleTiles; ++k)
        middleTiles_[k].x = first.x - static_cast<float>(k) * first.width;
    // The row's limit is the right edge of the last arena, or 0 if there are no arenas.
    const float end = arenas_ && arenaCount_ > 0 ? arenas_[arenaCount_ - 1].right : 0;
    if (middleTiles_[0].x > end)
        advanceMiddleTiles();
}

void ForestSceneryMap::drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>&,
                                      const Transform& t) {
    // Nothing is drawn until buildScenery has allocated all the place's layers.
    if (!layers_ || layerCount_ < sceneryLayers_)
        return;
    switch (group) {
        case 0:
            // The backdrops and drifters are drawn in screen coordinates, unaffected by offset.
            // The arenas are shifted by offset.
            drawLayer(kBackdrop, {0, 0}, t);
            for (int i = 0; i < kDrifters; ++i) {
                const SceneryTile& d = drifters_[i];
                if (d.picture != -1 && d.x < screenWidth_ && d.x + d.width >= 0)
                    drawLayer(kFirstDrifter + d.picture, {d.x, d.y}, t);
            }
            drawLayer(kSecondBackdrop, {0, 0}, t);
            for (int i = 0; i < arenaCount_; ++i)
                drawLayer(arenas_[i].layerIndex, {offset.x + arenas_[i].left, offset.y}, t);
            break;
        case 1:
            for (int i = 0; i < kMiddleTiles; ++i) {
                const SceneryTile& m = middleTiles_[i];
                // Middle tiles move with the world offset, and only those overlapping the screen
                // are drawn.
                const Vec2<float> at(offset.x + m.x, offset.y + m.y);
                if (m.picture != -1 && at.x < screenWidth_ && at.x + m.width >= 0)
                    drawLayer(middleTileLayer_ + m.picture, at, t);
            }
            break;
        case 2: {
            const float w = layers_[frontTileLayer_].width;
            for (int k = 0; k < kFrontTiles; ++k) {
                // The front row shifts 1.5 times the offset. For example, an offset of -100 moves
                // it by -150, and its tiles are w apart.
                const Vec2<float> at(kFrontFactor * offset.x + static_cast<float>(k) * w,
                                     kFrontFactor * offset.y);
                if (at.x < screenWidth_ && at.x + w >= 0)
                    drawLayer(frontTileLayer_, at, t);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace vosk
