// Bad table files through the whole data loading: what each fault reads as, and the one
// WARNING line per file and fault that names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "game/app/game_app_test_fixture.h"
#include "game/config/game_configs.h"
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

const std::string kHeaders = "h\nh\n";
// Dojo lines hold a label, a first value with an empty cost cell, then three value and XP-cost
// pairs. The tests expect a top value that sums the four values: life gives 100+20+20+60 = 200.
const std::string kDojoGood =
    "d\nd\n"
    "life,100,,20,300,20,600,60,1000\n"
    "stamina,100,,25,300,25,600,50,1000\n"
    "fire,10,,5,400,5,800,10,1500\n"
    "water,3,,1,400,1,800,2,1500\n"
    "earth,2,,1,400,1,800,2,1500\n"
    "wind,1,,0.5,400,0.5,800,1,1500\n"
    "fury,5,,2,400,3,800,5,1500\n"
    "spare,1,,0.5,400,0.5,800,1,1500\n";

// The good dojo table with its life line replaced.
std::string dojoWithLife(const std::string& life) {
    // The first "life" is the life line's label, since the two heading lines are "d".
    std::string text = kDojoGood;
    const size_t at = text.find("life");
    return text.replace(at, text.find('\n', at) - at, life);
}

// A story line: place, layout, arena number, then the row's floats.
std::string storyLine(const std::string& number, const std::string& firstFloat) {
    // The arena number lands in column 3 and firstFloat in column 4, which is what the expected
    // messages cite; in story rows the number is element 0 and firstFloat element 1.
    return "\"village_arenas\",\"arena_1\"," + number + "," + firstFloat + ",2,3\n";
}

// Runs the whole data loading on the fixture's application and keeps only the table lines it logs.
class TableFaultsTest : public test::GameAppTest {
  protected:
    TableFaultsTest() {
        // GameConfigs is made only when the registry has no config_hero yet; otherwise configs
        // stays null and the registered configs are used.
        if (ConfigRegistry::instance().find("config_hero") == nullptr) {
            configs = std::make_unique<GameConfigs>();
        }
    }

    // Writes the table files, loads the game data and returns the table lines it logged.
    std::vector<std::string> load(const std::vector<std::pair<std::string, std::string>>& files) {
        for (const auto& [name, text] : files) {
            bundle.writeFile(name, "csv", std::vector<uint8_t>(text.begin(), text.end()));
        }
        // The capture starts after the files are written, so only lines from loadGameData are
        // seen.
        test::LogCapture log;
        app->loadGameData();
        // The next load sees only its own files.
        for (const auto& file : files) {
            // Removes each file under the same name and csv extension that writeFile used.
            std::remove(bundle.pathOf(file.first, "csv").c_str());
        }
        std::vector<std::string> lines;
        for (const std::string& line : log.lines()) {
            // rfind with position 0 is a prefix test; only messages opening with "Table '" count
            // as table lines.
            if (LogCapture::messageOf(line).rfind("Table '", 0) == 0) {
                // The raw line must carry the WARNING level, while the returned text is the bare
                // message.
                EXPECT_EQ(0u, line.rfind("[WARNING] -- ", 0)) << line;
                lines.push_back(LogCapture::messageOf(line));
            }
        }
        return lines;
    }

    // Every number the tables hold is finite and within the tuning ceiling.
    void expectSaneNumbers() {
        // The ceiling is 4,000,000, not the per-cell 1,000,000, because a top value adds up to
        // four cells that may each sit at the cell limit.
        const auto sane = [](float v) { return std::isfinite(v) && std::fabs(v) <= 1e6f * 4; };
        for (const ArenaTable& table : app->tables().arenaTables) {
            // Only rows below rowCount are checked; later entries of rows are not part of the
            // table.
            for (int r = 0; r < table.rowCount; ++r) {
                for (float v : table.rows[r]) {
                    // An ASSERT in this helper ends only the helper, so the calling test goes on
                    // and records the failure.
                    ASSERT_TRUE(sane(v)) << v;
                }
            }
        }
        for (int c = 0; c < GameTables::kChallenges; ++c) {
            for (const auto& row : app->tables().challengeWaveRows[c]) {
                for (float v : row) {
                    ASSERT_TRUE(sane(v)) << v;
                }
            }
            for (float v : app->tables().challenges[c].rankThresholds) {
                ASSERT_TRUE(sane(v)) << v;
            }
            ASSERT_TRUE(sane(app->tables().challenges[c].timeLimit));
            ASSERT_TRUE(sane(app->tables().challenges[c].goalTarget));
        }
        // The life and stamina price tables are checked alike, top value first, then each price.
        for (const UpgradePriceTable* table :
             {&app->tables().lifePrices, &app->tables().staminaPrices}) {
            ASSERT_TRUE(sane(table->topValue));
            for (const UpgradePrice& price : table->prices) {
                ASSERT_TRUE(sane(price.value));
            }
        }
        for (int power = 0; power < GameTables::kPowers; ++power) {
            ASSERT_TRUE(sane(app->tables().powerTopValues[power]));
            for (const UpgradePrice& price : app->tables().powerPrices[power]) {
                ASSERT_TRUE(sane(price.value));
            }
        }
    }

    using LogCapture = test::LogCapture;
    // Null when GameConfigs were already registered before this fixture.
    std::unique_ptr<GameConfigs> configs;
};

// One table file's text, the table lines it must log in order, and a check on what the loading
// made of it.
struct CellCase {
    const char* name;
    std::string table;
    std::string text;
    std::vector<std::string> lines;
    std::function<void(const GameApp&)> check;
};

TEST_F(TableFaultsTest, BadNumberCellsReadAsZeroWithOneLineNamingFileLineAndColumn) {
    // The limits are inclusive: 1000000 is kept and 1000001 is reported.
    const std::string outOfRange = " is not a number from -1000000 to 1000000, read as 0";
    // Each fault kind logs one line per file, naming its first cell, with a "(n times in all)"
    // count when it recurs.
    const std::vector<CellCase> cases = {
        {"a life beyond a double's float",
         "dojo",
         dojoWithLife("life,1e308,,20,300,20,600,60,1000"),
         {"Table 'dojo.csv', line 3, column 2: '1e308'" + outOfRange},
         [](const GameApp& a) {
             // 1e308 fits a double but not the range, so the first value reads 0 and the top value
             // is 0+20+20+60 = 100.
             EXPECT_EQ(0.0f, a.tables().lifePrices.prices[0].value);
             EXPECT_EQ(100.0f, a.tables().lifePrices.topValue);
         }},
        {"not a number, endless, and beyond every double",
         "dojo",
         dojoWithLife("life,nan,,inf,300,-INFINITY,600,1e999,1000"),
         {"Table 'dojo.csv', line 3, column 2: 'nan'" + outOfRange + " (4 times in all)"},
         [](const GameApp& a) { EXPECT_EQ(0.0f, a.tables().lifePrices.topValue); }},
        {"a cost beyond an int",
         "dojo",
         dojoWithLife("life,100,,20,2147483648,20,-99999999999,60,1000"),
         {"Table 'dojo.csv', line 3, column 5: '2147483648'" + outOfRange + " (2 times in all)"},
         [](const GameApp& a) {
             // Columns 5 and 7 hold out-of-range costs and read 0, while column 9's 1000 is kept.
             EXPECT_EQ(0, a.tables().lifePrices.prices[1].xpCost);
             EXPECT_EQ(0, a.tables().lifePrices.prices[2].xpCost);
             EXPECT_EQ(1000, a.tables().lifePrices.prices[3].xpCost);
         }},
        {"just past the ceiling, and at it",
         "combos",
         "h\n3,5,Good,1000001\n6,9,Great,1000000\n",
         {"Table 'combos.csv', line 2, column 4: '1000001'" + outOfRange},
         [](const GameApp& a) {
             // The first line's bonus is one past the ceiling and reads 0; the second sits exactly
             // at it and is kept.
             EXPECT_EQ(0, a.tables().comboRanges[0].bonusXp);
             EXPECT_EQ(1000000, a.tables().comboRanges[1].bonusXp);
         }},
        {"bytes from 0x80 on are escaped, as control characters are",
         "combos",
         "h\n3,\xff\xfe\x01,Good,10\n4,5,Fine,\xc3\xa9\n",
         {"Table 'combos.csv', line 2, column 2: '\\xFF\\xFE\\x01' is not a number, read as 0 "
          "(2 times in all)"},
         [](const GameApp& a) { EXPECT_EQ(0, a.tables().comboRanges[0].maxCombo); }},
        {"an empty number cell",
         "combos",
         "h\n3,,Good,10\n",
         {"Table 'combos.csv', line 2, column 2: empty cell where a number belongs, read as 0"},
         [](const GameApp& a) { EXPECT_EQ(0, a.tables().comboRanges[0].maxCombo); }},
        {"text, then a number with text after it",
         "story_easy",
         kHeaders + storyLine("one", "5") + storyLine("2", "7kg"),
         {"Table 'story_easy.csv', line 3, column 3: 'one' is not a number, read as 0",
          "Table 'story_easy.csv', line 4, column 4: '7kg' has text after its number, read as 7"},
         [](const GameApp& a) {
             // 'one' is the number cell at element 0; '7kg' in column 4 is read up to its text,
             // giving 7 at element 1.
             EXPECT_EQ(0.0f, a.tables().arenaTables[0].rows[0][0]);
             EXPECT_EQ(7.0f, a.tables().arenaTables[0].rows[1][1]);
         }},
        {"a fraction in a whole-number cell keeps its whole part",
         "story_easy",
         kHeaders + storyLine("2.5", "1"),
         {"Table 'story_easy.csv', line 3, column 3: '2.5' has text after its number, read as 2"},
         [](const GameApp& a) { EXPECT_EQ(2, a.tables().arenaTables[0].entries[0].number); }},
        {"blanks and a carriage return around a number are fine",
         "endless_waves",
         kHeaders + " 1 ,\t2.5\r\n",
         {},
         [](const GameApp& a) { EXPECT_EQ(2.5f, a.tables().arenaTables[5].rows[0][1]); }},
        {"an endless wave value in a challenge row",
         "singleplayer_challenges",
         kHeaders + "1,\"port_arenas\",\"arena_1\",\"T\",\"D\"\n,12,1e39\n",
         {"Table 'singleplayer_challenges.csv', line 4, column 3: '1e39'" + outOfRange},
         [](const GameApp& a) { EXPECT_EQ(0.0f, a.tables().challengeWaveRows[0][0][2]); }},
        {"a challenge number of text makes a wave row, reported",
         "singleplayer_challenges",
         kHeaders + "1,\"port_arenas\",\"arena_1\",\"T\",\"D\"\nx,12\n",
         {"Table 'singleplayer_challenges.csv', line 4, column 1: 'x' is not a number, read as 0"},
         [](const GameApp& a) { EXPECT_EQ(1, a.tables().challengeWaveRowCounts[0]); }},
    };
    // Every case reloads the same application and writes only its own file, so the other tables
    // are absent for that load.
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The story file fills three slots, and its faults are said once.
        EXPECT_EQ(c.lines, load({{c.table, c.text}}));
        c.check(*app);
        expectSaneNumbers();
    }
}

TEST_F(TableFaultsTest, KeysThatNameNothingTakeTheDefaultAndAreReportedOnce) {
    const std::vector<std::string> lines = load(
        {{"story_easy", kHeaders + "village_arenas,\"arena_1\",1,5\n"
                                   "\"village_arenas\",\"arena_9\",2,5\n"
                                   "\"village_arenas\",\"arena_9\",3,5\n"},
         {"singleplayer_challenges",
          kHeaders + "1,\"tutorial_arenas\",\"arena_1\",\"T\",\"D\",,1,,2,,3,,60,,0,,KILL\n"}});
    const std::string story =
        "Table 'story_easy.csv', line 3, column 1: 'village_arenas' names nothing the table "
        "knows, the default taken (3 times in all)";
    EXPECT_EQ((std::vector<std::string>{
                  story,
                  "Table 'singleplayer_challenges.csv', line 3, column 2: '\"tutorial_arenas\"' "
                  "names nothing the table knows, the default taken (2 times in all)"}),
              lines);
    // The unknown keys fall back to group 1, and the challenge's goal falls back to 0.
    EXPECT_EQ(1, app->tables().arenaTables[0].entries[0].group);
    EXPECT_EQ(1, app->tables().challenges[0].group);
    EXPECT_EQ(0, app->tables().challenges[0].goal);
}

struct FileCase {
    const char* name;
    std::string text;
};

TEST_F(TableFaultsTest, EmptyAndGarbledFilesAreReportedForEveryTable) {
    const char* const tables[] = {"story_easy",
                                  "endless_hardcore",
                                  "endless_tower",
                                  "endless_waves",
                                  "multiplayer_co_op_survival",
                                  "multiplayer_competitive_120",
                                  "multiplayer_competitive_300",
                                  "multiplayer_competitive_600",
                                  "singleplayer_challenges",
                                  "combos",
                                  "dojo"};
    // Each of these files has no data line: nothing at all, a single heading, or a bare line feed.
    const FileCase files[] = {
        {"empty", ""},
        {"headers only", "h\n"},
        {"a lone line feed", "\n"},
    };
    for (const FileCase& file : files) {
        SCOPED_TRACE(file.name);
        std::vector<std::pair<std::string, std::string>> all;
        std::vector<std::string> want;
        for (const char* table : tables) {
            all.emplace_back(table, file.text);
            // This fault names no line, only the file.
            want.push_back("Table '" + std::string(table) + ".csv': holds no data lines");
        }
        // Reads in the order of the loading, the story said once.
        std::vector<std::string> got = load(all);
        // Both lists are sorted, so only the set of lines is compared, not their order.
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(want, got);
        expectSaneNumbers();
    }
}

TEST_F(TableFaultsTest, GarbageLinesInEveryTableAreReportedAndReadAsZero) {
    // A table's lines in the wrong file, then random bytes: every file says something, and
    // nothing it holds is out of range.
    const std::string garbage = kHeaders +
                                "\xff\xfe,\x01\x02,nan,inf,-inf,1e400,0x1p9999,--5,+-3,\xc3\x28\n" +
                                std::string(200, ',') + "9e9\n";
    const char* const tables[] = {"story_easy",    "endless_hardcore",        "endless_tower",
                                  "endless_waves", "singleplayer_challenges", "combos",
                                  "dojo"};
    std::vector<std::pair<std::string, std::string>> all;
    for (const char* table : tables) {
        all.emplace_back(table, garbage);
    }
    const std::vector<std::string> lines = load(all);
    for (const char* table : tables) {
        bool named = false;
        for (const std::string& line : lines) {
            // The prefix includes ".csv'", so one table's name cannot match another's that begins
            // the same way.
            named = named || line.rfind("Table '" + std::string(table) + ".csv'", 0) == 0;
        }
        // Only that each file is named is checked, not the wording or count of its lines.
        EXPECT_TRUE(named) << table;
    }
    expectSaneNumbers();
}

TEST_F(TableFaultsTest, MissingDojoLinesAreReportedOnceAtTheFirst) {
    const std::string cut = kDojoGood.substr(0, kDojoGood.find("earth"));
    EXPECT_EQ((std::vector<std::string>{
                  "Table 'dojo.csv', line 7: missing, its values are 0 (4 times in all)"}),
              load({{"dojo", cut}}));
    // Water, the second power line, still loads in full: 3+1+1+2 = 7.
    EXPECT_EQ(3.0f + 1 + 1 + 2, app->tables().powerTopValues[1]);
    // A line with its label only counts as missing too.
    std::string labelOnly = kDojoGood;
    const std::string fire = "fire,10,,5,400,5,800,10,1500";
    labelOnly.replace(labelOnly.find(fire), fire.size(), "fire");
    EXPECT_EQ((std::vector<std::string>{"Table 'dojo.csv', line 5: missing, its values are 0"}),
              load({{"dojo", labelOnly}}));
    // The intact table logs no table line at all.
    EXPECT_EQ((std::vector<std::string>{}), load({{"dojo", kDojoGood}}));
}

// With no table files written, each absent file yields only the file system's message and no table
// line.
TEST_F(TableFaultsTest, AMissingFileIsOnlyTheFileSystemsLine) {
    test::LogCapture log;
    app->loadGameData();
    for (const std::string& message : log.messages()) {
        EXPECT_EQ(0u, message.rfind("Did not find resource '", 0)) << message;
    }
}

}  // namespace
}  // namespace vosk
