#include "game/app/csv_reader.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "engine/core/log_message.h"

namespace vosk {

CsvReader::CsvReader(std::istream& in, std::string fileName)
    : in_(in), fileName_(std::move(fileName)) {}

CsvReader::~CsvReader() {
    if (overflow_) {
        LogMessage(LOG_WARNING) << "Table '" << fileName_
                                << "' holds more than its room; what does not fit was dropped";
    }
}

bool CsvReader::next() {
    if (!std::getline(in_, line_, '\n')) {
        cells_.clear();
        return false;
    }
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

int csvInt(const std::string& cell) {
    long value = std::strtol(cell.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

float csvFloat(const std::string& cell) {
    double value = std::strtod(cell.c_str(), nullptr);
    // Narrowing a finite double beyond the float range is undefined; hardware would give the
    // infinity of its sign.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        return value > 0 ? std::numeric_limits<float>::infinity()
                         : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

}  // namespace vosk
