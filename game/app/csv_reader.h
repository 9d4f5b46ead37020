#pragma once

#include <istream>
#include <string>
#include <vector>

namespace vosk {

// Reads one of the game's CSV tables line by line: lines end at a line feed (the last one may
// lack it), cells end at every comma (no quoting: a comma between double quotes ends a cell as
// well), and a comma at the end of a line adds no empty cell after it. Each reader gives its
// cells their meaning; this class also notes when a reader had to drop data for lack of room,
// and says so in one WARNING line naming the table.
class CsvReader {
  public:
    // fileName names the table in the WARNING line ("story_easy.csv"). A stream that is not
    // open gives no lines.
    CsvReader(std::istream& in, std::string fileName);
    // Logs the WARNING when something was dropped.
    ~CsvReader();

    // Moves to the next line; false at the end of the stream.
    bool next();
    // The current line's index, counted from 0 over every line read, empty ones included.
    int lineIndex() const { return lineIndex_; }
    const std::vector<std::string>& cells() const { return cells_; }
    // The cell at index, or null when the line has no such cell.
    const std::string* cell(size_t index) const;

    // A reader found no room for a row, an entry, a cell or a record of this table.
    void noteOverflow() { overflow_ = true; }
    bool overflowed() const { return overflow_; }

    // A line cut into its cells.
    static std::vector<std::string> split(const std::string& line);

    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

  private:
    std::istream& in_;
    std::string fileName_;
    std::string line_;
    std::vector<std::string> cells_;
    int lineIndex_ = -1;
    bool overflow_ = false;
};

// Numbers as the C library's atoi and atof read them: leading blanks skipped, the longest
// numeric prefix taken, the rest (a carriage return included) ignored, 0 without a prefix.
// Values beyond an int are clamped, reals beyond a float become infinite.
int csvInt(const std::string& cell);
float csvFloat(const std::string& cell);

}  // namespace vosk
