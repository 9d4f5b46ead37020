/*
 * Tests the CSV table reader over in-memory streams: how lines and cells are cut, how number cells
 * are read and refused, and that faults are logged once per table. Each test builds its own
 * CsvReader over a string, or over a stream that was never opened. The reader's WARNING lines come
 * from its destructor, so a test that checks the log closes each reader's scope before reading the
 * captured messages.
 */
#include "game/app/csv_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "tests/support/log_capture.h"

namespace vosk {

namespace {

// Collects every line's cells and checks that lineIndex counts from 0 in step with the lines
// returned.
std::vector<std::vector<std::string>> readAll(const std::string& text) {
    std::istringstream in(text);
    CsvReader csv(in, "t.csv");
    std::vector<std::vector<std::string>> lines;
    while (csv.next()) {
        EXPECT_EQ(static_cast<int>(lines.size()), csv.lineIndex());
        lines.push_back(csv.cells());
    }
    return lines;
}

using Lines = std::vector<std::vector<std::string>>;

// A trailing comma adds no cell, so "1,2," has two cells, while a lone comma still yields one
// empty cell.
TEST(CsvReaderTest, SplitsLinesAtLineFeedsAndCellsAtEveryComma) {
    struct Case {
        const char* text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {{"a"}}},                    // a last line without a line feed is read
        {"a\n", {{"a"}}},                  // a final line feed adds no empty line
        {"a\n\nb\n", {{"a"}, {}, {"b"}}},  // a blank line counts as a line
        {"1,,2", {{"1", "", "2"}}},
        {"1,2,", {{"1", "2"}}},
        {",", {{""}}},
        {"\"a,b\",c", {{"\"a", "b\"", "c"}}},  // no quoting
        {"x,y\r\nz", {{"x", "y\r"}, {"z"}}},   // a carriage return stays in the last cell
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.lines, readAll(c.text)) << c.text;
    }
}

// The whole reading stops at the first character that is not a digit: "3.7" gives 3 and "1e300"
// gives 1. The real reading takes the exponent and refuses the result. 1000000 is read and 1000001
// refused, so the ceiling lies between them.
TEST(CsvReaderTest, ReadsNumbersAsTheCLibraryDoes) {
    struct Case {
        const char* cell;
        int integer;
        float real;
    } cases[] = {
        {"12abc", 12, 12.0f},
        {"abc", 0, 0.0f},
        {"", 0, 0.0f},
        {"3.7", 3, 3.7f},
        {"-2.5", -2, -2.5f},
        {"  42", 42, 42.0f},
        {"7\r", 7, 7.0f},
        {"1.5\r", 1, 1.5f},
        {"\"3\"", 0, 0.0f},
        // Beyond the tuning ceiling, endless or not a number: refused, read as 0.
        {"1000000", 1000000, 1000000.0f},
        {"-1000000", -1000000, -1000000.0f},
        {"1000001", 0, 0.0f},
        {"99999999999", 0, 0.0f},
        {"-99999999999", 0, 0.0f},
        {"1e300", 1, 0.0f},  // a whole number stops at the "e"
        {"-1e300", -1, 0.0f},
        {"1e400", 1, 0.0f},
        {"inf", 0, 0.0f},
        {"-Infinity", 0, 0.0f},
        {"nan", 0, 0.0f},
        {"NAN(0x7)", 0, 0.0f},
        {"0x1p9999", 0, 0.0f},
        {"1e-400", 1, 0.0f},  // too small for a double is 0, not a fault
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.integer, csvInt(c.cell)) << c.cell;
        EXPECT_FLOAT_EQ(c.real, csvFloat(c.cell)) << c.cell;
    }
}

// fault is checked only when a cell is refused. A zero byte is not a blank: before a digit it
// makes the cell not a number, and after one it is trailing text. -2147483649 does not fit an int
// and is out of range.
TEST(CsvReaderTest, NumberCellsSayWhatWasWrongWithThem) {
    struct Case {
        std::string cell;
        bool whole;
        bool ok;
        CsvFault fault;  // when not ok
        double value;
    } cases[] = {
        {" 42\r", true, true, CsvFault::EmptyCell, 42},
        {"\t-2.5 ", false, true, CsvFault::EmptyCell, -2.5},
        {"", true, false, CsvFault::EmptyCell, 0},
        {" \r", false, false, CsvFault::EmptyCell, 0},
        {"abc", false, false, CsvFault::NotANumber, 0},
        {"\"3\"", true, false, CsvFault::NotANumber, 0},
        {std::string("\0"
                     "5",
                     2),
         true, false, CsvFault::NotANumber, 0},
        {"12abc", true, false, CsvFault::TrailingText, 12},
        {"3.7", true, false, CsvFault::TrailingText, 3},
        {std::string("4\0"
                     "x",
                     3),
         false, false, CsvFault::TrailingText, 4},
        {"1e7", false, false, CsvFault::OutOfRange, 0},
        {"-2147483649", true, false, CsvFault::OutOfRange, 0},
        {"nan", false, false, CsvFault::OutOfRange, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const CsvNumber n = parseCsvNumber(c.cell, c.whole);
        EXPECT_EQ(c.ok, n.ok);
        if (!c.ok) {
            EXPECT_EQ(c.fault, n.fault);
        }
        // The value is checked in every case: trailing text keeps the number read, and any other
        // refusal gives 0.
        EXPECT_EQ(c.value, n.value);
    }
}

TEST(CsvReaderTest, CellLooksUpOnlyTheCellsTheLineHas) {
    std::istringstream in("a,b\n");
    CsvReader csv(in, "t.csv");
    ASSERT_TRUE(csv.next());
    ASSERT_NE(nullptr, csv.cell(1));
    EXPECT_EQ("b", *csv.cell(1));
    // Only indices 0 and 1 exist on "a,b", so index 2 gives null rather than an empty string.
    EXPECT_EQ(nullptr, csv.cell(2));
    EXPECT_FALSE(csv.next());
    // Once next reports the end, no cells remain from the last line.
    EXPECT_EQ(nullptr, csv.cell(0));
}

// A default-constructed ifstream was never opened, so it gives no lines and lineIndex stays at -1.
TEST(CsvReaderTest, AClosedStreamGivesNoLines) {
    std::ifstream missing;
    CsvReader csv(missing, "missing.csv");
    EXPECT_FALSE(csv.next());
    EXPECT_EQ(-1, csv.lineIndex());
}

// Two noted overflows on one table make a single warning. A table with no note logs nothing, so
// exactly one message is expected.
TEST(CsvReaderTest, DroppedDataIsReportedOncePerTable) {
    test::LogCapture log;
    {
        std::istringstream in("a\n");
        CsvReader csv(in, "combos.csv");
        csv.noteOverflow();
        csv.noteOverflow();
    }
    {
        std::istringstream in("a\n");
        CsvReader csv(in, "dojo.csv");
    }
    std::vector<std::string> lines = log.messages();
    ASSERT_EQ(1u, lines.size());
    EXPECT_TRUE(log.has(
        "WARNING", "Table 'combos.csv' holds more than its room; what does not fit was dropped"));
}

}  // namespace

}  // namespace vosk
