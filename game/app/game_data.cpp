/*
 * Loads the game's data: XML configuration into the config registry, and CSV tables into
 * GameTables and the profile. `loadGameData` reads the config files in list order, then fills ten
 * arena slots, the challenges, the combo ranges and the dojo prices. Every file is opened through
 * `openResource`, so a missing resource reaches its reader as a failed stream. The GameApp methods
 * at the end reread one table into the app's tables with the world context's random generator.
 */
#include "game/app/game_data.h"

#include <fstream>
#include <string>

#include "engine/core/config.h"
#include "engine/core/platform_factory.h"
#include "game/app/arena_table_reader.h"
#include "game/app/challenge_table_reader.h"
#include "game/app/combo_table_reader.h"
#include "game/app/csv_reader.h"
#include "game/app/dojo_table_reader.h"
#include "game/app/game_app.h"
#include "game/app/game_random.h"

namespace vosk {

namespace {

// The dojo reader writes kDojoPowers rows of kDojoLevels prices into arrays sized by GameTables,
// so the two sets of sizes must agree.
static_assert(GameTables::kPowers == kDojoPowers && GameTables::kPowerPriceLevels == kDojoLevels,
              "the dojo reader fills the application's price tables");

// The configuration files, in the order they are loaded.
const char* const kConfigFiles[] = {
    "config_hero",          "config_skipper",    "config_boatswain", "config_brute",
    "config_captain",       "config_chief",      "config_swordsman", "config_gorilla",
    "config_burning_stick", "config_gunslinger", "config_phantom",   "config_little_monkey",
    "config_hangman",       "config_samurai",    "config_maps",
};

// The bundle's resource, opened for reading; not open, and failed, when there is none (the file
// system has said so in its WARNING line).
std::ifstream openResource(const std::string& name, const char* extension) {
    std::ifstream in;
    const std::string path = PlatformFactory::fileSystem()->resourcePath(name, extension);
    // An empty path means the file system found no resource. Setting failbit by hand makes that
    // case look like a failed open.
    if (!path.empty()) {
        in.open(path, std::ios::binary);
    } else {
        in.setstate(std::ios::failbit);
    }
    return in;
}

// While set, the tables read say nothing of their faults: a file read again into another slot
// has had them said on its first read. Only the loading thread reads tables.
thread_local bool tablesQuiet = false;

// Sets the flag for its scope and clears it on destruction, so the flag drops even if a read
// throws.
struct QuietTables {
    QuietTables() { tablesQuiet = true; }
    ~QuietTables() { tablesQuiet = false; }
};

// Opens "<name>.csv" and hands its lines to read.
template <typename Read>
void readTable(const std::string& name, Read read) {
    std::ifstream in = openResource(name, "csv");
    // The CSV reader is given "<name>.csv" as the label for its messages.
    CsvReader csv(in, name + ".csv");
    if (tablesQuiet)
        csv.quiet();
    read(csv);
}

void readArenaFile(ArenaVariant variant, const std::string& name, ArenaTable& table,
                   GameRandom& random) {
    readTable(name, [&](CsvReader& csv) { readArenaTable(variant, csv, table, random); });
}

void readChallengeFile(const std::string& name, GameTables& tables, Profile& profile) {
    static_assert(Profile::kChallengeSlots >= GameTables::kChallenges,
                  "every challenge has a stored result");
    const ChallengeTableRefs table{tables.challenges, tables.challengeWaveRows,
                                   tables.challengeWaveRowCounts, tables.challengeCount,
                                   profile.challenges.results};
    readTable(name, [&](CsvReader& csv) { readChallengeTable(csv, table); });
    // Runs after the read, since unlocking by story needs the challenge table already filled.
    profile.unlockChallengesByStory();
}

void readComboFile(GameTables& tables) {
    readTable("combos", [&](CsvReader& csv) {
        readComboTable(csv, tables.comboRanges, GameTables::kComboRanges, tables.comboRangeCount);
    });
}

void readDojoFile(GameTables& tables) {
    const DojoTableRefs refs{tables.lifePrices, tables.staminaPrices, tables.powerPriceCount,
                             tables.powerPrices, tables.powerTopValues};
    readTable("dojo", [&](CsvReader& csv) { readDojoTables(csv, refs); });
}

}  // namespace

void loadGameData(GameTables& tables, Profile& profile, GameRandom& random) {
    for (const char* name : kConfigFiles) {
        std::ifstream in = openResource(name, "xml");
        // A missing config file is skipped here, since the file system has already warned about
        // it.
        if (in.is_open()) {
            ConfigRegistry::instance().load(in, std::string(name) + ".xml");
        }
    }
    // One file fills the three story slots: its faults are said on the first read.
    readArenaFile(ArenaVariant::Story, "story_easy", tables.arenaTables[0], random);
    {
        // Slots 1 and 2 reread the file that slot 0 just read, so its faults are not reported
        // twice.
        const QuietTables quiet;
        readArenaFile(ArenaVariant::Story, "story_easy", tables.arenaTables[1], random);
        readArenaFile(ArenaVariant::Story, "story_easy", tables.arenaTables[2], random);
    }
    readArenaFile(ArenaVariant::Hardcore, "endless_hardcore", tables.arenaTables[3], random);
    readArenaFile(ArenaVariant::Tower, "endless_tower", tables.arenaTables[4], random);
    readArenaFile(ArenaVariant::Waves, "endless_waves", tables.arenaTables[5], random);
    readArenaFile(ArenaVariant::TwoPlayer, "multiplayer_co_op_survival", tables.arenaTables[6],
                  random);
    readArenaFile(ArenaVariant::TwoPlayer, "multiplayer_competitive_120", tables.arenaTables[7],
                  random);
    readArenaFile(ArenaVariant::TwoPlayer, "multiplayer_competitive_300", tables.arenaTables[8],
                  random);
    readArenaFile(ArenaVariant::TwoPlayer, "multiplayer_competitive_600", tables.arenaTables[9],
                  random);
    // The challenges are read after the arenas, then the combos and dojo prices.
    readChallengeFile("singleplayer_challenges", tables, profile);
    readComboFile(tables);
    readDojoFile(tables);
}

void GameApp::loadGameData() {
    vosk::loadGameData(tables_, *profile_, worldContext_->random());
}

// Rereads one story file into the given slot. No QuietTables is in scope here, so its faults are
// reported.
void GameApp::readStoryArenas(int slot, const std::string& name) {
    readArenaFile(ArenaVariant::Story, name, tables_.arenaTables[slot], worldContext_->random());
}

void GameApp::readHardcoreArenas(int slot, const std::string& name) {
    readArenaFile(ArenaVariant::Hardcore, name, tables_.arenaTables[slot], worldContext_->random());
}

void GameApp::readTowerArenas(int slot, const std::string& name) {
    readArenaFile(ArenaVariant::Tower, name, tables_.arenaTables[slot], worldContext_->random());
}

void GameApp::readWavesArenas(int slot, const std::string& name) {
    readArenaFile(ArenaVariant::Waves, name, tables_.arenaTables[slot], worldContext_->random());
}

void GameApp::readMultiplayerArenas(int slot, const std::string& name) {
    readArenaFile(ArenaVariant::TwoPlayer, name, tables_.arenaTables[slot],
                  worldContext_->random());
}

void GameApp::readChallenges(const std::string& name) {
    readChallengeFile(name, tables_, *profile_);
}

void GameApp::readCombos() {
    readComboFile(tables_);
}

void GameApp::readDojoPrices() {
    readDojoFile(tables_);
}

}  // namespace vosk
