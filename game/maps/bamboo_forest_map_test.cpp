#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/maps/bamboo_forest_test_support.h"

namespace vosk::test {
namespace {

TEST_F(ForestTest, EveryLayerButTheMiddleTileIsAnimatedAndSpawnsStandOnTheGround) {
    profile().upgrades.powerActive[2] = true;
    ForestPlace place(5, 1);
    ASSERT_EQ(place.layerCount(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(place.layer(i).state, i == 12 ? LayerRecord::kStatic : LayerRecord::kAnimated)
            << i;
    EXPECT_EQ(place.layer(0).width, 512);
    EXPECT_EQ(place.layer(1).width, 160);
    // The start arena's spawn areas stand on the ground.
    ASSERT_GT(place.spawnCount(), 1);
    for (int i = 0; i < place.spawnCount(); ++i)
        EXPECT_FLOAT_EQ(place.spawnAreas()[i].y, 70);
    posted();
}

TEST_F(ForestTest, DriftersAndTilesFromSeededDraws) {
    ForestPlace place(3, 1);
    {
        // Per drifter: picture, percentage, x, y. Pictures 1, 2 (5 mod 3), 0.
        ScriptedRandom draws({1, 5, 20, 10, 5, 0, 150, 120, 0, 99, 300, 0});
        place.buildLayers();
        EXPECT_EQ(draws.taken(), 12u);
    }
    struct Tile {
        int picture;
        float x, y, width;
    };
    const Tile drifters[] = {{1, 130, 120, 200}, {2, -70, 230, 240}, {0, -309, 110, 160}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(place.drifter(i).picture, drifters[i].picture);
        EXPECT_EQ(place.drifter(i).x, drifters[i].x);
        EXPECT_EQ(place.drifter(i).y, drifters[i].y);
        EXPECT_EQ(place.drifter(i).width, drifters[i].width);
    }
    const float w = place.layer(12).width;
    ASSERT_GT(w, 0);
    for (int k = 0; k < 50; ++k) {
        EXPECT_EQ(place.middleTile(k).picture, 0) << k;
        EXPECT_EQ(place.middleTile(k).x, (50 - k) * w) << k;
    }

    // Pictures refused twice give a gap: picture, percentage, picture, percentage, x, y, width.
    for (int i = 1; i <= 3; ++i)
        place.layer(i).pickChance = 0;
    ScriptedRandom gap({0, 50, 2, 60, 10, 20, 30});
    place.advanceDrifters();
    EXPECT_EQ(gap.taken(), 7u);
    EXPECT_EQ(place.drifter(2).picture, -1);
    EXPECT_EQ(place.drifter(2).x, -309 - 160 + 140);
    EXPECT_EQ(place.drifter(2).y, 130);
    EXPECT_EQ(place.drifter(2).width, 130);
}

TEST_F(ForestTest, RowsAdvanceAtMostOnceAFrame) {
    ForestPlace place(3, 1);
    ScriptedRandom draws({0});
    const float before1 = place.drifter(1).x;
    // 30 s at 20 units a second: the rightmost drifters pass the screen's edge; only the
    // first is replaced in this frame.
    const float before2 = place.drifter(2).x;
    place.updatePlace(30);
    EXPECT_EQ(place.drifter(0).x, before1 + 600) << "one shift";
    EXPECT_EQ(place.drifter(1).x, before2 + 600);
    // The middle row creeps 10 units a second and keeps its tiles side by side; the last
    // arena ends at 480, so tile 0 (at 50 widths) is dropped once.
    const float w = place.layer(12).width;
    EXPECT_EQ(place.middleTile(0).x, 49 * w + 300);
    for (int k = 1; k < 49; ++k)
        EXPECT_EQ(place.middleTile(k).x, place.middleTile(0).x - k * w) << k;
    EXPECT_EQ(place.middleTile(49).x, place.middleTile(48).x - w);
    posted();
}

TEST_F(ForestTest, TransitArenaOpensTheLimitsOverItsNeighbours) {
    profile().upgrades.powerActive[2] = true;
    ForestPlace place(5, 1);
    posted();
    place.currentArena_ = 0;
    place.goToNextArena();
    EXPECT_EQ(place.currentArena(), 1);
    EXPECT_EQ(place.scrollLeftLimit(), 0);
    EXPECT_EQ(place.scrollRightLimit(), 1712);
    place.goToNextArena();
    EXPECT_EQ(place.scrollLeftLimit(), 1072);
    EXPECT_EQ(place.scrollRightLimit(), 1712);
}

}  // namespace
}  // namespace vosk::test
