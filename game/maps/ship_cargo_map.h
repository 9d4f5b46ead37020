#pragma once

#include "game/maps/map.h"
#include "game/maps/two_player_map.h"

namespace vosk {

// The ship's cargo hold (map type 6, map group 6): a row of plain arenas with one back and one
// front picture. Heroes fly in here; the landing hero opens four story panels on the hint,
// which the player taps through before the fight. After its last arena cutscene 98 (parts 2
// and 3) closes the chapter.
class ShipCargoMap : public Map {
  public:
    static constexpr int kLayers = 2;
    static constexpr int kPlace = 6;
    static constexpr int kBackLayer = 0;
    static constexpr int kFrontLayer = 1;
    // The hint's story panels: an odd state shows a panel, the even one after it closes it.
    static constexpr int kFirstPanel = 13;
    static constexpr int kLastPanelClosing = 20;
    // How long a panel stays before a touch may close it.
    static constexpr float kPanelTime = 1.0f;
    // On a tablet the camera may go this far past each side of an arena.
    static constexpr float kTabletMargin = 16;

    ShipCargoMap(WorldContext& context, int levelNumber, int arenaCode);
    ShipCargoMap(WorldContext& context, int levelNumber, int arenaCode, const MapBuild& build);
    ~ShipCargoMap() override;

    void buildLayers() override;
    void updatePlace(float /*dt*/) override {}
    void drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>& rect,
                        const Transform& transform) override;
    void buildArenas() override;
    // While a story panel is up, touches step through the panels instead of reaching the hero.
    void input(const PlaceInput& in) override;
    void onArenaStart(int arena) override;
    void startNextLevel(int levelNumber) override;

    static int transitOfArenaCode(int code) { return code == 1 ? 0 : 1; }

  private:
    void chooseTheme();
};

using ShipCargoMapMultiplayerServer =
    TwoPlayerMap<ShipCargoMap, MapClass::ShipCargoMapMultiplayerServer>;
using ShipCargoMapMultiplayerClient =
    TwoPlayerMap<ShipCargoMap, MapClass::ShipCargoMapMultiplayerClient>;

}  // namespace vosk
