/*
 * Reads a CSV table line by line, splits each line at commas, and turns number cells into values
 * through parseCsvNumber, which sorts each failure into a CsvFault kind. Callers read cells of the
 * current line. Every fault they hit is counted on the reader, and only its first occurrence keeps
 * its line, column and cell. Nothing is logged until destruction: the destructor writes one
 * warning per fault kind seen, then one for overflow, unless quiet_ is set.
 */
#include "game/app/csv_reader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/log_message.h"
#include "game/config/value_limits.h"

namespace vosk {

namespace {

// Used only to print the range in the OutOfRange warning.
constexpr long kLimit = static_cast<long>(kMaxTuningValue);

// A cell is quoted in a log line up to this many bytes.
constexpr size_t kShownCellBytes = 40;

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Whether the cell holds only blanks from offset on (a NUL byte is no blank).
bool blankFrom(const std::string& cell, size_t offset) {
    for (size_t i = offset; i < cell.size(); ++i) {
        if (!blank(cell[i])) {
            return false;
        }
    }
    return true;
}

// The cell as a WARNING line quotes it: cut short when long, and bytes from 0x80 on written as
// \xHH, as the log writes control characters, so a table in another encoding (or none) never
// puts invalid UTF-8 into the log.
std::string shown(const std::string& cell) {
    static const char kHex[] = "0123456789ABCDEF";
    // The cut is by bytes and may split a multi-byte character; its bytes are escaped all the
    // same.
    const bool cut = cell.size() > kShownCellBytes;
    std::string out;
    for (const char c : cut ? cell.substr(0, kShownCellBytes) : cell) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        }
    }
    return cut ? out + "..." : out;
}

}  // namespace

CsvNumber parseCsvNumber(const std::string& cell, bool whole) {
    const char* text = cell.c_str();
    char* end = nullptr;
    // Cleared first so that an ERANGE below comes from this call alone.
    errno = 0;
    double value =
        whole ? static_cast<double>(std::strtol(text, &end, 10)) : std::strtod(text, &end);
    // For a fractional cell ERANGE also marks underflow, a result too small to hold, which is tiny
    // and kept; only a result above 1 in size counts as overflow.
    const bool overflow = errno == ERANGE && (whole || std::fabs(value) > 1.0);
    // No digits read: the value is 0, and a cell of only blanks counts as empty, not as text.
    if (end == text) {
        return {0, false, blankFrom(cell, 0) ? CsvFault::EmptyCell : CsvFault::NotANumber};
    }
    // strtod accepts inf and nan, which isfinite turns away; anything past kMaxTuningValue is
    // refused too, with value 0.
    if (overflow || !std::isfinite(value) || std::fabs(value) > kMaxTuningValue) {
        return {0, false, CsvFault::OutOfRange};
    }
    // The parse skips leading blanks and trailing ones are allowed, so a line ending in a carriage
    // return still reads. Other trailing text keeps the number but marks it not ok, so a whole
    // cell of 3.7 reads 3.
    if (!blankFrom(cell, static_cast<size_t>(end - text))) {
        return {value, false, CsvFault::TrailingText};
    }
    // On success the fault field means nothing; callers test ok first.
    return {value, true, CsvFault::EmptyCell};
}

int csvInt(const std::string& cell) {
    // Within kMaxTuningValue, so the value fits.
    return static_cast<int>(parseCsvNumber(cell, true).value);
}

float csvFloat(const std::string& cell) {
    return static_cast<float>(parseCsvNumber(cell, false).value);
}

CsvReader::CsvReader(std::istream& in, std::string fileName)
    : in_(in), fileName_(std::move(fileName)), missing_(!in) {}

CsvReader::~CsvReader() {
    if (quiet_) {
        return;
    }
    for (size_t kind = 0; kind < kFaultKinds; ++kind) {
        if (faults_[kind].count > 0) {
            report(static_cast<CsvFault>(kind), faults_[kind]);
        }
    }
    if (overflow_) {
        LogMessage(LOG_WARNING) << "Table '" << fileName_
                                << "' holds more than its room; what does not fit was dropped";
    }
}

bool CsvReader::next() {
    if (!std::getline(in_, line_, '\n')) {
        // Cleared so that cells() shows nothing stale once input ends.
        cells_.clear();
        return false;
    }
    // Raised before the split, so the index names the line whose cells are current.
    ++lineIndex_;
    cells_ = split(line_);
    return true;
}

const std::string* CsvReader::cell(size_t index) const {
    return index < cells_.size() ? &cells_[index] : nullptr;
}

std::vector<std::string> CsvReader::split(const std::string& line) {
    // Splitting at a delimiter gives exactly the rules above: "a,,b" has an empty middle
    // cell, "a,b," ends at b, and an empty line has no cells.
    std::vector<std::string> cells;
    std::istringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ',')) {
        cells.push_back(cell);
    }
    return cells;
}

CsvNumber CsvReader::checkedCell(size_t index, bool whole) {
    const std::string* text = cell(index);
    if (text == nullptr) {
        // A cell past the line's end is not noted as a fault.
        return {};
    }
    CsvNumber number = parseCsvNumber(*text, whole);
    if (!number.ok) {
        // Line and column are logged counting from 1.
        note(number.fault, lineIndex_ + 1, static_cast<int>(index) + 1, *text, number.value);
    }
    return number;
}

int CsvReader::intCell(size_t index) {
    return static_cast<int>(checkedCell(index, true).value);
}

float CsvReader::floatCell(size_t index) {
    return static_cast<float>(checkedCell(index, false).value);
}

void CsvReader::noteUnknownKey(size_t index) {
    const std::string* text = cell(index);
    note(CsvFault::UnknownKey, lineIndex_ + 1, static_cast<int>(index) + 1,
         text != nullptr ? *text : std::string());
}

void CsvReader::noteMissingLine(int lineIndex) {
    note(CsvFault::MissingLine, lineIndex + 1, 0, std::string());
}

void CsvReader::noteNoData() {
    if (!missing_) {
        note(CsvFault::NoData, 0, 0, std::string());
    }
}

void CsvReader::note(CsvFault fault, int line, int column, const std::string& cell, double value) {
    FaultRecord& record = faults_[static_cast<size_t>(fault)];
    // Every occurrence is counted, but only the first keeps its place and text.
    if (record.count++ == 0) {
        record.line = line;
        record.column = column;
        record.cell = shown(cell);
        record.value = value;
    }
}

void CsvReader::report(CsvFault fault, const FaultRecord& record) const {
    LogMessage message(LOG_WARNING);
    message << "Table '" << fileName_ << "'";
    // A line or column of 0 means none, so MissingLine shows no column and NoData shows neither.
    if (record.line > 0) {
        message << ", line " << record.line;
    }
    if (record.column > 0) {
        message << ", column " << record.column;
    }
    message << ": ";
    switch (fault) {
        case CsvFault::EmptyCell:
            message << "empty cell where a number belongs, read as 0";
            break;
        case CsvFault::NotANumber:
            message << "'" << record.cell << "' is not a number, read as 0";
            break;
        case CsvFault::TrailingText:
            message << "'" << record.cell << "' has text after its number, read as "
                    << record.value;
            break;
        case CsvFault::OutOfRange:
            message << "'" << record.cell << "' is not a number from " << -kLimit << " to "
                    << kLimit << ", read as 0";
            break;
        case CsvFault::UnknownKey:
            message << "'" << record.cell << "' names nothing the table knows, the default taken";
            break;
        case CsvFault::MissingLine:
            message << "missing, its values are 0";
            break;
        case CsvFault::NoData:
            message << "holds no data lines";
            break;
    }
    if (record.count > 1) {
        message << " (" << record.count << " times in all)";
    }
}

}  // namespace vosk
