/*
 * Checks the tuning files that the content tool generates. Each test first creates a GameConfigs,
 * then feeds XML text to ConfigRegistry::instance(), and reads the loaded values back through that
 * GameConfigs. The first test reads the files already built into the data folder; the others use
 * configFiles() directly. Together they check that the files load without log output and name
 * exactly the registered fields, that the values stay in playable ranges and rise with difficulty,
 * and that writing gives the same bytes as the built files.
 */
#include "tools/democontent/config_content.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/config.h"
#include "game/config/color_text.h"
#include "game/config/game_configs.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vosk::tools::democontent {
namespace {

// Must list configFiles() names in the same order and number; WritesTheSameFilesEveryRun compares
// both, so a new tuning file has to be added here too.
const char* const kLoadOrder[] = {"config_hero",       "config_skipper", "config_boatswain",
                                  "config_brute",      "config_captain", "config_chief",
                                  "config_swordsman",  "config_gorilla", "config_burning_stick",
                                  "config_gunslinger", "config_phantom", "config_little_monkey",
                                  "config_hangman",    "config_samurai", "config_maps"};

// Reads a file from the folder named by VOSK_BUILT_DATA_DIR, the data written before the tests
// ran, not a fresh configFiles() result.
std::string builtFile(const std::string& name) {
    return test::TempDir::read(std::string(VOSK_BUILT_DATA_DIR) + "/" + name + ".xml");
}

// The (config, field) pairs a document names.
std::set<std::pair<std::string, std::string>> namedFields(const std::string& xml) {
    // A set, so a field named twice in one config counts once here.
    std::set<std::pair<std::string, std::string>> out;
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    // A parse error fails the test but does not stop the function; with no root element the set
    // comes back empty.
    EXPECT_FALSE(doc.Error()) << doc.ErrorDesc();
    const TiXmlElement* root = doc.RootElement();
    if (root == nullptr)
        return out;
    // Only config elements directly under the root and field elements directly under each config
    // are read, the same flat layout ConfigXml writes.
    for (const TiXmlElement* c = root->FirstChildElement("config"); c != nullptr;
         c = c->NextSiblingElement("config"))
        for (const TiXmlElement* f = c->FirstChildElement("field"); f != nullptr;
             f = f->NextSiblingElement("field"))
            out.emplace(c->Attribute("name"), f->Attribute("name"));
    return out;
}

// The files load in kLoadOrder, the order the game uses.
TEST(ConfigContentTest, BuiltFilesLoadCleanlyAndNameEveryField) {
    GameConfigs configs;
    test::LogCapture log;
    std::set<std::pair<std::string, std::string>> named;
    for (const char* name : kLoadOrder) {
        SCOPED_TRACE(name);
        const std::string xml = builtFile(name);
        // An absent or empty built file stops this test at once, rather than failing later
        // comparisons.
        ASSERT_FALSE(xml.empty());
        const auto pairs = namedFields(xml);
        named.insert(pairs.begin(), pairs.end());
        std::istringstream in(xml);
        ConfigRegistry::instance().load(in);
    }
    // No unknown config or field, nothing that failed to parse.
    EXPECT_EQ(log.text(), "");

    // Built from the records after loading. Set equality means no file names a field the game
    // lacks, and no registered field is left out of the files.
    std::set<std::pair<std::string, std::string>> registered;
    for (const Config* record : configs.records())
        for (const ConfigFieldBase& field : record->fields())
            registered.emplace(record->name(), field.name());
    EXPECT_EQ(named, registered);

    // Every number was set to something other than 0, every colour to a colour; on EASY a
    // captain's summons bring a skipper alone on purpose, no brute and no boatswain.
    for (const Config* record : configs.records()) {
        for (const ConfigFieldBase& field : record->fields()) {
            // The captain's EASY summons write 0.0 for brutes and boatswains (d == 0 in
            // captainFile), the only fields allowed to be zero.
            if (record->name() == "config_captain_easy" &&
                (field.name() == "summon_brute_number" ||
                 field.name() == "summon_boatswain_number"))
                continue;
            // The field writes its loaded value back as text, so any number that loaded as zero
            // shows as "0" here.
            std::ostringstream text;
            field.write(text);
            EXPECT_NE(text.str(), "0") << record->name() << " " << field.name();
        }
    }
}

TEST(ConfigContentTest, ValuesArePlayable) {
    GameConfigs configs;
    for (const ConfigFile& file : configFiles()) {
        std::istringstream in(file.xml);
        ConfigRegistry::instance().load(in);
    }
    const HeroConfig& hero = configs.hero();
    EXPECT_GT(hero.speed_run_max.value(), 0.0f);
    EXPECT_GT(hero.acceleration_run.value(), 0.0f);
    EXPECT_GT(hero.one_slash_timer_max.value(), 0.0f);
    EXPECT_GT(hero.stamina_increase_per_second.value(), 0.0f);
    // A stroke can start from full stamina.
    EXPECT_LT(hero.slash_stamina_start.value() + hero.slash_stamina_per_meter.value() *
                                                     (hero.slash_vector_minimum_length.value() + 1),
              hero.stamina_max.value());

    // Each maximum timer must be at least its minimum, or a random pause between them would have
    // an empty range.
    const auto timersInOrder = [](const WalkerEnemyConfig& c) {
        return c.max_stand_timer.value() >= c.min_stand_timer.value() &&
               c.max_walk_timer.value() >= c.min_walk_timer.value();
    };
    // Three records per crew kind, one per difficulty.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        for (const WalkerEnemyConfig* c :
             {static_cast<const WalkerEnemyConfig*>(&configs.skipper(i)),
              static_cast<const WalkerEnemyConfig*>(&configs.boatswain(i)),
              static_cast<const WalkerEnemyConfig*>(&configs.brute(i)),
              static_cast<const WalkerEnemyConfig*>(&configs.captain(i)),
              static_cast<const WalkerEnemyConfig*>(&configs.chief(i)),
              static_cast<const WalkerEnemyConfig*>(&configs.swordsman(i))}) {
            EXPECT_TRUE(timersInOrder(*c)) << c->name();
            EXPECT_GT(c->health_max.value(), 0.0f) << c->name();
        }
    }
    // Six records each, since gunslinger, phantom and hangman are written with stairway variants
    // besides the three difficulties.
    for (int i = 0; i < 6; ++i) {
        const GunslingerConfig& g = configs.gunslinger(i);
        for (const auto* series :
             {&g.phase1_bullet_in_series_number, &g.phase2_bullet_in_series_number,
              &g.phase3_bullet_in_series_number, &g.phase4_bullet_in_series_number}) {
            // On EASY the series is min(p, 2), or min(p, 1) on the stairway; otherwise it is p, so
            // every value lies in 1 to 4.
            EXPECT_GE(series->value(), 1.0f) << g.name();
            EXPECT_LE(series->value(), 4.0f) << g.name();
        }
        // A summon brings 1 to 5 monkeys.
        const PhantomConfig& ph = configs.phantom(i);
        for (const auto* monkeys : {&ph.phase1_monkey_number, &ph.phase2_monkey_number,
                                    &ph.phase3_monkey_number, &ph.phase4_monkey_number}) {
            // phantomFile writes min(5, p + d): phase 1 on EASY gives 1, phase 4 on HARD gives
            // min(5, 6) = 5.
            EXPECT_GE(monkeys->value(), 1.0f) << ph.name();
            EXPECT_LE(monkeys->value(), 5.0f) << ph.name();
        }
        // A hangman's run is 1 to 3 groups of 1 to 3 mines, after a wait of 1 to 3 s.
        const HangmanConfig& h = configs.hangman(i);
        // The hangman's spawn timer is 2.4 - 0.6 d, so 2.4, 1.8 and 1.2 s for easy to hard, inside
        // 1 to 3.
        EXPECT_GE(h.spawn_timer_max.value(), 1.0f) << h.name();
        EXPECT_LE(h.spawn_timer_max.value(), 3.0f) << h.name();
        for (const auto& [groups, fewest, most] :
             {std::tie(h.phase1_groups_number, h.phase1_min_mine_number, h.phase1_max_mine_number),
              std::tie(h.phase2_groups_number, h.phase2_min_mine_number, h.phase2_max_mine_number),
              std::tie(h.phase3_groups_number, h.phase3_min_mine_number, h.phase3_max_mine_number),
              std::tie(h.phase4_groups_number, h.phase4_min_mine_number,
                       h.phase4_max_mine_number)}) {
            EXPECT_GE(groups.value(), 1.0f) << h.name();
            EXPECT_LE(groups.value(), 3.0f) << h.name();
            EXPECT_GE(fewest.value(), 1.0f) << h.name();
            EXPECT_GE(most.value(), fewest.value()) << h.name();
            EXPECT_LE(most.value(), 3.0f) << h.name();
        }
    }
    // The stage colour tints heroes and enemies: never dark. The ground fits a 320-high view.
    for (const MapConfig* place : {static_cast<const MapConfig*>(&configs.bambooForest()),
                                   static_cast<const MapConfig*>(&configs.village()),
                                   static_cast<const MapConfig*>(&configs.port()),
                                   static_cast<const MapConfig*>(&configs.ship()),
                                   static_cast<const MapConfig*>(&configs.shipDungeon()),
                                   static_cast<const MapConfig*>(&configs.shipCargo()),
                                   static_cast<const MapConfig*>(&configs.stairway()),
                                   static_cast<const MapConfig*>(&configs.sakura())}) {
        SCOPED_TRACE(place->name());
        // A channel sum above 540 means an average above 180 per channel; the six-digit stage
        // colours must also come out fully opaque.
        const Rgba stage = parseColor(place->stage_color.value());
        EXPECT_GT(stage.r + stage.g + stage.b, 3 * 180);
        EXPECT_EQ(stage.a, 255);
        // map_ground_height is checked against 20 to 160; mapsFile uses 60 to 80.
        EXPECT_GT(place->map_ground_height.value(), 20.0f);
        EXPECT_LT(place->map_ground_height.value(), 160.0f);
    }
}

// EASY leaves a newcomer room and each step up is harder: every crew kind strikes less often
// and more softly and pauses longer on EASY than on MEDIUM, and on MEDIUM than on HARD.
TEST(ConfigContentTest, DifficultiesRiseFromEasyToHard) {
    GameConfigs configs;
    for (const ConfigFile& file : configFiles()) {
        std::istringstream in(file.xml);
        ConfigRegistry::instance().load(in);
    }
    // The kinds come in the same order for every difficulty, so lower[k] and higher[k] are the
    // same kind.
    const auto crew = [&](int d) {
        return std::vector<const WalkerEnemyConfig*>{&configs.skipper(d), &configs.boatswain(d),
                                                     &configs.brute(d),   &configs.captain(d),
                                                     &configs.chief(d),   &configs.swordsman(d)};
    };
    // Compares EASY with MEDIUM, then MEDIUM with HARD.
    for (int d = 0; d + 1 < 3; ++d) {
        const auto lower = crew(d), higher = crew(d + 1);
        for (size_t k = 0; k < lower.size(); ++k) {
            SCOPED_TRACE(lower[k]->name());
            // Strict, so each kind's attack scale must grow: a skipper's 400 base gives 160, 400
            // and 600.
            EXPECT_LT(lower[k]->attack_probability.value(), higher[k]->attack_probability.value());
            EXPECT_LT(lower[k]->main_attack_damage.value(), higher[k]->main_attack_damage.value());
            // Health may tie. The crew health scale makes a skipper 30 × 1.0 × 0.6 = 18 on EASY
            // and 30 × 1.2 = 36 on MEDIUM.
            EXPECT_LE(lower[k]->health_max.value(), higher[k]->health_max.value());
            EXPECT_GT(lower[k]->max_stand_timer.value(), higher[k]->max_stand_timer.value());
        }
    }
    // On EASY a crew blow takes at most a tenth of the starting health (the dojo's 100), and
    // a check in reach strikes at most one time in four.
    for (const WalkerEnemyConfig* c : crew(0)) {
        SCOPED_TRACE(c->name());
        // A brute, the hardest hitter, gives 16 × 0.45 = 7.2; the swordsman's extra 0.5 brings his
        // blow to 14 × 0.45 × 0.5 = 3.15.
        EXPECT_LE(c->main_attack_damage.value(), 10.0f);
        // The highest EASY chance is the swordsman's 450 × 0.4 = 180, under 250 (tenths of a
        // percent).
        EXPECT_LE(c->attack_probability.value(), 250.0f);
    }
}

// A hit shows: the hero turns red and half see-through for about half a second.
TEST(ConfigContentTest, TheHeroFlashesWhenHit) {
    GameConfigs configs;
    for (const ConfigFile& file : configFiles()) {
        std::istringstream in(file.xml);
        ConfigRegistry::instance().load(in);
    }
    const HeroConfig& hero = configs.hero();
    // heroFile sets damage_timer_max to 0.5, inside this 0.4 to 0.8 range.
    EXPECT_GE(hero.damage_timer_max.value(), 0.4f);
    EXPECT_LE(hero.damage_timer_max.value(), 0.8f);
    const Rgba flash = parseColor(hero.damage_color.value());
    EXPECT_EQ(flash.r, 255);
    EXPECT_LT(flash.g, 80);
    EXPECT_LT(flash.b, 80);
    EXPECT_GT(flash.a, 100);
    EXPECT_LT(flash.a, 200);
}

TEST(ConfigContentTest, WritesTheSameFilesEveryRun) {
    test::TempDir dir;
    // Writes every file into a fresh folder, then checks each file against configFiles() and
    // against the built data. A change to the content therefore needs the built files regenerated
    // before this test passes.
    ASSERT_TRUE(writeConfigFiles(dir.path()));
    const std::vector<ConfigFile> files = configFiles();
    ASSERT_EQ(files.size(), std::size(kLoadOrder));
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].name, kLoadOrder[i]);
        EXPECT_EQ(test::TempDir::read(dir / (files[i].name + ".xml")), files[i].xml);
        EXPECT_EQ(builtFile(files[i].name), files[i].xml);
    }
}

}  // namespace
}  // namespace vosk::tools::democontent
