#pragma once

#include <string>
#include <vector>

#include "game/maps/later_places_test_support.h"
#include "game/maps/sakura_map.h"
#include "game/maps/stairway_map.h"

namespace vosk::test {

using Stairway = OpenPlace<StairwayMap>;
using Sakura = OpenPlace<SakuraMap>;
using SakuraBoss = OpenPlace<SakuraMapVariant>;

// The stairway's and the cherry grove's packs over the later places' game, and a story table of
// one tutorial and one forest entry, then the stairway's landings of codes 1, 2 and 50 with a
// flight between two of them (arenas 0 to 4 at x = 0, 560, 1260, 1900, 2600, 3112), the
// grove's codes 1, 0 (a marker) and 90 (at 0, 640, 1280, 2000) and the boss's arena.
inline void summitTables(res::packtest::TempBundle& bundle, GameTables& tables) {
    writeBuiltPacks(bundle, {"28", "31", "116", "117"});
    const std::vector<ArenaEntry> entries = {{1, 0, 1}, {4, 1, 1},  {5, 7, 1},    {0, 7, 0},
                                             {6, 7, 2}, {0, 7, 0},  {7, 7, 50},   {8, 8, 1},
                                             {0, 8, 0}, {9, 8, 90}, {10, 9, 1000}};
    setArenaTables(tables, entries, 0);
}

// The later places' game with the stairway's and the grove's tables.
class SummitTest : public PlacesTest {
  public:
    static constexpr int kFirstStairway = 2;
    static constexpr int kFirstGrove = 7;
    static constexpr int kBossEntry = 10;

    SummitTest() { summitTables(bundle, tables()); }
};

}  // namespace vosk::test
