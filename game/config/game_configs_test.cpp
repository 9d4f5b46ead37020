/*
 * Tests for GameConfigs and the registry loader working on it: the records built and their
 * registry entries, the defaults present before any file, the ranges enforced when XML is loaded
 * through ConfigRegistry, how refusals are logged, which later values win, how choose routes to an
 * instance, what a second set gets, and how constructor arguments map to fields. The helpers at
 * the top give the expected names and field counts and render fields as text, so every comparison
 * works on strings whatever the field type. Each test builds its own GameConfigs on the stack or
 * in a unique_ptr. Because the registry keeps one record per name, each set must be gone before
 * the next test builds one; only the doubled-set test overlaps two on purpose.
 */
#include "game/config/game_configs.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/log_capture.h"

namespace vosk {
namespace {

// The record names in the order they are built, with each record's field count.
std::vector<std::pair<std::string, int>> expectedRecords() {
    // One enemy kind: its name stem, how many instances it has (3, or 6 with the stairway ones)
    // and how many fields each of its records holds.
    struct Kind {
        const char* name;
        int instances;
        int fields;
    };
    // Listed in the order GameConfigs builds its members, since the first test compares positions.
    // Field counts follow from the constructors, e.g. a crew kind has 9 base fields plus 8 walker
    // fields plus xp_kill, giving 18; the captain adds 4 summon fields for 22; the gorilla has 9
    // base fields, xp_kill and 4 phase jump timers, giving 14.
    const Kind kinds[] = {
        {"skipper", 3, 18},          {"boatswain", 3, 18},     {"brute", 3, 18},
        {"captain", 3, 22},          {"chief", 3, 18},         {"swordsman", 3, 18},
        {"gorilla", 6, 14},          {"burning_stick", 3, 12}, {"gunslinger", 6, 22},
        {"gunslinger_bullet", 3, 9}, {"phantom", 6, 18},       {"little_monkey", 3, 12},
        {"hangman", 6, 24},          {"hangman_bullet", 3, 9}, {"hangman_mine", 3, 9},
        {"samurai", 3, 32},
    };
    // Indexed by instance, so kinds with 3 instances only use the first three endings.
    const char* const suffixes[] = {"_easy",          "_medium",          "_hard",
                                    "_easy_stairway", "_medium_stairway", "_hard_stairway"};
    // The hero comes first with 32 fields: its 29 constructor values plus health_regen_percent,
    // xp_per_slash and slash_number_max, which take fixed defaults.
    std::vector<std::pair<std::string, int>> out{{"config_hero", 32}};
    for (const Kind& kind : kinds)
        for (int i = 0; i < kind.instances; ++i)
            out.emplace_back(std::string("config_") + kind.name + suffixes[i], kind.fields);
    // Places come last, each with the six fields their constructor takes.
    for (const char* place : {"bamboo_forest", "village", "port", "ship", "ship_dungeon",
                              "ship_cargo", "stairway", "sakura"})
        out.emplace_back(std::string("config_") + place, 6);
    // 1 hero, 12 three-instance kinds (36), 4 six-instance kinds (24) and 8 places make 69
    // entries.
    return out;
}

// A field rendered through its own write, so floats, ints and strings all compare as text, e.g. a
// float 7.5 becomes "7.5".
std::string written(const ConfigFieldBase& field) {
    std::ostringstream out;
    field.write(out);
    return out.str();
}

void load(const std::string& xml) {
    std::istringstream in(xml);
    ConfigRegistry::instance().load(in);
}

// Every (record, key) of the set, read back as text.
std::map<std::pair<std::string, std::string>, std::string> allValues(const GameConfigs& configs) {
    // Keyed by (record name, field name); a repeated key would overwrite earlier text, not add a
    // second entry.
    std::map<std::pair<std::string, std::string>, std::string> out;
    for (const Config* record : configs.records())
        for (const ConfigFieldBase& field : record->fields())
            out[{record->name(), field.name()}] = written(field);
    return out;
}

TEST(GameConfigsTest, RegistersAllRecordsInOrderAndRemovesThemAgain) {
    const auto expected = expectedRecords();
    // Guards the expectation list itself before it is used as the reference.
    ASSERT_EQ(expected.size(), 69u);
    // Captures log lines from both building and destroying the set, so the final check covers
    // both.
    test::LogCapture log;
    auto configs = std::make_unique<GameConfigs>();
    const std::vector<const Config*> records = configs->records();
    ASSERT_EQ(records.size(), expected.size());
    std::set<const Config*> distinct;
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(records[i]->name(), expected[i].first);
        EXPECT_EQ(records[i]->desc(), "");
        // The registry must hand back this exact object, not a copy with the same name.
        EXPECT_EQ(ConfigRegistry::instance().find(expected[i].first), records[i]);
        // A key given twice would leave one field out of the record.
        EXPECT_EQ(std::distance(records[i]->fields().begin(), records[i]->fields().end()),
                  expected[i].second);
        distinct.insert(records[i]);
    }
    // Distinct addresses: no record is listed twice by records().
    EXPECT_EQ(distinct.size(), records.size());
    // Destroying the set must take every name out of the registry; otherwise the next test's set
    // would be reported as doubled.
    configs.reset();
    for (const auto& [name, fields] : expected)
        EXPECT_EQ(ConfigRegistry::instance().find(name), nullptr) << name;
    // No "doubled" or other line.
    EXPECT_EQ(log.text(), "");
}

TEST(GameConfigsTest, WithNoFileEnemiesKeepTheirPhaseDefaultsAndPlacesStartAtZero) {
    GameConfigs configs;
    // Values that come from the record types' own defaults rather than the zeros or constructor
    // arguments given by GameConfigs.
    std::map<std::pair<std::string, std::string>, std::string> fixed = {
        {{"config_hero", "health_regen_percent"}, "0.2"},
        {{"config_hero", "xp_per_slash"}, "1"},
        {{"config_hero", "slash_number_max"}, "3"},
    };
    const char* const difficulties[] = {"_easy", "_medium", "_hard"};
    const char* const withStairway[] = {"_easy",          "_medium",          "_hard",
                                        "_easy_stairway", "_medium_stairway", "_hard_stairway"};
    for (const char* d : difficulties) {
        const std::string samurai = std::string("config_samurai") + d;
        // The samurai has each ghost field twice, once plain and once with the "_ship" ending.
        for (const char* set : {"", "_ship"}) {
            const std::string s(set);
            fixed[{samurai, "phase1_ghost_number" + s}] = "3";
            fixed[{samurai, "phase2_ghost_number" + s}] = "5";
            fixed[{samurai, "phase3_ghost_number" + s}] = "7";
            for (const char* n : {"1", "2", "3"})
                fixed[{samurai, "phase" + std::string(n) + "_ghost_timer" + s}] = "1";
        }
    }
    const char* const monkeys[] = {"5", "10", "15", "20"};
    for (const char* d : withStairway) {
        const std::string suffix(d);
        for (int p = 1; p <= 4; ++p) {
            const std::string phase = "phase" + std::to_string(p);
            fixed[{"config_gorilla" + suffix, phase + "_jump_timer"}] = "2";
            // The default bullet count of a series equals the phase number, e.g. phase 3 gives
            // "3".
            fixed[{"config_gunslinger" + suffix, phase + "_bullet_in_series_number"}] =
                std::to_string(p);
            fixed[{"config_gunslinger" + suffix, phase + "_time_between_series"}] = "2.8";
            fixed[{"config_gunslinger" + suffix, phase + "_time_between_bullets"}] = "1.4";
            fixed[{"config_phantom" + suffix, phase + "_monkey_number"}] = monkeys[p - 1];
            fixed[{"config_phantom" + suffix, phase + "_monkey_start_timer"}] = "5";
            fixed[{"config_hangman" + suffix, phase + "_groups_number"}] = "4";
            fixed[{"config_hangman" + suffix, phase + "_min_mine_number"}] = "3";
            fixed[{"config_hangman" + suffix, phase + "_max_mine_number"}] = "3";
        }
    }
    const std::set<std::string> places = {
        "config_bamboo_forest", "config_village",    "config_port",     "config_ship",
        "config_ship_dungeon",  "config_ship_cargo", "config_stairway", "config_sakura"};
    size_t fixedSeen = 0;
    for (const auto& [where, value] : allValues(configs)) {
        SCOPED_TRACE(where.first + " " + where.second);
        auto it = fixed.find(where);
        // Fields neither listed here nor belonging to a place are left unchecked by this test.
        if (it != fixed.end()) {
            EXPECT_EQ(value, it->second);
            ++fixedSeen;
        } else if (places.count(where.first)) {
            EXPECT_EQ(value, "0");
        }
    }
    // Every listed pair must actually exist; a mistyped key here would otherwise go unnoticed.
    EXPECT_EQ(fixedSeen, fixed.size());
}

// A missing or broken enemy file must still leave enemies that live until slashed, move, can
// be beaten and have a tint: zeros made an enemy that died as it appeared.
TEST(GameConfigsTest, EveryEnemyStartsWithTuningItCanPlayWith) {
    GameConfigs configs;
    for (const Config* record : configs.records()) {
        // Only enemy records have slash_damage, so this check alone separates them from the hero
        // and the places.
        if (const_cast<Config*>(record)->findField("slash_damage") == nullptr)
            continue;  // the hero and the places
        SCOPED_TRACE(record->name());
        for (const char* key : {"health_max", "speed_run_max", "mass", "slash_damage"}) {
            const ConfigFieldBase* field = const_cast<Config*>(record)->findField(key);
            ASSERT_NE(field, nullptr) << key;
            EXPECT_GT(std::stod(written(*field)), 0.0) << key;
        }
        // A six-character hex tint such as "ff4040"; an empty or "0" colour would fail this.
        EXPECT_EQ(written(*const_cast<Config*>(record)->findField("damage_color")).size(), 6u);
    }
    // A slash or two ends a projectile; the bosses take many.
    EXPECT_EQ(configs.gunslingerBullet(kEasyRecord).health_max.value(), 1.0f);
    // The hard stairway gorilla takes at least ten default slashes: 200 health against 10 damage
    // per slash is 20.
    EXPECT_GE(configs.gorilla(kHardStairwayRecord).health_max.value(),
              10 * configs.gorilla(kHardStairwayRecord).slash_damage.value());
}

// Every default lies in its field's own range, so a refused value always falls back to a
// value the field would take.
TEST(GameConfigsTest, EveryDefaultIsWithinItsFieldsRange) {
    GameConfigs configs;
    for (const Config* record : configs.records()) {
        for (ConfigFieldBase& field : const_cast<Config*>(record)->fields()) {
            // Colour fields are strings with no range, so reading them back proves nothing.
            if (field.name().size() > 6 &&
                field.name().compare(field.name().size() - 6, 6, "_color") == 0)
                continue;
            std::istringstream own(written(field));
            // An empty result from read means the text was accepted; any range or parse refusal
            // returns a message.
            EXPECT_EQ(field.read(own), "") << record->name() << " " << field.name();
        }
    }
}

// A missing or broken hero file must still leave a hero that can run, slash within a stroke
// time, pay and regain stamina, charge its powers and be paid by orbs.
TEST(GameConfigsTest, TheHeroStartsWithTuningItCanPlayWith) {
    GameConfigs configs;
    const HeroConfig& hero = configs.hero();
    for (const ConfigField<float>* field :
         {&hero.acceleration_run, &hero.speed_run_max, &hero.jump_speed_max, &hero.slash_speed_max,
          &hero.jump_to_slash_height, &hero.one_slash_timer_max, &hero.stamina_max,
          &hero.stamina_increase_per_second, &hero.slash_stamina_per_meter,
          &hero.slash_stamina_start, &hero.slash_vector_minimum_length, &hero.health_max,
          &hero.damage_timer_max, &hero.power_value_max, &hero.power_value_per_second,
          &hero.power_value_per_slash, &hero.bamboo_forest_orb_xp, &hero.sakura_orb_health}) {
        EXPECT_GT(field->value(), 0.0f) << field->name();
    }
    // The stroke is short beside the stamina it may spend.
    EXPECT_LT(hero.slash_stamina_start.value(), hero.stamina_max.value());
    EXPECT_EQ(hero.damage_color.value().size(), 6u);
}

// Every number field of every record takes 0 up to the tuning ceiling only; a refused value
// keeps the field's default and is named with its file, key and text in one WARNING.
TEST(GameConfigsTest, NumbersOutsideTheTuningRangeAreRefused) {
    GameConfigs configs;
    const struct {
        const char* record;
        const char* key;
        const char* text;
        const char* kept;
    } cases[] = {
        {"config_hero", "slash_number_max", "-1", "3"},
        {"config_hero", "slash_number_max", "2147483648", "3"},
        {"config_hero", "slash_number_max", "1000001", "3"},
        {"config_hero", "speed_run_max", "1e308", "7.5"},
        {"config_hero", "speed_run_max", "-0.5", "7.5"},
        {"config_samurai_hard", "phase2_ghost_number", "-7", "5"},
        {"config_gorilla_easy", "health_max", "1e7", "200"},
        {"config_port", "map_ground_height", "-64", "0"},
        // Values whose zero or size leaves a level that cannot be played.
        {"config_hero", "speed_run_max", "0", "7.5"},
        {"config_hero", "acceleration_run", "0", "1.2"},
        {"config_hero", "slash_speed_max", "0", "36"},
        {"config_hero", "slash_vector_minimum_length", "0", "14"},
        {"config_hero", "one_slash_timer_max", "0", "0.6"},
        {"config_hero", "stamina_increase_per_second", "0", "42"},
        {"config_hero", "power_value_max", "0", "100"},
        {"config_hero", "slash_number_max", "0", "3"},
        {"config_samurai_easy", "speed_run_max", "0", "6.5"},
        {"config_gorilla_medium", "health_max", "nan", "200"},
        {"config_gorilla_medium", "health_max", "0", "200"},
        {"config_skipper_hard", "slash_damage", "0", "12"},
        {"config_hangman_mine_easy", "health_max", "0", "1"},
        {"config_gunslinger_easy", "phase3_bullet_in_series_number", "0", "3"},
        {"config_gorilla_hard", "phase1_jump_timer", "0", "2"},
        {"config_phantom_easy_stairway", "phase4_monkey_number", "5000", "20"},
        {"config_hangman_hard", "phase2_max_mine_number", "900", "3"},
        {"config_captain_easy", "summon_time", "0", "6"},
        {"config_captain_easy", "summon_brute_number", "1000", "1"},
        {"config_ship", "map_ground_height", "5000", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " " + c.key + " <- " + c.text);
        test::LogCapture log;
        // The whole file is one line, so every position in a message starts at L:1.
        std::istringstream in(std::string("<c><config name=\"") + c.record + "\"><field name=\"" +
                              c.key + "\">" + c.text + "</field></config></c>");
        ConfigRegistry::instance().load(in, "tuning.xml");
        const std::vector<std::string> messages = log.messages();
        // Exactly one WARNING per refusal, no extra line for the same value.
        ASSERT_EQ(messages.size(), 1u) << log.text();
        // rfind at position 0 checks that the message begins with the file name and position.
        EXPECT_EQ(messages[0].rfind("tuning.xml: [L:1 C:", 0), 0u) << messages[0];
        EXPECT_NE(messages[0].find(std::string("Field '") + c.key + "' of config '" + c.record +
                                   "': '" + c.text + "'"),
                  std::string::npos)
            << messages[0];
        // The field keeps its previous value, which here is the default.
        EXPECT_EQ(written(*ConfigRegistry::instance().find(c.record)->findField(c.key)), c.kept);
    }
    // The edges are taken.
    load(R"(<c><config name="config_hero"><field name="slash_number_max">1</field>
<field name="speed_run_max">1000000</field><field name="slash_stamina_start">0</field>
</config><config name="config_port"><field name="map_ground_height">300</field></config></c>)");
    EXPECT_EQ(configs.hero().slash_number_max.value(), 1);
    EXPECT_EQ(configs.hero().speed_run_max.value(), 1e6f);
    EXPECT_EQ(configs.hero().slash_stamina_start.value(), 0.0f);
    EXPECT_EQ(configs.port().map_ground_height.value(), 300.0f);
}

// One WARNING per file and field: the same bad value in every instance of a kind is one line,
// at its first place, with the number of times it came.
TEST(GameConfigsTest, RefusalsOfOneFieldInOneFileAreSaidOnce) {
    GameConfigs configs;
    std::string xml = "<configs>\n";
    for (const char* d : {"easy", "medium", "hard"})
        xml += std::string("<config name=\"config_gorilla_") + d +
               "\"><field name=\"health_max\">nan</field><field name=\"speed_run_max\">-1</field>"
               "<field name=\"shoe_size\">9</field></config>\n";
    // An unknown config repeated is counted too, giving one line saying 2 times.
    xml += "<config name=\"config_yeti\"/><config name=\"config_yeti\"/>\n</configs>";
    test::LogCapture log;
    std::istringstream in(xml);
    ConfigRegistry::instance().load(in, "config_gorilla.xml");
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{
                  "config_gorilla.xml: [L:2 C:36] Field 'health_max' of config "
                  "'config_gorilla_easy': 'nan' is not a number; keeps 200 (3 times in all)",
                  "config_gorilla.xml: [L:2 C:72] Field 'speed_run_max' of config "
                  "'config_gorilla_easy': '-1' is outside 0.1 to 1000000; keeps 3.5 (3 times in "
                  "all)",
                  "config_gorilla.xml: Tried to set unknown field 'shoe_size' in config "
                  "'config_gorilla_easy' (3 times in all)",
                  "config_gorilla.xml: Tried to process unknown config 'config_yeti' (2 times in "
                  "all)"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(configs.gorilla(i).health_max.value(), 200.0f);
}

TEST(GameConfigsTest, FieldKindsDescriptionsAndVisibility) {
    // One text read by every field: an int field stops at the point, a float at the letter, a
    // string takes the whole word.
    GameConfigs configs;
    // Every field of all 69 records gets the same text, "1.5x".
    std::string xml = "<configs>";
    for (const Config* record : configs.records()) {
        xml += "<config name=\"" + record->name() + "\">";
        for (const ConfigFieldBase& field : record->fields())
            xml += "<field name=\"" + field.name() + "\">1.5x</field>";
        xml += "</config>";
    }
    {
        // Each field says it ignored the "x".
        test::LogCapture log;
        load(xml + "</configs>");
    }

    // Only these fields are ints, so they read "1" from "1.5x"; every other number field reads
    // "1.5".
    const auto isInt = [](const std::string& record, const std::string& key) {
        if (record == "config_hero")
            return key == "slash_number_max";
        return record.rfind("config_samurai", 0) == 0 && key.find("_ghost_number") != key.npos;
    };
    // A place is any record without a difficulty ending other than the hero.
    const auto isPlace = [](const std::string& record) {
        return record.find("_easy") == record.npos && record.find("_medium") == record.npos &&
               record.find("_hard") == record.npos && record != "config_hero";
    };
    for (const Config* record : configs.records()) {
        for (const ConfigFieldBase& field : record->fields()) {
            const std::string& key = field.name();
            SCOPED_TRACE(record->name() + " " + key);
            const bool isColor = key.size() > 6 && key.compare(key.size() - 6, 6, "_color") == 0;
            EXPECT_EQ(written(field), isColor ? "1.5x" : isInt(record->name(), key) ? "1" : "1.5");
            EXPECT_FALSE(field.hidden());
            // Descriptions: the key in lower camel case ("Bullets" where the gunslinger's keys
            // say "bullet"), the key itself for the places.
            std::string camel;
            // Turns each underscore and the letter after it into that letter upper-cased, e.g.
            // "speed_run_max" to "speedRunMax".
            for (size_t i = 0; i < key.size(); ++i) {
                if (key[i] == '_' && i + 1 < key.size())
                    camel += static_cast<char>(std::toupper(key[++i]));
                else
                    camel += key[i];
            }
            // e.g. "phase1BulletInSeriesNumber" becomes "phase1BulletsInSeriesNumber"; "BulletIn"
            // is 8 characters.
            const size_t bullet = camel.find("BulletIn");
            if (bullet != camel.npos)
                camel.replace(bullet, 8, "BulletsIn");
            EXPECT_EQ(field.desc(), isPlace(record->name()) ? key : camel);
        }
    }
}

TEST(GameConfigsTest, LaterElementsAndLaterFilesWin) {
    GameConfigs configs;
    test::LogCapture log;
    load(R"(<configs>
  <config name="config_hero">
    <field name="acceleration_run">1.5</field>
    <field name="speed_run_max">9</field>
  </config>
  <config name="config_gorilla_hard_stairway">
    <field name="phase2_jump_timer">3.5</field>
  </config>
  <config name="config_hero">
    <field name="speed_run_max">11</field>
    <field name="damage_color">ff0000</field>
  </config>
</configs>)");
    // A second load over the same record overrides the first file; an 8-character colour is taken
    // as given.
    load(R"(<configs><config name="config_hero">
  <field name="damage_color">80ff0000</field>
</config></configs>)");
    const HeroConfig& hero = configs.hero();
    EXPECT_EQ(hero.acceleration_run.value(), 1.5f);
    EXPECT_EQ(hero.speed_run_max.value(), 11.0f);
    EXPECT_EQ(hero.damage_color.value(), "80ff0000");
    // Only the phase the file names changes.
    const GorillaConfig& gorilla = configs.gorilla(kHardStairwayRecord);
    EXPECT_EQ(gorilla.phase1_jump_timer.value(), 2.0f);
    EXPECT_EQ(gorilla.phase2_jump_timer.value(), 3.5f);
    EXPECT_EQ(gorilla.phase3_jump_timer.value(), 2.0f);
    EXPECT_EQ(configs.gorilla(kHardRecord).phase2_jump_timer.value(), 2.0f);
    // Accepted values log nothing.
    EXPECT_EQ(log.text(), "");
}

TEST(GameConfigsTest, ChooseHandsOutTheRecordOfTheInstance) {
    GameConfigs configs;
    // Quest mode with a stairway map reaches the stairway instances; the second mode value, 2,
    // does not.
    constexpr int kQuest = kQuestGameMode, kWaves = 2;
    EXPECT_EQ(configs.choose<GorillaConfig>(1, kQuest, true).name(),
              "config_gorilla_medium_stairway");
    EXPECT_EQ(configs.choose<GorillaConfig>(1, kWaves, true).name(), "config_gorilla_medium");
    // The bullet has only 3 instances, so even with a stairway map the hard one is returned.
    EXPECT_EQ(configs.choose<GunslingerBulletConfig>(2, kQuest, true).name(),
              "config_gunslinger_bullet_hard");
    // The test expects difficulty -1 to give the hard instance, as it also does for 5.
    EXPECT_EQ(configs.choose<HangmanMineConfig>(-1, kQuest, true).name(),
              "config_hangman_mine_hard");
    EXPECT_EQ(configs.choose<SamuraiConfig>(5, kQuest, false).name(), "config_samurai_hard");
    EXPECT_EQ(configs.choose<SkipperConfig>(0, kQuest, true).name(), "config_skipper_easy");
}

TEST(GameConfigsTest, ASecondRecordSetIsDoubledAndUnregistered) {
    // Registered first, so it keeps the names; the inner set then logs one "doubled" line per
    // record.
    GameConfigs first;
    test::LogCapture log;
    {
        GameConfigs second;
        for (const Config* record : second.records())
            EXPECT_FALSE(record->registered()) << record->name();
        load(
            R"(<c><config name="config_port"><field name="map_ground_height">64</field></config></c>)");
        // A load reaches only the registered first set; the unregistered second keeps its 0.
        EXPECT_EQ(first.port().map_ground_height.value(), 64.0f);
        EXPECT_EQ(second.port().map_ground_height.value(), 0.0f);
    }
    // The first set stays registered when the second goes.
    for (const Config* record : first.records())
        EXPECT_EQ(ConfigRegistry::instance().find(record->name()), record) << record->name();
    // One line per record, in the order the records are built.
    std::vector<std::string> want;
    // The same order as expectedRecords, which is the build order.
    for (const auto& [name, fields] : expectedRecords())
        want.push_back("Config with name '" + name + "' is doubled");
    EXPECT_EQ(log.messages(), want);
}

// Each constructor takes its defaults in its own order: numbered arguments show which field
// each one reaches.
TEST(GameConfigsTest, ConstructorArgumentsReachTheirFields) {
    const std::string c = "c0ffee";
    // Numbered arguments: the samurai takes health first, then the run and slash tuning, with mass
    // as the 13th value.
    SamuraiConfig samurai("test_samurai", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, c,
                          18, 19, 20);
    EXPECT_EQ(samurai.health_max.value(), 1.0f);
    EXPECT_EQ(samurai.acceleration_run.value(), 2.0f);
    EXPECT_EQ(samurai.slash_vector_minimum_length.value(), 12.0f);
    EXPECT_EQ(samurai.mass.value(), 13.0f);
    EXPECT_EQ(samurai.damage_timer_max.value(), 16.0f);
    EXPECT_EQ(samurai.damage_color.value(), c);
    EXPECT_EQ(samurai.xp_kill.value(), 20.0f);

    // The captain takes its colour 7th, before attack reach and damage, and xp_kill last after the
    // summon fields.
    CaptainConfig captain("test_captain", 1, 2, 3, 4, 5, 6, c, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                          18, 19, 20, 21, 22);
    EXPECT_EQ(captain.damage_color.value(), c);
    EXPECT_EQ(captain.main_attack_damage.value(), 9.0f);
    EXPECT_EQ(captain.health_orb_probability.value(), 17.0f);
    EXPECT_EQ(captain.summon_time.value(), 18.0f);
    EXPECT_EQ(captain.summon_brute_number.value(), 21.0f);
    EXPECT_EQ(captain.xp_kill.value(), 22.0f);

    HangmanConfig hangman("test_hangman", 1, 2, 3, 4, 5, 6, c, 8, 9, 10, 11, 12);
    EXPECT_EQ(hangman.xp_orb_probability.value(), 10.0f);
    EXPECT_EQ(hangman.health_orb_probability.value(), 11.0f);
    EXPECT_EQ(hangman.xp_kill.value(), 12.0f);

    BruteConfig brute("test_brute", 1, 2, 3, 4, 5, 6, c, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18);
    EXPECT_EQ(brute.min_stand_timer.value(), 10.0f);
    EXPECT_EQ(brute.attack_probability.value(), 14.0f);
    EXPECT_EQ(brute.xp_kill.value(), 18.0f);

    // The hero has no name argument; its colour is the 14th value.
    HeroConfig hero(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, c, 15, 16, 17, 18, 19, 20, 21, 22,
                    23, 24, 25, 26, 27, 28, 29);
    EXPECT_EQ(hero.damage_timer_max.value(), 13.0f);
    EXPECT_EQ(hero.damage_color.value(), c);
    EXPECT_EQ(hero.sakura_orb_health.value(), 29.0f);
    // health_regen_percent is not a constructor parameter, so it stays at its default of 0.2.
    EXPECT_EQ(hero.health_regen_percent.value(), 0.2f);

    // The record name is fixed by the type whatever strings are passed; the third argument becomes
    // stage_color.
    ShipCargoMapConfig cargo("a", "b", "c", "d", "e", 6);
    EXPECT_EQ(cargo.name(), "config_ship_cargo");
    EXPECT_EQ(cargo.stage_color.value(), "c");
    EXPECT_EQ(cargo.hit_color.value(), "e");
    EXPECT_EQ(cargo.map_ground_height.value(), 6.0f);
}

}  // namespace
}  // namespace vosk
