#pragma once

#include <memory>

#include "game/maps/forest_scenery_map.h"
#include "game/maps/map.h"
#include "game/maps/two_player_map.h"

namespace vosk {

// The port, the story's third place (map type 3, map group 3). Back to front: a backdrop, a
// second backdrop, eight pictures drifting right over them, and each arena's back picture;
// in front, each arena's front picture. Most arena kinds report their bounds 50 units in (or,
// for a transit arena, out) from the stored ones, so the fight keeps clear of the quays'
// edges. In quest mode cutscene 92 opens at its third arena (part 0) and at the boss (part 1).
class PortMap : public Map {
  public:
    static constexpr int kLayers = 20;
    static constexpr int kDrifters = 8;
    static constexpr int kPlace = 3;
    // Layer indices.
    static constexpr int kBackdrop = 0;
    static constexpr int kFirstDrifter = 1;
    static constexpr int kSecondBackdrop = 4;
    static constexpr int kSticksLayer = 13;
    static constexpr int kBossLayer = 17;
    static constexpr int kTransitLayer = 19;

    PortMap(WorldContext& context, int levelNumber, int arenaCode);
    PortMap(WorldContext& context, int levelNumber, int arenaCode, const MapBuild& build);
    ~PortMap() override;

    void buildLayers() override;
    void updatePlace(float dt) override;
    void drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>& rect,
                        const Transform& transform) override;
    void buildArenas() override;
    // The current arena's bounds moved by its kind; after the last arena, the last one's.
    float currentArenaLeft() override;
    float currentArenaRight() override;
    // The stored limits moved by the current arena's kind; unmoved outside the list.
    float scrollLeftLimit() override;
    float scrollRightLimit() override;
    bool isFixedCameraArena() override;
    void onArenaStart(int arena) override;
    // Drops the rightmost drifter (0) and appends a new one at the left (7).
    virtual void advanceDrifters();

    static int layerOfArenaCode(int code);
    static int transitOfArenaCode(int code);
    // How far an arena of a layer reports its left and right bounds from the stored ones.
    static float leftShift(int layer);
    static float rightShift(int layer);

    const SceneryTile& drifter(int i) const { return drifters_[i]; }

  private:
    std::unique_ptr<SceneryTile[]> drifters_;
};

using PortMapMultiplayerServer = TwoPlayerMap<PortMap, MapClass::PortMapMultiplayerServer>;
using PortMapMultiplayerClient = TwoPlayerMap<PortMap, MapClass::PortMapMultiplayerClient>;

}  // namespace vosk
