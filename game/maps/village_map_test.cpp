#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/sound/theme_player.h"
#include "game/maps/later_places_test_support.h"
#include "tests/support/log_capture.h"

namespace vosk::test {
namespace {

using Calls = std::vector<std::string>;

TEST_F(PlacesTest, VillageStartArenaByMode) {
    struct Case {
        const char* name;
        int mode;
        int level;
        int arena, levelAfter;
    };
    const std::vector<Case> cases = {
        {"quest: the village's entries before the level's own", 0, 4, 2, 2},
        {"quest: the boss arena, no limit tied to the third power", 0, 8, 6, 2},
        {"quest: a level past the village's entries plays its last arena", 0, 12, 6, 2},
        {"waves: arena 0, the level kept", 2, 8, 0, 8},
        {"tower: arena 0, level 0", 1, 8, 0, 0},
        {"hardcore: arena 0, level 0", 3, 3, 0, 0},
    };
    // Entering the village completes the forest, whatever the level.
    checkStartsByMode<Village>(
        {7, &AchievementCounters::completeQuestBambooForest, 72}, cases,
        [&](const Case&) { profile().upgrades.powerActive[2] = false; },
        [&](Village& place, const Case&) {
            EXPECT_FALSE(profile().upgrades.powerActive[2])
                << "the village leaves the third power alone";
            EXPECT_EQ(place.scrollLeftLimit(), place.currentArenaLeft());
            EXPECT_EQ(place.heroManager()->heroPosition().x, place.currentArenaLeft() - 300);
            EXPECT_EQ(place.waveCount(), 1) << "the start arena's waves";
            EXPECT_EQ(place.spawnCount(), 2) << "the start arena's spawn quads";
            posted();
        });
}

TEST_F(PlacesTest, VillageArenasFromTheirCodes) {
    const ArenaCode codes[] = {{1, 0, 0},  {2, 1, 0},  {3, 2, 0},  {4, 3, 0},
                               {50, 4, 0}, {51, 5, 0}, {90, 6, 0}, {1000, 7, 0},
                               {0, 8, 1},  {5, 8, 1},  {60, 8, 1}};
    expectArenaCodes<VillageMap>(codes);
    Village place(kFirstVillage, 1);
    posted();
    // Codes 1, marker, 50, marker, 5, marker, 1000: side by side, as wide as their layers.
    struct Expected {
        float left, right;
        int layer, transit, entry;
    };
    const Expected expected[] = {
        {0, 640, 0, 0, 2},     {640, 1200, 8, 1, 3},  {1200, 1712, 4, 0, 4}, {1712, 2272, 8, 1, 5},
        {2272, 2832, 8, 1, 6}, {2832, 3392, 8, 1, 7}, {3392, 4352, 7, 0, 8}};
    ASSERT_EQ(place.arenaCount(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const ArenaRecord& a = place.arena(i);
        EXPECT_EQ(a.left, expected[i].left);
        EXPECT_EQ(a.right, expected[i].right);
        EXPECT_EQ(a.layerIndex, expected[i].layer);
        EXPECT_EQ(a.transitFlag, expected[i].transit);
        EXPECT_EQ(a.entryIndex, expected[i].entry);
    }
    // The camera stands still in the sticks arena only, never outside the list.
    for (int arena : {-1, 0, 1, 2, 3, 6, 7, 20}) {
        place.currentArena_ = arena;
        EXPECT_EQ(place.isFixedCameraArena(), arena == 2) << arena;
    }
    // The village's own colours, not the forest's.
    EXPECT_EQ(place.stageColor(), Rgba(0xff, 0xf8, 0xec, 255));
    EXPECT_EQ(place.place().id, PlaceId::Village);
}

TEST_F(PlacesTest, VillageOutsideTheListAndOneArenaModes) {
    struct Case {
        const char* name;
        int mode;
        int challengeArena;
        int layer, transit;
    };
    const Case cases[] = {
        {"challenge of code 50", 4, 50, 4, 0},
        {"challenge of code 5: a transit arena here", 4, 5, 8, 1},
        {"two-player level: one transit arena", 6, 1, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().play.challengeIndex = 0;
        app->tables().challenges[0].arena = c.challengeArena;
        Village place(0, 0);
        ASSERT_EQ(place.arenaCount(), 1);
        EXPECT_EQ(place.arena(0).layerIndex, c.layer);
        EXPECT_EQ(place.arena(0).transitFlag, c.transit);
        EXPECT_EQ(place.arena(0).entryIndex, 0);
        posted();
    }
    // A table without any village entry: one transit arena and one ERROR line.
    profile().play.gameMode = GameMode::Quest;
    moveEveryEntryTo(1);
    LogCapture log;
    Village place(4, 1);
    EXPECT_EQ(arenaErrors(log), 1) << log.text();
    EXPECT_TRUE(log.has("ERROR",
                        "The village has no arena among the 14 entries of table 0; "
                        "playing one transit arena"));
    ASSERT_EQ(place.arenaCount(), 1);
    EXPECT_EQ(place.arena(0).layerIndex, 8);
    EXPECT_EQ(place.currentArena(), 0);
    place.update(1.0f / 30);
    posted();
}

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

TEST_F(PlacesTest, VillageArenaStartPostsAndTheme) {
    const std::vector<ArenaStart> cases = {
        {"quest arena 0: the opening cutscene, then its part 1",
         0,
         0,
         -1,
         false,
         -1,
         {"Cutscene 89/0 then 89/1, level -1"},
         1,
         0},
        {"a restart skips it", 0, 0, -1, true, -1, {}, 0, 0},
        {"quest arena 2: music only", 0, 2, -1, false, -1, {}, 0, 0},
        {"a boss present: the boss theme", 0, 6, -1, false, 22, {}, 0, 1},
        {"tower arena 0: music only", 1, 0, -1, false, -1, {}, 0, 0},
    };
    checkArenaStarts<Village>({kFirstVillage, 112, true, true}, cases);
}

TEST_F(PlacesTest, VillageRestartSkipsOnlyTheFirstCutscene) {
    profile().story.resumeCheckpoint = true;
    Village place(kFirstVillage, 1);
    EXPECT_EQ(calls(), Calls{});
    EXPECT_FALSE(profile().story.resumeCheckpoint);
    place.onArenaStart(0);
    EXPECT_EQ(calls(), Calls{"Cutscene 89/0 then 89/1, level -1"});
}

TEST_F(PlacesTest, VillageEndByMode) {
    struct Case {
        const char* name;
        int mode;
        int level;
        Calls calls;
        bool soundsStopped;
    };
    const Case cases[] = {
        {"waves: the level at once", 2, 3, {"StartLevel 10"}, false},
        {"quest: the closing cutscene leads on", 0, 2, {"Cutscene 89/4 then -1/-1, level 9"}, true},
        {"tower: asked for too (the game opens it only in the quest)",
         1,
         2,
         {"Cutscene 89/4 then -1/-1, level 7"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().achievements.completeQuestVillage = 0;
        Village place(c.level, 1);
        posted();
        std::vector<std::string> log;
        auto* heroes = new FakeHeroManager;
        heroes->noteTo = &log;
        place.heroManager_.reset(heroes);
        place.currentArena_ = place.arenaCount() - 1;
        place.goToNextArena();
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(log, c.soundsStopped ? std::vector<std::string>{"stop loop sounds"}
                                       : std::vector<std::string>{});
        EXPECT_EQ(profile().achievements.completeQuestVillage, 0) << "the port marks it";
    }
}

}  // namespace
}  // namespace vosk::test
