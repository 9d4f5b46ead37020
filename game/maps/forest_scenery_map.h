#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/maps/map.h"

namespace vosk {

// A piece of drifting or tiled scenery, placed by its left-bottom corner. picture is an offset
// into the place's layer list; -1 is a gap of width units.
struct SceneryTile {
    int32_t picture = -1;
    float x = 0;
    float y = 0;
    float width = 0;
};

// The bamboo forest's scenery, for the forest itself and for the places that play on it (the
// tutorial). Back to front: a backdrop, three drifting pieces, a second backdrop and each
// arena's scenery; a middle row of 50 tiles creeping right; a front row of 40 tiles moving
// 1.5 times as fast as the world. The place names its layers; the middle and front rows come
// after its arena pictures.
class ForestSceneryMap : public Map {
  public:
    static constexpr int kDrifters = 3;
    static constexpr int kMiddleTiles = 50;
    static constexpr int kFrontTiles = 40;
    // Layer indices.
    static constexpr int kBackdrop = 0;
    static constexpr int kFirstDrifter = 1;
    static constexpr int kSecondBackdrop = 4;

    // One layer's picture, {folder, res}, and whether it is an animation.
    struct LayerSource {
        uint16_t folder, res;
        bool animated;
    };

    // An arena code of a place's own, past the forest's, and the layer it shows.
    struct ArenaCode {
        int code, layer;
    };
    // Where a place's arenas come from: its map group in the mode's arena table, its transit
    // layer, its name for the log, and its own arena codes.
    struct ArenaSource {
        int group;
        int transitLayer;
        const char* place;
        const ArenaCode* ownCodes;
        size_t ownCodeCount;
    };
    // Arena codes 1 to 5 show the forest's arena pictures, the layers after the second
    // backdrop; then the place's own codes; every other code is a transit arena.
    static int layerOfArenaCode(int code, const ArenaSource& source);
    // 1 for a transit arena, else 0.
    static int transitOfArenaCode(int code, const ArenaSource& source);

    ~ForestSceneryMap() override;

    void updatePlace(float dt) override;
    void drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>& rect,
                        const Transform& transform) override;
    // Drops the rightmost drifter and appends a new one at the left.
    virtual void advanceDrifters();
    // Drops the rightmost middle tile and appends a new one at the left.
    virtual void advanceMiddleTiles();

    const SceneryTile& drifter(int i) const { return drifters_[i]; }
    const SceneryTile& middleTile(int i) const { return middleTiles_[i]; }

  protected:
    // middleTile and frontTile: the layer indices of the two rows; layers the place's count.
    ForestSceneryMap(int levelNumber, int layers, int middleTile, int frontTile);

    // The place's layers from its sources, then the drifters and the middle row laid out.
    void buildScenery(const LayerSource* sources);

    // The arenas, side by side from x = 0, each as wide as its layer: in a challenge the
    // challenge's arena, in a two-player level one transit arena, else the place's entries
    // among the first counted of the mode's table. Without any, one transit arena and one
    // ERROR line.
    void buildArenaList(const ArenaSource& source, int counted);

  private:
    int sceneryLayers_;
    int middleTileLayer_;
    int frontTileLayer_;
    std::unique_ptr<SceneryTile[]> drifters_;
    std::unique_ptr<SceneryTile[]> middleTiles_;
};

}  // namespace vosk
