/*
 * Tests read the challenge table through a real CsvReader fed from a string, with two heading
 * lines put in front of each data text. Tables keeps the arrays that readChallengeTable fills on
 * the heap. header() builds a full header line, so each test varies only the cells it checks, and
 * LogCapture checks the warnings where the table's room runs out.
 */
#include "game/app/challenge_table_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "game/app/csv_reader.h"
#include "tests/support/log_capture.h"

namespace vosk {

namespace {

// Two lines the reader skips before the data, whatever they hold.
const std::string kHeaders = "number,place,arena,title\nsecond header\n";

// A header line: cells 0 to 26 as the table lays them out, labels in the odd cells from 5.
std::string header(int number, const std::string& place, const std::string& arena,
                   const std::string& title, const std::string& text, const std::string& goal,
                   const std::string& failText = "\"Failed\"") {
    // The even cells hold what the reader takes: thresholds 10, 20 and 30, time 45.5, story 5,
    // target 12, spares 1.5 and 2.5; cell 27 lies past what it reads.
    return std::to_string(number) + "," + place + "," + arena + "," + title + "," + text +
           ",rank1,10,rank2,20,rank3,30,time,45.5,story,5,goal," + goal + ",fail," + failText +
           ",unit,\" kills\",target,12,spare,1.5,spare,2.5,extra\n";
}

// The challenge table and the profile's results, as the application object holds them.
struct Tables {
    struct Data {
        ChallengeRecord records[GameTables::kChallenges];
        ChallengeTableRefs::Rows rows[GameTables::kChallenges] = {};
        int rowCounts[GameTables::kChallenges] = {};
        int count = 0;
        ChallengeResult results[Profile::kChallengeSlots];
    };
    std::unique_ptr<Data> d = std::make_unique<Data>();

    void read(const std::string& data) {
        std::istringstream in(kHeaders + data);
        CsvReader csv(in, "singleplayer_challenges.csv");
        // The CsvReader is destroyed as read returns, so its warnings are logged then.
        readChallengeTable(csv, {d->records, d->rows, d->rowCounts, d->count, d->results});
    }
    const ChallengeRecord& record(int index) const { return d->records[index]; }
};

TEST(ChallengeTableReaderTest, HeaderLinesFillRecordsAndWaveLinesTheirRows) {
    Tables t;
    // Challenge 7 sits at index 6 and takes its best value and rank from results[6].
    t.d->results[6].highscore = 17.5f;
    t.d->results[6].rank = 2;
    // All three wave lines are rows: an empty first cell, a first cell of 0 and a negative first
    // cell.
    t.read(header(7, "\"village_arenas\"", "\"arena_2\"", "\"Cut them all\"",
                  "\"First line\\nsecond line\"", "\"KILL_NO_BRUTE\"", "\"Too slow\\nagain\"") +
           ",4,5\n0,1,2,3\n-3\n");
    const ChallengeRecord& r = t.record(6);
    EXPECT_EQ(7, t.d->count);
    EXPECT_EQ(2, r.group);
    EXPECT_EQ(2, r.arena);
    EXPECT_EQ("Cut them all", r.title);
    EXPECT_EQ("First line\nsecond line", r.text);
    EXPECT_EQ("Too slow\nagain", r.failText);
    EXPECT_EQ(" kills", r.unitText);
    // 11 is the place of KILL_NO_BRUTE in the goal list.
    EXPECT_EQ(11, r.goal);
    EXPECT_EQ(5, r.storyLevel);
    EXPECT_EQ(10.0f, r.rankThresholds[0]);
    EXPECT_EQ(20.0f, r.rankThresholds[1]);
    EXPECT_EQ(30.0f, r.rankThresholds[2]);
    EXPECT_EQ(45.5f, r.timeLimit);
    EXPECT_EQ(12.0f, r.goalTarget);
    EXPECT_EQ(1.5f, r.spare[0]);
    EXPECT_EQ(2.5f, r.spare[1]);
    EXPECT_EQ(17.5f, r.bestValue);
    EXPECT_EQ(2, r.bestRank);

    EXPECT_EQ(3, t.d->rowCounts[6]);
    const auto& rows = t.d->rows[6];
    for (int row = 0; row < 3; ++row) {
        // Slot 0 holds the challenge index 6, not the line's first cell.
        EXPECT_EQ(6.0f, rows[row][0]) << row;
    }
    EXPECT_EQ(4.0f, rows[0][1]);
    EXPECT_EQ(5.0f, rows[0][2]);
    EXPECT_EQ(3.0f, rows[1][3]);
    // The line -3 has no further cells, so the zeroed row keeps 0 from cell 1 on.
    EXPECT_EQ(0.0f, rows[2][1]);
}

TEST(ChallengeTableReaderTest, KeysAndTexts) {
    struct Case {
        const char* name;
        std::string place, arena, title, goal;
        int group, arenaCode;
        std::string titleRead;
        int goalCode;
    } cases[] = {
        {"sakura boss", "\"sakura_arenas\"", "\"arena_boss\"", "\"Boss\"", "\"SAMURAI_SURVIVE\"", 9,
         1000, "Boss", 14},
        {"unquoted keys fall back", "village_arenas", "arena_1", "T", "KILL", 1, 0, "T", 0},
        {"no tutorial here", "\"tutorial_arenas\"", "\"arena_sticks\"", "\"\"", "\"ORB\"", 1, 50,
         "", 12},
        {"first and last characters go, quotes or not", "\"port_arenas\"", "\"arena_survival\"",
         "[Title]", "\"TIME\"", 3, 90, "Title", 1},
    };
    // Unquoted keys miss the quoted goal names and give goal 0, a one-character title stays whole,
    // and brackets are cut like quotes.
    for (const Case& c : cases) {
        Tables t;
        t.read(header(1, c.place, c.arena, c.title, "\"\"", c.goal));
        EXPECT_EQ(c.group, t.record(0).group) << c.name;
        EXPECT_EQ(c.arenaCode, t.record(0).arena) << c.name;
        EXPECT_EQ(c.titleRead, t.record(0).title) << c.name;
        EXPECT_EQ(c.goalCode, t.record(0).goal) << c.name;
    }
}

TEST(ChallengeTableReaderTest, CountAndRowsFollowTheFileOrder) {
    Tables t;
    // Rows before the first header are counted for challenge 1 and lost with its header.
    t.read("0,9\n0,9\n" + header(1, "\"port_arenas\"", "\"arena_1\"", "\"A\"", "\"\"", "\"FIRE\"") +
           "\n" + header(2, "\"ship_arenas\"", "\"arena_2\"", "\"B\"", "\"\"", "\"EARTH\"") +
           "0,1\n" + header(30, "\"ship_arenas\"", "\"arena_2\"", "\"C\"", "\"\"", "\"EARTH\"") +
           "0,3\n");
    // The count is the last header's number, 30, though challenges 3 to 29 were never read.
    EXPECT_EQ(30, t.d->count);
    EXPECT_EQ(1, t.d->rowCounts[0]);  // the blank line is a row
    // The blank line takes slot 0, which the lines above header 1 had set to 9, and zeroes it.
    EXPECT_EQ(0.0f, t.d->rows[0][0][1]);
    EXPECT_EQ(1, t.d->rowCounts[1]);
    EXPECT_EQ(1.0f, t.d->rows[1][0][0]);

    // A header whose key cells are missing keeps the previous header's keys.
    t.read(header(1, "\"port_arenas\"", "\"arena_1\"", "\"A\"", "\"\"", "\"FIRE\"") +
           header(2, "\"ship_arenas\"", "\"arena_1\"", "\"B\"", "\"\"", "\"FIRE\"") +
           header(30, "\"ship_arenas\"", "\"arena_3\"", "\"C\"", "\"\"", "\"COMBO\"") + "3\n");
    // On a second read the rows are cleared and the count follows the last header, 3, whose lone
    // cell leaves ship_arenas, arena_3 and COMBO in force.
    EXPECT_EQ(3, t.d->count);
    EXPECT_EQ(4, t.record(2).group);
    EXPECT_EQ(3, t.record(2).arena);
    EXPECT_EQ(2, t.record(2).goal);
}

TEST(ChallengeTableReaderTest, MissingCellsKeepTheRecordsValues) {
    Tables t;
    t.read(header(1, "\"port_arenas\"", "\"arena_1\"", "\"Title\"", "\"Text\"", "\"FIRE\"") +
           "1,\"ship_arenas\",\"arena_2\",\"New\"\n");
    EXPECT_EQ("New", t.record(0).title);
    EXPECT_EQ("Text", t.record(0).text);
    EXPECT_EQ(45.5f, t.record(0).timeLimit);
    // FIRE, the goal key left from the first header, is code 8.
    EXPECT_EQ(8, t.record(0).goal);
    EXPECT_EQ(4, t.record(0).group);
}

TEST(ChallengeTableReaderTest, StopsAtTheTablesRoom) {
    std::string wide = "0";
    // Cells 0 to kRowFloats, one more than a row holds.
    for (int cell = 1; cell <= ArenaTable::kRowFloats; ++cell) {
        wide += "," + std::to_string(cell);
    }
    std::string rows;
    // One row more than a challenge holds.
    for (int row = 0; row <= GameTables::kChallengeWaveRows; ++row) {
        rows += "0," + std::to_string(row) + "\n";
    }
    const std::string first =
        header(1, "\"port_arenas\"", "\"arena_1\"", "\"A\"", "\"\"", "\"FIRE\"");
    struct Case {
        const char* name;
        std::string data;
        int count;
        int rowsOfFirst;
    } cases[] = {
        {"a challenge beyond 60 goes with its rows",
         first + header(61, "\"ship_arenas\"", "\"arena_2\"", "\"B\"", "\"\"", "\"FIRE\"") +
             "0,5\n0,5\n",
         1, 0},
        {"41 rows", first + rows, 1, GameTables::kChallengeWaveRows},
        {"82 cells", first + wide + "\n", 1, 1},
    };
    // The overflow is noted at each dropped item but logged once, and no other fault appears;
    // challenge 61 is dropped with its two rows, so challenge 1 keeps none.
    for (const Case& c : cases) {
        test::LogCapture log;
        Tables t;
        t.read(c.data);
        EXPECT_EQ(c.count, t.d->count) << c.name;
        EXPECT_EQ(c.rowsOfFirst, t.d->rowCounts[0]) << c.name;
        EXPECT_EQ(std::vector<std::string>({"Table 'singleplayer_challenges.csv' holds more than "
                                            "its room; what does not fit was dropped"}),
                  log.messages())
            << c.name;
    }
    test::LogCapture log;
    Tables t;
    t.read(first + wide + "\n");
    // Cell 80, the last that fits, keeps its value 80.
    EXPECT_EQ(80.0f, t.d->rows[0][0][80]);
}

}  // namespace

}  // namespace vosk
