/*
 * Checks the built data for the stairway and the cherry grove: backdrop and picture sizes, spawn
 * areas on the ground, the themes, and how the built story and endless tower tables lay out
 * landings and flights. Each test reads the place's ground height from the world's configs, builds
 * the place on its first story entry and calls posted() before reading layers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/composition.h"
#include "engine/scene/file_creator.h"
#include "engine/sound/manager.h"
#include "game/app/arena_table_reader.h"
#include "game/app/csv_reader.h"
#include "game/app/game_random.h"
#include "game/maps/map_data_test_support.h"
#include "game/maps/summit_test_support.h"

namespace vosk::test {
namespace {

// Each landing look's back picture (with its spawn areas on the ground) and front picture.
void expectArenaPictures(Map& place, const std::vector<int>& layers, float ground, bool withFront) {
    // Each layer must be 480 to 720 wide; when withFront is set, the layer after it must match
    // that width.
    for (int layer : layers) {
        SCOPED_TRACE(layer);
        const LayerRecord& back = place.layer(layer);
        EXPECT_GE(back.width, 480);
        EXPECT_LE(back.width, 720);
        if (withFront) {
            EXPECT_EQ(place.layer(layer + 1).width, back.width) << "its front picture";
        }
        // The spawn quads of the back picture's node are checked against the ground height and the
        // span from 0 to the picture's width.
        expectSpawnAreas(spawnQuads(*back.node, back.halfWidth, back.halfHeight), ground, 0,
                         back.width);
    }
}

TEST_F(MapDataTest, BuiltStairwayPicturesAndThemes) {
    const float ground = world.configs().stairway().map_ground_height.value();
    EXPECT_EQ(ground, 76);
    auto backdrop = getComposition(res::Id(28, 0));
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->width, 512);
    EXPECT_EQ(backdrop->height, 320);
    Stairway place(firstEntryOf(StairwayMap::kPlace), 1);
    posted();
    EXPECT_EQ(place.layer(StairwayMap::kDistant).width, 256);
    // The landing pictures sit at even layers, each with its front picture on the next odd layer.
    expectArenaPictures(place, {2, 4, 6, 8, 10, 12, 14}, ground, true);
    EXPECT_EQ(place.layer(StairwayMap::kSticksLayer).width, 512) << "the fixed camera's landing";
    // The flight and its railing: wide enough to climb, tall enough to reach the next landing.
    const LayerRecord& flight = place.layer(StairwayMap::kFlightLayer);
    EXPECT_EQ(flight.width, 700);
    // The flight must be wider than the climb's start and end margins together.
    EXPECT_GT(flight.width, StairwayMap::kClimbStart + StairwayMap::kClimbEnd);
    // The flight must reach from the ground up by one rise, so it meets the next landing.
    EXPECT_GE(flight.height, ground + StairwayMap::kRise);
    EXPECT_EQ(place.layer(StairwayMap::kFlightLayer + 1).width, 700);
    expectLoopingThemes(116);
}

TEST_F(MapDataTest, BuiltGrovePicturesAndThemes) {
    const float ground = world.configs().sakura().map_ground_height.value();
    EXPECT_EQ(ground, 70);
    auto backdrop = getComposition(res::Id(31, 0));
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->width, 512);
    EXPECT_EQ(backdrop->height, 320);
    Sakura place(firstEntryOf(SakuraMap::kPlace), 1, 0, 8);
    posted();
    for (int tile = SakuraMap::kBackRow; tile <= SakuraMap::kFrontRow; ++tile) {
        EXPECT_GE(place.layer(tile).width, 128) << tile;
        EXPECT_LE(place.layer(tile).width, 256) << tile;
    }
    // The grove's arena pictures are consecutive layers with no front picture, so withFront is
    // false.
    expectArenaPictures(place, {4, 5, 6}, ground, false);
    expectLoopingThemes(117);
}

TEST_F(MapDataTest, BuiltTablesClimbTheStairwayToTheGrovesBoss) {
    const std::unique_ptr<ArenaTable> story = builtStoryTable();
    std::vector<int> stairway, grove;
    int flights = 0, firstStairway = -1, lastStairway = -1, firstGrove = -1;
    // Group 7 is the stairway: number 0 marks a flight and any other number a landing whose arena
    // code is kept. In group 8, marker entries (number 0) are skipped.
    for (int i = 0; i < story->entryCount; ++i) {
        const ArenaEntry& e = story->entries[i];
        if (e.group == 7) {
            firstStairway = firstStairway < 0 ? i : firstStairway;
            lastStairway = i;
            if (e.number == 0)
                ++flights;
            else
                stairway.push_back(e.arena);
        }
        if (e.group == 8 && e.number != 0) {
            firstGrove = firstGrove < 0 ? i : firstGrove;
            grove.push_back(e.arena);
        }
    }
    EXPECT_EQ(stairway, (std::vector<int>{1, 2, 3, 5, 4, 60, 50, 90, 5}));
    EXPECT_EQ(flights, 8) << "a flight between two landings";
    // Nine landings and eight flights make 17 entries, so the first and last indices differ by 16.
    EXPECT_EQ(lastStairway - firstStairway, 16);
    EXPECT_EQ(firstGrove, lastStairway + 1) << "the grove follows the stairway";
    EXPECT_EQ(grove, (std::vector<int>{1, 90}));
    const ArenaEntry& boss = story->entries[story->entryCount - 1];
    EXPECT_EQ(boss.group, 9) << "the story ends in the boss's arena";
    EXPECT_EQ(boss.arena, 1000);

    // The tower's floors are stairway landings with flights between them.
    const std::vector<uint8_t> bytes = builtFile("endless_tower.csv");
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    CsvReader csv(in, "endless_tower.csv");
    auto tower = std::make_unique<ArenaTable>();
    readArenaTable(ArenaVariant::Tower, csv, *tower, processRandom());
    ASSERT_GE(tower->entryCount, 3);
    for (int i = 0; i < tower->entryCount; ++i) {
        EXPECT_EQ(tower->entries[i].group, 7) << i;
        // Entries alternate: even indices are landings and odd indices are flights. For example,
        // three entries give landing, flight, landing.
        EXPECT_EQ(tower->entries[i].number == 0, i % 2 == 1) << i;
    }
}

}  // namespace
}  // namespace vosk::test
