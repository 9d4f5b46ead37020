// Feeds arbitrary bytes, as a table file, to every reader of the game's CSV tables, each into
// tables that start with leftovers of the previous reads, as the game's do.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "game/app/arena_table_reader.h"
#include "game/app/challenge_table_reader.h"
#include "game/app/combo_table_reader.h"
#include "game/app/csv_reader.h"
#include "game/app/dojo_table_reader.h"

namespace {

struct Tables {
    ArenaTable arenas;
    ChallengeTables challenges;
    ComboTable combos;
    DojoTables dojo;
    Profile profile;
};

Tables& tables() {
    static Tables* kept = new Tables();
    return *kept;
}

template <typename Read>
void feed(const std::string& bytes, Read read) {
    std::istringstream in(bytes);
    CsvReader csv(in, "fuzz.csv");
    read(csv);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Tables& t = tables();
    for (ArenaVariant variant : {ArenaVariant::Story, ArenaVariant::Waves, ArenaVariant::Hardcore,
                                 ArenaVariant::Tower, ArenaVariant::TwoPlayer}) {
        feed(bytes, [&](CsvReader& csv) { readArenaTable(variant, csv, t.arenas); });
    }
    feed(bytes, [&](CsvReader& csv) { readChallengeTable(csv, t.challenges, t.profile); });
    feed(bytes, [&](CsvReader& csv) { readComboTable(csv, t.combos); });
    feed(bytes, [&](CsvReader& csv) { readDojoTables(csv, t.dojo); });
    return 0;
}
