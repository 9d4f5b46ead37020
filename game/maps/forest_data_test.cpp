/*
 * Checks the forest data the build wrote, through the MapDataTest fixture's helpers. It covers the
 * ground height, the sizes of the backdrop and arena compositions, and the spawn quads of each
 * arena. It then checks that the hint clips play once and carry a word picture per line, and that
 * the themes loop. Last come the forest rows of the story table and the stage colour of a
 * ForestPlace made from the table.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "engine/render/color_quad_drawable.h"
#include "engine/scene/animation.h"
#include "engine/scene/composition.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/image.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "engine/scene/sound_buffer.h"
#include "engine/sound/manager.h"
#include "game/app/arena_table_reader.h"
#include "game/app/csv_reader.h"
#include "game/config/map_configs.h"
#include "game/maps/map_data_test_support.h"
#include "tools/democontent/forest_content.h"

namespace vosk::test {
namespace {

TEST_F(MapDataTest, BuiltSceneryBackdropsAndArenas) {
    // Every arena's spawn areas are checked against this ground line further down.
    const float ground = world.configs().bambooForest().map_ground_height.value();
    EXPECT_EQ(ground, 70);
    for (uint16_t res : {0, 1}) {
        // Folder 10's res 0 and 1 are the two full-screen backdrops; res 2 and 3 only need to
        // exist with a width.
        auto backdrop = getComposition(res::Id(10, res));
        ASSERT_TRUE(backdrop) << res;
        EXPECT_EQ(backdrop->width, 512) << "the tablet's playfield";
        EXPECT_EQ(backdrop->height, 320);
    }
    for (uint16_t res : {2, 3})
        EXPECT_GT(getComposition(res::Id(10, res))->width, 0) << res;
    for (uint16_t res = 12; res <= 14; ++res)
        EXPECT_GT(getComposition(res::Id(9, res))->width, 0) << res;
    // Res 4 to 10 are the seven arena pictures: each must be 512 to 960 wide and hold at most
    // three spawn quads. Each quad must lie on the ground between x 0 and the arena's width.
    for (uint16_t res = 4; res <= 10; ++res) {
        SCOPED_TRACE(res);
        auto arena = getComposition(res::Id(10, res));
        ASSERT_TRUE(arena);
        EXPECT_GE(arena->width, 512) << "fills the tablet's playfield";
        EXPECT_LE(arena->width, 960);
        const std::vector<Quad> quads = spawnQuads(*arena);
        EXPECT_LE(quads.size(), 3u);
        expectSpawnAreas(quads, ground, 0, arena->width);
    }
}

TEST_F(MapDataTest, BuiltHintClipsPlayOnceAndThemesAreWaveFiles) {
    // These are folder 109's clips 0 to 7 and 44 to 56, without 46.
    for (uint16_t res : {0, 1, 2, 3, 4, 5, 6, 7, 44, 45, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56}) {
        auto clip = getAnimation(res::Id(109, res));
        ASSERT_TRUE(clip) << res;
        EXPECT_FALSE(clip->loop) << res;
        EXPECT_GT(clip->length, 0) << res;
        // A tip and its closing say the tip's words on the panel: a line of words each.
        const std::vector<std::string> words = tools::democontent::hintClipWords(res);
        // The clip has one track more than it has word lines, for example three tracks for a
        // two-line tip.
        EXPECT_EQ(clip->tracks.size(), 1 + words.size()) << res;
        for (int line = 0; line < static_cast<int>(words.size()); ++line) {
            const Image picture = res::Manager::instance().loadImage(
                tools::democontent::hintWordsPicture(res, line), true);
            EXPECT_TRUE(picture.texture) << res;
            // A line's picture must be wider than 40 and narrower than the clip, so the words fit
            // on it.
            EXPECT_GT(picture.width, 40) << res << " " << words[static_cast<size_t>(line)];
            EXPECT_LT(picture.width, clip->width) << res << " " << words[static_cast<size_t>(line)];
        }
    }
    // Every tip the map shows with words, the first captain's among them.
    for (uint16_t tip : {44, 47, 49, 51, 53, 55})
        EXPECT_EQ(tools::democontent::hintClipWords(tip).size(), 2u) << tip;
    EXPECT_NE(tools::democontent::hintClipWords(44)[0].find("captain"), std::string::npos);
    // No sound player may be running before the themes are checked.
    ASSERT_EQ(world.sound.manager.playerCount(), 0);
    expectLoopingThemes(111);
}

TEST_F(MapDataTest, BuiltQuestTableAndColours) {
    const std::unique_ptr<ArenaTable> table = builtStoryTable();
    int forest = 0, markers = 0;
    std::set<int> forestNumbers;
    for (int i = 0; i < table->entryCount; ++i) {
        const ArenaEntry& e = table->entries[i];
        // Only group 1, the forest, is counted; entries numbered 0 are markers and take no arena.
        if (e.group != 1)
            continue;
        if (e.number == 0) {
            ++markers;
            continue;
        }
        ++forest;
        forestNumbers.insert(e.number);
        // The boss arena is the only forest entry allowed outside arenas 1 to 5.
        if (e.arena == kArenaBoss)
            continue;
        EXPECT_GE(e.arena, 1) << i;
        EXPECT_LE(e.arena, 5) << i;
    }
    EXPECT_GE(forest, 5);
    // For example, five forest arenas need four markers.
    EXPECT_EQ(markers, forest - 1);
    // The forest's waves bring the crew (skippers, boatswains, chiefs), the parted kinds
    // (brutes, captains, swordsmen) and its beasts (burning sticks, little monkeys, the gorilla)
    // only.
    for (int r = 0; r < table->rowCount; ++r) {
        const float* row = table->rows[r];
        // row[0] holds the entry number, so only the waves of forest entries are checked.
        if (!forestNumbers.count(static_cast<int>(row[0])))
            continue;
        // Each of the 13 groups takes five floats. For any code not allowed in the forest, the
        // values at 2 + 5g and 4 + 5g must be zero.
        for (int g = 0; g < 13; ++g) {
            const int code = kRowGroupCodes[g];
            if (code == 4 || code == 8 || code == 12 || code == 6 || code == 10 || code == 14 ||
                code == 16 || code == 24 || code == 2)
                continue;
            EXPECT_EQ(row[2 + g * 5], 0) << "row " << r << " code " << code;
            EXPECT_EQ(row[4 + g * 5], 0) << "row " << r << " code " << code;
        }
    }
    // The place is built from the first entry of the bamboo forest, with 1 as its second argument.
    ForestPlace place(firstEntryOf(kPlaceBambooForest), 1);
    const Rgba stage = place.stageColor();
    EXPECT_TRUE(stage.r || stage.g || stage.b) << "the stage colour is not black";
}

}  // namespace
}  // namespace vosk::test
