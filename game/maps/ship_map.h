#pragma once

#include <memory>

#include "game/maps/forest_scenery_map.h"
#include "game/maps/map.h"
#include "game/maps/two_player_map.h"

namespace vosk {

// The ship, the story's fourth place (map type 4, map group 4). Back to front: a still
// backdrop and each arena's back picture; a middle row of deck tiles creeping right under the
// actors; each arena's front picture and a front row of tiles over the heroes. The sticks arena
// fixes the camera, the boss arena keeps a margin on its right. In quest mode cutscene 95 opens
// the first arena and leads into story event -9995, after which two crates of the first
// arena's picture are gone.
class ShipMap : public Map {
  public:
    static constexpr int kLayers = 15;
    static constexpr int kTiles = 50;
    static constexpr int kPlace = 4;
    static constexpr int kCrateEvent = -9995;
    // Layer indices.
    static constexpr int kBackdrop = 0;
    static constexpr int kMiddleTile = 1;
    static constexpr int kFrontTile = 2;
    static constexpr int kFirstArenaLayer = 3;
    static constexpr int kSticksLayer = 7;
    static constexpr int kBossLayer = 11;
    static constexpr int kTransitLayer = 13;
    // The keys of the two crates story event -9995 takes out of the first arena's picture.
    static constexpr int kCrateKeys[2] = {0, 17};

    ShipMap(WorldContext& context, int levelNumber, int arenaCode);
    ShipMap(WorldContext& context, int levelNumber, int arenaCode, const MapBuild& build);
    ~ShipMap() override;

    void buildLayers() override;
    // Both rows creep right; each jumps back a tile once it has passed the last arena.
    void updatePlace(float dt) override;
    void drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>& rect,
                        const Transform& transform) override;
    void buildArenas() override;
    bool isFixedCameraArena() override;
    bool hasRightMargin() override;
    void onArenaStart(int arena) override;
    void onStoryEvent(int event, bool finished) override;
    // Drop the rightmost tile (0) of a row and append one more at its left end (49).
    virtual void advanceFrontTiles();
    virtual void advanceMiddleTiles();

    static int layerOfArenaCode(int code);
    static int transitOfArenaCode(int code);

    const SceneryTile& frontTile(int i) const { return frontTiles_[i]; }
    const SceneryTile& middleTile(int i) const { return middleTiles_[i]; }

  private:
    void advanceRow(SceneryTile* row, int layerOffset);
    void creepRow(SceneryTile* row, float dt, void (ShipMap::*advance)());
    void drawRow(const SceneryTile* row, int layerOffset, const Vec2<float>& offset,
                 const Transform& transform);
    bool currentArenaHasLayer(int layer) const;

    std::unique_ptr<SceneryTile[]> frontTiles_;
    std::unique_ptr<SceneryTile[]> middleTiles_;
};

using ShipMapMultiplayerServer = TwoPlayerMap<ShipMap, MapClass::ShipMapMultiplayerServer>;
using ShipMapMultiplayerClient = TwoPlayerMap<ShipMap, MapClass::ShipMapMultiplayerClient>;

}  // namespace vosk
