#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/sound/theme_player.h"
#include "game/maps/bamboo_forest_test_support.h"
#include "tests/support/log_capture.h"

namespace vosk::test {
namespace {

using Posts = std::vector<std::string>;

TEST_F(ForestTest, StartArenaByMode) {
    struct Case {
        const char* name;
        int mode;
        bool thirdPower;
        int level;
        int arena, levelAfter, arenas;
        bool thirdPowerAfter;
    };
    const Case cases[] = {
        {"quest before the grant level: entries 0 to 3 only", 0, false, 3, 0, 3, 1, false},
        {"quest at the grant level sets the third power first", 0, false, 5, 2, 3, 6, true},
        {"quest with the third power counts every entry", 0, true, 7, 4, 3, 6, true},
        {"quest retry past the counted entries is clamped in", 0, false, 7, 0, 3, 1, false},
        {"waves: arena 0, the level kept", 2, true, 8, 0, 8, 6, true},
        {"tower: arena 0, level 0", 1, true, 8, 0, 0, 6, true},
        {"hardcore before the third power: the first entries only", 3, false, 8, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().upgrades.powerActive[2] = c.thirdPower;
        profile().story.resumeCheckpoint = true;
        ForestPlace place(c.level, 1);
        EXPECT_EQ(place.currentArena(), c.arena);
        EXPECT_EQ(place.levelNumber(), c.levelAfter);
        EXPECT_EQ(place.arenaCount(), c.arenas);
        EXPECT_EQ(profile().upgrades.powerActive[2], c.thirdPowerAfter);
        EXPECT_FALSE(profile().story.resumeCheckpoint) << "the constructor clears the retry flag";
        // The scroll limits and the hero on the start arena.
        EXPECT_EQ(place.scrollLeftLimit(), place.currentArenaLeft());
        EXPECT_EQ(place.scrollRightLimit(), place.currentArenaRight());
        EXPECT_EQ(place.heroManager()->heroPosition().x, place.currentArenaLeft() - 300);
        EXPECT_EQ(place.heroManager()->heroPosition().y, place.groundHeight());
        EXPECT_EQ(place.groundHeight(), 70);
        EXPECT_EQ(place.startedArena(), c.arena);
        posted();
    }
}

TEST_F(ForestTest, ArenasSideBySideFromTheirCodes) {
    profile().upgrades.powerActive[2] = true;
    ForestPlace place(5, 1);
    // Entries 3 to 8: codes 1, marker, 2, marker, 3, 1000; widths of the built layers.
    struct Expected {
        float left, right;
        int layer, transit, entry;
    };
    const Expected expected[] = {{0, 512, 5, 0, 3},     {512, 1072, 11, 1, 4},
                                 {1072, 1712, 6, 0, 5}, {1712, 2272, 11, 1, 6},
                                 {2272, 2992, 7, 0, 7}, {2992, 3952, 10, 0, 8}};
    ASSERT_EQ(place.arenaCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const ArenaRecord& a = place.arena(i);
        EXPECT_EQ(a.left, expected[i].left);
        EXPECT_EQ(a.right, expected[i].right);
        EXPECT_EQ(a.layerIndex, expected[i].layer);
        EXPECT_EQ(a.transitFlag, expected[i].transit);
        EXPECT_EQ(a.entryIndex, expected[i].entry);
    }
    EXPECT_EQ(place.place().id, PlaceId::BambooForest);
    ASSERT_EQ(place.layerCount(), 14);
    // Every layer but the middle tile is animated.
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

TEST_F(ForestTest, ArenaCodesGiveLayerAndTransitFlag) {
    const ArenaCode codes[] = {{1, 5, 0},   {2, 6, 0},   {3, 7, 0},     {4, 8, 0},
                               {5, 8, 0},   {90, 9, 0},  {1000, 10, 0}, {0, 11, 1},
                               {50, 11, 1}, {51, 11, 1}, {60, 11, 1},   {-7, 11, 1}};
    expectArenaCodes<BambooForestMap>(codes);
}

TEST_F(ForestTest, WithoutForestEntriesOneTransitArenaAndOneError) {
    moveEveryEntryTo(2);
    LogCapture log;
    ForestPlace place(4, 1);
    EXPECT_EQ(arenaErrors(log), 1) << log.text();
    EXPECT_TRUE(log.has("ERROR",
                        "The bamboo forest has no arena among the 4 entries of table 0; "
                        "playing one transit arena"));
    ASSERT_EQ(place.arenaCount(), 1);
    EXPECT_EQ(place.arena(0).layerIndex, 11);
    EXPECT_EQ(place.arena(0).transitFlag, 1);
    EXPECT_EQ(place.currentArena(), 0);
    place.update(1.0f / 30);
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

TEST_F(ForestTest, ArenaStartPostsAndTheme) {
    struct Case {
        const char* name;
        int mode;
        int arena;
        int layer;
        bool restarted;
        int boss;
        Posts posts;
        bool soundsStopped;
        int theme;
    };
    const Case cases[] = {
        {"quest arena 0: the opening story event",
         0,
         0,
         5,
         false,
         -1,
         {"StoryEvent -10000"},
         false,
         0},
        {"quest arena 5: chapter picture 1", 0, 5, 6, false, -1, {"ChapterPicture 1"}, false, 0},
        {"quest arena 6 too", 0, 6, 6, false, -1, {"ChapterPicture 1"}, false, 0},
        {"quest boss arena: its cutscene", 0, 3, 10, false, 22, {"Cutscene 86/3"}, true, 1},
        {"restarted in the boss arena: none", 0, 3, 10, true, 22, {}, false, 1},
        {"tower: music only", 1, 0, 10, false, -1, {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        ForestPlace place(3, 1);
        posted();
        std::vector<std::string> log;
        recordHeroesAndPool(place, log, c.boss);
        place.arenas_ = std::make_unique<ArenaRecord[]>(7);
        place.arenaCount_ = 7;
        for (int i = 0; i < 7; ++i)
            place.arenas_[i].layerIndex = c.layer;
        profile().story.resumeCheckpoint = c.restarted;
        profile().upgrades.powerActive[1] = false;  // chapter picture 1 not shown yet
        place.onArenaStart(c.arena);
        EXPECT_EQ(posted(), c.posts);
        EXPECT_EQ(log, c.soundsStopped ? std::vector<std::string>{"stop loop sounds"}
                                       : std::vector<std::string>{});
        EXPECT_EQ(app->themePlayer().theme(), res::Id(111, static_cast<uint16_t>(c.theme)));
        place.arenas_.reset();
        place.arenaCount_ = 0;
    }
}

TEST_F(ForestTest, GoToNextArenaByMode) {
    struct Case {
        const char* name;
        int mode;
        int level;
        bool thirdPower;
        int fromArena;
        Posts posts;
        int arenaAfter;
        int achievement;
    };
    const Case cases[] = {
        {"waves: every arena ends the level", 2, 8, true, 0, {"StartLevel 9"}, 1, 0},
        {"quest mid-level: the hero walks on", 0, 5, true, 1, {}, 2, 0},
        {"quest last arena up to the grant level: level 2", 0, 3, false, 0, {"StartLevel 2"}, 1, 0},
        {"quest last arena past it: the next level", 0, 5, true, 5, {"StartLevel 9"}, 6, 1},
        {"tower last arena: level + arenas", 1, 0, true, 5, {"StartLevel 6"}, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().upgrades.powerActive[2] = c.thirdPower;
        profile().achievements.completeQuestBambooForest = 0;
        ForestPlace place(c.level, 1);
        posted();
        place.currentArena_ = c.fromArena;
        place.arenaFinished_ = true;
        place.goToNextArena();
        EXPECT_FALSE(place.arenaFinished());
        EXPECT_EQ(place.currentArena(), c.arenaAfter);
        EXPECT_EQ(profile().achievements.completeQuestBambooForest, c.achievement);
        EXPECT_EQ(posted(), c.posts);
        if (!c.posts.empty()) {
            // Called again while the map waits: the same level, the index kept.
            place.goToNextArena();
            EXPECT_EQ(place.currentArena(), c.arenaAfter);
            EXPECT_EQ(posted(), c.posts);
        }
    }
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
