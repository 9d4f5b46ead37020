#pragma once

#include "game/maps/map.h"
#include "game/maps/two_player_map.h"

namespace vosk {

// The ship's dungeon (map type 5, map group 5): a level of one arena whose look its arena code
// picks, an ordinary hold, the sticks arena with a fixed camera or the survival arena. The front
// pictures move faster than the camera. In quest mode cutscene 98 opens an ordinary arena (part
// 0) and follows the sticks arena (part 1).
class ShipDungeonMap : public Map {
  public:
    static constexpr int kLayers = 6;
    static constexpr int kPlace = 5;
    // Layer indices: the back pictures; each one's front picture is the next layer.
    static constexpr int kHoldLayer = 0;
    static constexpr int kSticksLayer = 2;
    static constexpr int kSurvivalLayer = 4;
    // How much faster than the camera the front pictures move.
    static constexpr float kFrontFactor = 1.295f;
    static constexpr float kSurvivalFrontFactor = 1.155f;

    ShipDungeonMap(WorldContext& context, int levelNumber, int arenaCode);
    ShipDungeonMap(WorldContext& context, int levelNumber, int arenaCode, const MapBuild& build);
    ~ShipDungeonMap() override;

    void buildLayers() override;
    void updatePlace(float /*dt*/) override {}
    void drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>& rect,
                        const Transform& transform) override;
    void buildArenas() override;
    // Also after the one arena has been left, while the next level is pending.
    bool isFixedCameraArena() override;
    void onArenaStart(int arena) override;
    void startNextLevel(int levelNumber) override;

    static int layerOfArenaCode(int code);
    static int transitOfArenaCode(int code);
};

using ShipDungeonMapMultiplayerServer =
    TwoPlayerMap<ShipDungeonMap, MapClass::ShipDungeonMapMultiplayerServer>;
using ShipDungeonMapMultiplayerClient =
    TwoPlayerMap<ShipDungeonMap, MapClass::ShipDungeonMapMultiplayerClient>;

}  // namespace vosk
