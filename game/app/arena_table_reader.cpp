/*
 * Fills an ArenaTable from the data lines of a CsvReader for one of five variants. Each line past
 * the two headers becomes a row of floats. Each rise in the line's arena number opens an entry
 * holding that number, a place code and an arena layout code. layoutOf decides which cell holds
 * the number and which cells become which floats. The story reads place and arena keys from each
 * line's first two cells, while the other variants use preset keys. Overflow, empty tables and
 * unknown keys are reported through the reader's note methods.
 */
#include "game/app/arena_table_reader.h"

#include <cstdlib>
#include <cstring>

#include "game/app/csv_reader.h"
#include "game/app/game_random.h"

namespace vosk {

namespace {

// The preset keys: Waves, Hardcore and TwoPlayer take both, the tower takes only its place, and
// the story reads its keys from each line.
const char* const kPresetPlace = "\"bamboo_forest_arenas\"";
const char* const kPresetArena = "\"arena_survival\"";
const char* const kTowerPlace = "\"stairway_arenas\"";

struct KeyCode {
    const char* key;
    int code;
};

// Keys include their double quotes, so an unquoted cell never matches.
const KeyCode kPlaces[] = {
    {"\"tutorial_arenas\"", kPlaceTutorial},
    {"\"bamboo_forest_arenas\"", kPlaceBambooForest},
    {"\"village_arenas\"", 2},
    {"\"port_arenas\"", 3},
    {"\"ship_arenas\"", 4},
    {"\"ship_dungeon_arenas\"", kPlaceShipDungeon},
    {"\"ship_cargo_arenas\"", 6},
    {"\"stairway_arenas\"", kPlaceStairway},
    {"\"sakura_arenas\"", kPlaceSakura},
};

// Both "arena_boss" and "boss_arena" give kArenaBoss.
const KeyCode kArenas[] = {
    {"\"arena_1\"", 1},
    {"\"arena_2\"", 2},
    {"\"arena_3\"", 3},
    {"\"arena_4\"", 4},
    {"\"arena_5\"", 5},
    {"\"arena_sticks\"", 50},
    {"\"arena_sticks_2\"", 51},
    {"\"arena_hangman\"", 60},
    {"\"arena_survival\"", kArenaSurvival},
    {"\"arena_boss\"", kArenaBoss},
    {"\"boss_arena\"", kArenaBoss},
};

// A linear scan for an exact, whole-string match; null when no key equals the cell.
template <size_t N>
const KeyCode* find(const KeyCode (&table)[N], const std::string& key) {
    for (const KeyCode& entry : table) {
        if (key == entry.key) {
            return &entry;
        }
    }
    return nullptr;
}

// What differs between the variants.
struct Layout {
    int numberCell;  // the cell holding the line's arena number; -1: every line is arena 1
    int firstCell;   // cells firstCell.. go to floats firstFloat..lastFloat
    int firstFloat;
    int lastFloat;
    bool keysFromCells;  // place key in cell 0, arena key in cell 1
};

// Story: number in cell 2, cells 3.. into floats 1..69, so cell 71 lands in float 69. Waves and
// Tower: number in cell 0, cells 1..67 into floats 1..67. Hardcore ignores cell 0; TwoPlayer maps
// cells 0..66 to floats 1..67.
Layout layoutOf(ArenaVariant variant) {
    switch (variant) {
        case ArenaVariant::Story:
            return {2, 3, 1, 69, true};
        case ArenaVariant::Waves:
        case ArenaVariant::Tower:
            return {0, 1, 1, 67, false};
        case ArenaVariant::Hardcore:
            return {-1, 1, 1, 67, false};
        case ArenaVariant::TwoPlayer:
            return {-1, 0, 1, 67, false};
    }
    return {-1, 0, 1, 0, false};
}

// Whether two consecutive entries at the same place get a zero entry between them: never for
// waves, always for hardcore, tower and two-player, and for the story everywhere but the tutorial
// and the ship dungeon.
bool separatorWanted(ArenaVariant variant, int place) {
    if (variant == ArenaVariant::Waves) {
        return false;
    }
    return variant != ArenaVariant::Story ||
           (place != kPlaceTutorial && place != kPlaceShipDungeon);
}

class ArenaTableFiller {
  public:
    ArenaTableFiller(ArenaVariant variant, CsvReader& csv, ArenaTable& table, GameRandom& random)
        : variant_(variant), layout_(layoutOf(variant)), csv_(csv), table_(table), random_(random) {
        if (variant == ArenaVariant::Tower) {
            placeKey_ = kTowerPlace;
        } else if (variant != ArenaVariant::Story) {
            placeKey_ = kPresetPlace;
            arenaKey_ = kPresetArena;
        }
    }

    void read() {
        // Rows are cleared on every read, but entries are only overwritten up to the new
        // entryCount_.
        std::memset(table_.rows, 0, sizeof(table_.rows));
        while (csv_.next()) {
            if (csv_.lineIndex() >= 2) {
                readDataLine();
            }
        }
        table_.entryCount = entryCount_;
        table_.rowCount = rowCount_;
        if (rowCount_ == 0) {
            csv_.noteNoData();
        }
    }

  private:
    void readDataLine() {
        // Once kRows rows are filled, each further line is noted and dropped and opens no entry.
        if (rowCount_ >= ArenaTable::kRows) {
            csv_.noteOverflow();
            return;
        }
        float* row = table_.rows[rowCount_++];
        // -1 stays when a story line has no number cell, so a short or blank line is still a row
        // but opens no entry.
        int number = -1;
        // Without a number cell every line is arena 1, so only the first line opens an entry.
        if (layout_.numberCell < 0) {
            row[0] = 1.0f;
            number = 1;
        }
        const std::vector<std::string>& cells = csv_.cells();
        for (size_t i = 0; i < cells.size(); ++i) {
            int cell = static_cast<int>(i);
            if (cell == layout_.numberCell) {
                number = csv_.intCell(i);
                row[0] = static_cast<float>(number);
            }
            // An empty key cell replaces the key with one that matches nothing, while a line too
            // short to reach cell 0 or 1 keeps the previous key.
            if (layout_.keysFromCells && cell == 0) {
                placeKey_ = cells[i];
                if (!knownPlaceKey(placeKey_, true)) {
                    csv_.noteUnknownKey(i);
                }
            }
            if (layout_.keysFromCells && cell == 1) {
                arenaKey_ = cells[i];
                if (!knownArenaKey(arenaKey_)) {
                    csv_.noteUnknownKey(i);
                }
            }
            // Story example: cell 3 → float 1, cell 71 → float 69, cell 72 → float 70, which is
            // past lastFloat and dropped. Cells before firstCell fail the first test.
            int floatIndex = cell - layout_.firstCell + layout_.firstFloat;
            if (cell >= layout_.firstCell && floatIndex <= layout_.lastFloat) {
                row[floatIndex] = csv_.floatCell(i);
            }
        }
        // Only a number above the last opened one opens an entry; repeated or falling numbers add
        // rows only.
        if (number > lastNumber_) {
            openArena(number);
        }
    }

    void openArena(int number) {
        bool story = variant_ == ArenaVariant::Story;
        int place = placeCodeFor(placeKey_, arenaKey_, story);
        int arena = arenaCode(arenaKey_);
        if (variant_ == ArenaVariant::Waves) {
            place = -1;  // the level start picks it
        } else if (variant_ == ArenaVariant::Tower) {
            // next() % 4 + 1 gives layouts 1 to 4; draws 5, 2 and 7 give 2, 3 and 4.
            arena = static_cast<int>(random_.next() % 4) + 1;
        }
        // The first entry never gets a separator, even though lastGroup_ starts at 0, the
        // tutorial's code.
        bool separator = entryCount_ > 0 && place == lastGroup_ && separatorWanted(variant_, place);
        // An entry and its separator are added together or not at all; when they do not fit,
        // lastNumber_ stays put.
        if (entryCount_ + (separator ? 2 : 1) > ArenaTable::kEntries) {
            csv_.noteOverflow();
            return;
        }
        if (separator) {
            table_.entries[entryCount_++] = ArenaEntry{0, place, 0};
        }
        table_.entries[entryCount_++] = ArenaEntry{number, place, arena};
        lastNumber_ = number;
        lastGroup_ = place;
    }

    ArenaVariant variant_;
    Layout layout_;
    CsvReader& csv_;
    ArenaTable& table_;
    GameRandom& random_;
    std::string placeKey_;
    std::string arenaKey_;
    int lastNumber_ = 0;
    int lastGroup_ = 0;
    int entryCount_ = 0;
    int rowCount_ = 0;
};

}  // namespace

int placeCode(const std::string& key, bool tutorialKnown) {
    const KeyCode* place = find(kPlaces, key);
    // Unknown keys, and the tutorial's key where it is not known, fall back to the bamboo forest.
    if (place == nullptr || (place->code == kPlaceTutorial && !tutorialKnown)) {
        return kPlaceBambooForest;
    }
    return place->code;
}

bool knownPlaceKey(const std::string& key, bool tutorialKnown) {
    const KeyCode* place = find(kPlaces, key);
    return place != nullptr && (place->code != kPlaceTutorial || tutorialKnown);
}

bool knownArenaKey(const std::string& key) {
    return find(kArenas, key) != nullptr;
}

int arenaCode(const std::string& key) {
    const KeyCode* arena = find(kArenas, key);
    return arena != nullptr ? arena->code : 0;
}

int placeCodeFor(const std::string& placeKey, const std::string& arenaKey, bool tutorialKnown) {
    int place = placeCode(placeKey, tutorialKnown);
    // Only the sakura's boss layout moves to a place code of its own; with the same code the story
    // still puts separators between consecutive boss arenas.
    return place == kPlaceSakura && arenaCode(arenaKey) == kArenaBoss ? kPlaceSakuraBoss : place;
}

void readArenaTable(ArenaVariant variant, CsvReader& csv, ArenaTable& table, GameRandom& random) {
    ArenaTableFiller(variant, csv, table, random).read();
}

}  // namespace vosk
