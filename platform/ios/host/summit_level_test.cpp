// The stairway's and the cherry grove's first levels over the built data, started as a
// restart (so no opening cutscene stands over them): each is kept as a PNG in the build folder
// (level-pictures) to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/app/game_random.h"
#include "game/ingame/game_view.h"
#include "game/level/level.h"
#include "game/maps/effect_pool.h"
#include "game/maps/map.h"
#include "game/maps/stairway_map.h"
#include "platform/ios/host/level_picture_test_support.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

using SummitLevelTest = test::LevelPictureTest;

TEST_F(SummitLevelTest, TheStairwaysFirstLevelIsPlayedAndKept) {
    // The landing's stone wall.
    const int stone = playAndKeep(7, "stairway", Rgba(132, 128, 120, 255));
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(map()->place().id, PlaceId::Stairway);
    EXPECT_EQ(map()->currentArena(), 0);
    EXPECT_GT(stone, 3000) << "see level-pictures/stairway.png";
}

TEST_F(SummitLevelTest, TheHeroClimbsTheFirstFlight) {
    // The first flight's own entry: the hero starts on the landing before it and runs right.
    const int flight = firstEntryOf(7) + 1;
    seedGameRandom(5);
    app->profile().play.gameMode = GameMode::Quest;
    app->profile().story.resumeCheckpoint = true;
    play(flight, 60);
    auto* stairway = dynamic_cast<StairwayMap*>(map());
    ASSERT_NE(stairway, nullptr);
    EXPECT_EQ(stairway->currentArena(), 1);
    EXPECT_EQ(stairway->climb(), 0);
    float highest = 0;
    stairway->rightButton(true, 0);
    for (int i = 0; i < 600 && highest < StairwayMap::kRise / 2; ++i) {
        app->frame(1.0f / 60);
        highest = std::max(highest, stairway->climb());
    }
    stairway->rightButton(false, 0);
    EXPECT_GE(highest, StairwayMap::kRise / 2) << "the scene sinks as the hero walks up";
    const fs::path folder = fs::path(VOSK_LEVEL_PICTURES);
    fs::create_directories(folder);
    EXPECT_TRUE(writePng((folder / "stairway-flight.png").string(), screen()));
}

TEST_F(SummitLevelTest, TheTowerClimbsTheStairway) {
    seedGameRandom(5);
    app->profile().play.gameMode = GameMode::Tower;
    play(0, 60);
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(map()->place().id, PlaceId::Stairway);
    EXPECT_EQ(app->profile().tower.score, 1) << "the first landing is tower level 1";
    EXPECT_GT(map()->arenaCount(), 2);
}

TEST_F(SummitLevelTest, TheGrovesFirstLevelShowsFallingPetals) {
    // The grass of the grove.
    const int grass = playAndKeep(8, "sakura", Rgba(110, 140, 84, 255));
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(map()->place().id, PlaceId::Sakura);
    EXPECT_GT(grass, 3000) << "see level-pictures/sakura.png";
    int petals = 0;
    for (int list = 0; list < 2; ++list)
        for (const Particle& p : map()->effectPool()->petals(list))
            petals += p.phase != Particle::kFree;
    EXPECT_GT(petals, 20) << "petals fall all the time";
}

}  // namespace
}  // namespace vosk
