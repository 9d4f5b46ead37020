#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/sound/theme_player.h"
#include "game/maps/ship_test_support.h"
#include "tests/support/log_capture.h"

namespace vosk::test {
namespace {

using Calls = std::vector<std::string>;

// The deck's arena row in the test table: codes 1, 2, 50, 90, 1000 with transit markers.
const float kLefts[] = {0, 560, 1072, 1712, 2224, 2736, 3248, 3888, 4400, 5120};
const int kLayers[] = {3, 13, 5, 13, 7, 13, 9, 13, 11};

TEST_F(ShipTest, ShipStartArenaByMode) {
    struct Case {
        const char* name;
        int mode;
        int level;
        int arena, levelAfter;
    };
    const std::vector<Case> cases = {
        {"quest: the sticks arena", 0, 6, 4, kFirstShip},
        {"quest: the boss arena", 0, 10, 8, kFirstShip},
        {"waves: arena 0, the level kept", 2, 8, 0, 8},
        {"tower: arena 0, level 0", 1, 8, 0, 0},
    };
    checkStartsByMode<Ship>(
        {9, &AchievementCounters::completeQuestPort, 80}, cases,
        [&](const Case&) { profile().story.resumeCheckpoint = true; },
        [&](Ship& place, const Case& c) {
            EXPECT_EQ(place.heroManager()->heroPosition().x, kLefts[c.arena] - 300);
            EXPECT_EQ(place.stageColor(), Rgba(0xf4, 0xff, 0xf0, 255)) << "the forest's colours";
            EXPECT_EQ(place.waveCount(), 1);
            EXPECT_FALSE(profile().story.resumeCheckpoint) << "cleared last";
            posted();
        });
}

TEST_F(ShipTest, ShipArenasCodesAndCamera) {
    const ArenaCode codes[] = {{1, 3, 0},     {2, 5, 0},   {50, 7, 0}, {90, 9, 0},
                               {1000, 11, 0}, {0, 13, 1},  {3, 13, 1}, {4, 13, 1},
                               {5, 13, 1},    {51, 13, 1}, {60, 13, 1}};
    expectArenaCodes<ShipMap>(codes);
    Ship place(kFirstShip, 1);
    posted();
    ASSERT_EQ(place.arenaCount(), 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(place.arena(i).left, kLefts[i]);
        EXPECT_EQ(place.arena(i).right, kLefts[i + 1]);
        EXPECT_EQ(place.arena(i).layerIndex, kLayers[i]);
        EXPECT_EQ(place.arena(i).entryIndex, kFirstShip + i);
        place.currentArena_ = i;
        EXPECT_EQ(place.isFixedCameraArena(), kLayers[i] == 7);
        EXPECT_EQ(place.hasRightMargin(), kLayers[i] == 11);
    }
    for (int outside : {-1, 9}) {
        place.currentArena_ = outside;
        EXPECT_FALSE(place.isFixedCameraArena()) << outside;
        EXPECT_FALSE(place.hasRightMargin()) << outside;
    }
    // A challenge plays its code's arena; a two-player level one transit arena.
    checkOneArenaModes<Ship>({{50, 7, 0}, {1000, 11, 0}, {4, 13, 1}}, 13,
                             [](Ship& p, const ArenaCode& c) {
                                 EXPECT_EQ(p.isFixedCameraArena(), c.code == 50);
                                 EXPECT_EQ(p.hasRightMargin(), c.code == 1000);
                             });
    // A quest table without the ship: one transit arena and one ERROR line.
    profile().play.gameMode = GameMode::Quest;
    moveEveryEntryTo(1);
    LogCapture log;
    Ship lone(4, 1);
    EXPECT_EQ(arenaErrors(log), 1);
    ASSERT_EQ(lone.arenaCount(), 1);
    EXPECT_EQ(lone.arena(0).layerIndex, 13);
    EXPECT_EQ(lone.arena(0).transitFlag, 1);
    lone.update(1.0f / 30);
    posted();
}

TEST_F(ShipTest, ShipTileRowsCreepAndJumpBack) {
    Ship place(kFirstShip, 1);
    posted();
    const float w = place.layer(ShipMap::kFrontTile).width;
    ASSERT_EQ(w, place.layer(ShipMap::kMiddleTile).width);
    ASSERT_GT(w, 0);
    for (int k = 0; k < ShipMap::kTiles; ++k) {
        EXPECT_EQ(place.frontTile(k).x, (50 - k) * w) << k;
        EXPECT_EQ(place.middleTile(k).x, (50 - k) * w) << k;
        EXPECT_EQ(place.frontTile(k).picture, 0) << k;
    }
    struct Case {
        const char* name;
        float end;  // the last arena's right bound
        float dt;
        float tile0;
    };
    const Case cases[] = {
        {"short of the end: creeping 10 a second", 8000, 2, 50 * w + 20},
        {"past the end: back one tile, once a frame", 5120, 2, 49 * w + 20},
        {"far past: still one tile a frame", 100, 2, 49 * w + 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place.buildLayers();
        place.arenas_[place.arenaCount() - 1].right = c.end;
        place.updatePlace(c.dt);
        EXPECT_EQ(place.frontTile(0).x, c.tile0);
        EXPECT_EQ(place.middleTile(0).x, c.tile0);
        EXPECT_EQ(place.frontTile(49).x, c.tile0 - 49 * w) << "the row stays closed";
    }
    // A row of width 0 (a pack without the tile) still advances at most once a frame.
    place.buildLayers();
    place.layers_[ShipMap::kFrontTile].width = 0;
    for (int k = 0; k < ShipMap::kTiles; ++k)
        place.advanceFrontTiles();
    EXPECT_EQ(place.frontTile(0).x, 0) << "piled where the last tile of width ended";
    place.arenas_[place.arenaCount() - 1].right = -1;
    for (int frame = 0; frame < 3; ++frame)
        place.updatePlace(1);
    EXPECT_EQ(place.frontTile(0).x, 30);
    EXPECT_EQ(place.frontTile(0).width, 0);
    place.draw({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    EXPECT_NE(place.layer(ShipMap::kFrontTile).state, LayerRecord::kAnimatedDrawn);
}

TEST_F(ShipTest, ShipDrawsBackMiddleAndFrontInOrder) {
    Ship place(kFirstShip, 1);
    posted();
    place.noting = true;
    const Vec2<float> offset(-5900, 0);  // the camera near the right end of the tile rows
    std::vector<int> layers;
    for (int group = 0; group < 3; ++group) {
        place.drawn.clear();
        place.drawLayerGroup(group, offset, Rect<float>(0, 0, 480, 320), Transform{});
        layers.clear();
        for (const auto& d : place.drawn)
            layers.push_back(d.layer);
        if (group == 0) {
            EXPECT_EQ(place.drawn[0], (Ship::Drawn{0, 0, 0})) << "the backdrop does not scroll";
            EXPECT_EQ(layers, (std::vector<int>{0, 3, 13, 5, 13, 7, 13, 9, 13, 11}));
            EXPECT_EQ(place.drawn[3], (Ship::Drawn{5, 1072 - 5900, 0}));
        } else if (group == 1) {
            // Tile k lies at 6400 - 128 k: tiles 1 to 4 reach into the 480 units on screen.
            EXPECT_EQ(layers, (std::vector<int>{1, 1, 1, 1}));
            EXPECT_EQ(place.drawn[0], (Ship::Drawn{1, 6400 - 128 - 5900, 0}));
            EXPECT_EQ(place.drawn[3], (Ship::Drawn{1, 6400 - 4 * 128 - 5900, 0}));
        } else {
            const std::vector<int> fronts = {4, 14, 6, 14, 8, 14, 10, 14, 12, 2, 2, 2, 2};
            EXPECT_EQ(layers, fronts) << "the arenas' fronts, then the front row";
        }
    }
}

TEST_F(ShipTest, ShipArenaStartPostsAndTheme) {
    const std::vector<ArenaStart> cases = {
        {"first arena: the opening cutscene, then the story event",
         0,
         0,
         -1,
         false,
         -1,
         {"Cutscene 95/0 then -1/-1, level -9995"},
         1,
         0},
        {"first arena restarted: the story event at once",
         0,
         0,
         -1,
         true,
         -1,
         {"StoryEvent -9995"},
         0,
         0},
        {"the boss arena", 0, 8, -1, false, 22, {"Cutscene 95/3 then -1/-1, level -1"}, 1, 1},
        {"the boss arena restarted: none", 0, 8, -1, true, 22, {}, 0, 1},
        {"another arena: music only", 0, 2, -1, false, -1, {}, 0, 0},
        {"tower, first arena: music only", 1, 0, -1, false, 22, {}, 0, 1},
        {"waves, the boss arena: music only", 2, 8, -1, false, -1, {}, 0, 0},
    };
    checkArenaStarts<Ship>({kFirstShip, 114, false, false}, cases);
    // Both due at one start (a lone boss arena first): both asked for, the opening first (the
    // game plays the first).
    Ship place(kFirstShip, 1);
    posted();
    std::vector<std::string> log;
    recordHeroesAndPool(place, log, -1);
    place.arenas_[0].layerIndex = ShipMap::kBossLayer;
    profile().story.resumeCheckpoint = false;
    place.onArenaStart(0);
    EXPECT_EQ(calls(), (Calls{"Cutscene 95/0 then -1/-1, level -9995",
                              "Cutscene 95/3 then -1/-1, level -1"}));
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ShipTest, ShipStoryEventTakesTheTwoCratesOnce) {
    Ship place(kFirstShip, 1);
    posted();
    Node* deck = place.layer(3).node.get();
    ASSERT_NE(deck, nullptr);
    ASSERT_NE(deck->findChild(0), nullptr);
    ASSERT_NE(deck->findChild(17), nullptr);
    const size_t before = deck->children().size();
    struct Case {
        const char* name;
        int event;
        bool finished;
        size_t removed;
    };
    const Case cases[] = {
        {"the flag set: nothing", ShipMap::kCrateEvent, true, 0},
        {"another event: nothing", -9994, false, 0},
        {"the event: both crates gone", ShipMap::kCrateEvent, false, 2},
        {"a second time: nothing left to take", ShipMap::kCrateEvent, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place.onStoryEvent(c.event, c.finished);
        EXPECT_EQ(deck->children().size(), before - c.removed);
        EXPECT_EQ(deck->findChild(0) == nullptr, c.removed > 0);
        EXPECT_EQ(deck->findChild(17) == nullptr, c.removed > 0);
    }
    // The deck still draws and its spawn areas stay.
    place.draw({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    place.startArena(0);
    EXPECT_EQ(place.spawnCount(), 2);
    // A picture whose crates were never there (a pack without them, or no picture at all).
    place.layers_[ShipMap::kFirstArenaLayer].node = std::make_unique<Node>(-1);
    place.onStoryEvent(ShipMap::kCrateEvent, false);
    EXPECT_TRUE(place.layer(ShipMap::kFirstArenaLayer).node->children().empty());
}

}  // namespace
}  // namespace vosk::test
