/*
 * Tests the ship map in three ways. The first checks the two tile rows' starting layout, their
 * creep and their one-tile jump back once past the last arena's right bound. The second checks the
 * back, middle and front drawing order over the three layer groups, and the third checks that
 * story event -9995 takes out the two crates. Each test builds a Ship at the first deck entry of
 * the ShipTest tables and calls posted() before reaching into layers_, arenas_ and the drawn
 * records.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "game/maps/ship_test_support.h"

namespace vosk::test {
namespace {

TEST_F(ShipTest, ShipTileRowsCreepAndJumpBack) {
    Ship place(kFirstShip, 1);
    posted();
    // Both rows take their width from their own layer, and the positions below assume the two
    // widths are equal and nonzero: tile k starts at (50 - k) w, so tile 0 is rightmost and tile
    // 49 sits at w.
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
    // With dt 2 a row creeps 20 units. Once the last arena's right bound falls short of the rows,
    // tile 0 ends one width back, at 49 w + 20, however far past the bound it is.
    const Case cases[] = {
        {"short of the end: creeping 10 a second", 8000, 2, 50 * w + 20},
        {"past the end: back one tile, once a frame", 5120, 2, 49 * w + 20},
        {"far past: still one tile a frame", 100, 2, 49 * w + 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilding the layers puts both rows back at their starting places, so the cases don't
        // add up.
        place.buildLayers();
        place.arenas_[place.arenaCount() - 1].right = c.end;
        place.updatePlace(c.dt);
        EXPECT_EQ(place.frontTile(0).x, c.tile0);
        EXPECT_EQ(place.middleTile(0).x, c.tile0);
        // Tile 49 stays exactly 49 widths left of tile 0 after every case: the jump back leaves no
        // gap in the row.
        EXPECT_EQ(place.frontTile(49).x, c.tile0 - 49 * w) << "the row stays closed";
    }
    // A row of width 0 (a pack without the tile) still advances at most once a frame.
    place.buildLayers();
    place.layers_[ShipMap::kFrontTile].width = 0;
    // With width 0 every advance appends at the left end of a zero-width row, so after 50 advances
    // all tiles pile at x 0.
    for (int k = 0; k < ShipMap::kTiles; ++k)
        place.advanceFrontTiles();
    EXPECT_EQ(place.frontTile(0).x, 0) << "piled where the last tile of width ended";
    // A right bound of -1 is behind every tile, so each 1-second frame creeps 10 and advances
    // once: tile 0 ends at 30 instead of advancing in a loop.
    place.arenas_[place.arenaCount() - 1].right = -1;
    for (int frame = 0; frame < 3; ++frame)
        place.updatePlace(1);
    EXPECT_EQ(place.frontTile(0).x, 30);
    EXPECT_EQ(place.frontTile(0).width, 0);
    place.draw({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    // Drawing skips a zero-width row rather than marking its layer drawn as animated.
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
            // The backdrop comes first, then each arena's back picture (3, 5, 7, 9, 11), with the
            // transit layer 13 after each of the first four.
            EXPECT_EQ(layers, (std::vector<int>{0, 3, 13, 5, 13, 7, 13, 9, 13, 11}));
            // Arena pictures scroll with the full offset: layer 5 lands at its x of 1072 plus
            // -5900.
            EXPECT_EQ(place.drawn[3], (Ship::Drawn{5, 1072 - 5900, 0}));
        } else if (group == 1) {
            // Tile k lies at 6400 - 128 k: tiles 1 to 4 reach into the 480 units on screen.
            EXPECT_EQ(layers, (std::vector<int>{1, 1, 1, 1}));
            // Tile 0 at 6400 - 5900 = 500 lies past the 480-unit screen, so tile 1, at 372, is the
            // first drawn.
            EXPECT_EQ(place.drawn[0], (Ship::Drawn{1, 6400 - 128 - 5900, 0}));
            EXPECT_EQ(place.drawn[3], (Ship::Drawn{1, 6400 - 4 * 128 - 5900, 0}));
        } else {
            // Group 2 mirrors group 0 with the front pictures and transit front 14, then the same
            // four visible tiles of the front row.
            const std::vector<int> fronts = {4, 14, 6, 14, 8, 14, 10, 14, 12, 2, 2, 2, 2};
            EXPECT_EQ(layers, fronts) << "the arenas' fronts, then the front row";
        }
    }
}

TEST_F(ShipTest, ShipStoryEventTakesTheTwoCratesOnce) {
    Ship place(kFirstShip, 1);
    posted();
    Node* deck = place.layer(3).node.get();
    ASSERT_NE(deck, nullptr);
    ASSERT_NE(deck->findChild(0), nullptr);
    ASSERT_NE(deck->findChild(17), nullptr);
    // Every case compares against this count from before any event, so each case's removed value
    // is a running total.
    const size_t before = deck->children().size();
    struct Case {
        const char* name;
        int event;
        bool finished;
        size_t removed;
    };
    // A finished flag or another event number leaves the picture alone. The second -9995 finds
    // keys 0 and 17 already gone, so the total stays at 2.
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
    // Taking the crates leaves the arena's spawn areas in place: starting the first arena still
    // gives two.
    place.startArena(0);
    EXPECT_EQ(place.spawnCount(), 2);
    // A picture whose crates were never there (a pack without them, or no picture at all).
    place.layers_[ShipMap::kFirstArenaLayer].node = std::make_unique<Node>(-1);
    place.onStoryEvent(ShipMap::kCrateEvent, false);
    EXPECT_TRUE(place.layer(ShipMap::kFirstArenaLayer).node->children().empty());
}

}  // namespace
}  // namespace vosk::test
