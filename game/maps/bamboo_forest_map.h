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

// The bamboo forest, the story's first place (map type 1, and every type without a place of
// its own). Back to front: a backdrop, three drifting pieces, a second backdrop and each
// arena's scenery; a middle row of 50 tiles creeping right; a front row of 40 tiles moving
// 1.5 times as fast as the world. Its arenas are the forest's entries of the mode's arena
// table, side by side from x = 0, each as wide as its layer.
class BambooForestMap : public Map {
  public:
    static constexpr int kLayers = 14;
    static constexpr int kDrifters = 3;
    static constexpr int kMiddleTiles = 50;
    static constexpr int kFrontTiles = 40;
    // Layer indices.
    static constexpr int kBackdrop = 0;
    static constexpr int kFirstDrifter = 1;
    static constexpr int kSecondBackdrop = 4;
    static constexpr int kTransitLayer = 11;
    static constexpr int kBossLayer = 10;
    static constexpr int kMiddleTile = 12;
    static constexpr int kFrontTile = 13;

    BambooForestMap(int levelNumber, int arenaCode);
    ~BambooForestMap() override;

    void buildLayers() override;
    void updatePlace(float dt) override;
    void drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>& rect,
                        const Transform& transform) override;
    void buildArenas() override;
    void goToNextArena() override;
    bool isBambooForestMap() override { return true; }
    void onArenaStart(int arena) override;
    // Drops the rightmost drifter and appends a new one at the left.
    virtual void advanceDrifters();
    // Drops the rightmost middle tile and appends a new one at the left.
    virtual void advanceMiddleTiles();

    // An arena code's layer and transit flag.
    static int layerOfArenaCode(int code);
    static int transitOfArenaCode(int code);

    const SceneryTile& drifter(int i) const { return drifters_[i]; }
    const SceneryTile& middleTile(int i) const { return middleTiles_[i]; }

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

    std::unique_ptr<SceneryTile[]> drifters_;
    std::unique_ptr<SceneryTile[]> middleTiles_;
    // The level posted once the last arena is left; -1 before.
    int postedLevel_ = -1;
    bool postedDirect_ = false;
};

}  // namespace vosk
