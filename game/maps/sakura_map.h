#pragma once

#include "game/maps/map.h"
#include "game/maps/two_player_map.h"

namespace vosk {

// The cherry grove, the story's last place: map type 8 (its arenas) and, as SakuraMapVariant,
// map type 9 (the boss's arena). Back to front: a backdrop, two tiled rows at 0.6 and 0.8 of
// the world's speed, each arena's scenery at its place in the world; in front a tiled row at
// 1.5. Blossom petals fall over the arena all the time.
class SakuraMap : public Map {
  public:
    static constexpr int kLayers = 7;
    static constexpr int kTiles = 40;
    static constexpr int kPlace = 8;
    static constexpr int kBossPlace = 9;
    static constexpr int kStartPetals = 40;
    static constexpr float kPetalInterval = 0.05f;
    // Layer indices.
    static constexpr int kBackdrop = 0;
    static constexpr int kBackRow = 1;
    static constexpr int kMiddleRow = 2;
    static constexpr int kFrontRow = 3;
    static constexpr int kGroveLayer = 4;
    static constexpr int kSurvivalLayer = 5;
    static constexpr int kBossLayer = 6;

    // mapType: 8 or 9, the map group whose entries the map plays.
    SakuraMap(WorldContext& context, int levelNumber, int arenaCode, int ignored, int mapType);
    // A two-player side: map type 8.
    SakuraMap(WorldContext& context, int levelNumber, int arenaCode, const MapBuild& build);
    ~SakuraMap() override;

    void buildLayers() override;
    // Two petals each time the timer runs out, then the timer starts again.
    void updatePlace(float dt) override;
    void drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>& rect,
                        const Transform& transform) override;
    void buildArenas() override;
    void onArenaStart(int arena) override;

    int mapType() const { return mapType_; }
    float effectTimer() const { return effectTimer_; }

    static int layerOfArenaCode(int code);
    static int transitOfArenaCode(int code);

  protected:
    SakuraMap(WorldContext& context, int levelNumber, int arenaCode, int mapType,
              const MapBuild& build);

    // The boss's music while a boss is on the field.
    void playTheme();
    // A whole x from left to right; left itself when the range is empty.
    float randomX(float left, float right) const;

    float effectTimer_ = 0;
    int mapType_ = kPlace;

  private:
    void drawRow(int layer, float factor, const Vec2<float>& offset, const Transform& t);
};

// The boss's arena (map type 9): it opens with the chapter's cutscene in the quest, and the
// heroes' power buttons start no gesture there.
class SakuraMapVariant : public SakuraMap {
  public:
    SakuraMapVariant(WorldContext& context, int levelNumber, int arenaCode, int ignored);
    ~SakuraMapVariant() override;

    void onArenaStart(int arena) override;
};

using SakuraMapMultiplayerServer = TwoPlayerMap<SakuraMap, MapClass::SakuraMapMultiplayerServer>;
using SakuraMapMultiplayerClient = TwoPlayerMap<SakuraMap, MapClass::SakuraMapMultiplayerClient>;

}  // namespace vosk
