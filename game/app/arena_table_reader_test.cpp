/*
 * Tests readArenaTable for each variant by feeding two header lines and some data lines through a
 * CsvReader, then comparing the entries and rows it writes. readTable reads into a fresh table,
 * and entries copies only the first entryCount entries. The operators let gtest compare and print
 * ArenaEntry values. Cases cover separators, key lookup and fallbacks, the float layout of rows,
 * the tower's drawn layouts, cleared rows against overwritten entries, and dropping what does not
 * fit.
 */
#include "game/app/arena_table_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "game/app/csv_reader.h"
#include "game/app/game_random.h"
#include "tests/support/log_capture.h"

namespace vosk {

namespace {

// Two header lines the reader skips; their cell names are never read.
const std::string kHeaders = "place,arena,number,values\nheader line 2\n";

std::unique_ptr<ArenaTable> readTable(ArenaVariant variant, const std::string& data,
                                      const std::string& headers = kHeaders) {
    auto table = std::make_unique<ArenaTable>();
    std::istringstream in(headers + data);
    CsvReader csv(in, "arenas.csv");
    readArenaTable(variant, csv, *table, processRandom());
    return table;
}

std::vector<ArenaEntry> entries(const ArenaTable& table) {
    return std::vector<ArenaEntry>(table.entries, table.entries + table.entryCount);
}

}  // namespace

// Entries compare on all three fields: number, group and arena.
bool operator==(const ArenaEntry& a, const ArenaEntry& b) {
    return a.number == b.number && a.group == b.group && a.arena == b.arena;
}

std::ostream& operator<<(std::ostream& out, const ArenaEntry& e) {
    return out << "{" << e.number << ", " << e.group << ", " << e.arena << "}";
}

namespace {

// In the first case the repeated number 1 and both ",,2" lines add rows without entries. Each rise
// at the village opens a separator first, so six rows give five entries. Unquoted or space-padded
// keys fall back to the bamboo forest with arena 0.
TEST(ArenaTableReaderTest, StoryEntriesFollowTheArenaNumbers) {
    struct Case {
        const char* name;
        std::string lines;
        std::vector<ArenaEntry> entries;
        int rows;
    } cases[] = {
        {"same place: separators between arenas",
         "\"village_arenas\",\"arena_1\",1\n\"village_arenas\",\"arena_1\",1\n"
         "\"village_arenas\",\"arena_2\",2\n,,2\n,,2\n\"village_arenas\",\"arena_3\",3\n",
         {{1, 2, 1}, {0, 2, 0}, {2, 2, 2}, {0, 2, 0}, {3, 2, 3}},
         6},
        {"no separator at the tutorial, none between places",
         "\"tutorial_arenas\",\"arena_1\",1\n\"tutorial_arenas\",\"arena_2\",2\n"
         "\"bamboo_forest_arenas\",\"arena_3\",3\n\"bamboo_forest_arenas\",\"arena_sticks\",4\n",
         {{1, 0, 1}, {2, 0, 2}, {3, 1, 3}, {0, 1, 0}, {4, 1, 50}},
         4},
        {"no separator in the ship dungeon",
         "\"ship_dungeon_arenas\",\"arena_1\",1\n\"ship_dungeon_arenas\",\"arena_hangman\",2\n",
         {{1, 5, 1}, {2, 5, 60}},
         2},
        {"the sakura's boss arena is a place of its own",
         "\"sakura_arenas\",\"arena_4\",1\n\"sakura_arenas\",\"boss_arena\",2\n"
         "\"sakura_arenas\",\"arena_boss\",3\n\"sakura_arenas\",\"arena_5\",4\n",
         {{1, 8, 4}, {2, 9, 1000}, {0, 9, 0}, {3, 9, 1000}, {4, 8, 5}},
         4},
        {"a falling number opens nothing",
         "\"port_arenas\",\"arena_1\",2\n\"port_arenas\",\"arena_2\",1\n",
         {{2, 3, 1}},
         2},
        {"keys compare whole, quotes included",
         "bamboo_forest_arenas,arena_1,1\n\"Village_arenas\",\"arena_9\",2\n"
         " \"ship_arenas\",\"arena_2\" ,3\n",
         {{1, 1, 0}, {0, 1, 0}, {2, 1, 0}, {0, 1, 0}, {3, 1, 0}},
         3},
        {"short and blank lines are rows without a number",
         "\"village_arenas\",\"arena_1\"\n\n\"village_arenas\",\"arena_1\",abc\n"
         "\"stairway_arenas\",\"arena_2\",1\n",
         {{1, 7, 2}},
         4},
        {"empty key cells match nothing",
         "\"ship_cargo_arenas\",\"arena_sticks_2\",1\n,,2\n",
         {{1, 6, 51}, {2, 1, 0}},
         2},
        {"a blank header line still counts as a header", "", {}, 0},
    };
    for (const Case& c : cases) {
        auto table = readTable(ArenaVariant::Story, c.lines);
        EXPECT_EQ(c.entries, entries(*table)) << c.name;
        EXPECT_EQ(c.rows, table->rowCount) << c.name;
    }
}

// Cells 3 to 79 hold 3.5 to 79.5. Cell 3 lands in float 1 and cell 71 in float 69, and later cells
// are dropped, so floats 70 and up stay zero.
TEST(ArenaTableReaderTest, StoryRowsHoldTheNumberAndCellsThreeToSeventyOne) {
    std::string line = "\"village_arenas\",\"arena_1\",4";
    for (int cell = 3; cell < 80; ++cell) {
        line += "," + std::to_string(cell) + ".5";
    }
    auto table = readTable(ArenaVariant::Story, line + "\n");
    const float* row = table->rows[0];
    EXPECT_EQ(4.0f, row[0]);
    EXPECT_EQ(3.5f, row[1]);
    EXPECT_EQ(71.5f, row[69]);
    for (int f = 70; f < ArenaTable::kRowFloats; ++f) {
        EXPECT_EQ(0.0f, row[f]) << "float " << f;
    }
}

// Hardcore and two-player use the preset keys, so the one entry is bamboo forest (1) with
// arena_survival (90).
TEST(ArenaTableReaderTest, EndlessAndTwoPlayerVariants) {
    std::string thirty;
    for (int i = 0; i < 30; ++i) {
        thirty += "55,2.5,3\n";
    }
    auto hardcore = readTable(ArenaVariant::Hardcore, thirty);
    EXPECT_EQ(std::vector<ArenaEntry>({{1, 1, 90}}), entries(*hardcore));
    EXPECT_EQ(30, hardcore->rowCount);
    for (int r = 0; r < 30; ++r) {
        ASSERT_EQ(1.0f, hardcore->rows[r][0]) << r;  // cell 0 ignored
        ASSERT_EQ(2.5f, hardcore->rows[r][1]) << r;
    }

    // Cell 0 goes to float 1 here; the "," line is still a row, numbered 1.
    auto twoPlayer = readTable(ArenaVariant::TwoPlayer, "7,8\n,\n");
    EXPECT_EQ(std::vector<ArenaEntry>({{1, 1, 90}}), entries(*twoPlayer));
    EXPECT_EQ(1.0f, twoPlayer->rows[0][0]);
    EXPECT_EQ(7.0f, twoPlayer->rows[0][1]);
    EXPECT_EQ(8.0f, twoPlayer->rows[0][2]);
    EXPECT_EQ(1.0f, twoPlayer->rows[1][0]);

    // Each number appears twice and opens one entry, with place -1 and no separators: 10 entries
    // from 20 rows.
    std::string waves;
    std::vector<ArenaEntry> expected;
    for (int n = 1; n <= 10; ++n) {
        waves += std::to_string(n) + ",1\n" + std::to_string(n) + ",2\n";
        expected.push_back({n, -1, 90});
    }
    auto wavesTable = readTable(ArenaVariant::Waves, waves);
    EXPECT_EQ(expected, entries(*wavesTable));
    EXPECT_EQ(20, wavesTable->rowCount);
    EXPECT_EQ(10.0f, wavesTable->rows[19][0]);
    EXPECT_EQ(2.0f, wavesTable->rows[19][1]);
}

TEST(ArenaTableReaderTest, TowerDrawsALayoutPerEntry) {
    // The scripted draws are expected to reach the reader through processRandom().
    ScriptedRandom draws({5, 2, 7});
    // The quoted cell in the last line is a float cell, not a key. The tower's place is always the
    // stairway (7), and numbers 1, 2 and 3 open entries with separators between them.
    auto tower = readTable(ArenaVariant::Tower, "1,0.5\n1,0.5\n2\n3,\"arena_1\"\n");
    EXPECT_EQ(std::vector<ArenaEntry>({{1, 7, 2}, {0, 7, 0}, {2, 7, 3}, {0, 7, 0}, {3, 7, 4}}),
              entries(*tower));
    EXPECT_EQ(3u, draws.taken());
    EXPECT_EQ(4, tower->rowCount);
    EXPECT_EQ(3.0f, tower->rows[3][0]);
}

// Every entry and float starts at 9 so that the cleared rows and the untouched entries show.
TEST(ArenaTableReaderTest, ReplacesRowsButOnlyOverwritesEntries) {
    auto table = std::make_unique<ArenaTable>();
    for (ArenaEntry& e : table->entries) {
        e = {9, 9, 9};
    }
    for (auto& row : table->rows) {
        for (float& f : row) {
            f = 9.0f;
        }
    }
    std::istringstream in(kHeaders + "\"port_arenas\",\"arena_1\",1\n");
    CsvReader csv(in, "arenas.csv");
    readArenaTable(ArenaVariant::Story, csv, *table, processRandom());
    EXPECT_EQ(1, table->entryCount);
    EXPECT_EQ((ArenaEntry{9, 9, 9}), table->entries[1]);
    // The line has no cell for float 2, so its zero comes from the clearing.
    EXPECT_EQ(0.0f, table->rows[0][2]);
    EXPECT_EQ(0.0f, table->rows[399][80]);
}

TEST(ArenaTableReaderTest, StopsAtTheTablesRoom) {
    std::string rows;
    // Numbers 1 to kRows + 1, each unique, so under Waves every kept line opens its own entry.
    for (int i = 0; i < ArenaTable::kRows + 1; ++i) {
        rows += std::to_string(i + 1) + "\n";
    }
    std::string entries;
    // Every village arena after the first also needs a separator, since the place never changes.
    for (int n = 1; n <= ArenaTable::kEntries / 2 + 1; ++n) {
        entries += "\"village_arenas\",\"arena_1\"," + std::to_string(n) + "\n";
    }
    struct Case {
        const char* name;
        ArenaVariant variant;
        std::string lines;
        int entries;
        int rows;
    } cases[] = {
        // 401 lines: the last row and its entry are dropped.
        {"rows", ArenaVariant::Waves, rows, 400, 400},
        // 201 arenas need 201 entries and 200 separators: the last pair does not fit.
        {"entries", ArenaVariant::Story, entries, 399, 201},
    };
    for (const Case& c : cases) {
        test::LogCapture log;
        auto table = readTable(c.variant, c.lines);
        EXPECT_EQ(c.entries, table->entryCount) << c.name;
        EXPECT_EQ(c.rows, table->rowCount) << c.name;
        EXPECT_EQ(
            std::vector<std::string>(
                {"Table 'arenas.csv' holds more than its room; what does not fit was dropped"}),
            log.messages())
            << c.name;
    }
}

}  // namespace

}  // namespace vosk
