/*
 * Checks that, in two-player co-operative mode over the built data, the program's map factory
 * builds a host and a guest map for each of eight places, and that each map uses the arena named
 * by the mode's first table entry, has spawn quads, carries its place's stage colour and a hero at
 * index 1, and runs a second of updates. A second test walks the arena table slots 6 to 9 row by
 * row and checks which enemy codes they send and in what numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/config/color_text.h"
#include "game/config/game_configs.h"
#include "game/hero/hero_manager.h"
#include "game/maps/arena_records.h"
#include "game/maps/map_factory.h"
#include "game/setup/demo_level_test_support.h"

namespace vosk::test {
namespace {

// The even codes from 4 to 14 count as crew; a row group with any other code that sends enemies
// fails the check below.
bool isCrew(int code) {
    return code == 4 || code == 6 || code == 8 || code == 10 || code == 12 || code == 14;
}

// The program's map table builds every place's host and guest over the built data: a match
// plays the place's survival arena (the ship cargo's transit one), with its spawn quads, in
// the colours of the place's own record.
TEST(TwoPlayerPlacesTest, TheProgramBuildsEveryTwoPlayerClassOverTheBuiltData) {
    DemoGame game(kNormalDisplay, INKBLADE_DATA_DIR);
    GameApp& app = *game.app;
    app.profile().play.gameMode = GameMode::Coop;
    app.multiplayerActive_ = true;
    // The slot depends on the game mode and the multiplayer flag set just above, so both must be
    // set before this call; a negative slot means the mode has no table.
    const int slot = app.modeSlot();
    ASSERT_GE(slot, 0);
    // This one arena is passed to every map built below, so all sixteen maps are built on the same
    // arena.
    const int arena = app.tables().arenaTables[slot].entries[0].arena;
    EXPECT_EQ(arena, 90) << "the two-player tables name the survival arena";

    // The record is a reference into the app's configs, so the stage colour compared below is the
    // one the factory reads.
    const struct {
        MapClass host, guest;
        const MapConfig& record;
        PlaceId id;
    } places[] = {
        {MapClass::BambooForestMapMultiplayerServer, MapClass::BambooForestMapMultiplayerClient,
         app.configs().bambooForest(), PlaceId::BambooForest},
        {MapClass::VillageMapMultiplayerServer, MapClass::VillageMapMultiplayerClient,
         app.configs().village(), PlaceId::Village},
        {MapClass::PortMapMultiplayerServer, MapClass::PortMapMultiplayerClient,
         app.configs().port(), PlaceId::Port},
        {MapClass::ShipMapMultiplayerServer, MapClass::ShipMapMultiplayerClient,
         app.configs().ship(), PlaceId::Ship},
        {MapClass::ShipDungeonMapMultiplayerServer, MapClass::ShipDungeonMapMultiplayerClient,
         app.configs().shipDungeon(), PlaceId::ShipDungeon},
        {MapClass::ShipCargoMapMultiplayerServer, MapClass::ShipCargoMapMultiplayerClient,
         app.configs().shipCargo(), PlaceId::ShipCargo},
        {MapClass::StairwayMapMultiplayerServer, MapClass::StairwayMapMultiplayerClient,
         app.configs().stairway(), PlaceId::Stairway},
        {MapClass::SakuraMapMultiplayerServer, MapClass::SakuraMapMultiplayerClient,
         app.configs().sakura(), PlaceId::Sakura},
    };
    for (const auto& place : places) {
        // The colour is parsed once per place, and both the host map and the guest map must match
        // it.
        const Rgba stage = parseColor(place.record.stage_color.value());
        for (MapClass kind : {place.host, place.guest}) {
            SCOPED_TRACE(mapClassName(kind));
            const bool guest = kind == place.guest;
            // The host flag and the role are set together before each build, so the factory sees
            // one consistent side; the side check below confirms which one it built.
            app.host_ = !guest;
            app.role_ = guest ? TwoPlayerRole::Guest : TwoPlayerRole::Host;
            std::unique_ptr<Map> map = makeProgramMap(app.worldContext(), kind, 0, arena);
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->place().id, place.id);
            EXPECT_EQ(map->side(), guest ? MapBuild::Side::Guest : MapBuild::Side::Host);
            EXPECT_GT(map->spawnCount(), 0) << "the match's arena has spawn quads";
            EXPECT_EQ(map->stageColor(), stage);
            // Opaque black is rejected so that an unset or unparsed colour cannot pass the
            // equality check above.
            EXPECT_NE(stage, Rgba(0, 0, 0, 255)) << "a stage colour of the place's own";
            EXPECT_FALSE(place.record.stage_color.value().empty());
            EXPECT_NE(map->heroManager()->hero(1), nullptr);
            // Thirty steps of 1/30 s each run one simulated second, so the map must also survive
            // its first frames.
            for (int i = 0; i < 30; ++i)
                map->update(1.0f / 30);
        }
    }
}

// Every row of the co-operative and competitive tables sends crew enemies only, a number two
// players can hold at once and timed ones no faster than one every two seconds a kind.
TEST(TwoPlayerPlacesTest, TheTwoPlayerTablesSendCrewsTwoPlayersCanHold) {
    DemoGame game(kNormalDisplay, INKBLADE_DATA_DIR);
    for (int slot = 6; slot <= 9; ++slot) {
        const ArenaTable& table = game.app->tables().arenaTables[slot];
        SCOPED_TRACE(slot);
        ASSERT_GT(table.rowCount, 0);
        EXPECT_EQ(table.entries[0].arena, 90);
        for (int r = 0; r < table.rowCount; ++r) {
            int atOnce = 0;
            for (int g = 0; g < kRowGroups; ++g) {
                // Each row holds two leading values and then kRowGroups groups of five floats, so
                // group g starts at index 2 + 5g (group 3 starts at 17); v[0] is summed as the
                // count at once, and v[2] > 0 marks a timed entry.
                const float* v = table.rows[r] + 2 + g * 5;
                const int code = kRowGroupCodes[g];
                // A group that sends nothing, either at once or timed, may carry any code.
                if (v[0] > 0 || v[2] > 0) {
                    EXPECT_TRUE(isCrew(code)) << "row " << r << " code " << code;
                }
                // The count is truncated to an int, so a fractional 0.5 adds nothing to the total.
                atOnce += static_cast<int>(v[0]);
                if (v[2] > 0) {
                    // For example, v[1] = 6 and v[2] = 3 give 2.0 and pass, while v[1] = 5 and
                    // v[2] = 3 fail.
                    EXPECT_GE(v[1] / v[2], 2.0f) << "row " << r << " code " << code;
                }
            }
            // Each row must send between 1 and 24 enemies at once, summed over all groups.
            EXPECT_GT(atOnce, 0) << "row " << r;
            EXPECT_LE(atOnce, 24) << "row " << r;
        }
    }
}

}  // namespace
}  // namespace vosk::test
