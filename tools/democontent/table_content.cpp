#include "tools/democontent/table_content.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>

#include "tools/democontent/content_parts.h"

namespace vosk::tools::democontent {

namespace {

// The enemy groups of a wave row, in the order the rows hold them.
enum Group {
    kSkipper,
    kBoatswain,
    kBrute,
    kCaptain,
    kSwordsman,
    kChief,
    kBurningStick,
    kGorilla,
    kGunslinger,
    kPhantom,
    kHangman,
    kSamurai,
    kLittleMonkey,
    kGroupCount
};
// Challenge rows stop before the little monkey.
constexpr int kChallengeGroups = kLittleMonkey;

// One enemy kind in a wave: some at the start, then perInterval every interval seconds between
// from and until (0: no end).
struct Spawn {
    Group group;
    int atStart;
    float interval = 0;
    int perInterval = 0;
    float from = 0;
    float until = 0;
};

// duration 0: the wave lasts until its enemies are gone.
struct Wave {
    float duration;
    std::vector<Spawn> spawns;
    float orbFactor = 1.0f;
};

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

// Duration, the five values of each of the first `groups` enemy groups and, for arena rows,
// the health-orb factor: the cells after a row's number.
std::string waveCells(const Wave& wave, int groups, bool orbFactor) {
    std::vector<float> values(static_cast<size_t>(groups) * 5, 0.0f);
    for (const Spawn& s : wave.spawns) {
        float* v = &values[static_cast<size_t>(s.group) * 5];
        v[0] = static_cast<float>(s.atStart);
        v[1] = s.interval;
        v[2] = static_cast<float>(s.perInterval);
        v[3] = s.from;
        v[4] = s.until;
    }
    std::string cells = number(wave.duration);
    for (float v : values) {
        cells += "," + number(v);
    }
    if (orbFactor) {
        cells += "," + number(wave.orbFactor);
    }
    return cells;
}

std::string arenaCells(const Wave& wave) {
    return waveCells(wave, kGroupCount, true);
}

const char* const kArenaHeader =
    "wave tables: one line per wave, the enemy groups skipper boatswain brute captain swordsman "
    "chief burning_stick gorilla gunslinger phantom hangman samurai little_monkey\n"
    "each group: at start,interval,per interval,from,until\n";

// The forest's second arena meets the heavier kinds: brutes and swordsmen among skippers, then
// a captain who calls in more. Each wave waits until the one before it has fallen, so a
// newcomer meets the kinds one after another rather than all at once.
constexpr int kPartedArena = 1;

// A bamboo-forest arena's waves: more skippers and boatswains arena by arena, a chief from the
// third arena on, and a timed wave of skippers in between. The chief brings three skippers at
// most and the rest follow once they have fallen: six at once piled onto a newcomer pushed to
// the arena's edge.
std::vector<Wave> forestWaves(int arena) {
    std::vector<Wave> waves;
    if (arena == kPartedArena) {
        waves.push_back({0, {{kSkipper, 2}, {kBrute, 1}}});
        // The swordsman comes once: a newcomer learns to cut him from behind, and a second one
        // at the level's end cost one run in five a long stand-off the newcomer lost.
        waves.push_back({0, {{kSwordsman, 1}}});
        waves.push_back({0, {{kCaptain, 1}}});
        waves.push_back({0, {{kBrute, 1}, {kSkipper, 1}}, 1.5f});
        return waves;
    }
    waves.push_back({0, {{kSkipper, 2 + arena / 2}}});
    waves.push_back({20, {{kSkipper, 1, 4.0f, 1, 0, 16}, {kBoatswain, 1 + arena / 3}}});
    if (arena >= 2) {
        waves.push_back({0, {{kChief, 1}, {kSkipper, std::min(arena, 3)}}, 1.5f});
        if (arena > 3)
            waves.push_back({0, {{kSkipper, arena - 3}}, 1.5f});
    } else {
        waves.push_back({0, {{kBoatswain, 2}, {kSkipper, 2}}});
    }
    return waves;
}

// The waves of the later places' arenas: the crew in growing numbers, place 1 (the port) a
// little harder than place 0 (the village). A survival arena adds a timed wave and a last one
// led by a boatswain (a third guarding chief made it the longest level by far), a boss arena
// ends with two chiefs and their crew.
std::vector<Wave> laterWaves(int arena, int place) {
    const int n = arena / 2 + place;
    std::vector<Wave> waves;
    waves.push_back({0, {{kSkipper, 2 + n}, {kBoatswain, arena % 2}}});
    waves.push_back({4, {{kBoatswain, 1}, {kSkipper, 1 + n / 2}}});
    waves.push_back({0, {{kChief, 1}, {kSkipper, 1 + place}}, 1.5f});
    const bool boss = arena == (place == 0 ? 7 : 6);
    const bool survival = arena == (place == 0 ? 6 : 5);
    if (survival) {
        waves.push_back({15, {{kSkipper, 1, 3.0f, 1, 0, 12}, {kBoatswain, 1}}});
        waves.push_back({0, {{kBoatswain, 1}, {kSkipper, 2}}, 2.0f});
    }
    if (boss)
        waves.push_back({0, {{kChief, 2}, {kBoatswain, 1}, {kSkipper, 2}}, 2.0f});
    return waves;
}

// A place's rows for one arena.
std::string placeRows(const char* place, const char* arena, int number,
                      const std::vector<Wave>& waves) {
    std::string rows;
    for (const Wave& wave : waves)
        rows += "\"" + std::string(place) + "\",\"" + arena + "\"," + std::to_string(number) + "," +
                arenaCells(wave) + ",0,0\n";
    return rows;
}

// The bosses of the later places. Each comes after a crew wave, alone in a wave that lasts
// until it is gone: the gorilla and the gunslinger end their fights by their story events, the
// phantom and the hangman fall to the blade, and the samurai's defeat ends the level.
std::vector<Wave> bossWaves(Group boss, int crew) {
    std::vector<Wave> waves;
    if (crew > 0)
        waves.push_back({0, {{kSkipper, crew}, {kBoatswain, 1}}});
    waves.push_back({0, {{boss, 1}}, 2.0f});
    return waves;
}

// The village's arena ends with the gunslinger's fight.
std::string villageBossRows(int& arenaNumber) {
    return placeRows("village_arenas", "arena_boss", arenaNumber++, bossWaves(kGunslinger, 2));
}

// The stairway climbs past the bosses of the story once more, on their stairway records: the
// gorilla waits on a landing halfway up, the phantom on the landing after it, the hangman in
// his own arena, and the gunslinger opens the top landing.
std::string stairwayGorillaRows(int& arenaNumber) {
    return placeRows("stairway_arenas", "arena_5", arenaNumber++, bossWaves(kGorilla, 0));
}

std::string stairwayGunslingerRows(int& arenaNumber) {
    return placeRows("stairway_arenas", "arena_5", arenaNumber++,
                     {{0, {{kGunslinger, 1}}, 2.0f}, {0, {{kSkipper, 2}, {kBoatswain, 1}}}});
}

// The stairway's landings (the reader puts a flight between two of them), then the cherry
// grove's arenas and its boss's arena, where the samurai's duel ends the story.
std::string summitRows(int& arenaNumber) {
    std::string rows;
    const char* const stairway[] = {"arena_1",       "arena_2",      "arena_3",       "arena_4",
                                    "arena_hangman", "arena_sticks", "arena_survival"};
    // The port's waves by kind: 5 its survival's, 6 its boss's.
    const int stairwayWaves[] = {0, 1, 2, 3, 4, 4, 5};
    for (int i = 0; i < 7; ++i) {
        if (i == 3)
            rows +=
                placeRows("stairway_arenas", stairway[i], arenaNumber++, bossWaves(kPhantom, 2));
        else if (i == 4)
            rows +=
                placeRows("stairway_arenas", stairway[i], arenaNumber++, bossWaves(kHangman, 2));
        else
            rows += placeRows("stairway_arenas", stairway[i], arenaNumber++,
                              laterWaves(stairwayWaves[i], 1));
        if (i == 2)
            rows += stairwayGorillaRows(arenaNumber);
    }
    rows += stairwayGunslingerRows(arenaNumber);
    rows += placeRows("sakura_arenas", "arena_1", arenaNumber++, laterWaves(3, 1));
    rows += placeRows("sakura_arenas", "arena_survival", arenaNumber++, laterWaves(5, 1));
    rows += placeRows("sakura_arenas", "boss_arena", arenaNumber++, bossWaves(kSamurai, 0));
    return rows;
}

std::string storyTable() {
    std::string table = kArenaHeader;
    int arenaNumber = 1;
    // The first three levels are the tutorial's. Its first arena's script is one enemy-free
    // wave that outlasts the lesson (the lesson moves on by itself); the second's skippers
    // teach the slash and the XP orbs, then its boatswains drop a health orb; the third holds
    // a crew wave for the power lesson.
    const std::vector<Wave> tutorial[3] = {
        {{3600, {}}},
        {{0, {{kSkipper, 2}}}, {0, {{kBoatswain, 2}}, 0.5f}},
        {{0, {{kSkipper, 3}, {kBoatswain, 1}}}},
    };
    for (int i = 0; i < 3; ++i, ++arenaNumber) {
        for (const Wave& wave : tutorial[i]) {
            table += "\"tutorial_arenas\",\"arena_" + std::to_string(i + 1) + "\"," +
                     std::to_string(arenaNumber) + "," + arenaCells(wave) + ",0,0\n";
        }
    }
    // The forest's arenas use the layouts 1 to 5 only for now.
    const char* const layouts[] = {"arena_1", "arena_2", "arena_3",
                                   "arena_4", "arena_5", "arena_1"};
    for (int i = 0; i < 6; ++i, ++arenaNumber) {
        for (const Wave& wave : forestWaves(i)) {
            table += "\"bamboo_forest_arenas\",\"" + std::string(layouts[i]) + "\"," +
                     std::to_string(arenaNumber) + "," + arenaCells(wave) + ",0,0\n";
        }
    }
    // The forest's beasts after its crew: little monkeys drop in among burning sticks from the
    // right, then sticks come from the left among skippers; then the gorilla's arena ends the
    // forest.
    const std::vector<Wave> beasts = {
        {0, {{kBurningStick, 1}, {kLittleMonkey, 2}}},
        {0, {{kBurningStick, 2}, {kSkipper, 2}}},
        {20, {{kLittleMonkey, 1, 6.0f, 1, 0, 14}, {kBurningStick, 1, 7.0f, 1, 0, 14}}, 1.5f},
    };
    table += placeRows("bamboo_forest_arenas", "arena_3", arenaNumber++, beasts);
    table += placeRows("bamboo_forest_arenas", "arena_boss", arenaNumber++,
                       {{0, {{kGorilla, 1}}, 2.0f}});
    // Then the village and the port, each ending in its boss's arena.
    const char* const village[] = {"arena_1",        "arena_2",      "arena_3",
                                   "arena_4",        "arena_sticks", "arena_sticks_2",
                                   "arena_survival", "arena_boss"};
    for (int i = 0; i < 7; ++i, ++arenaNumber)
        table += placeRows("village_arenas", village[i], arenaNumber, laterWaves(i, 0));
    table += villageBossRows(arenaNumber);
    const char* const port[] = {"arena_1",      "arena_2",        "arena_3",   "arena_4",
                                "arena_sticks", "arena_survival", "arena_boss"};
    // The port's boss arena brings the phantom.
    for (int i = 0; i < 7; ++i, ++arenaNumber)
        table += placeRows("port_arenas", port[i], arenaNumber,
                           i == 6 ? bossWaves(kPhantom, 2) : laterWaves(i, 1));
    // Aboard the ship, down in its dungeon (a level each) and in its cargo hold; the port's
    // waves by arena kind: survival 5. The deck's boss arena brings the hangman. In the hold's
    // first arena (the samurai stands at a fixed place in it) the landed hero stands off against
    // the samurai; his defeat plays the chapter's end and opens the level after that entry, so
    // the hero flies in again, walks on past the marker and meets the samurai's crew in the
    // second arena, whose end opens the stairway.
    const std::pair<const char*, const char*> ship[] = {{"ship_arenas", "arena_1"},
                                                        {"ship_arenas", "arena_2"},
                                                        {"ship_arenas", "arena_3"},
                                                        {"ship_arenas", "arena_sticks"},
                                                        {"ship_arenas", "arena_survival"},
                                                        {"ship_arenas", "arena_boss"},
                                                        {"ship_dungeon_arenas", "arena_1"},
                                                        {"ship_dungeon_arenas", "arena_sticks"},
                                                        {"ship_dungeon_arenas", "arena_survival"},
                                                        {"ship_cargo_arenas", "arena_1"},
                                                        {"ship_cargo_arenas", "arena_1"}};
    const int shipWaves[] = {0, 1, 2, 3, 5, 6, 1, 3, 5, 2, 5};
    for (int i = 0; i < 11; ++i, ++arenaNumber) {
        std::vector<Wave> waves = laterWaves(shipWaves[i], 1);
        if (i == 5)
            waves = bossWaves(kHangman, 2);
        else if (i == 9)
            waves = bossWaves(kSamurai, 0);
        // The crew's last stand closes the chapter: a survival's stream, then its boatswains
        // at the head of the crew.
        if (i == 10)
            waves.push_back({0, {{kBoatswain, 2}, {kSkipper, 3}}, 2.0f});
        table += placeRows(ship[i].first, ship[i].second, arenaNumber, waves);
    }
    table += summitRows(arenaNumber);
    return table;
}

// A numbered endless table: each number's waves after it.
std::string numberedTable(int numbers, std::vector<Wave> (*waves)(int)) {
    std::string table = kArenaHeader;
    for (int n = 1; n <= numbers; ++n) {
        for (const Wave& wave : waves(n)) {
            table += std::to_string(n) + "," + arenaCells(wave) + "\n";
        }
    }
    return table;
}

std::vector<Wave> endlessWave(int n) {
    return {{0, {{kSkipper, 2 + n}, {kBoatswain, n / 2}, {kBrute, n / 4}}},
            {25, {{kSkipper, 1, 5.0f, 1 + n / 5}, {kCaptain, n / 6}}}};
}

std::vector<Wave> towerFloor(int floor) {
    return {{0, {{kGorilla, floor % 3 == 0 ? 1 : 0}, {kGunslinger, 1 + floor / 3}}},
            {0, {{kPhantom, floor / 4}, {kHangman, floor / 5}, {kSkipper, 2}}, 1.2f}};
}

// Tables whose every line is one wave of arena 1: the hardcore table writes a cell the reader
// skips first, the two-player tables start with the duration.
std::string survivalTable(bool leadingCell, int waves, float step) {
    std::string table = kArenaHeader;
    for (int i = 0; i < waves; ++i) {
        Wave wave{step,
                  {{kSkipper, 2 + i, 6.0f, 1, 0, step > 0 ? step - 2 : 0},
                   {kBoatswain, 1 + i / 2},
                   {kBrute, i / 3}},
                  1.0f + 0.1f * i};
        table += (leadingCell ? "1," : "") + arenaCells(wave) + "\n";
    }
    return table;
}

struct Challenge {
    const char* place;
    const char* arena;
    const char* title;
    const char* text;
    float ranks[3];
    float timeLimit;
    int storyLevel;
    const char* goal;
    const char* failText;
    const char* unit;
    float target;
    std::vector<Wave> waves;
};

std::string challengeTable() {
    const Challenge challenges[] = {
        {"bamboo_forest_arenas",
         "arena_1",
         "First Blood",
         "Cut down as many foes as you can.\\n"
         "Half a minute on the clock.",
         {3, 6, 10},
         30,
         0,
         "KILL",
         "Too few kills.\\nTry again!",
         "kills",
         0,
         {{0, {{kSkipper, 3}}}, {30, {{kSkipper, 2, 3.0f, 2}, {kBoatswain, 1, 8.0f, 1}}}}},
        {"village_arenas",
         "arena_2",
         "Swift Blade",
         "Clear the arena quickly.\\nEvery second "
         "counts.",
         {60, 45, 30},
         90,
         2,
         "TIME",
         "Out of time.",
         "s",
         0,
         {{0, {{kSkipper, 3}, {kBoatswain, 2}}}, {0, {{kCaptain, 1}, {kSkipper, 2}}}}},
        {"port_arenas",
         "arena_1",
         "Chain Reaction",
         "Keep the combo going.",
         {5, 10, 15},
         60,
         4,
         "COMBO",
         "Your combo broke too soon.",
         " hits",
         0,
         {{60, {{kSkipper, 6, 2.0f, 2}}}}},
        {"ship_arenas",
         "arena_survival",
         "Hold the Deck",
         "Stay alive as long as you can.",
         {30, 60, 90},
         120,
         6,
         "SURVIVE",
         "You fell.\\nStand longer next time.",
         "s",
         0,
         {{120,
           {{kSkipper, 3, 4.0f, 2}, {kBrute, 0, 15.0f, 1, 20}, {kSwordsman, 0, 20.0f, 1, 40}}}}},
        {"bamboo_forest_arenas",
         "arena_3",
         "Orb Hunter",
         "Gather twenty orbs.",
         {60, 45, 30},
         90,
         8,
         "ORB",
         "Not enough orbs.",
         "s",
         20,
         {{90, {{kSkipper, 4, 3.0f, 2}, {kBoatswain, 1, 6.0f, 1}}}}},
        {"village_arenas",
         "arena_4",
         "Spare the Brute",
         "Kill the others.\\nLeave the brute be.",
         {8, 14, 20},
         60,
         10,
         "KILL_NO_BRUTE",
         "A brute fell by your blade.",
         "kills",
         0,
         {{60, {{kBrute, 1}, {kSkipper, 3, 4.0f, 2}}}}},
        {"bamboo_forest_arenas",
         "arena_2",
         "The Hangman",
         "He carries you off and drops mines.\\n"
         "Cut him down while he waits.",
         {240, 150, 100},
         300,
         3,
         "TIME",
         "He got away.",
         "s",
         0,
         {{0, {{kHangman, 1}}}}},
        // The samurai duel in the forest, and a fight the computer-driven samurai joins.
        {"bamboo_forest_arenas",
         "arena_1",
         "Ghost Duel",
         "Slash the samurai's ghosts\\nbefore they turn red.",
         {20, 40, 60},
         150,
         12,
         "SAMURAI_SURVIVE",
         "The ghosts cut you down.",
         "s",
         0,
         {{0, {{kSamurai, 1}}}}},
        {"bamboo_forest_arenas",
         "arena_2",
         "Blade Ally",
         "A samurai comes to fight\\nat your side.",
         {8, 14, 20},
         90,
         12,
         "KILL",
         "Too few kills.",
         "kills",
         0,
         {{90, {{kSkipper, 3, 4.0f, 2}, {kSamurai, 0, 4.0f, 1, 4, 6}}}}},
        // The forest's two other bosses: the gunslinger's fire and the phantom's monkeys.
        {"bamboo_forest_arenas",
         "arena_boss",
         "Quick Draw",
         "The gunslinger drops in.\\nDodge its bullets and stand.",
         {30, 60, 90},
         90,
         4,
         "SURVIVE",
         "Shot down.\\nKeep moving next time.",
         "s",
         0,
         {{90, {{kGunslinger, 1}}}}},
        {"bamboo_forest_arenas",
         "arena_boss",
         "Phantom Troupe",
         "Cut through the phantom's monkeys\\nto reach it.",
         {6, 12, 18},
         120,
         4,
         "KILL",
         "Too few kills.",
         "kills",
         0,
         {{120, {{kPhantom, 1}}}}},
    };
    std::string table =
        "number,place,arena,title,description,,rank 1,,rank 2,,rank 3,,time,,story,,goal,,"
        "fail,,unit,,target,,spare,,spare\n"
        "wave lines: empty number, then duration and the enemy groups\n";
    int numberOf = 1;
    for (const Challenge& c : challenges) {
        table += std::to_string(numberOf++) + ",\"" + c.place + "\",\"" + c.arena + "\",\"" +
                 c.title + "\",\"" + c.text + "\",rank1," + number(c.ranks[0]) + ",rank2," +
                 number(c.ranks[1]) + ",rank3," + number(c.ranks[2]) + ",time," +
                 number(c.timeLimit) + ",story," + std::to_string(c.storyLevel) + ",goal,\"" +
                 c.goal + "\",fail,\"" + c.failText + "\",unit,\"" + c.unit + "\",target," +
                 number(c.target) + ",spare,0,spare,0\n";
        for (const Wave& wave : c.waves) {
            table += "," + waveCells(wave, kChallengeGroups, false) + "\n";
        }
    }
    return table;
}

std::string comboTable() {
    return "from,to,name,bonus\n"
           "3,5,\"Good\",10\n"
           "6,9,\"Great\",25\n"
           "10,19,\"Superb\",50\n"
           "20,9999,\"Legendary\",100\n";
}

// Level 0's value, then increment and XP cost of levels 1 to 3: life, stamina, then the power
// slots in the profile's order (fire, water, earth, wind, fury and the spare slot).
std::string dojoTable() {
    return "dojo prices\n"
           "label,level 0,,level 1,cost 1,level 2,cost 2,level 3,cost 3\n"
           "life,100,,20,100,20,300,60,700\n"
           "stamina,100,,25,150,25,400,50,800\n"
           "fire,10,,5,400,5,800,10,1500\n"
           "water,3,,1,400,1,800,2,1500\n"
           "earth,2,,1,400,1,800,2,1500\n"
           "wind,1,,0.5,400,0.5,800,1,1500\n"
           "fury,5,,2,400,3,800,5,1500\n"
           "spare,1,,0.5,400,0.5,800,1,1500\n";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> gameTables() {
    return {
        {"story_easy", storyTable()},
        {"endless_hardcore", survivalTable(true, 8, 0)},
        {"endless_tower", numberedTable(10, towerFloor)},
        {"endless_waves", numberedTable(15, endlessWave)},
        {"multiplayer_co_op_survival", survivalTable(false, 10, 0)},
        {"multiplayer_competitive_120", survivalTable(false, 6, 20)},
        {"multiplayer_competitive_300", survivalTable(false, 10, 30)},
        {"multiplayer_competitive_600", survivalTable(false, 12, 50)},
        {"singleplayer_challenges", challengeTable()},
        {"combos", comboTable()},
        {"dojo", dojoTable()},
    };
}

bool writeGameTables(const std::string& folder) {
    for (const auto& [name, bytes] : gameTables()) {
        std::string path = folder + "/" + name + ".csv";
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        if (!out) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

const RegisterPart<WriteFiles> kTablesPart("tables", &writeGameTables);

}  // namespace vosk::tools::democontent
