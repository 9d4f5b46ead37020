#pragma once

#include <cstdint>
#include <memory>

#include "game/maps/forest_scenery_map.h"
#include "game/maps/map.h"
#include "game/maps/two_player_map.h"

namespace vosk {

// The bamboo forest, the story's first place (map type 1, and every type without a place of
// its own), on the forest's scenery. Its arenas are the forest's entries of the mode's arena
// table, side by side from x = 0, each as wide as its layer.
class BambooForestMap : public ForestSceneryMap {
  public:
    static constexpr int kLayers = 14;
    // Layer indices past the scenery's own.
    static constexpr int kTransitLayer = 11;
    static constexpr int kBossLayer = 10;
    static constexpr int kMiddleTile = 12;
    static constexpr int kFrontTile = 13;

    BambooForestMap(WorldContext& context, int levelNumber, int arenaCode);
    BambooForestMap(WorldContext& context, int levelNumber, int arenaCode, const MapBuild& build);
    ~BambooForestMap() override;

    void buildLayers() override;
    void buildArenas() override;
    void goToNextArena() override;
    void onArenaStart(int arena) override;
    // An arena code's layer and transit flag.
    static int layerOfArenaCode(int code);
    static int transitOfArenaCode(int code);

  protected:
    // Entries of the mode's entry list the place looks at: all of them once the third power
    // is active, else those before the level that grants it.
    int countedEntries() const;

  private:
    // The start arena by mode; may rewrite the level number (quest).
    void chooseStartArena();

    // Hands the level on: level 2 (the quest before the third power) goes straight to the
    // App, every other through startNextLevel. Later calls post the same level again.
    void postNextLevel(int level, bool direct);

    // The level posted once the last arena is left; -1 before.
    int postedLevel_ = -1;
    bool postedDirect_ = false;
};

using BambooForestMapMultiplayerServer =
    TwoPlayerMap<BambooForestMap, MapClass::BambooForestMapMultiplayerServer>;
using BambooForestMapMultiplayerClient =
    TwoPlayerMap<BambooForestMap, MapClass::BambooForestMapMultiplayerClient>;

}  // namespace vosk
