#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/enemies/samurai.h"
#include "game/hero/hero.h"
#include "game/hero/hero_state.h"
#include "game/maps/later_places_test_support.h"
#include "game/maps/map_data_test_support.h"
#include "game/maps/ship_test_support.h"
#include "game/maps/slashing_hero_test_support.h"

namespace vosk::test {
namespace {

using LaterPlacesPlayTest = MapDataTest;

TEST_F(LaterPlacesPlayTest, AVillageLevelPlaysToItsClosingCutscene) {
    const int first = firstEntryOf(2);
    ASSERT_GT(first, 0);
    Village place(first, 1);
    EXPECT_EQ(calls(), std::vector<std::string>{"Cutscene 89/0 then 89/1, level -1"});
    auto* hero = new SlashingHero(&place);
    place.heroManager_.reset(hero);
    ASSERT_EQ(place.arenaCount(), 15);
    const std::vector<std::string> made = playUntil(place, "Cutscene 89/4", 12000);
    ASSERT_FALSE(made.empty());
    // The gunslinger's defeat posts its story event in the boss's arena, the last one.
    EXPECT_EQ(made, (std::vector<std::string>{
                        "StoryEvent -9997", "ChapterSummary 2",
                        "Cutscene 89/4 then -1/-1, level " + std::to_string(first + 15)}))
        << "the chapter's end on its last arena, then the port's first level";
    EXPECT_EQ(hero->finished, 15);
    EXPECT_GE(hero->kills.size(), 30u);
    for (int type : hero->kills)
        EXPECT_TRUE(isCrew(type)) << type;
}

TEST_F(LaterPlacesPlayTest, APortLevelPlaysToItsNextLevel) {
    const int first = firstEntryOf(3);
    ASSERT_GT(first, 0);
    Port place(first, 1);
    EXPECT_EQ(profile().achievements.completeQuestVillage, 1);
    calls();
    auto* hero = new SlashingHero(&place);
    place.heroManager_.reset(hero);
    ASSERT_EQ(place.arenaCount(), 13);
    std::vector<std::string> made = playUntil(place, "ChapterSummary", 12000);
    // Its third arena opens cutscene 92, its boss arena the second part.
    EXPECT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0], "Cutscene 92/0 then -1/-1, level -1");
    EXPECT_EQ(made[1], "Cutscene 92/1 then -1/-1, level -1");
    // Then the level after the port's last entry reaches the App.
    profile().achievements.completeQuestPort = 0;
    for (int frame = 0; frame < 90 && !anyPosted(); ++frame)
        place.update(1.0f / 30);
    ASSERT_TRUE(anyPosted());
    EXPECT_EQ(profile().achievements.completeQuestPort, 1);
    EXPECT_EQ(profile().play.level, first + 13);
    EXPECT_EQ(hero->finished, 13);
    EXPECT_NE(std::find(hero->kills.begin(), hero->kills.end(), 22), hero->kills.end())
        << "the phantom falls in the boss arena";
    calls();
}

// Aboard the ship: a deck level and the dungeon's levels play to their end posts (the hold's
// duel is played by the game's own hero below).
TEST_F(LaterPlacesPlayTest, ShipAndDungeonLevelsPlayToTheirEnds) {
    const int ship = firstEntryOf(4), dungeon = firstEntryOf(5), cargo = firstEntryOf(6);
    ASSERT_GT(ship, 0);
    EXPECT_EQ(dungeon, ship + 11) << "six deck arenas, five markers";
    EXPECT_EQ(cargo, dungeon + 3);
    struct Case {
        const char* name;
        int first;
        std::vector<std::string> opening;
        int arenas;
        const char* until;
        std::vector<std::string> made;
    };
    const Case cases[] = {
        {"the deck",
         ship,
         {"Cutscene 95/0 then -1/-1, level -9995"},
         11,
         "StartLevel",
         {"Cutscene 95/3 then -1/-1, level -1", "StartLevel " + std::to_string(dungeon)}},
        {"the dungeon's first level",
         dungeon,
         {"Cutscene 98/0 then -1/-1, level -1"},
         1,
         "StartLevel",
         {"StartLevel " + std::to_string(dungeon + 1)}},
        {"the sticks below deck",
         dungeon + 1,
         {},
         1,
         "Cutscene",
         {"Cutscene 98/1 then -1/-1, level " + std::to_string(dungeon + 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Map> place;
        const int group = tables().arenaTables[context().modeSlot()].entries[c.first].group;
        if (group == 4)
            place = std::make_unique<Ship>(c.first, 1);
        else
            place = std::make_unique<Dungeon>(c.first, 1);
        EXPECT_EQ(calls(), c.opening);
        auto* hero = new SlashingHero(place.get());
        if (group == 4)
            static_cast<Ship*>(place.get())->heroManager_.reset(hero);
        else
            static_cast<Dungeon*>(place.get())->heroManager_.reset(hero);
        ASSERT_EQ(place->arenaCount(), c.arenas);
        EXPECT_EQ(playUntil(*place, c.until, 15000), c.made);
        EXPECT_GE(hero->kills.size(), 3u);
        for (int type : hero->kills)
            EXPECT_TRUE(isCrew(type) || (group == 4 && type == 26)) << type;
    }
}

// The built hold with the game's own hero manager: the hero flies in, the player steps through
// the four story panels, the landed hero stands off against the samurai, and every ghost the
// samurai calls up is slashed. The beaten samurai plays cutscene 98 parts 2 and 3 and opens
// the level after the hold's first entry: the marker before its second arena.
TEST_F(LaterPlacesPlayTest, TheBuiltHoldOpensWithTheSamuraisDuelWithTheRealHero) {
    const int cargo = firstEntryOf(6), stairway = firstEntryOf(7);
    ASSERT_GT(cargo, 0);
    Cargo place(cargo, 1);
    calls();
    ASSERT_EQ(place.arenaCount(), 3);
    ASSERT_NE(place.heroManager(), nullptr);
    int slashId = 1000, panelsTouched = 0;
    bool stoodOff = false;
    std::vector<std::string> made;
    for (int frame = 0; frame < 30 * 600 && made.empty(); ++frame) {
        place.update(1.0f / 30);
        const int hint = place.hintState();
        if (hint >= 13 && hint <= 20 && frame % 40 == 0) {
            place.touchBegan({240, 160}, {0, 0}, 0);
            place.touchEnded({240, 160}, {0, 0}, 0);
            ++panelsTouched;
        }
        Hero* hero = place.heroManager()->firstPlayerHero();
        ASSERT_NE(hero, nullptr);
        stoodOff = stoodOff || hero->state() == kHeroSamuraiStandOff;
        ActorManager& pool = *builtPool(place);
        for (int i = 0; i < pool.count(); ++i) {
            auto* samurai = dynamic_cast<Samurai*>(pool.actorAt(i));
            if (!samurai)
                continue;
            for (const SamuraiGhost& g : samurai->ghosts()) {
                if (g.state != 1)
                    continue;
                place.beginSlash(++slashId);
                for (float dy = -40; dy <= 160; dy += 20)
                    place.slash({g.position.x - 250, g.position.y + dy},
                                {g.position.x + 250, g.position.y + dy}, slashId);
            }
        }
        if (anyPosted())
            made = calls();
    }
    EXPECT_GE(panelsTouched, 4);
    EXPECT_TRUE(stoodOff) << "the landed hero takes the stand-off";
    EXPECT_EQ(made, (std::vector<std::string>{"Cutscene 98/2 then 98/3, level " +
                                              std::to_string(cargo + 1)}));
    EXPECT_EQ(stairway, cargo + 3);
}

// The level after the duel: the hold is built again from its first entry and starts at the
// marker, which the hero walks through; the samurai's crew waits in the second arena, whose
// end shows the chapter's summary and then, past the hold's last entry, cutscene 98 parts 2 and
// 3 before the stairway.
TEST_F(LaterPlacesPlayTest, AfterTheDuelTheHoldPlaysOnThroughItsSecondArenaToTheStairway) {
    const int cargo = firstEntryOf(6), stairway = firstEntryOf(7);
    ASSERT_GT(cargo, 0);
    Cargo place(cargo + 1, 1);
    calls();
    ASSERT_EQ(place.arenaCount(), 3);
    EXPECT_EQ(place.levelNumber(), cargo);
    EXPECT_EQ(place.arenaNumber(), cargo + 1);
    EXPECT_EQ(profile().story.activeLevel, cargo + 1);
    auto* hero = new SlashingHero(&place);
    place.heroManager_.reset(hero);
    const std::vector<std::string> made = playUntil(place, "Cutscene", 12000);
    EXPECT_EQ(made,
              (std::vector<std::string>{"ChapterSummary 6", "Cutscene 98/2 then 98/3, level " +
                                                                std::to_string(stairway)}));
    EXPECT_EQ(profile().story.activeLevel, cargo + 2) << "the saved story reached the last arena";
    EXPECT_GE(hero->kills.size(), 3u);
    for (int type : hero->kills)
        EXPECT_TRUE(isCrew(type)) << type << ": no second samurai";
}

}  // namespace
}  // namespace vosk::test
