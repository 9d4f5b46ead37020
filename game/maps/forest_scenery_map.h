#pragma once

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
    ForestSceneryMap(WorldContext& context, int levelNumber, int layers, int middleTile,
                     int frontTile, const MapBuild& build = MapBuild());

    // The place's layers from its sources, then the drifters and the middle row laid out.
    void buildScenery(const LayerSource* sources);

  private:
    int sceneryLayers_;
    int middleTileLayer_;
    int frontTileLayer_;
    std::unique_ptr<SceneryTile[]> drifters_;
    std::unique_ptr<SceneryTile[]> middleTiles_;
};

}  // namespace vosk
