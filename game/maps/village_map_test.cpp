#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/maps/later_places_test_support.h"

namespace vosk::test {
namespace {

using Calls = std::vector<std::string>;

TEST_F(PlacesTest, VillageFrontRowFromSeededDraws) {
    Village place(kFirstVillage, 1);
    posted();
    {
        // Picture, percentage per draw. Tile 0: picture 0. Tile 1: picture 3 refused twice,
        // a gap 100 + 50 wide. Tile 2: picture 3 taken (10 < 20). The last draw repeats:
        // picture 1 (chance 100) for the rest.
        ScriptedRandom draws({0, 0, 3, 50, 3, 30, 50, 3, 10, 1});
        place.buildLayers();
        EXPECT_EQ(draws.taken(), 9u + 57u * 2u);
    }
    EXPECT_EQ(place.frontTile(0).picture, 0);
    EXPECT_EQ(place.frontTile(0).x, 0);
    EXPECT_EQ(place.frontTile(0).width, 60);
    EXPECT_EQ(place.frontTile(1).picture, -1);
    EXPECT_EQ(place.frontTile(1).width, 150);
    EXPECT_EQ(place.frontTile(2).picture, 3);
    EXPECT_EQ(place.frontTile(2).x, 210);
    EXPECT_EQ(place.frontTile(2).width, 160);
    for (int k = 3; k < 60; ++k) {
        EXPECT_EQ(place.frontTile(k).picture, 1) << k;
        EXPECT_EQ(place.frontTile(k).x, place.frontTile(k - 1).x + place.frontTile(k - 1).width)
            << "each starts where the previous ends";
        EXPECT_EQ(place.frontTile(k).y, 0) << k;
    }
    // Nothing moves by itself.
    place.update(5);
    EXPECT_EQ(place.frontTile(2).x, 210);

    // Drawn at 1.5 times the offset, culled against the screen: at offset -200 the row starts
    // at -300; tile 2 (at -90, 160 wide) is the first on screen, the gap never drawn.
    place.noting = true;
    place.drawLayerGroup(2, {-200, 10}, Rect<float>(0, 0, 480, 320), Transform{});
    ASSERT_FALSE(place.drawn.empty());
    EXPECT_EQ(place.drawn[0], (Village::Drawn{12, -90, 15}));
    for (const auto& d : place.drawn) {
        EXPECT_LT(d.x, 480);
        EXPECT_EQ(d.layer, d.x == -90 ? 12 : 10);
    }
    EXPECT_EQ(place.drawn.size(), 6u) << "tiles 2 to 7 reach into the screen";
    // The back group: every arena's layer at its place; nothing in the middle.
    place.drawn.clear();
    place.drawLayerGroup(1, {0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    EXPECT_TRUE(place.drawn.empty());
    place.drawLayerGroup(0, {-100, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    ASSERT_EQ(place.drawn.size(), 7u);
    EXPECT_EQ(place.drawn[2], (Village::Drawn{4, 1100, 0}));
}

TEST_F(PlacesTest, VillageFrontPiecesOfWidthZeroAreNeverDrawn) {
    Village place(kFirstVillage, 1);
    posted();
    // Pictures a pack lacks have layers of width 0.
    for (int i = 9; i < 13; ++i)
        place.layers_[i].width = 0;
    for (int k = 0; k < 60; ++k)
        place.advanceFrontTiles();
    for (int k = 1; k < 60; ++k) {
        if (place.frontTile(k - 1).picture >= 0) {
            EXPECT_EQ(place.frontTile(k).x, place.frontTile(k - 1).x) << k;
        }
    }
    place.draw({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    for (int i = 9; i < 13; ++i)
        EXPECT_NE(place.layer(i).state, LayerRecord::kAnimatedDrawn) << i;
    EXPECT_EQ(place.layer(0).state, LayerRecord::kAnimatedDrawn) << "the start arena's scenery";
}

TEST_F(PlacesTest, VillageRestartSkipsOnlyTheFirstCutscene) {
    profile().story.resumeCheckpoint = true;
    Village place(kFirstVillage, 1);
    EXPECT_EQ(calls(), Calls{});
    EXPECT_FALSE(profile().story.resumeCheckpoint);
    place.onArenaStart(0);
    EXPECT_EQ(calls(), Calls{"Cutscene 89/0 then 89/1, level -1"});
}

}  // namespace
}  // namespace vosk::test
