// The village's and the port's first levels over the built data, started as a restart (so no
// opening cutscene stands over them): each is kept as a PNG in the build folder
// (level-pictures) to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/app/game_random.h"
#include "game/ingame/game_view.h"
#include "game/level/level.h"
#include "game/maps/map.h"
#include "platform/ios/host/level_picture_test_support.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

using LaterPlacesLevelTest = test::LevelPictureTest;

TEST_F(LaterPlacesLevelTest, TheVillagesFirstLevelIsPlayedAndKept) {
    // The plaster of the village's houses.
    const int plaster = playAndKeep(2, "village", Rgba(226, 208, 170, 255));
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(map()->place().id, PlaceId::Village);
    EXPECT_EQ(map()->currentArena(), 0);
    EXPECT_GT(plaster, 2000) << "see level-pictures/village.png";
}

TEST_F(LaterPlacesLevelTest, ThePortsFirstLevelIsPlayedAndKept) {
    // The quay's boards.
    const int boards = playAndKeep(3, "port", Rgba(120, 90, 60, 255));
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(map()->place().id, PlaceId::Port);
    EXPECT_GT(boards, 4000) << "see level-pictures/port.png";
}

}  // namespace
}  // namespace vosk
