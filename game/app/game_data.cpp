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

struct QuietTables {
    QuietTables() { tablesQuiet = true; }
    ~QuietTables() { tablesQuiet = false; }
};

// Opens "<name>.csv" and hands its lines to read.
template <typename Read>
void readTable(const std::string& name, Read read) {
    std::ifstream in = openResource(name, "csv");
    CsvReader csv(in, name + ".csv");
    if (tablesQuiet)
        csv.quiet();
    read(csv);
}

void readArenaFile(ArenaVariant variant, const std::string& name, ArenaTable& table,
                   GameRandom& random) {
    readTable(name, [&](CsvReader& csv) { readArenaTable(variant, csv, table, random); });
}

}  // namespace

void GameApp::loadGameData() {
    for (const char* name : kConfigFiles) {
        std::ifstream in = openResource(name, "xml");
        if (in.is_open()) {
            ConfigRegistry::instance().load(in, std::string(name) + ".xml");
        }
    }
    // One file fills the three story slots: its faults are said on the first read.
    readStoryArenas(0, "story_easy");
    {
        const QuietTables quiet;
        readStoryArenas(1, "story_easy");
        readStoryArenas(2, "story_easy");
    }
    readHardcoreArenas(3, "endless_hardcore");
    readTowerArenas(4, "endless_tower");
    readWavesArenas(5, "endless_waves");
    readMultiplayerArenas(6, "multiplayer_co_op_survival");
    readMultiplayerArenas(7, "multiplayer_competitive_120");
    readMultiplayerArenas(8, "multiplayer_competitive_300");
    readMultiplayerArenas(9, "multiplayer_competitive_600");
    readChallenges("singleplayer_challenges");
    readCombos();
    readDojoPrices();
}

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
    static_assert(Profile::kChallengeSlots >= GameTables::kChallenges,
                  "every challenge has a stored result");
    const ChallengeTableRefs table{tables_.challenges, tables_.challengeWaveRows,
                                   tables_.challengeWaveRowCounts, tables_.challengeCount,
                                   profile_->challenges.results};
    readTable(name, [&](CsvReader& csv) { readChallengeTable(csv, table); });
    profile_->unlockChallengesByStory();
}

void GameApp::readCombos() {
    readTable("combos", [&](CsvReader& csv) {
        readComboTable(csv, tables_.comboRanges, GameTables::kComboRanges, tables_.comboRangeCount);
    });
}

void GameApp::readDojoPrices() {
    const DojoTableRefs tables{tables_.lifePrices, tables_.staminaPrices, tables_.powerPriceCount,
                               tables_.powerPrices, tables_.powerTopValues};
    readTable("dojo", [&](CsvReader& csv) { readDojoTables(csv, tables); });
}

}  // namespace vosk
