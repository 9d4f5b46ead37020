/*
 * Exercises loadGameData through the application fixture in four setups. An empty bundle must log
 * every missing resource in read order and leave the tables zeroed or at their defaults. A broken
 * XML file must log its error without stopping the others. Hand-written CSV tables must land in
 * their mode slots, and challenges must take the profile's saved results. A copy of the built data
 * folder must fill every table and log nothing. The fixture builds a GameConfigs only when the
 * registry lacks config_hero, so exactly one set of records exists during each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "game/app/game_app_test_fixture.h"
#include "game/config/game_configs.h"
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

// The XML configuration files in the order the loader asks for them; the first test expects one
// "Did not find" message per name, in this order, before any CSV message.
const char* const kConfigFiles[] = {
    "config_hero",          "config_skipper",    "config_boatswain", "config_brute",
    "config_captain",       "config_chief",      "config_swordsman", "config_gorilla",
    "config_burning_stick", "config_gunslinger", "config_phantom",   "config_little_monkey",
    "config_hangman",       "config_samurai",    "config_maps",
};

// Copies the characters byte for byte into the form bundle.writeFile takes.
std::vector<uint8_t> bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Compares all three fields, since the tests need an equality check for ArenaEntry.
bool sameEntry(const ArenaEntry& a, const ArenaEntry& b) {
    return a.number == b.number && a.group == b.group && a.arena == b.arena;
}

class GameDataTest : public test::GameAppTest {
  protected:
    // Constructing GameConfigs registers the records, so it happens only when no earlier owner has
    // done so.
    GameDataTest() {
        // The application object holds the records once they are wired into it; until then the
        // test builds the one set.
        if (ConfigRegistry::instance().find("config_hero") == nullptr) {
            configs = std::make_unique<GameConfigs>();
        }
    }

    // Stores the text under name with the csv extension, where the loader looks for tables.
    void writeTable(const std::string& name, const std::string& text) {
        bundle.writeFile(name, "csv", bytes(text));
    }

    // Keeps the test's own records alive until the fixture is destroyed; stays null when the
    // registry already held them.
    std::unique_ptr<GameConfigs> configs;
};

TEST_F(GameDataTest, LoadsEveryFileInOrderAndKeepsDefaultsForMissingOnes) {
    test::LogCapture log;
    app->loadGameData();
    std::vector<std::string> expected;
    for (const char* name : kConfigFiles) {
        expected.push_back("Did not find resource '" + std::string(name) + ".xml'");
    }
    // The tables in read order; story_easy is asked for three times because each story difficulty
    // slot reads the same file, and this order also fixes the mode slots: story 0 to 2, then
    // hardcore, tower, waves, co-op, and the 120, 300 and 600 competitive games.
    for (const char* name :
         {"story_easy", "story_easy", "story_easy", "endless_hardcore", "endless_tower",
          "endless_waves", "multiplayer_co_op_survival", "multiplayer_competitive_120",
          "multiplayer_competitive_300", "multiplayer_competitive_600", "singleplayer_challenges",
          "combos", "dojo"}) {
        expected.push_back("Did not find resource '" + std::string(name) + ".csv'");
    }
    EXPECT_EQ(expected, log.messages());

    // Nothing clears the entries: the zeroed object is what leaves them empty.
    for (const ArenaTable& table : app->tables().arenaTables) {
        EXPECT_EQ(0, table.entryCount);
        EXPECT_EQ(0, table.rowCount);
        EXPECT_TRUE(sameEntry(ArenaEntry{0, 0, 0}, table.entries[0]));
    }
    EXPECT_EQ(0, app->tables().challengeCount);
    EXPECT_EQ(0, app->tables().comboRangeCount);
    // With no combos read, the first range still has -1 as its minimum, unlike ComboRange's
    // default of 0.
    EXPECT_EQ(-1, app->tables().comboRanges[0].minCombo);
    // Both upgrade tables and the power prices report four levels even without the dojo file, and
    // the fourth life price's value is 0.
    EXPECT_EQ(4, app->tables().lifePrices.count);
    EXPECT_EQ(4, app->tables().staminaPrices.count);
    EXPECT_EQ(4, app->tables().powerPriceCount);
    EXPECT_EQ(0.0f, app->tables().lifePrices.prices[3].value);
}

TEST_F(GameDataTest, AConfigurationFileThatDoesNotParseStopsNoOther) {
    // The hero's file stops before its closing tags, so it cannot parse; the maps file is complete
    // and sets one field of config_bamboo_forest.
    bundle.writeFile("config_hero", "xml", bytes("<conf><config name=\"config_hero\">"));
    bundle.writeFile("config_maps", "xml",
                     bytes("<conf><config name=\"config_bamboo_forest\">"
                           "<field name=\"map_ground_height\">77</field></config></conf>"));
    test::LogCapture log;
    app->loadGameData();
    bool parseError = false;
    // Looks for an error-level line whose message names the hero's file.
    for (const std::string& line : log.lines()) {
        parseError = parseError || (line.rfind("[ERROR] -- ", 0) == 0 &&
                                    test::LogCapture::messageOf(line).rfind(
                                        "Config error: config_hero.xml: ", 0) == 0);
    }
    EXPECT_TRUE(parseError) << log.text();
    // The hero keeps tuning it can play with.
    std::ostringstream speed;
    // The hero's run speed keeps 7.5 after the failed parse.
    ConfigRegistry::instance().find("config_hero")->findField("speed_run_max")->write(speed);
    EXPECT_EQ("7.5", speed.str());
    std::ostringstream height;
    // The maps file is read after the hero's and still applies its 77.
    ConfigRegistry::instance()
        .find("config_bamboo_forest")
        ->findField("map_ground_height")
        ->write(height);
    EXPECT_EQ("77", height.str());
}

TEST_F(GameDataTest, TablesReachTheirSlotsAndChallengesTakeTheProfilesResults) {
    // Most tables skip two header lines; combos, written below, has a single one.
    const std::string headers = "h\nh\n";
    writeTable("story_easy", headers +
                                 "\"village_arenas\",\"arena_1\",1,30\n"
                                 "\"village_arenas\",\"arena_2\",2,40\n");
    // The data folder's files set this row's shape; here only what reaches the slot is checked:
    // entry 0 becomes {1, 1, 90} and the 5 lands in row 0's second float.
    writeTable("endless_hardcore", headers + "x,5\n");
    writeTable("endless_tower", headers + "1,6\n");
    writeTable("endless_waves", headers + "1,7\n2,7\n");
    writeTable("multiplayer_co_op_survival", headers + "8\n");
    writeTable("multiplayer_competitive_300", headers + "9\n");
    // The quoted text's escaped \n becomes a real line break, and the next line, starting with an
    // empty field, becomes the challenge's first wave row with 12 in its second float.
    writeTable("singleplayer_challenges",
               headers + "1,\"port_arenas\",\"arena_1\",\"A\",\"Line\\nbreak\"\n,12\n");
    writeTable("combos", "h\n3,5,\"Good\",10\n");
    writeTable("dojo", headers + "life,100,x,20,300,20,600,60,1000\n");
    // Challenge 0's saved result must be copied into the loaded record as its best value and rank.
    profile().challenges.results[0] = ChallengeResult{42.5f, 1, true};

    test::LogCapture log;
    app->loadGameData();

    // Each story difficulty slot gets the same story_easy contents.
    for (int slot = 0; slot < 3; ++slot) {
        const ArenaTable& story = app->tables().arenaTables[slot];
        ASSERT_EQ(3, story.entryCount) << slot;
        EXPECT_TRUE(sameEntry(ArenaEntry{2, 2, 2}, story.entries[2])) << slot;
        EXPECT_EQ(40.0f, story.rows[1][1]) << slot;
    }
    EXPECT_TRUE(sameEntry(ArenaEntry{1, 1, 90}, app->tables().arenaTables[3].entries[0]));
    EXPECT_EQ(5.0f, app->tables().arenaTables[3].rows[0][1]);
    EXPECT_EQ(7, app->tables().arenaTables[4].entries[0].group);
    EXPECT_EQ(2, app->tables().arenaTables[5].entryCount);
    EXPECT_EQ(8.0f, app->tables().arenaTables[6].rows[0][1]);
    // Slot 7, the 120-second competitive table, had no file and stays empty.
    EXPECT_EQ(0, app->tables().arenaTables[7].entryCount);
    EXPECT_EQ(9.0f, app->tables().arenaTables[8].rows[0][1]);

    EXPECT_EQ(1, app->tables().challengeCount);
    EXPECT_EQ("Line\nbreak", app->tables().challenges[0].text);
    EXPECT_EQ(42.5f, app->tables().challenges[0].bestValue);
    EXPECT_EQ(1, app->tables().challenges[0].bestRank);
    EXPECT_EQ(1, app->tables().challengeWaveRowCounts[0]);
    EXPECT_EQ(12.0f, app->tables().challengeWaveRows[0][0][1]);
    EXPECT_EQ(1, app->tables().comboRangeCount);
    EXPECT_EQ("Good", app->tables().comboRanges[0].name);
    EXPECT_EQ(200.0f, app->tables().lifePrices.topValue);
    // The cost is read from the dojo's life row: at level 0 the next level costs 300, and at level
    // 3, the top of the four, nothing is left to buy.
    profile().upgrades.healthLevel = 0;
    EXPECT_EQ(300, GameApp::healthLevelCost());
    profile().upgrades.healthLevel = 3;
    EXPECT_EQ(0, GameApp::healthLevelCost());
}

// The data folder the build wrote, as the game reads it.
TEST_F(GameDataTest, TheBuiltDataFolderFillsEveryTable) {
    // Copies each CSV and XML file of the built folder into the bundle under its stem, with the
    // extension's dot dropped.
    for (const auto& entry : std::filesystem::directory_iterator(VOSK_BUILT_DATA_DIR)) {
        const std::filesystem::path& path = entry.path();
        const std::string extension = path.extension().string();
        if (extension != ".csv" && extension != ".xml") {
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (extension == ".csv") {
            // The built CSV files must not contain carriage returns.
            EXPECT_EQ(std::string::npos, text.find('\r')) << path;
        }
        bundle.writeFile(path.stem().string(), extension.substr(1), bytes(text));
    }

    test::LogCapture log;
    app->loadGameData();
    // A complete data folder must produce no log line at all, neither a warning nor a missing
    // resource.
    EXPECT_EQ(std::vector<std::string>(), log.lines());

    for (int slot = 0; slot < GameTables::kModeSlots; ++slot) {
        EXPECT_GT(app->tables().arenaTables[slot].entryCount, 0) << slot;
        EXPECT_GT(app->tables().arenaTables[slot].rowCount, 0) << slot;
    }
    // The three story difficulties read the same file.
    const ArenaTable& story = app->tables().arenaTables[0];
    // Byte comparison of the whole table: the three story slots must hold identical contents.
    EXPECT_EQ(0, std::memcmp(&story, &app->tables().arenaTables[1], sizeof(ArenaTable)));
    EXPECT_EQ(0, std::memcmp(&story, &app->tables().arenaTables[2], sizeof(ArenaTable)));
    // Quest levels 0 to 2 are the tutorial's, then the bamboo forest's.
    for (int level = 0; level < 3; ++level) {
        EXPECT_EQ(0, story.entries[level].group) << level;
    }
    EXPECT_EQ(1, story.entries[3].group);
    // With ten or fewer the waves run would end after level 10.
    EXPECT_GT(app->tables().arenaTables[5].entryCount, 10);
    EXPECT_GE(app->tables().challengeCount, 5);
    for (int i = 0; i < app->tables().challengeCount; ++i) {
        EXPECT_GT(app->tables().challengeWaveRowCounts[i], 0) << i;
        EXPECT_NE(5, app->tables().challenges[i].goal) << i;
        EXPECT_GT(app->tables().challenges[i].timeLimit, 0.0f) << i;
        EXPECT_FALSE(app->tables().challenges[i].title.empty()) << i;
    }
    EXPECT_GT(app->tables().comboRangeCount, 0);
    EXPECT_GT(app->tables().lifePrices.topValue, app->tables().lifePrices.prices[0].value);
    EXPECT_GT(app->tables().staminaPrices.topValue, app->tables().staminaPrices.prices[0].value);
    // Every power slot, FIRE's strength in slot 0 included, grows with its level and costs XP.
    for (int power = 0; power < GameTables::kPowers; ++power) {
        EXPECT_GT(app->tables().powerPrices[power][0].value, 0.0f) << power;
        // Each power's top value must be above its level 0 value, so the power grows with level.
        EXPECT_GT(app->tables().powerTopValues[power], app->tables().powerPrices[power][0].value)
            << power;
        EXPECT_GT(GameApp::powerLevelCost(power), 0) << power;
    }
}

}  // namespace
}  // namespace vosk
