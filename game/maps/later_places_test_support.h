#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/maps/bamboo_forest_test_support.h"
#include "game/maps/port_map.h"
#include "game/maps/village_map.h"
#include "game/maps/world_context_test_support.h"

namespace vosk::test {

// A place with its fields open to tests; it notes the layers it draws while drawn is on.
template <class Place>
class OpenPlace : public Place {
  public:
    using Map::actorManager_;
    using Map::arenaCount_;
    using Map::arenas_;
    using Map::currentArena_;
    using Map::effectPool_;
    using Map::heroManager_;
    using Map::layers_;
    using Map::screenWidth_;
    using Map::scrollLeftLimit_;
    using Map::scrollRightLimit_;
    using Map::spawnCount_;
    using Place::Place;
    // Built on the test's context unless one is named.
    template <typename... Args>
    explicit OpenPlace(Args&&... args) : Place(testWorldContext(), std::forward<Args>(args)...) {}

    struct Drawn {
        int layer;
        float x, y;
        bool operator==(const Drawn& o) const { return layer == o.layer && x == o.x && y == o.y; }
    };
    void drawLayer(int index, const Vec2<float>& position, const Transform& t) override {
        if (noting)
            drawn.push_back({index, position.x, position.y});
        Place::drawLayer(index, position, t);
    }
    bool noting = false;
    std::vector<Drawn> drawn;
};
using Village = OpenPlace<VillageMap>;
using Port = OpenPlace<PortMap>;

// The village's and the port's packs over the forest's game, and a story table of one tutorial
// and one forest entry, then the village's entries (codes 1, 50, 5, 1000, markers between them)
// and the port's (codes 1, 2, 1000), in the quest.
inline void laterPlaceTables(res::packtest::TempBundle& bundle, GameTables& tables,
                             Profile& profile) {
    writeBuiltPacks(bundle, {"13", "15", "16", "112", "113"});
    const std::vector<ArenaEntry> entries = {
        {1, 0, 1}, {4, 1, 1},    {5, 2, 1}, {0, 2, 0}, {6, 2, 50}, {0, 2, 0}, {7, 2, 5},
        {0, 2, 0}, {8, 2, 1000}, {9, 3, 1}, {0, 3, 0}, {10, 3, 2}, {0, 3, 0}, {11, 3, 1000}};
    setArenaTables(tables, entries, 8);
    profile.play.gameMode = GameMode::Quest;
}

// The forest's world with the village's and the port's tables.
template <class World>
class PlacesTestOn : public ForestTestOn<World> {
  public:
    static constexpr int kFirstVillage = 2;
    static constexpr int kFirstPort = 9;

    PlacesTestOn() { laterPlaceTables(this->bundle, this->tables(), this->profile()); }
};
using PlacesTest = PlacesTestOn<WorldTest>;

}  // namespace vosk::test
