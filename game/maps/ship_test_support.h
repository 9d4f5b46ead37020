#pragma once

#include <string>

#include "game/maps/later_places_test_support.h"
#include "game/maps/ship_cargo_map.h"
#include "game/maps/ship_dungeon_map.h"
#include "game/maps/ship_map.h"

namespace vosk::test {

using Ship = OpenPlace<ShipMap>;
using Dungeon = OpenPlace<ShipDungeonMap>;
using Cargo = OpenPlace<ShipCargoMap>;

// The ship's packs over the later places' game, with a story table of a tutorial and a forest
// entry, then the deck's (codes 1, 2, 50, 90, 1000, markers between them), three dungeon levels
// (codes 1, 50, 90) and the cargo hold's two (code 1, a marker between them). Entries 4 to 14
// have one skipper each.
inline void shipTables(res::packtest::TempBundle& bundle, GameTables& tables) {
    writeBuiltPacks(bundle, {"19", "22", "25", "114", "115"});
    const std::vector<ArenaEntry> entries = {
        {1, 0, 1},   {4, 1, 1},   {5, 4, 1},  {0, 4, 0}, {6, 4, 2},    {0, 4, 0},
        {7, 4, 50},  {0, 4, 0},   {8, 4, 90}, {0, 4, 0}, {9, 4, 1000}, {10, 5, 1},
        {11, 5, 50}, {12, 5, 90}, {13, 6, 1}, {0, 6, 0}, {14, 6, 1}};
    setArenaTables(tables, entries, 11);
}

// The later places' game with the ship's tables.
class ShipTest : public PlacesTest {
  public:
    static constexpr int kFirstShip = 2;
    static constexpr int kFirstDungeon = 11;
    static constexpr int kFirstCargo = 14;

    ShipTest() { shipTables(bundle, tables()); }
};

}  // namespace vosk::test
