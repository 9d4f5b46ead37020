#pragma once

#include "game/maps/map.h"
#include "game/maps/two_player_map.h"

namespace vosk {

// The stairway (map type 7, map group 7), the story's climb and the tower's place. Its arenas
// alternate: landings at even positions, flights of stairs (the transit arenas between two
// landings) at odd ones. Each pair is drawn 378 units above the pair before it, and while the
// hero walks up a flight the scene sinks by 378 units with its progress, so the hero climbs on
// one ground line. Back to front: a backdrop, a distant row at 0.8 of the world's speed, each
// arena's back picture; in front, each landing's front picture.
class StairwayMap : public Map {
  public:
    static constexpr int kLayers = 18;
    static constexpr int kPlace = 7;
    static constexpr float kRise = 378;
    // A flight lifts the scene between these distances from its left and its right bound.
    static constexpr float kClimbStart = 150;
    static constexpr float kClimbEnd = 165;
    // Layer indices.
    static constexpr int kBackdrop = 0;
    static constexpr int kDistant = 1;
    static constexpr int kSticksLayer = 12;
    static constexpr int kFlightLayer = 16;

    StairwayMap(WorldContext& context, int levelNumber, int arenaCode);
    StairwayMap(WorldContext& context, int levelNumber, int arenaCode, const MapBuild& build);
    ~StairwayMap() override;

    void buildLayers() override;
    void updatePlace(float /*dt*/) override {}
    void drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>& rect,
                        const Transform& transform) override;
    void buildArenas() override;
    // Refused on the current flight and, from a landing, over the flight that follows it.
    void spawnEffect(EffectKind kind, const EffectSpawn& e) override;
    bool isFixedCameraArena() override;
    void onArenaStart(int arena) override;

    // How far the scene has sunk below the current pair's height with the controlled hero at
    // heroX: 0 to kRise.
    float climbAt(float heroX) const;
    // climbAt with the controlled hero's x.
    float climb();
    // Where arena k is drawn for a scroll offset.
    Vec2<float> stairPosition(int k, const Vec2<float>& offset);
    // Whether an effect of kind 3 or 4 at x falls on a flight.
    bool refusesEffectAt(float x) const;

    static int layerOfArenaCode(int code);
    static int transitOfArenaCode(int code);
};

using StairwayMapMultiplayerServer =
    TwoPlayerMap<StairwayMap, MapClass::StairwayMapMultiplayerServer>;
using StairwayMapMultiplayerClient =
    TwoPlayerMap<StairwayMap, MapClass::StairwayMapMultiplayerClient>;

}  // namespace vosk
