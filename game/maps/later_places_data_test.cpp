/*
 * Checks the village and port data the build wrote: ground heights, piece and arena picture sizes,
 * spawn areas and looping themes. For the port, the arena pictures are read from a Port place's
 * layer table, with the map's shifts applied. It then checks the village and port entries of the
 * story table: their arena numbers, where they start, and which codes their waves may use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/color_quad_drawable.h"
#include "engine/scene/composition.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "engine/sound/manager.h"
#include "game/app/arena_table_reader.h"
#include "game/app/csv_reader.h"
#include "game/enemies/actor_types.h"
#include "game/maps/later_places_test_support.h"
#include "game/maps/map_data_test_support.h"
#include "tools/democontent/port_content.h"
#include "tools/democontent/village_content.h"

namespace vosk::test {
namespace {

TEST_F(MapDataTest, BuiltVillagePicturesAndThemes) {
    const float ground = world.configs().village().map_ground_height.value();
    EXPECT_EQ(ground, 72);
    // Folder 13's res 0 to 3 are scenery pieces, 60 to 160 wide and taller than the ground line.
    for (uint16_t res = 0; res <= 3; ++res) {
        auto piece = getComposition(res::Id(13, res));
        ASSERT_TRUE(piece) << res;
        EXPECT_GE(piece->width, 60) << res;
        EXPECT_LE(piece->width, 160) << res;
        EXPECT_GT(piece->height, ground) << "stands on the ground line";
    }
    // Res 4 to 12 are nine arenas, all 320 high; res 9 is exactly 512 wide.
    for (uint16_t res = 4; res <= 12; ++res) {
        SCOPED_TRACE(res);
        auto arena = getComposition(res::Id(13, res));
        ASSERT_TRUE(arena);
        EXPECT_GE(arena->width, 512) << "fills the tablet's playfield";
        EXPECT_LE(arena->width, 960);
        EXPECT_EQ(arena->height, 320);
        if (res == 9) {
            EXPECT_EQ(arena->width, 512) << "the fixed camera's arena";
        }
        expectSpawnAreas(spawnQuads(*arena), ground, 0, arena->width);
    }
    ASSERT_EQ(world.sound.manager.playerCount(), 0);
    expectLoopingThemes(112);
}

TEST_F(MapDataTest, BuiltPortPicturesAndThemes) {
    const float ground = world.configs().port().map_ground_height.value();
    EXPECT_EQ(ground, 64);
    for (uint16_t res : {0, 1}) {
        auto backdrop = getComposition(res::Id(16, res));
        ASSERT_TRUE(backdrop) << res;
        EXPECT_EQ(backdrop->width, 512);
        EXPECT_EQ(backdrop->height, 320);
    }
    // Folder 15's res 25 to 27 only need to exist with a width.
    for (uint16_t res = 25; res <= 27; ++res)
        EXPECT_GT(getComposition(res::Id(15, res))->width, 0) << res;
    // Each arena kind's back picture by the map's table: spawn areas on the ground, inside the
    // bounds the map reports for the kind; the front picture as wide.
    Port place(firstEntryOf(PortMap::kPlace), 1);
    posted();
    // The odd layers 5 to 19 are the back pictures of the arena kinds. Each one except 19 is
    // followed by its front picture at layer + 1.
    const int kinds[] = {5, 7, 9, 11, 13, 15, 17, 19};
    for (int layer : kinds) {
        SCOPED_TRACE(layer);
        const LayerRecord& back = place.layer(layer);
        EXPECT_GE(back.width, 512);
        EXPECT_LE(back.width, 960);
        if (layer == 13) {
            EXPECT_EQ(back.width, 512) << "the fixed camera's arena";
        }
        if (layer != 19) {
            EXPECT_EQ(place.layer(layer + 1).width, back.width) << "its front picture";
        }
        // The right bound uses only a negative right shift. For example, with width 600, a shift
        // of -40 gives 560, while a shift of 30 leaves it at 600.
        expectSpawnAreas(spawnQuads(*back.node, back.halfWidth, back.halfHeight), ground,
                         PortMap::leftShift(layer),
                         back.width + std::min(0.0f, PortMap::rightShift(layer)));
    }
    expectLoopingThemes(113);  // over the port's own theme
}

TEST_F(MapDataTest, BuiltQuestTableGoesOnToTheVillageAndThePort) {
    const std::unique_ptr<ArenaTable> table = builtStoryTable();
    std::vector<int> village, port;
    int lastForest = -1, firstVillage = -1, firstPort = -1;
    // Marker entries still count in the indices, but their arena is not collected.
    for (int i = 0; i < table->entryCount; ++i) {
        const ArenaEntry& e = table->entries[i];
        if (e.group == 1)
            lastForest = i;
        if (e.group == 2 && firstVillage < 0)
            firstVillage = i;
        if (e.group == 3 && firstPort < 0)
            firstPort = i;
        if (e.number == 0)
            continue;
        if (e.group == 2)
            village.push_back(e.arena);
        if (e.group == 3)
            port.push_back(e.arena);
    }
    EXPECT_EQ(village, (std::vector<int>{1, 2, 3, 4, 50, 51, 90, 1000}));
    EXPECT_EQ(port, (std::vector<int>{1, 2, 3, 4, 50, 90, 1000}));
    EXPECT_EQ(firstVillage, lastForest + 1) << "the village follows the forest";
    // The port starts 15 entries after the village does: eight arenas with seven markers between
    // them.
    EXPECT_EQ(firstPort, firstVillage + 15) << "eight arenas, seven markers";
    // Their waves bring the crew only (skippers, boatswains and chiefs) and the bosses (the
    // gorilla, the gunslinger, the phantom, the hangman and the samurai).
    for (int r = 0; r < table->rowCount; ++r) {
        const float* row = table->rows[r];
        for (int g = 0; g < 13; ++g) {
            const int code = kRowGroupCodes[g];
            // Rows numbered below the first village entry are skipped. Codes 4, 8 and 12 and the
            // boss codes may bring enemies; every other code must leave both values zero.
            if (row[0] < table->entries[firstVillage].number || code == 4 || code == 8 ||
                code == 12 || actor_types::isBoss(code))
                continue;
            EXPECT_EQ(row[2 + g * 5], 0) << "row " << r << " code " << code;
            EXPECT_EQ(row[4 + g * 5], 0) << "row " << r << " code " << code;
        }
    }
}

}  // namespace
}  // namespace vosk::test
