// Feeds arbitrary bytes, as a table file, to every reader of the game's CSV tables, each into
// tables that keep what earlier inputs left, as the application object's do; every number they
// hold afterwards must be finite and near the tuning ceiling (a dojo value adds up four cells).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "game/app/arena_table_reader.h"
#include "game/app/challenge_table_reader.h"
#include "game/app/combo_table_reader.h"
#include "game/app/csv_reader.h"
#include "game/app/dojo_table_reader.h"
#include "game/app/game_random.h"
#include "game/app/profile.h"

namespace vosk {
namespace {

// The tables with the shapes the application object gives them.
struct Tables {
    ArenaTable arenas;
    ChallengeRecord challenges[GameTables::kChallenges];
    ChallengeTableRefs::Rows challengeRows[GameTables::kChallenges] = {};
    int challengeRowCounts[GameTables::kChallenges] = {};
    int challengeCount = 0;
    ComboRange combos[GameTables::kComboRanges];
    int comboCount = 0;
    UpgradePriceTable life;
    UpgradePriceTable stamina;
    int powerCount = 0;
    UpgradePrice powers[kDojoPowers][kDojoLevels];
    float powerTopValues[kDojoPowers] = {};
};

void check(float v) {
    if (!std::isfinite(v) || std::fabs(v) > 4e6f) {
        std::abort();
    }
}

void checkNumbers(const Tables& t) {
    for (int r = 0; r < t.arenas.rowCount; ++r) {
        for (float v : t.arenas.rows[r]) {
            check(v);
        }
    }
    for (const auto& rows : t.challengeRows) {
        for (const auto& row : rows) {
            for (float v : row) {
                check(v);
            }
        }
    }
    for (const UpgradePriceTable* table : {&t.life, &t.stamina}) {
        check(table->topValue);
        for (const UpgradePrice& price : table->prices) {
            check(price.value);
        }
    }
    for (int power = 0; power < kDojoPowers; ++power) {
        check(t.powerTopValues[power]);
        for (const UpgradePrice& price : t.powers[power]) {
            check(price.value);
        }
    }
}

template <typename Read>
void feed(const std::string& bytes, Read read) {
    std::istringstream in(bytes);
    CsvReader csv(in, "fuzz.csv");
    read(csv);
}

void readAll(const std::string& bytes) {
    static Tables* kept = new Tables();
    static GameRandom* random = new GameRandom();
    Tables& t = *kept;
    for (ArenaVariant variant : {ArenaVariant::Story, ArenaVariant::Waves, ArenaVariant::Hardcore,
                                 ArenaVariant::Tower, ArenaVariant::TwoPlayer}) {
        feed(bytes, [&](CsvReader& csv) { readArenaTable(variant, csv, t.arenas, *random); });
    }
    // The profile as the game has it (no file system here, so no save file), which unlocks
    // challenges by the story levels the table gave them.
    static Profile* profile = new Profile();
    feed(bytes, [&](CsvReader& csv) {
        readChallengeTable(csv, {t.challenges, t.challengeRows, t.challengeRowCounts,
                                 t.challengeCount, profile->challenges.results});
    });
    profile->unlockChallengesByStory(t.challenges, t.challengeCount);
    feed(bytes, [&](CsvReader& csv) {
        readComboTable(csv, t.combos, GameTables::kComboRanges, t.comboCount);
    });
    feed(bytes, [&](CsvReader& csv) {
        readDojoTables(csv, {t.life, t.stamina, t.powerCount, t.powers, t.powerTopValues});
    });
    checkNumbers(t);
}

}  // namespace
}  // namespace vosk

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The WARNING lines are the expected outcome of bad tables; writing them only slows the run.
    static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    vosk::readAll(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
