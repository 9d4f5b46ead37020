/*
 * Tests the combo and dojo table readers on CSV text held in string streams. Each case builds its
 * own tables on the heap. readCombos plants a marker range past the rows read, to check which
 * entries the reader writes. DojoTables::read hands all its members to readDojoTables as one
 * bundle.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "game/app/combo_table_reader.h"
#include "game/app/csv_reader.h"
#include "game/app/dojo_table_reader.h"
#include "game/app/game_app.h"
#include "tests/support/log_capture.h"

namespace vosk {

namespace {

struct ComboTable {
    ComboRange ranges[GameTables::kComboRanges];
    int count = 0;
};

std::unique_ptr<ComboTable> readCombos(const std::string& text) {
    auto table = std::make_unique<ComboTable>();
    // A marker at index 12; the checks expect it untouched, while index 11 reads -1 after a
    // one-row file.
    table->ranges[12] = ComboRange{7, 7, "kept", 7};
    std::istringstream in(text);
    CsvReader csv(in, "combos.csv");
    readComboTable(csv, table->ranges, GameTables::kComboRanges, table->count);
    return table;
}

TEST(ComboTableReaderTest, OneRangePerLineAfterTheHeader) {
    struct Case {
        const char* line;
        int minCombo, maxCombo;
        const char* name;
        int bonusXp;
    } cases[] = {
        {"3,5,\"Good\",10", 3, 5, "Good", 10},
        {"6,9,\"Gr\"\"eat\",10,20", 6, 9, "Great", 20},  // quotes go wherever they stand
        {"", -1, -1, "", 0},                             // an empty line is a range too
        {"10,x", 10, 0, "", 0},
        {"1,2,n,3,4,5", 1, 2, "n", 5},
    };
    for (const Case& c : cases) {
        // The reader treats the first line as a header, so each case yields exactly one range.
        auto table = readCombos(std::string("min,max,name,bonus\n") + c.line + "\n");
        ASSERT_EQ(1, table->count) << c.line;
        const ComboRange& r = table->ranges[0];
        EXPECT_EQ(c.minCombo, r.minCombo) << c.line;
        EXPECT_EQ(c.maxCombo, r.maxCombo) << c.line;
        EXPECT_EQ(c.name, r.name) << c.line;
        EXPECT_EQ(c.bonusXp, r.bonusXp) << c.line;
        EXPECT_EQ(-1, table->ranges[11].minCombo);
        EXPECT_EQ("kept", table->ranges[12].name);
    }

    // Cell k sits at position k, so the expected bonus of 65 shows that the bonus is the last cell
    // read and that reading stops at position 65 of this 71-cell line.
    std::string wide = "1,2,n";
    for (int cell = 3; cell <= 70; ++cell) {
        wide += "," + std::to_string(cell);
    }
    EXPECT_EQ(65, readCombos("header\n" + wide + "\n")->ranges[0].bonusXp);
}

// One line more than the table's room is written; the extra line is dropped and exactly one
// warning is logged.
TEST(ComboTableReaderTest, StopsAfterTwentyFourRanges) {
    std::string lines = "header\n";
    for (int i = 0; i <= GameTables::kComboRanges; ++i) {
        lines += std::to_string(i) + "," + std::to_string(i) + ",n,1\n";
    }
    test::LogCapture log;
    auto table = readCombos(lines);
    EXPECT_EQ(GameTables::kComboRanges, table->count);
    EXPECT_EQ(23, table->ranges[23].minCombo);
    EXPECT_EQ(std::vector<std::string>(
                  {"Table 'combos.csv' holds more than its room; what does not fit was dropped"}),
              log.messages());
}

struct DojoTables {
    UpgradePriceTable life;
    UpgradePriceTable stamina;
    int powerCount = 0;
    UpgradePrice powers[kDojoPowers][kDojoLevels];
    float powerTopValues[kDojoPowers] = {};

    // The members go by reference in one braced bundle, so the reader fills them in place.
    void read(std::istream& in) {
        CsvReader csv(in, "dojo.csv");
        readDojoTables(csv, {life, stamina, powerCount, powers, powerTopValues});
    }
};

std::unique_ptr<DojoTables> readDojo(const std::string& text) {
    auto tables = std::make_unique<DojoTables>();
    std::istringstream in(text);
    tables->read(in);
    return tables;
}

// Only the first four levels, the count the checks expect.
std::vector<float> values(const UpgradePrice* levels) {
    return {levels[0].value, levels[1].value, levels[2].value, levels[3].value};
}

std::vector<int> costs(const UpgradePrice* levels) {
    return {levels[0].xpCost, levels[1].xpCost, levels[2].xpCost, levels[3].xpCost};
}

TEST(DojoTableReaderTest, ValuesAreRunningSumsAndCostsPerLevel) {
    std::string lines = "title\ncolumns\n";
    // Base 100, then increment and cost pairs: 120 at 300, 140 at 600, and 100+20+20+60=200 at
    // 1000. The first level costs 0, and the trailing 99,99 lies past four levels.
    lines += "life,100,x,20,300,20,600,60,1000,99,99\n";
    lines += "stamina,50,x,5,10,5,20\n";
    for (int power = 0; power < 6; ++power) {
        // Power k gives values k, k+1, k+2, k+3 at costs 0, 100, 200, 300; the trailing 77 lies
        // past four levels.
        lines += "power," + std::to_string(power) + ",x,1,100,1,200,1,300,77\n";
    }
    // A line after all the tables; none of the expected values is 9.
    lines += "line 10,9,9,9,9,9,9,9,9\n";
    auto t = readDojo(lines);
    EXPECT_EQ(4, t->life.count);
    EXPECT_EQ(std::vector<float>({100, 120, 140, 200}), values(t->life.prices));
    EXPECT_EQ(std::vector<int>({0, 300, 600, 1000}), costs(t->life.prices));
    EXPECT_EQ(200.0f, t->life.topValue);
    EXPECT_EQ(0.0f, t->life.prices[4].value);
    // A short line: the level without an increment keeps the running sum of nothing.
    EXPECT_EQ(std::vector<float>({50, 55, 60, 0}), values(t->stamina.prices));
    EXPECT_EQ(std::vector<int>({0, 10, 20, 0}), costs(t->stamina.prices));
    // The top value follows the fourth level, which the short line left at 0, as life's 200
    // follows its own fourth level.
    EXPECT_EQ(0.0f, t->stamina.topValue);
    EXPECT_EQ(4, t->powerCount);
    for (int power = 0; power < 6; ++power) {
        float base = static_cast<float>(power);
        EXPECT_EQ(std::vector<float>({base, base + 1, base + 2, base + 3}),
                  values(t->powers[power]));
        EXPECT_EQ(std::vector<int>({0, 100, 200, 300}), costs(t->powers[power]));
        EXPECT_EQ(base + 3, t->powerTopValues[power]);
    }
}

// A never-opened ifstream reads as no file. Values go to 0 and counts to 4, while costs and the
// top value keep what was planted (40 and 8).
TEST(DojoTableReaderTest, WithoutAFileEveryTableHasFourLevelsOfNothing) {
    auto t = std::make_unique<DojoTables>();
    t->life.prices[2] = {5.0f, 40};
    t->life.topValue = 8.0f;
    std::ifstream missing;
    t->read(missing);
    EXPECT_EQ(4, t->life.count);
    EXPECT_EQ(4, t->stamina.count);
    EXPECT_EQ(4, t->powerCount);
    EXPECT_EQ(std::vector<float>({0, 0, 0, 0}), values(t->life.prices));
    EXPECT_EQ(40, t->life.prices[2].xpCost);  // costs are not touched
    EXPECT_EQ(8.0f, t->life.topValue);
}

}  // namespace

}  // namespace vosk
