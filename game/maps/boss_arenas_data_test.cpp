// The story's boss fights in the table and tuning the build writes: the gorilla ends the forest,
// the gunslinger the village, the phantom the port, the hangman the ship's deck, the samurai the
// hold and the grove, and the stairway climbs past the first four again. Each boss comes alone
// in a wave that lasts until it is gone, and the EASY records leave a newcomer room to win.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/app/arena_table_reader.h"
#include "game/app/game_records.h"
#include "game/config/boss_configs.h"
#include "game/config/game_configs.h"
#include "game/config/minor_configs.h"
#include "game/maps/arena_records.h"
#include "game/maps/map_data_test_support.h"
#include "game/maps/slashing_hero_test_support.h"

namespace vosk::test {
namespace {

// An arena of a place as its waves read: "code: wave | wave", each wave its kinds at start as
// "code x count" ("+" when more come later; a timed wave adds "for seconds").
std::string arenaWaves(const ArenaTable& table, const ArenaEntry& e) {
    std::string text = std::to_string(e.arena) + ":";
    const char* separator = " ";
    for (int r = 0; r < table.rowCount; ++r) {
        const float* row = table.rows[r];
        if (static_cast<int>(row[0]) != e.number)
            continue;
        text += separator;
        separator = " | ";
        std::string wave;
        for (int g = 0; g < kRowGroups; ++g) {
            const int count = static_cast<int>(row[2 + g * 5]);
            const bool more = row[4 + g * 5] > 0;
            if (count > 0 || more)
                wave += (wave.empty() ? "" : " ") + std::to_string(kRowGroupCodes[g]) + "x" +
                        std::to_string(count) + (more ? "+" : "");
        }
        if (row[1] > 0)
            wave += " for " + std::to_string(static_cast<int>(row[1]));
        text += wave;
    }
    return text;
}

// The arenas of a place, in order, that bring a story boss.
std::vector<std::string> bossArenas(const ArenaTable& table, int group, int* landings) {
    std::vector<std::string> out;
    *landings = 0;
    for (int i = 0; i < table.entryCount; ++i) {
        const ArenaEntry& e = table.entries[i];
        if (e.group != group || e.number == 0)
            continue;
        ++*landings;
        const std::string waves = arenaWaves(table, e);
        for (int code : {2, 18})
            if (waves.find(" " + std::to_string(code) + "x") != std::string::npos)
                out.push_back(std::to_string(*landings) + " " + waves);
    }
    return out;
}

TEST_F(MapDataTest, TheVillageAndTheStairwayEndTheirFightsWithStoryBosses) {
    const std::unique_ptr<ArenaTable> story = builtStoryTable();
    int villageArenas = 0, landings = 0;
    // Arena position in the place, its code, then its waves: the gunslinger (18) ends the
    // village's eighth and last arena after a crew wave; on the stairway the gorilla (2) holds
    // the fourth landing alone and the gunslinger opens the ninth and last. No wave of theirs
    // is timed: the next starts only once the boss's event has cleared it.
    EXPECT_EQ(bossArenas(*story, 2, &villageArenas),
              (std::vector<std::string>{"8 1000: 4x2 8x1 | 18x1"}));
    EXPECT_EQ(villageArenas, 8);
    EXPECT_EQ(bossArenas(*story, kPlaceStairway, &landings),
              (std::vector<std::string>{"4 5: 2x1", "9 5: 18x1 | 4x2 8x1"}));
    EXPECT_EQ(landings, 9);
    // The forest's gorilla stays its place's boss.
    int forestArenas = 0;
    const std::vector<std::string> forest = bossArenas(*story, kPlaceBambooForest, &forestArenas);
    ASSERT_EQ(forest.size(), 1u);
    EXPECT_EQ(forest[0], std::to_string(forestArenas) + " 1000: 2x1");
}

// The bosses (type codes) that an arena's waves bring.
std::vector<int> bossesIn(const ArenaTable& table, const ArenaEntry& e) {
    std::vector<int> out;
    for (int r = 0; r < table.rowCount; ++r) {
        const float* row = table.rows[r];
        if (static_cast<int>(row[0]) != e.number)
            continue;
        for (int g = 0; g < kRowGroups; ++g) {
            const int code = kRowGroupCodes[g];
            const bool boss = code == 2 || code == 18 || code == 22 || code == 26 || code == 32;
            if (boss && row[2 + g * 5] > 0 && std::find(out.begin(), out.end(), code) == out.end())
                out.push_back(code);
        }
    }
    return out;
}

// Every story arena of a boss's kind (the places' boss arenas, the stairway's hangman arena)
// brings a boss, the hold's first arena, where the landed hero stands off, and the grove's last
// bring the samurai, and each boss fights where its place wants it: the phantom at the port's
// end and on the stairway, the hangman on the ship's deck and in his stairway arena, the
// samurai in the hold and in the grove's last arena, which ends the story. The hold's later
// arenas hold no samurai: his defeat anywhere in the hold opens the level after its first entry,
// so a second duel there would lead back to itself.
TEST_F(MapDataTest, EveryStoryBossArenaAndStandOffBringsItsBoss) {
    const std::unique_ptr<ArenaTable> story = builtStoryTable();
    std::vector<std::string> placed[10];
    int arenas[10] = {};
    for (int i = 0; i < story->entryCount; ++i) {
        const ArenaEntry& e = story->entries[i];
        if (e.number == 0 || e.group < 0 || e.group > 9)
            continue;
        const int position = ++arenas[e.group];
        const std::vector<int> bosses = bossesIn(*story, e);
        SCOPED_TRACE("entry " + std::to_string(i) + " code " + std::to_string(e.arena));
        if (e.arena == 1000 || (e.group == kPlaceStairway && e.arena == 60)) {
            EXPECT_FALSE(bosses.empty()) << "a boss arena without its boss";
        }
        if ((e.group == 6 && position == 1) || e.group == 9) {
            EXPECT_EQ(bosses, std::vector<int>{32}) << "a stand-off needs the samurai";
        }
        std::string text;
        for (int b : bosses)
            text += " " + std::to_string(b);
        if (!bosses.empty())
            placed[e.group].push_back(std::to_string(position) + " " + std::to_string(e.arena) +
                                      ":" + text);
    }
    const std::vector<std::string> expected[10] = {
        {},
        {std::to_string(arenas[1]) + " 1000: 2"},
        {"8 1000: 18"},
        {"7 1000: 22"},
        {"6 1000: 26"},
        {},
        {"1 1: 32"},
        {"4 5: 2", "5 4: 22", "6 60: 26", "9 5: 18"},
        {},
        {"1 1000: 32"},
    };
    for (int group = 0; group < 10; ++group)
        EXPECT_EQ(placed[group], expected[group]) << "place " << group;
    ASSERT_GT(story->entryCount, 0);
    EXPECT_EQ(story->entries[story->entryCount - 1].group, 9) << "the samurai's arena ends it";
}

// On EASY, in the village and on the stairway: the fight ends within eight to thirty slashes,
// and the hero stands a dozen bullets (each costs its damage twice) or six of the gorilla's
// landings.
TEST_F(MapDataTest, EasyBossesFallBeforeANewcomerDoes) {
    const GameConfigs& configs = world.configs();
    const float hero = configs.hero().health_max.value();
    struct Case {
        const char* name;
        const EnemyConfig& boss;
        float blow;
        float blowsStood;
    };
    const float bullet = configs.gunslingerBullet(0).main_attack_damage.value();
    const Case cases[] = {
        {"village gunslinger", configs.choose<GunslingerConfig>(0, 0, false), 2 * bullet, 12},
        {"stairway gunslinger", configs.choose<GunslingerConfig>(0, 0, true), 2 * bullet, 12},
        {"stairway gorilla", configs.choose<GorillaConfig>(0, 0, true),
         configs.choose<GorillaConfig>(0, 0, true).main_attack_damage.value(), 6},
    };
    EXPECT_EQ(&configs.choose<GorillaConfig>(0, 0, true), &configs.gorilla(3))
        << "the stairway's own record in the quest";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float slashes = std::ceil(c.boss.health_max.value() / c.boss.slash_damage.value());
        EXPECT_GE(slashes, 8) << "a fight, not a single blow";
        EXPECT_LE(slashes, 30);
        ASSERT_GT(c.blow, 0);
        EXPECT_GE(hero / c.blow, c.blowsStood);
    }
}

}  // namespace
}  // namespace vosk::test
