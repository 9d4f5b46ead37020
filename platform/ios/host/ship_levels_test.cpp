// The ship's first deck, dungeon and cargo hold levels over the built data, started as a
// restart (so no opening cutscene stands over them): each is kept as a PNG in the build folder
// (level-pictures) to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/app/game_random.h"
#include "game/ingame/game_view.h"
#include "game/level/level.h"
#include "game/maps/built_pool_test_support.h"
#include "game/maps/map.h"
#include "platform/ios/host/level_picture_test_support.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

using ShipLevelsTest = test::LevelPictureTest;

TEST_F(ShipLevelsTest, TheShipsFirstLevelIsPlayedAndKept) {
    startFirstLevel(4, 120);
    ASSERT_NE(map(), nullptr) << "the story event's view has closed over the deck";
    EXPECT_EQ(map()->place().id, PlaceId::Ship);
    EXPECT_EQ(map()->currentArena(), 0);
    EXPECT_GT(keep("ship", Rgba(150, 104, 62, 255)), 4000) << "the deck's planks";
}

TEST_F(ShipLevelsTest, TheDungeonsFirstLevelIsPlayedAndKept) {
    startFirstLevel(5, 120);
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(map()->place().id, PlaceId::ShipDungeon);
    EXPECT_GT(keep("ship_dungeon", Rgba(86, 66, 50, 255)), 4000) << "the dungeon's floor";
}

TEST_F(ShipLevelsTest, TheDungeonsSticksKeepTheCameraOnTheArenaWhileTheNextLevelIsPending) {
    startFirstLevel(5, 1);
    const int sticks = firstEntryOf(5) + 1;
    ASSERT_EQ(app->tables().arenaTables[0].entries[sticks].arena, 50);
    play(sticks, 60);
    auto* game = dynamic_cast<GameView*>(app->viewStack_.top());
    auto* level = game ? dynamic_cast<Level*>(game->level()) : nullptr;
    ASSERT_NE(level, nullptr);
    Map* place = test::builtMap(level->map());
    ASSERT_EQ(place->place().id, PlaceId::ShipDungeon);
    // The arena is left: the map is past its one arena until the App takes the next level.
    place->goToNextArena();
    ASSERT_EQ(place->currentArena(), 1);
    ASSERT_FALSE(app->worldContext().events().pending().empty());
    EXPECT_TRUE(place->isFixedCameraArena());
    EXPECT_EQ(place->currentArenaLeft(), 0);
    EXPECT_EQ(place->currentArenaRight(), 512);
    for (int frame = 0; frame < 90; ++frame)
        level->update(1.0f / 60);
    EXPECT_GE(level->viewOffset().x, -32) << "within the one arena";
    EXPECT_LE(level->viewOffset().x, 0);
}

TEST_F(ShipLevelsTest, TheCargoHoldsHeroLandsAndTheFirstPanelShows) {
    startFirstLevel(6, 60);
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(map()->place().id, PlaceId::ShipCargo);
    for (int frame = 0; frame < 1200 && map()->hintState() != 13; ++frame)
        app->frame(1.0f / 60);
    ASSERT_EQ(map()->hintState(), 13) << "the landed hero opens the first panel";
    for (int frame = 0; frame < 40; ++frame)
        app->frame(1.0f / 60);
    EXPECT_GT(keep("ship_cargo", Rgba(70, 52, 38, 255)), 4000) << "the hold's walls";
}

}  // namespace
}  // namespace vosk
