#include "tools/democontent/config_content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <type_traits>

#include "tools/democontent/content_parts.h"

namespace vosk::tools::democontent {

namespace {

// Builds one file: a flat root of config elements holding field elements.
class ConfigXml {
  public:
    ConfigXml() : text_("<?xml version=\"1.0\"?>\n<configs>\n") {}

    void begin(const std::string& name) { text_ += "  <config name=\"" + name + "\">\n"; }
    void end() { text_ += "  </config>\n"; }

    void field(const std::string& key, const std::string& value) {
        text_ += "    <field name=\"" + key + "\">" + value + "</field>\n";
    }
    // Numbers are written to two decimals at most, so the files read well.
    void field(const std::string& key, double value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", std::round(value * 100.0) / 100.0);
        field(key, std::string(buffer));
    }
    void field(const std::string& key, int value) { field(key, std::to_string(value)); }

    std::string finish() { return text_ + "</configs>\n"; }

  private:
    std::string text_;
};

const char* const kDifficulties[] = {"_easy", "_medium", "_hard"};
const char* const kStairway = "_stairway";

// What each difficulty makes of the base values: health, run speed, damage of a blow, chance
// of striking when in reach, the pauses between moves, and the crew's own health on top (their
// kill XP stays with the health alone). EASY gives a newcomer room (blows that land seldom and
// softly, longer pauses, crew that fall to fewer slashes); MEDIUM plays the base values on
// tougher bodies; HARD hits harder and more often.
struct Scale {
    double health, speed, damage, attack, wait, crewHealth;
};
constexpr Scale kScales[3] = {
    {1.0, 0.9, 0.45, 0.4, 1.5, 0.6},
    {1.2, 1.0, 1.0, 1.0, 1.0, 1.0},
    {1.8, 1.2, 1.5, 1.5, 0.7, 1.0},
};
Scale scaleOf(int difficulty, bool stairway) {
    Scale s = kScales[difficulty];
    if (stairway) {
        s.health *= 1.2;
        s.damage *= 1.1;
    }
    return s;
}

// The nine fields every enemy record starts with, at easy.
struct EnemyBase {
    double health, speed, mass, spawnTimer, slashDamage, damageTimer;
    const char* damageColor;
    double attackDistance, attackDamage;
};

void baseFields(ConfigXml& xml, const EnemyBase& b, const Scale& s) {
    xml.field("health_max", b.health * s.health);
    xml.field("speed_run_max", b.speed * s.speed);
    xml.field("mass", b.mass);
    xml.field("spawn_timer_max", b.spawnTimer);
    xml.field("slash_damage", b.slashDamage);
    xml.field("damage_timer_max", b.damageTimer);
    xml.field("damage_color", std::string(b.damageColor));
    xml.field("main_attack_distance", b.attackDistance);
    xml.field("main_attack_damage", b.attackDamage * s.damage);
}

// Standing and walking pauses, attack chance (tenths of a percent) and orb chances (percent).
struct Walker {
    double minStand, maxStand, minWalk, maxWalk, attackChance, standDistance, xpOrb, healthOrb;
};

void walkerFields(ConfigXml& xml, const Walker& w, const Scale& s) {
    xml.field("min_stand_timer", w.minStand * s.wait);
    xml.field("max_stand_timer", w.maxStand * s.wait);
    xml.field("min_walk_timer", w.minWalk);
    xml.field("max_walk_timer", w.maxWalk);
    xml.field("attack_probability", w.attackChance * s.attack);
    xml.field("min_stand_distance", w.standDistance);
    xml.field("xp_orb_probability", w.xpOrb);
    xml.field("health_orb_probability", w.healthOrb);
}

void orbFields(ConfigXml& xml, double xpOrb, double healthOrb, double xpKill, const Scale& s) {
    xml.field("xp_orb_probability", xpOrb);
    xml.field("health_orb_probability", healthOrb);
    xml.field("xp_kill", xpKill * s.health);
}

// Writes the easy, medium and hard records of a kind (and the stairway ones when asked), each
// through fill, which may also take whether the record is a stairway one.
template <typename Fill>
void records(ConfigXml& xml, const std::string& kind, bool withStairway, Fill fill) {
    for (bool stairway : {false, true}) {
        if (stairway && !withStairway)
            break;
        for (int d = 0; d < 3; ++d) {
            xml.begin("config_" + kind + kDifficulties[d] + (stairway ? kStairway : ""));
            if constexpr (std::is_invocable_v<Fill, const Scale&, int, bool>)
                fill(scaleOf(d, stairway), d, stairway);
            else
                fill(scaleOf(d, stairway), d);
            xml.end();
        }
    }
}

// The stroke and stamina fields the hero and the samurai share (their run speeds and health
// are set on their own), quicker by a factor.
void strokeFields(ConfigXml& xml, double quicker) {
    xml.field("acceleration_run", 1.0 * quicker);
    xml.field("jump_speed_max", 13.0 * quicker);
    xml.field("slash_speed_max", 30.0 * quicker);
    xml.field("jump_to_slash_height", 40.0);
    xml.field("one_slash_timer_max", 0.6);
    xml.field("stamina_max", 100.0);
    xml.field("stamina_increase_per_second", 35.0 * quicker);
    xml.field("slash_stamina_per_meter", 0.08);
    xml.field("slash_stamina_start", 5.0);
    xml.field("slash_vector_minimum_length", 14.0);
}

std::string heroFile() {
    ConfigXml xml;
    xml.begin("config_hero");
    strokeFields(xml, 1.2);
    xml.field("speed_run_max", 7.5);
    xml.field("health_max", 100.0);
    // A hit turns the hero red and half see-through for half a second: clear beside the
    // enemies' opaque tints and the red trail.
    xml.field("damage_timer_max", 0.5);
    xml.field("damage_color", std::string("a0ff3030"));
    xml.field("power_value_max", 100.0);
    xml.field("power_value_per_second", 1.5);
    xml.field("power_value_per_slash", 4.0);
    const char* const places[] = {"bamboo_forest", "village", "port", "ship", "stairway", "sakura"};
    for (int i = 0; i < 6; ++i) {
        xml.field(std::string(places[i]) + "_orb_xp", 5.0 + 2.0 * i);
        xml.field(std::string(places[i]) + "_orb_health", 10.0 + i);
    }
    xml.field("health_regen_percent", 0.05);
    xml.field("xp_per_slash", 1.0);
    xml.field("slash_number_max", 3);
    xml.end();
    return xml.finish();
}

// A crew kind's scale: its health the crew's own.
Scale crewScale(Scale s) {
    s.health *= s.crewHealth;
    return s;
}

// easyBlow softens the kind's blows on EASY alone, and easyHealth shortens its fight, for a
// kind a newcomer cannot yet cut down without taking its counters.
std::string crewFile(const std::string& kind, const EnemyBase& base, const Walker& walker,
                     double xpKill, double easyBlow = 1.0, double easyHealth = 1.0) {
    ConfigXml xml;
    records(xml, kind, false, [&](const Scale& s, int d) {
        Scale c = crewScale(s);
        if (d == 0) {
            c.damage *= easyBlow;
            c.health *= easyHealth;
        }
        baseFields(xml, base, c);
        walkerFields(xml, walker, s);
        xml.field("xp_kill", xpKill * s.health);
    });
    return xml.finish();
}

std::string captainFile() {
    const EnemyBase base{90, 2.2, 70, 1.5, 12, 0.3, "ff5020", 60, 12};
    const Walker walker{0.8, 2.0, 1.0, 2.0, 300, 90, 40, 25};
    ConfigXml xml;
    records(xml, "captain", false, [&](const Scale& s, int d) {
        baseFields(xml, base, crewScale(s));
        walkerFields(xml, walker, s);
        xml.field("summon_time", 6.0 * s.wait);
        // On EASY a summon brings one skipper alone, so a captain left standing adds one foe a
        // call rather than a pair: the crowd a captain calls grows with the difficulty.
        xml.field("summon_skipper_number", 1.0 + d);
        xml.field("summon_boatswain_number", d == 0 ? 0.0 : 1.0);
        xml.field("summon_brute_number", d == 0 ? 0.0 : d >= 2 ? 1.5 : 1.0);
        xml.field("xp_kill", 40 * s.health);
    });
    return xml.finish();
}

// Four values, one per phase of a boss fight.
using Phases = std::initializer_list<double>;

void phaseFields(ConfigXml& xml, const char* suffix, Phases values, double factor = 1.0) {
    int phase = 1;
    for (double v : values)
        xml.field("phase" + std::to_string(phase++) + suffix, v * factor);
}

std::string gorillaFile() {
    // Twenty slashes on EASY end the fight; the blow reaches 75 to its front.
    const EnemyBase base{200, 3.5, 200, 1.0, 10, 0.3, "ffa040", 75, 20};
    ConfigXml xml;
    records(xml, "gorilla", true, [&](const Scale& s, int d, bool stairway) {
        // The stairway's landing is narrow and pins the hero at its edge: on EASY its gorilla
        // fights as the forest's does.
        baseFields(xml, base, d == 0 && stairway ? scaleOf(d, false) : s);
        xml.field("xp_kill", 150 * s.health);
        phaseFields(xml, "_jump_timer", {2.4, 2.1, 1.8, 1.5}, s.wait);
    });
    return xml.finish();
}

std::string orbEnemyFile(const std::string& kind, const EnemyBase& base, double xpOrb,
                         double healthOrb, double xpKill) {
    ConfigXml xml;
    records(xml, kind, false, [&](const Scale& s, int) {
        baseFields(xml, base, s);
        orbFields(xml, xpOrb, healthOrb, xpKill, s);
    });
    return xml.finish();
}

void projectiles(ConfigXml& xml, const std::string& kind, const EnemyBase& base) {
    records(xml, kind, false, [&](const Scale& s, int) { baseFields(xml, base, s); });
}

std::string gunslingerFile() {
    // Ten slashes on EASY end the fight (each sends it jumping away to the far side, which the
    // hero must cross under fire), more on the harder levels and on the stairway. On EASY it
    // fires at most two bullets in a series, one on the stairway, whose narrower landing leaves
    // the hero less time between two.
    const EnemyBase base{120, 3.0, 120, 1.0, 10, 0.3, "ffe060", 70, 10};
    const EnemyBase easy{100, 3.0, 120, 1.0, 10, 0.3, "ffe060", 70, 10};
    ConfigXml xml;
    records(xml, "gunslinger", true, [&](const Scale& s, int d, bool stairway) {
        baseFields(xml, d == 0 ? easy : base, s);
        xml.field("xp_kill", 150 * s.health);
        const int easySeries = stairway ? 1 : 2;
        for (int p = 1; p <= 4; ++p) {
            const std::string phase = "phase" + std::to_string(p);
            xml.field(phase + "_bullet_in_series_number",
                      static_cast<double>(d == 0 ? std::min(p, easySeries) : p));
            xml.field(phase + "_time_between_series", (3.4 - 0.4 * p) * s.wait);
            xml.field(phase + "_time_between_bullets", (0.7 - 0.1 * p) * s.wait);
        }
    });
    // A hit costs the hero its damage twice (the hit and the push).
    projectiles(xml, "gunslinger_bullet", {1, 9.0, 2, 0.1, 1, 0.1, "ffffff", 16, 4});
    return xml.finish();
}

std::string phantomFile() {
    const EnemyBase base{300, 3.0, 80, 1.0, 10, 0.3, "a060ff", 70, 10};
    ConfigXml xml;
    records(xml, "phantom", true, [&](const Scale& s, int d) {
        baseFields(xml, base, s);
        xml.field("xp_kill", 150 * s.health);
        for (int p = 1; p <= 4; ++p) {
            const std::string phase = "phase" + std::to_string(p);
            // 1 to 4 a summon on easy, up to 5 on hard.
            xml.field(phase + "_monkey_number", std::min(5.0, static_cast<double>(p + d)));
            xml.field(phase + "_monkey_start_timer", (4.5 - 0.5 * p) * s.wait);
        }
    });
    return xml.finish();
}

// The hangman: 1 to 3 groups of 1 to 3 mines a run, more as it weakens and at harder levels,
// and a wait of 2.4 s (easy) to 1.2 s (hard) with the hero close before the next run. Every
// wound starts a run of some twenty seconds, so four slashes end the fight on EASY.
std::string hangmanFile() {
    ConfigXml xml;
    records(xml, "hangman", true, [&](const Scale& s, int d) {
        const double hard = d > 0 ? 1 : 0;
        const EnemyBase base{200, 2.5, 150, 2.4 - 0.6 * d, 50, 0.3, "60ffa0", 70, 15};
        baseFields(xml, base, s);
        orbFields(xml, 50, 50, 180, s);
        phaseFields(xml, "_groups_number", {1, 2, d > 1 ? 3.0 : 2.0, 3});
        phaseFields(xml, "_min_mine_number", {1, 1, 1 + hard, 2});
        phaseFields(xml, "_max_mine_number", {1 + hard, 2, 3, 3});
    });
    // The bullet knocks back; the mine's blast reaches 30 and pushes.
    projectiles(xml, "hangman_bullet", {1, 6.0, 2, 0.1, 1, 0.1, "ffffff", 16, 10});
    projectiles(xml, "hangman_mine", {1, 4.0, 5, 0.1, 1, 0.1, "ff2020", 30, 15});
    return xml.finish();
}

std::string samuraiFile() {
    // Each slashed ghost costs the samurai 30 of its 240 (at easy): eight ghosts end the duel;
    // each unslashed one costs the hero its damage.
    const EnemyBase base{240, 6.5, 100, 1.0, 30, 0.3, "ff3030", 80, 12};
    ConfigXml xml;
    records(xml, "samurai", false, [&](const Scale& s, int d) {
        // The samurai runs a little slower than the hero at easy and catches up at hard.
        strokeFields(xml, s.speed);
        baseFields(xml, base, s);
        xml.field("xp_kill", 250 * s.health);
        for (const char* set : {"", "_ship"}) {
            const int fewer = set[0] != '\0' ? 1 : 0;  // the ship's deck is smaller
            // Two to five ghosts a wave, more as the samurai weakens and the harder the game;
            // each waits one to two seconds for the blade, less later on.
            for (int p = 1; p <= 3; ++p)
                xml.field("phase" + std::to_string(p) + "_ghost_number" + set,
                          std::max(2, std::min(5, p + 1 + (d > 0 ? 1 : 0) - fewer)));
            for (int p = 1; p <= 3; ++p)
                xml.field("phase" + std::to_string(p) + "_ghost_timer" + set,
                          std::max(1.0, std::min(2.0, (1.8 - 0.2 * p) * s.wait)));
        }
    });
    return xml.finish();
}

std::string mapsFile() {
    struct Place {
        const char* name;
        const char* spawnBegin;
        const char* spawnEnd;
        const char* stage;
        const char* death;
        const char* hit;
        double ground;
    };
    // Stage colours tint every hero and enemy, so they stay close to white.
    const Place places[] = {
        {"bamboo_forest", "d0ffd0", "60c060", "f4fff0", "802020", "ffffff", 70},
        {"village", "ffe8c0", "c09050", "fff8ec", "802020", "ffffff", 72},
        {"port", "c0e0ff", "4080c0", "eef6ff", "802020", "ffffff", 64},
        {"ship", "e0d0b0", "806040", "fff4e4", "802020", "ffffff", 80},
        {"ship_dungeon", "a0a0c0", "404060", "d8d8ec", "802020", "ffffff", 60},
        {"ship_cargo", "c0b090", "605030", "ece0cc", "802020", "ffffff", 66},
        {"stairway", "e0e0e0", "808080", "f0f0f8", "802020", "ffffff", 76},
        {"sakura", "ffd0e0", "e080a0", "fff0f6", "802020", "ffffff", 70},
    };
    ConfigXml xml;
    for (const Place& p : places) {
        xml.begin(std::string("config_") + p.name);
        xml.field("spawn_begin_color", std::string(p.spawnBegin));
        xml.field("spawn_end_color", std::string(p.spawnEnd));
        xml.field("stage_color", std::string(p.stage));
        xml.field("death_color", std::string(p.death));
        xml.field("hit_color", std::string(p.hit));
        xml.field("map_ground_height", p.ground);
        xml.end();
    }
    return xml.finish();
}

}  // namespace

std::vector<ConfigFile> configFiles() {
    return {
        {"config_hero", heroFile()},
        {"config_skipper", crewFile("skipper", {30, 3.0, 40, 1.2, 12, 0.25, "ff4040", 50, 8},
                                    {0.5, 1.5, 1.0, 2.5, 400, 80, 30, 15}, 10)},
        {"config_boatswain", crewFile("boatswain", {45, 2.6, 55, 1.2, 12, 0.25, "ff6040", 55, 10},
                                      {0.6, 1.6, 1.0, 2.2, 350, 80, 35, 20}, 15)},
        {"config_brute", crewFile("brute", {80, 1.8, 90, 1.5, 10, 0.3, "ff8040", 65, 16},
                                  {0.8, 2.0, 0.8, 1.8, 300, 70, 40, 30}, 25)},
        {"config_captain", captainFile()},
        {"config_chief", crewFile("chief", {60, 2.4, 60, 1.3, 11, 0.3, "ff4060", 60, 12},
                                  {0.6, 1.8, 1.0, 2.0, 350, 90, 40, 25}, 20)},
        // The swordsman parries a blade met face to face and strikes back: on EASY softly, and
        // two cuts from behind fell him (three took a newcomer minutes of his lunges).
        {"config_swordsman", crewFile("swordsman", {50, 3.2, 50, 1.2, 12, 0.25, "ff4080", 60, 14},
                                      {0.4, 1.2, 0.8, 1.6, 450, 60, 35, 20}, 18, 0.5, 0.75)},
        {"config_gorilla", gorillaFile()},
        {"config_burning_stick",
         orbEnemyFile("burning_stick", {10, 2.0, 20, 0.8, 10, 0.2, "ffc040", 40, 10}, 40, 20, 5)},
        {"config_gunslinger", gunslingerFile()},
        {"config_phantom", phantomFile()},
        {"config_little_monkey",
         orbEnemyFile("little_monkey", {10, 2.5, 15, 0.5, 10, 0.2, "c0a080", 45, 5}, 10, 5, 3)},
        {"config_hangman", hangmanFile()},
        {"config_samurai", samuraiFile()},
        {"config_maps", mapsFile()},
    };
}

bool writeConfigFiles(const std::string& folder) {
    for (const ConfigFile& file : configFiles()) {
        const std::string path = folder + "/" + file.name + ".xml";
        std::ofstream out(path, std::ios::binary);
        out << file.xml;
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

const RegisterPart<WriteFiles> kConfigPart("config", &writeConfigFiles);

}  // namespace vosk::tools::democontent
