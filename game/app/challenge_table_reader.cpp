/*
 * Fills the challenge table from CSV lines: a data line whose first cell is a number of 1 or more
 * starts a challenge record, and every other data line is a wave row of the challenge last
 * started. ChallengeTableFiller walks the reader once. Between lines it keeps the place, arena and
 * goal keys and the current row slot, so a header without key cells reuses the previous header's
 * keys. Faults are only noted on the CsvReader, and the goal keywords are matched with their
 * double quotes.
 */
#include "game/app/challenge_table_reader.h"

#include <algorithm>
#include <cstring>

#include "game/app/arena_table_reader.h"
#include "game/app/csv_reader.h"

namespace vosk {

namespace {

// The order gives the goal code: KILL is 0, TIME 1 and so on, so a keyword put anywhere but the
// end renumbers those after it.
const char* const kGoals[] = {
    "\"KILL\"",  "\"TIME\"",          "\"COMBO\"", "\"NO_KILL\"", "\"DAMAGE\"",
    "\"XP\"",    "\"SURVIVE\"",       "\"EARTH\"", "\"FIRE\"",    "\"MONKEY\"",
    "\"BRUTE\"", "\"KILL_NO_BRUTE\"", "\"ORB\"",   "\"CHIEF\"",   "\"SAMURAI_SURVIVE\"",
};

// A text cell between its double quotes: the first and last characters go, whatever they are.
std::string unquoted(const std::string& cell) {
    // A cell shorter than two characters comes back unchanged: T stays T, and a bare pair of
    // quotes becomes empty.
    return cell.size() >= 2 ? cell.substr(1, cell.size() - 2) : cell;
}

class ChallengeTableFiller {
  public:
    ChallengeTableFiller(CsvReader& csv, const ChallengeTableRefs& table)
        : csv_(csv), table_(table) {}

    void read() {
        std::memset(table_.rows, 0, sizeof(ChallengeTableRefs::Rows) * GameTables::kChallenges);
        bool data = false;
        while (csv_.next()) {
            // Index 0 and 1 are the heading lines and carry no data.
            if (csv_.lineIndex() >= 2) {
                readLine();
                data = true;
            }
        }
        if (!data) {
            csv_.noteNoData();
        }
    }

  private:
    void readLine() {
        const std::vector<std::string>& cells = csv_.cells();
        // An empty first cell marks a wave row; any other must be a number.
        const CsvNumber first = cells.empty() ? CsvNumber{} : parseCsvNumber(cells[0], true);
        const bool waveMark = cells.empty() || (!first.ok && first.fault == CsvFault::EmptyCell);
        // A first cell of 0, a negative number, or text that is no number (read as 0, its fault
        // noted) also falls below 1, so each such line is a wave row.
        int number = waveMark ? -1 : csv_.intCell(0);
        if (number >= 1) {
            readHeader(number);
        } else if (!skipping_) {
            readWaveRow();
        }
    }

    void readHeader(int number) {
        if (number > GameTables::kChallenges) {
            // Its wave rows go with it, up to the next header.
            csv_.noteOverflow();
            skipping_ = true;
            return;
        }
        skipping_ = false;
        index_ = number - 1;
        // The count follows the last header read, not the largest number: headers 30 then 3 leave
        // it at 3.
        table_.count = number;
        ChallengeRecord& record = table_.records[index_];
        const std::vector<std::string>& cells = csv_.cells();
        for (size_t cell = 1; cell < cells.size(); ++cell) {
            readHeaderCell(record, cell, cells[cell]);
        }
        // This drops rows counted before this header, such as those above the first header, which
        // land in slot 0 because index_ starts there.
        table_.rowCounts[index_] = 0;
        // The keys are members, so a header without cells 1, 2 or 16 takes its codes from the
        // previous header's keys.
        record.group = placeCodeFor(placeKey_, arenaKey_, false);
        record.arena = arenaCode(arenaKey_);
        record.goal = goalCode(goalKey_);
        // The best value and rank come from the result at the same index: challenge 7 takes
        // results[6].
        record.bestValue = table_.results[index_].highscore;
        record.bestRank = table_.results[index_].rank;
        rowCounter_ = 0;
    }

    void noteUnknown(bool known, size_t cell) {
        if (!known) {
            csv_.noteUnknownKey(cell);
        }
    }

    void readHeaderCell(ChallengeRecord& record, size_t cell, const std::string& text) {
        // Odd cells from 5 are labels and are skipped, as is anything past 26; (cell - 6) / 2 maps
        // cells 6, 8 and 10 to thresholds 0, 1 and 2.
        switch (cell) {
            case 1:
                placeKey_ = text;
                noteUnknown(knownPlaceKey(text, false), cell);
                break;
            case 2:
                arenaKey_ = text;
                noteUnknown(knownArenaKey(text), cell);
                break;
            case 3:
                record.title = unquoted(text);
                break;
            case 4:
                record.text = unquoted(text);
                GameApp::unescapeNewlines(record.text);
                break;
            case 6:
            case 8:
            case 10:
                record.rankThresholds[(cell - 6) / 2] = csv_.floatCell(cell);
                break;
            case 12:
                record.timeLimit = csv_.floatCell(cell);
                break;
            case 14:
                record.storyLevel = csv_.intCell(cell);
                break;
            case 16:
                goalKey_ = text;
                noteUnknown(knownGoalKey(text), cell);
                break;
            case 18:
                record.failText = unquoted(text);
                GameApp::unescapeNewlines(record.failText);
                break;
            case 20:
                record.unitText = unquoted(text);
                break;
            case 22:
                record.goalTarget = csv_.floatCell(cell);
                break;
            case 24:
            case 26:
                record.spare[(cell - 24) / 2] = csv_.floatCell(cell);
                break;
            default:
                break;
        }
    }

    void readWaveRow() {
        // Each row past the challenge's room is dropped and noted, and the counter stays.
        if (rowCounter_ >= GameTables::kChallengeWaveRows) {
            csv_.noteOverflow();
            return;
        }
        // A slot may hold a row that an earlier header's reset dropped.
        float* row = table_.rows[index_][rowCounter_];
        std::fill(row, row + ArenaTable::kRowFloats, 0.0f);
        const std::vector<std::string>& cells = csv_.cells();
        if (!cells.empty()) {
            // Cell 0 of the line is never read: the slot takes the challenge index, and a blank
            // line, having no cells, leaves 0 there.
            row[0] = static_cast<float>(index_);
        }
        for (size_t cell = 1; cell < cells.size(); ++cell) {
            // Cells before the first that does not fit are kept, so a wide line is cut, not
            // dropped.
            if (cell >= ArenaTable::kRowFloats) {
                csv_.noteOverflow();
                break;
            }
            row[cell] = csv_.floatCell(cell);
        }
        table_.rowCounts[index_] = ++rowCounter_;
    }

    CsvReader& csv_;
    const ChallengeTableRefs& table_;
    std::string placeKey_;
    std::string arenaKey_;
    std::string goalKey_;
    int index_ = 0;
    int rowCounter_ = 0;
    bool skipping_ = false;
};

}  // namespace

bool knownGoalKey(const std::string& key) {
    for (const char* goal : kGoals) {
        // The match is exact, quotes included, so KILL without quotes is unknown.
        if (key == goal) {
            return true;
        }
    }
    return false;
}

int goalCode(const std::string& key) {
    for (int code = 0; code < static_cast<int>(sizeof(kGoals) / sizeof(kGoals[0])); ++code) {
        if (key == kGoals[code]) {
            return code;
        }
    }
    // 0 is also KILL's code, so an unknown goal reads as KILL.
    return 0;
}

void readChallengeTable(CsvReader& csv, const ChallengeTableRefs& table) {
    ChallengeTableFiller(csv, table).read();
}

}  // namespace vosk
