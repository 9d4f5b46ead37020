#pragma once

#include <array>
#include <istream>
#include <string>
#include <vector>

namespace vosk {

// What a table reader found wrong in a file. Each kind is reported once per file, at its first
// place, with the number of times it came.
enum class CsvFault {
    EmptyCell,     // a number cell with nothing in it
    NotANumber,    // a number cell of text
    TrailingText,  // a number followed by text
    OutOfRange,    // not finite, or beyond kMaxTuningValue
    UnknownKey,    // a key cell that names nothing the table knows
    MissingLine,   // a line the table needs is not in the file
    NoData,        // the file holds no data line at all
};

// A number cell as read: its value (0 when refused) and what was wrong, if anything.
struct CsvNumber {
    double value = 0;
    bool ok = true;
    CsvFault fault = CsvFault::EmptyCell;  // meaningful when !ok
};

// Reads a number cell: whole numbers as the C library's atoi does, reals as its atof does
// (leading blanks skipped, the longest numeric prefix taken). Trailing blanks and a carriage
// return are fine; other text after the number is a fault that keeps the number. A cell
// without a number, or with one that is not finite or beyond kMaxTuningValue either way, reads
// as 0.
CsvNumber parseCsvNumber(const std::string& cell, bool whole);

// Reads one of the game's CSV tables line by line: lines end at a line feed (the last one may
// lack it), cells end at every comma (no quoting: a comma between double quotes ends a cell as
// well), and a comma at the end of a line adds no empty cell after it. Each reader gives its
// cells their meaning; this class checks the number cells the readers take and collects what
// was wrong with the file (bad cells, unknown keys, missing lines, data dropped for lack of
// room), and says so in one WARNING line per kind of fault naming the table, the line and the
// column.
class CsvReader {
  public:
    // fileName names the table in the WARNING lines ("story_easy.csv"). A stream that is not
    // open gives no lines; one that has already failed is a missing file, which whoever opened
    // it has reported, so it is not reported again as holding no data.
    CsvReader(std::istream& in, std::string fileName);
    // Logs the WARNING lines.
    ~CsvReader();

    // Says nothing of what it finds: for a file read again whose faults were said already.
    void quiet() { quiet_ = true; }

    // Moves to the next line; false at the end of the stream.
    bool next();
    // The current line's index, counted from 0 over every line read, empty ones included.
    int lineIndex() const { return lineIndex_; }
    const std::vector<std::string>& cells() const { return cells_; }
    // The cell at index, or null when the line has no such cell.
    const std::string* cell(size_t index) const;

    // The number in the current line's cell at index, checked (see parseCsvNumber); a refused
    // cell is noted at its line and column and reads as 0.
    int intCell(size_t index);
    float floatCell(size_t index);

    // A key cell of the current line that names nothing the table knows.
    void noteUnknownKey(size_t index);
    // A line the table needs (lineIndex counted from 0) is not in the file.
    void noteMissingLine(int lineIndex);
    // The reader found no data line in the file; nothing is said of a missing file.
    void noteNoData();

    // A reader found no room for a row, an entry, a cell or a record of this table.
    void noteOverflow() { overflow_ = true; }
    bool overflowed() const { return overflow_; }
    // How often a fault was noted.
    int faultCount(CsvFault fault) const { return faults_[static_cast<size_t>(fault)].count; }

    // A line cut into its cells.
    static std::vector<std::string> split(const std::string& line);

    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

  private:
    static constexpr size_t kFaultKinds = static_cast<size_t>(CsvFault::NoData) + 1;

    // The first place of a fault and its count.
    struct FaultRecord {
        int count = 0;
        int line = 0;    // from 1; 0: the whole file
        int column = 0;  // from 1; 0: the whole line
        std::string cell;
        double value = 0;
    };

    CsvNumber checkedCell(size_t index, bool whole);
    void note(CsvFault fault, int line, int column, const std::string& cell, double value = 0);
    void report(CsvFault fault, const FaultRecord& record) const;

    std::istream& in_;
    std::string fileName_;
    std::string line_;
    std::vector<std::string> cells_;
    int lineIndex_ = -1;
    bool overflow_ = false;
    bool missing_ = false;
    bool quiet_ = false;
    std::array<FaultRecord, kFaultKinds> faults_;
};

// The values of parseCsvNumber, unchecked: a cell that is refused reads as 0, so no value is
// ever infinite, not a number, or beyond kMaxTuningValue.
int csvInt(const std::string& cell);
float csvFloat(const std::string& cell);

}  // namespace vosk
