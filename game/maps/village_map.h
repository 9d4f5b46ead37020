#pragma once

#include <memory>

#include "game/maps/forest_scenery_map.h"
#include "game/maps/map.h"
#include "game/maps/two_player_map.h"

namespace vosk {

// The village, the story's second place (map type 2, map group 2). Back to front: each arena's
// own scenery at its place in the world, nothing in the middle, and a still row of 60 random
// front pieces drawn 1.5 times as fast as the world. In quest mode it opens with cutscene 89
// and closes with its part 4, which leads on to the next level.
class VillageMap : public Map {
  public:
    static constexpr int kLayers = 13;
    static constexpr int kFrontTiles = 60;
    static constexpr int kPlace = 2;
    // Layer indices.
    static constexpr int kSticksLayer = 4;
    static constexpr int kTransitLayer = 8;
    static constexpr int kFirstFrontPicture = 9;
    static constexpr int kFrontPictures = 4;

    VillageMap(WorldContext& context, int levelNumber, int arenaCode);
    VillageMap(WorldContext& context, int levelNumber, int arenaCode, const MapBuild& build);
    ~VillageMap() override;

    void buildLayers() override;
    void updatePlace(float /*dt*/) override {}
    void drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>& rect,
                        const Transform& transform) override;
    void buildArenas() override;
    bool isFixedCameraArena() override;
    void onArenaStart(int arena) override;
    void startNextLevel(int levelNumber) override;
    // Drops the leftmost front piece and appends a new one where the last one ends.
    virtual void advanceFrontTiles();

    static int layerOfArenaCode(int code);
    static int transitOfArenaCode(int code);

    const SceneryTile& frontTile(int i) const { return frontTiles_[i]; }

  private:
    std::unique_ptr<SceneryTile[]> frontTiles_;
};

using VillageMapMultiplayerServer = TwoPlayerMap<VillageMap, MapClass::VillageMapMultiplayerServer>;
using VillageMapMultiplayerClient = TwoPlayerMap<VillageMap, MapClass::VillageMapMultiplayerClient>;

}  // namespace vosk
