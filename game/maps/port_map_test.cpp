#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/maps/later_places_test_support.h"

namespace vosk::test {
namespace {

using Calls = std::vector<std::string>;

TEST_F(PlacesTest, PortBoundsMovedByArenaKind) {
    Port place(kFirstPort, 1);
    posted();
    struct Case {
        const char* name;
        int layer;
        float left, right;
    };
    const Case cases[] = {
        {"code 1: only the right moved in", 5, 0, -50},
        {"code 2", 7, 50, -50},
        {"code 3", 9, 50, -50},
        {"code 4", 11, 50, 0},
        {"code 50", 13, 50, -50},
        {"code 90: as stored", 15, 0, 0},
        {"code 1000", 17, 50, 0},
        {"transit: 50 wider each side", 19, -50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place.arenas_[2].layerIndex = c.layer;
        place.currentArena_ = 2;
        place.scrollLeftLimit_ = 1200;
        place.scrollRightLimit_ = 2480;  // reaching on after a won arena
        EXPECT_EQ(place.currentArenaLeft(), 1200 + c.left);
        EXPECT_EQ(place.currentArenaRight(), 1920 + c.right);
        EXPECT_EQ(place.scrollLeftLimit(), 1200 + c.left);
        EXPECT_EQ(place.scrollRightLimit(), 2480 + c.right);
        EXPECT_EQ(place.isFixedCameraArena(), c.layer == 13);
        EXPECT_EQ(place.arena(2).left, 1200) << "the record keeps the stored bounds";
    }
    // The records, the spawn areas and the started arena's bounds stay stored.
    EXPECT_EQ(place.startedArenaLeft(), 0);
    EXPECT_EQ(place.startedArenaRight(), 640);
    ASSERT_EQ(place.spawnCount(), 2);
    EXPECT_FLOAT_EQ(place.spawnAreas()[0].x, 40);
    EXPECT_FLOAT_EQ(place.spawnAreas()[0].y, 64);
    // Outside the list the limits are unmoved and the camera never fixed.
    place.arenas_[2].layerIndex = 7;
    for (int arena : {-1, 5}) {
        place.currentArena_ = arena;
        EXPECT_EQ(place.scrollLeftLimit(), 1200) << arena;
        EXPECT_EQ(place.scrollRightLimit(), 2480) << arena;
        EXPECT_FALSE(place.isFixedCameraArena()) << arena;
    }
}

TEST_F(PlacesTest, PortBoundsAfterTheLastArenaWhileTheLevelIsPending) {
    Port place(13, 1);
    posted();
    profile().achievements.completeQuestPort = 0;
    ASSERT_EQ(place.currentArena(), 4);
    place.goToNextArena();
    ASSERT_TRUE(anyPosted());
    EXPECT_EQ(place.currentArena(), 5);
    // The last arena's moved bounds (the boss arena: its left in by 50); the limits unmoved.
    EXPECT_EQ(place.currentArenaLeft(), 2480 + 50);
    EXPECT_EQ(place.currentArenaRight(), 3440);
    EXPECT_EQ(place.scrollLeftLimit(), 2480);
    EXPECT_FALSE(place.isFixedCameraArena());
    for (int frame = 0; frame < 3; ++frame)
        place.update(1.0f / 30);
    // Level 14 is asked for (past this table's end: the game goes back to the menu for it).
    EXPECT_EQ(posted(), (Calls{"StartLevel 14"}));
    EXPECT_EQ(place.currentArena(), 5);
    EXPECT_EQ(profile().achievements.completeQuestPort, 1);
}

TEST_F(PlacesTest, PortDriftersFromSeededDraws) {
    Port place(kFirstPort, 1);
    posted();
    {
        // Picture draw, percentage, x, y; the last draw repeats: picture 0 at +150.
        ScriptedRandom draws({1, 5, 20, 10, 0});
        place.buildLayers();
        EXPECT_EQ(draws.taken(), 32u);
    }
    const float xs[] = {370, 350, 380, 410, 440, 470, 500, 530};
    EXPECT_EQ(place.drifter(0).picture, 1);
    EXPECT_EQ(place.drifter(0).y, 180);
    EXPECT_EQ(place.drifter(0).width, 170);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(place.drifter(i).x, xs[i]) << i;
        if (i > 0) {
            EXPECT_EQ(place.drifter(i).picture, 0) << i;
            EXPECT_EQ(place.drifter(i).y, 170) << i;
        }
    }
    // The back group in order: backdrop, second backdrop, drifters on screen, the arenas; in
    // front every arena's front picture but the transit arenas'.
    place.noting = true;
    place.drawLayerGroup(0, {-100, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    std::vector<int> back;
    for (const auto& d : place.drawn)
        back.push_back(d.layer);
    EXPECT_EQ(back, (std::vector<int>{0, 4, 2, 1, 1, 1, 1, 1, 5, 19, 7, 19, 17}));
    EXPECT_EQ(place.drawn[2], (Port::Drawn{2, 370, 180})) << "drifters at screen positions";
    EXPECT_EQ(place.drawn[10], (Port::Drawn{7, 1100, 0})) << "arenas with the camera";
    place.drawn.clear();
    place.drawLayerGroup(2, {-100, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    EXPECT_EQ(place.drawn, (std::vector<Port::Drawn>{{6, -100, 0}, {8, 1100, 0}, {18, 2380, 0}}));

    // Refused twice: a gap. Picture, percentage, picture, percentage, x, y, width.
    for (int i = 1; i <= 3; ++i)
        place.layers_[i].pickChance = 0;
    ScriptedRandom gap({0, 50, 2, 60, 10, 20, 30});
    place.advanceDrifters();
    EXPECT_EQ(gap.taken(), 7u);
    EXPECT_EQ(place.drifter(7).picture, -1);
    EXPECT_EQ(place.drifter(7).x, 530 - 120 + 140);
    EXPECT_EQ(place.drifter(7).y, 190);
    EXPECT_EQ(place.drifter(7).width, 130);
}

TEST_F(PlacesTest, PortDriftersReplacedAtMostOnceAFrame) {
    struct Case {
        const char* name;
        float screen;
        float dt;
        int replaced;
    };
    const Case cases[] = {
        {"drifting 20 units a second", 480, 1, 0},
        {"past 480: the oldest replaced, one a frame", 480, 10, 1},
        {"on a tablet not before 512", 512, 6.9f, 0},
        {"a tablet, past 512", 512, 7.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Port place(kFirstPort, 1);
        posted();
        place.screenWidth_ = c.screen;
        {
            ScriptedRandom draws({1, 5, 20, 10, 0});
            place.buildLayers();
        }
        ScriptedRandom draws({0});
        place.updatePlace(c.dt);
        // Drifter 0 started at 370, drifter 1 at 350.
        EXPECT_EQ(place.drifter(0).x, (c.replaced ? 350 : 370) + 20 * c.dt);
        EXPECT_EQ(draws.taken(), c.replaced ? 4u : 0u);
    }
    // Pictures of width 0 (a pack without them) still advance once a frame.
    Port place(kFirstPort, 1);
    posted();
    for (int i = 1; i <= 3; ++i)
        place.layers_[i].width = 0;
    ScriptedRandom draws({0});
    for (int i = 0; i < 8; ++i)
        place.advanceDrifters();
    const size_t before = draws.taken();
    place.updatePlace(100);
    EXPECT_EQ(draws.taken() - before, 4u);
    place.draw({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    for (int i = 1; i <= 3; ++i)
        EXPECT_NE(place.layer(i).state, LayerRecord::kAnimatedDrawn) << i;
}

TEST_F(PlacesTest, PortRestartSkipsTheStartCutsceneButNotTheBosses) {
    profile().story.resumeCheckpoint = true;
    Port place(11, 2);
    EXPECT_EQ(place.currentArena(), 2);
    EXPECT_EQ(calls(), Calls{});
    EXPECT_FALSE(profile().story.resumeCheckpoint) << "cleared last by the constructor";
    place.goToNextArena();
    EXPECT_EQ(calls(), Calls{});
    place.goToNextArena();
    EXPECT_EQ(place.currentArena(), 4);
    EXPECT_EQ(calls(), Calls{"Cutscene 92/1 then -1/-1, level -1"});
}

}  // namespace
}  // namespace vosk::test
