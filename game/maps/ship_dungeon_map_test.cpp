/*
 * Tests the dungeon's single arena in three ways. The first checks which layer, transit flag,
 * entry, width and level number each game mode and code produce. The second checks the faster
 * offset of the front pictures. The third checks that the fixed camera holds, including after the
 * one arena has been left, when exactly one end cutscene must be posted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/maps/ship_test_support.h"

namespace vosk::test {
namespace {

using Calls = std::vector<std::string>;

TEST_F(ShipTest, DungeonArenaFromItsEntryOrItsMode) {
    struct Case {
        const char* name;
        int mode;
        int level;
        int challengeCode;
        int layer, transit, entry, levelAfter;
        float width;
    };
    // Level 99 is past the table and plays a transit hold. Challenge code 3 has no look of its
    // own, so it also gets the hold with transit 1. The two-player case ignores its code 50.
    const Case cases[] = {
        {"quest: code 1", 0, 11, 0, 0, 0, 11, 11, 640},
        {"quest: the sticks", 0, 12, 0, 2, 0, 12, 12, 512},
        {"quest: survival", 0, 13, 0, 4, 0, 13, 13, 720},
        {"quest: an entry past the table", 0, 99, 0, 0, 1, 99, 99, 640},
        {"waves: the level kept", 2, 12, 0, 2, 0, 12, 12, 512},
        {"tower: level 0, entry 0", 1, 12, 0, 0, 0, 0, 0, 640},
        {"challenge: its code", 4, 12, 90, 4, 0, 0, 0, 720},
        {"challenge: a code of no look", 4, 12, 3, 0, 1, 0, 0, 640},
        {"two-player level: a transit hold", 6, 12, 50, 0, 1, 0, 0, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().play.challengeIndex = 0;
        tables().challenges[0].arena = c.challengeCode;
        // Set to true before each build, so the check after construction shows that building the
        // place clears it.
        profile().story.resumeCheckpoint = true;
        Dungeon place(c.level, 1);
        ASSERT_EQ(place.arenaCount(), 1);
        EXPECT_EQ(place.arena(0).layerIndex, c.layer);
        EXPECT_EQ(place.arena(0).transitFlag, c.transit);
        EXPECT_EQ(place.arena(0).entryIndex, c.entry);
        EXPECT_EQ(place.arena(0).left, 0);
        EXPECT_EQ(place.arena(0).right, c.width);
        EXPECT_EQ(place.scrollRightLimit(), c.width);
        EXPECT_EQ(place.levelNumber(), c.levelAfter);
        EXPECT_EQ(place.heroManager()->heroPosition().x, -300);
        EXPECT_EQ(place.heroManager()->heroPosition().y, 60) << "the dungeon's own ground";
        EXPECT_FALSE(profile().story.resumeCheckpoint);
        posted();
    }
}

TEST_F(ShipTest, DungeonFrontPicturesOutrunTheCamera) {
    Dungeon place(11, 1);
    posted();
    place.noting = true;
    const Vec2<float> offset(-100, -20);
    // For each back layer, group 0 must draw that layer at the raw offset and group 2 must draw
    // the next layer at a scaled offset. For layer 4 that is 1.155 × (-100, -20) = (-115.5,
    // -23.1).
    for (int layer : {0, 2, 4}) {
        SCOPED_TRACE(layer);
        place.arenas_[0].layerIndex = layer;
        place.drawn.clear();
        place.drawLayerGroup(0, offset, Rect<float>(0, 0, 480, 320), Transform{});
        EXPECT_EQ(place.drawn, (std::vector<Dungeon::Drawn>{{layer, -100, -20}}));
        place.drawn.clear();
        place.drawLayerGroup(2, offset, Rect<float>(0, 0, 480, 320), Transform{});
        const float f = layer == 4 ? 1.155f : 1.295f;
        ASSERT_EQ(place.drawn.size(), 1u);
        EXPECT_EQ(place.drawn[0].layer, layer + 1);
        EXPECT_FLOAT_EQ(place.drawn[0].x, f * -100);
        EXPECT_FLOAT_EQ(place.drawn[0].y, f * -20);
    }
    place.drawn.clear();
    // Group 1 draws nothing.
    place.drawLayerGroup(1, offset, Rect<float>(0, 0, 480, 320), Transform{});
    EXPECT_TRUE(place.drawn.empty()) << "nothing in the middle";
}

TEST_F(ShipTest, DungeonFixedCameraAlsoAfterTheArenaIsLeft) {
    Dungeon place(12, 1);
    posted();
    struct Case {
        int arena;
        bool fixed;
    };
    // Level 12 gives the sticks arena. Index 0 and index 1 (equal to the arena count) count as
    // fixed; index 2 (past the count) and -1 do not.
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
        place.currentArena_ = c.arena;
        EXPECT_EQ(place.isFixedCameraArena(), c.fixed) << c.arena;
    }
    // The hold layer is never fixed, and an arena count of 0 gives false even with the sticks
    // layer in the record.
    place.arenas_[0].layerIndex = 0;
    place.currentArena_ = 1;
    EXPECT_FALSE(place.isFixedCameraArena());
    place.arenas_[0].layerIndex = 2;
    place.arenaCount_ = 0;
    place.currentArena_ = 0;
    EXPECT_FALSE(place.isFixedCameraArena()) << "an empty list";
    place.arenaCount_ = 1;

    // The arena is left while the level is pending: the camera still reads the one arena.
    std::vector<std::string> log;
    // goToNextArena sets the index to 1, equal to the count. The camera bounds must still come
    // from arena 0, 0..512, and over three frames only one end cutscene may be posted.
    place.currentArena_ = 0;
    place.goToNextArena();
    ASSERT_EQ(place.currentArena(), 1);
    EXPECT_TRUE(place.isFixedCameraArena());
    EXPECT_EQ(place.currentArenaLeft(), 0);
    EXPECT_EQ(place.currentArenaRight(), 512);
    for (int frame = 0; frame < 3; ++frame) {
        place.update(1.0f / 30);
        place.draw({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    }
    EXPECT_EQ(calls(), Calls{"Cutscene 98/1 then -1/-1, level 13"});
}

}  // namespace
}  // namespace vosk::test
