// The rules every place follows, checked over one table of the places: each row names the place,
// how the test sets its packs and tables up and builds it, and what it expects of its arenas and
// codes, its start by mode, its arena starts, its one-arena modes, its end by mode and a table
// without its entries. A rule only one place has is tested in that place's own file.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/sound/theme_player.h"
#include "game/maps/effect_pool.h"
#include "game/maps/ship_test_support.h"
#include "game/maps/summit_test_support.h"
#include "game/maps/tutorial_test_support.h"
#include "tests/support/log_capture.h"

namespace vosk::test {
namespace {

using Calls = std::vector<std::string>;

// An arena as listed: its bounds, layer, transit flag and entry.
struct Arena {
    float left, right;
    int layer, transit, entry;
};

// A place built in a mode at a level, the retry flag and the third power set as given: the
// start arena, the level number, the arena count, the hero's x, whether the third power is on
// after and what the start asks for.
struct StartCase {
    const char* name;
    int mode;
    int level;
    bool restarted;
    bool thirdPower;
    int arena, levelAfter, arenas;
    float heroX;
    bool thirdPowerAfter;
    Calls calls = {};
};

// One arena start: in a mode, on an arena given a layer (-1: its own), restarted or not, with a
// boss on the field (-1: none); what it asks for, how often the heroes' loop sounds stop, the
// theme of the place's folder it plays and the tower level after (5 before).
struct ArenaStartCase {
    const char* name;
    int mode;
    int arena, layer;
    bool restarted;
    int boss;
    Calls calls;
    int stops;
    int theme;
    int towerLevel = 5;
};

// Leaving an arena (-1: the last) in a mode, on a place built at a level with the third power
// as given, its first arena given a layer (-1: its own): what it asks for, what the heroes are
// told, the arena after and the place's completion counter after (0 before).
struct EndCase {
    const char* name;
    int mode;
    int level;
    bool thirdPower;
    int fromArena, layer;
    Calls calls;
    Calls heroes;
    int arenaAfter;
    int completed;
};

class PlaceSuite;

struct PlaceRow {
    const char* name;
    PlaceId id;
    // The place's packs and arena tables over the forest's world (none: the forest's own).
    void (*tables)(res::packtest::TempBundle&, GameTables&, Profile&) = nullptr;
    // Built at a level with the second argument given.
    std::unique_ptr<Map> (*build)(int level, int second) = nullptr;
    float ground = 0;
    uint16_t themeFolder = 0;
    Rgba stage{0, 0, 0, 255};

    // ---- Arenas and codes ----
    int (*layerOf)(int) = nullptr;
    int (*transitOf)(int) = nullptr;
    std::vector<ArenaCode> codes = {};
    // The arenas of the place built at a level (the third power on or not).
    int arenaLevel = 0;
    bool arenaThirdPower = false;
    std::vector<Arena> arenas = {};
    // The arena in the list whose camera stands still (-1: none).
    int fixedArena = -1;
    // More to check of the current arena, given its layer (-1: outside the list).
    void (*moreOfArena)(Map&, int layer) = nullptr;

    // ---- Start by mode ----
    std::vector<StartCase> starts = {};
    // The quest achievement reaching the place completes (none: not checked).
    int AchievementCounters::*reached = nullptr;
    // The start leaves the retry flag as it was; else it is cleared.
    bool startLeavesRetry = false;
    // The heroes fly in from above (their start is not checked here); else they walk in from
    // 300 left of the start arena, on the ground.
    bool heroesFlyIn = false;
    void (*beforeStart)(PlaceSuite&, const StartCase&) = nullptr;
    void (*checkStart)(PlaceSuite&, Map&, const StartCase&) = nullptr;

    // ---- Arena starts ----
    std::vector<ArenaStartCase> arenaStarts = {};
    int arenaStartLevel = 0;
    // Built in the case's mode; else built in the quest, the mode set for the start alone.
    bool arenaStartBuiltInMode = true;
    // Every arena start clears the retry flag; else an arena start leaves it.
    bool arenaStartClearsRetry = false;
    void (*beforeArenaStart)(PlaceSuite&, Map&, const ArenaStartCase&) = nullptr;

    // ---- One-arena modes: a challenge's code alone, a two-player level's transit arena ----
    std::vector<ArenaCode> challenges = {};
    int transitLayer = 0;
    // The code whose arena keeps the camera still (-1: none).
    int fixedCode = -1;

    // ---- End by mode ----
    std::vector<EndCase> ends = {};
    // Built in the case's mode; else built in the quest, the mode set before leaving.
    bool endBuiltInMode = true;
    int endBoss = -1;
    int AchievementCounters::*completes = nullptr;
    void (*beforeEnd)(PlaceSuite&, Map&) = nullptr;

    // ---- A table without the place's entries ----
    struct Lone {
        int group;    // the entries are moved into this group
        int entries;  // the first so many (-1: all)
        int level;
        int layer;
        float widen;      // the bounds reported wider each side
        const char* who;  // the place's name in the ERROR line
        int among;        // the entries the ERROR line counts
    };
    std::optional<Lone> lone = {};
};

void PrintTo(const PlaceRow& row, std::ostream* os) {
    *os << row.name;
}

class PlaceSuite : public ForestTest, public ::testing::WithParamInterface<PlaceRow> {
  public:
    PlaceSuite() {
        if (row().tables)
            row().tables(bundle, tables(), profile());
    }

    const PlaceRow& row() const { return GetParam(); }
    std::unique_ptr<Map> build(int level, int second = 1) { return row().build(level, second); }
    Profile& profile() { return ForestTest::profile(); }
    TestWorld& testWorld() { return world; }
    std::vector<std::string> calls() { return ForestTest::calls(); }
    bool anyPosted() { return ForestTest::anyPosted(); }
};

template <class P>
std::unique_ptr<Map> make(int level, int second) {
    return std::make_unique<P>(level, second);
}

// ---- The rows ----

// The rows' cases are laid out one to a line where they fit.
// clang-format off

// The ship's places and the summit's are set up over the village's and the port's.
void shipGame(res::packtest::TempBundle& bundle, GameTables& tables, Profile& profile) {
    laterPlaceTables(bundle, tables, profile);
    shipTables(bundle, tables);
}
void summitGame(res::packtest::TempBundle& bundle, GameTables& tables, Profile& profile) {
    laterPlaceTables(bundle, tables, profile);
    summitTables(bundle, tables);
}

PlaceRow forest() {
    PlaceRow r{"BambooForest", PlaceId::BambooForest};
    r.build = make<ForestPlace>;
    r.ground = 70;
    r.themeFolder = 111;
    r.stage = Rgba(0xf4, 0xff, 0xf0, 255);
    r.layerOf = BambooForestMap::layerOfArenaCode;
    r.transitOf = BambooForestMap::transitOfArenaCode;
    r.codes = {{1, 5, 0},     {2, 6, 0},  {3, 7, 0},   {4, 8, 0},   {5, 8, 0},   {90, 9, 0},
               {1000, 10, 0}, {0, 11, 1}, {50, 11, 1}, {51, 11, 1}, {60, 11, 1}, {-7, 11, 1}};
    // Entries 3 to 8: codes 1, marker, 2, marker, 3, 1000; widths of the built layers.
    r.arenaLevel = 5;
    r.arenaThirdPower = true;
    r.arenas = {{0, 512, 5, 0, 3},      {512, 1072, 11, 1, 4}, {1072, 1712, 6, 0, 5},
                {1712, 2272, 11, 1, 6}, {2272, 2992, 7, 0, 7}, {2992, 3952, 10, 0, 8}};
    // Every start clears the retry flag.
    r.starts = {
        {"quest before the grant level: entries 0 to 3 only", 0, 3, true, false, 0, 3, 1, -300,
         false, {"StoryEvent -10000"}},
        {"quest at the grant level sets the third power first", 0, 5, true, false, 2, 3, 6, 772,
         true},
        {"quest with the third power counts every entry", 0, 7, true, true, 4, 3, 6, 1972, true},
        {"quest retry past the counted entries is clamped in", 0, 7, true, false, 0, 3, 1, -300,
         false, {"StoryEvent -10000"}},
        {"waves: arena 0, the level kept", 2, 8, true, true, 0, 8, 6, -300, true},
        {"tower: arena 0, level 0", 1, 8, true, true, 0, 0, 6, -300, true},
        {"hardcore before the third power: the first entries only", 3, 8, true, false, 0, 0, 1,
         -300, false},
    };
    // Seven arenas of the case's layer; chapter picture 1 not shown yet.
    r.arenaStartLevel = 3;
    r.beforeArenaStart = [](PlaceSuite& test, Map& place, const ArenaStartCase& c) {
        MapFields::arenas(place) = std::make_unique<ArenaRecord[]>(7);
        MapFields::arenaCount(place) = 7;
        for (int i = 0; i < 7; ++i)
            MapFields::arenas(place)[i].layerIndex = c.layer;
        test.profile().upgrades.powerActive[1] = false;
    };
    r.arenaStarts = {
        {"quest arena 0: the opening story event", 0, 0, 5, false, -1, {"StoryEvent -10000"}, 0, 0},
        {"quest arena 5: chapter picture 1", 0, 5, 6, false, -1, {"ChapterPicture 1"}, 0, 0},
        {"quest arena 6 too", 0, 6, 6, false, -1, {"ChapterPicture 1"}, 0, 0},
        {"quest boss arena: its cutscene", 0, 3, 10, false, 22,
         {"Cutscene 86/3 then -1/-1, level -1"}, 1, 1},
        {"restarted in the boss arena: none", 0, 3, 10, true, 22, {}, 0, 1},
        {"tower: music only", 1, 0, 10, false, -1, {}, 0, 0},
    };
    r.completes = &AchievementCounters::completeQuestBambooForest;
    r.ends = {
        {"waves: every arena ends the level", 2, 8, true, 0, -1, {"StartLevel 9"}, {}, 1, 0},
        {"quest mid-level: the hero walks on", 0, 5, true, 1, -1, {}, {"enter arena 0"}, 2, 0},
        {"quest last arena up to the grant level: level 2", 0, 3, false, 0, -1, {"StartLevel 2"},
         {}, 1, 0},
        {"quest last arena past it: the next level", 0, 5, true, 5, -1, {"StartLevel 9"}, {}, 6, 1},
        {"tower last arena: level + arenas", 1, 0, true, 5, -1, {"StartLevel 6"}, {}, 6, 0},
    };
    r.lone = PlaceRow::Lone{2, -1, 4, 11, 0, "The bamboo forest", 4};
    return r;
}

PlaceRow village() {
    PlaceRow r{"Village", PlaceId::Village, laterPlaceTables, make<Village>};
    r.ground = 72;
    r.themeFolder = 112;
    r.stage = Rgba(0xff, 0xf8, 0xec, 255);  // its own colours, not the forest's
    r.layerOf = VillageMap::layerOfArenaCode;
    r.transitOf = VillageMap::transitOfArenaCode;
    r.codes = {{1, 0, 0},  {2, 1, 0},    {3, 2, 0}, {4, 3, 0}, {50, 4, 0}, {51, 5, 0},
               {90, 6, 0}, {1000, 7, 0}, {0, 8, 1}, {5, 8, 1}, {60, 8, 1}};
    // Codes 1, marker, 50, marker, 5, marker, 1000: side by side, as wide as their layers.
    r.arenaLevel = PlacesTest::kFirstVillage;
    r.arenas = {{0, 640, 0, 0, 2},     {640, 1200, 8, 1, 3},  {1200, 1712, 4, 0, 4},
                {1712, 2272, 8, 1, 5}, {2272, 2832, 8, 1, 6}, {2832, 3392, 8, 1, 7},
                {3392, 4352, 7, 0, 8}};
    r.fixedArena = 2;  // the sticks
    // Entering the village completes the forest, whatever the level; the village leaves the
    // third power alone.
    r.reached = &AchievementCounters::completeQuestBambooForest;
    r.starts = {
        {"quest: the village's entries before the level's own", 0, 4, false, false, 2, 2, 7, 900,
         false},
        {"quest: the boss arena, no limit tied to the third power", 0, 8, false, false, 6, 2, 7,
         3092, false},
        {"quest: a level past the village's entries plays its last arena", 0, 12, false, false, 6,
         2, 7, 3092, false},
        {"waves: arena 0, the level kept", 2, 8, false, false, 0, 8, 7, -300, false},
        {"tower: arena 0, level 0", 1, 8, false, false, 0, 0, 7, -300, false},
        {"hardcore: arena 0, level 0", 3, 3, false, false, 0, 0, 7, -300, false},
    };
    r.checkStart = [](PlaceSuite&, Map& place, const StartCase&) {
        EXPECT_EQ(place.waveCount(), 1) << "the start arena's waves";
        EXPECT_EQ(place.spawnCount(), 2) << "the start arena's spawn quads";
    };
    r.arenaStartLevel = PlacesTest::kFirstVillage;
    r.arenaStartClearsRetry = true;
    r.arenaStarts = {
        {"quest arena 0: the opening cutscene, then its part 1", 0, 0, -1, false, -1,
         {"Cutscene 89/0 then 89/1, level -1"}, 1, 0},
        {"a restart skips it", 0, 0, -1, true, -1, {}, 0, 0},
        {"quest arena 2: music only", 0, 2, -1, false, -1, {}, 0, 0},
        {"a boss present: the boss theme", 0, 6, -1, false, 22, {}, 0, 1},
        {"tower arena 0: music only", 1, 0, -1, false, -1, {}, 0, 0},
    };
    r.challenges = {{50, 4, 0}, {5, 8, 1}};  // code 5 is a transit arena here
    r.transitLayer = 8;
    r.fixedCode = 50;
    // The port marks the village completed.
    r.completes = &AchievementCounters::completeQuestVillage;
    r.ends = {
        {"waves: the level at once", 2, 3, false, -1, -1, {"StartLevel 10"}, {}, 7, 0},
        {"quest: the closing cutscene leads on", 0, 2, false, -1, -1,
         {"Cutscene 89/4 then -1/-1, level 9"}, {"stop loop sounds"}, 7, 0},
        {"tower: asked for too (the game opens it only in the quest)", 1, 2, false, -1, -1,
         {"Cutscene 89/4 then -1/-1, level 7"}, {"stop loop sounds"}, 7, 0},
    };
    r.lone = PlaceRow::Lone{1, -1, 4, 8, 0, "The village", 14};
    return r;
}

PlaceRow port() {
    PlaceRow r{"Port", PlaceId::Port, laterPlaceTables, make<Port>};
    r.ground = 64;
    r.themeFolder = 113;
    r.stage = Rgba(0xf4, 0xff, 0xf0, 255);  // the forest's colours
    r.layerOf = PortMap::layerOfArenaCode;
    r.transitOf = PortMap::transitOfArenaCode;
    r.codes = {{1, 5, 0},     {2, 7, 0},  {3, 9, 0},  {4, 11, 0},  {50, 13, 0}, {90, 15, 0},
               {1000, 17, 0}, {0, 19, 1}, {5, 19, 1}, {51, 19, 1}, {60, 19, 1}};
    r.arenaLevel = PlacesTest::kFirstPort;
    r.arenas = {{0, 640, 5, 0, 9},
                {640, 1200, 19, 1, 10},
                {1200, 1920, 7, 0, 11},
                {1920, 2480, 19, 1, 12},
                {2480, 3440, 17, 0, 13}};
    r.reached = &AchievementCounters::completeQuestVillage;
    // The hero at the moved left - 300.
    r.starts = {
        {"quest: code 2, its left moved in", 0, 11, false, false, 2, 9, 5, 1200 + 50 - 300, false,
         {"Cutscene 92/0 then -1/-1, level -1"}},
        {"quest: the boss arena", 0, 13, false, false, 4, 9, 5, 2480 + 50 - 300, false,
         {"Cutscene 92/1 then -1/-1, level -1"}},
        {"waves: arena 0, the level kept", 2, 8, false, false, 0, 8, 5, -300, false},
        {"tower: arena 0, level 0", 1, 8, false, false, 0, 0, 5, -300, false},
    };
    r.checkStart = [](PlaceSuite&, Map& place, const StartCase&) {
        EXPECT_EQ(place.waveCount(), 1);
    };
    r.arenaStartLevel = PlacesTest::kFirstPort;
    r.arenaStarts = {
        {"quest arena 2", 0, 2, 7, false, -1, {"Cutscene 92/0 then -1/-1, level -1"}, 1, 0},
        {"the boss arena", 0, 4, 17, false, 22, {"Cutscene 92/1 then -1/-1, level -1"}, 1, 1},
        {"both due: both asked for, in order (the game plays the first)", 0, 2, 17, false, 22,
         {"Cutscene 92/0 then -1/-1, level -1", "Cutscene 92/1 then -1/-1, level -1"}, 2, 1},
        {"restarted: none", 0, 2, 17, true, -1, {}, 0, 0},
        {"quest arena 0: music only", 0, 0, 5, false, -1, {}, 0, 0},
        {"tower: music only", 1, 2, 17, false, 22, {}, 0, 1},
    };
    r.challenges = {{50, 13, 0}, {5, 19, 1}};
    r.transitLayer = 19;
    r.fixedCode = 50;
    // A transit arena is reported 50 wider each side.
    r.lone = PlaceRow::Lone{1, -1, 4, 19, 50, "The port", 14};
    return r;
}

PlaceRow ship() {
    PlaceRow r{"Ship", PlaceId::Ship, shipGame, make<Ship>};
    r.ground = 80;
    r.themeFolder = 114;
    r.stage = Rgba(0xf4, 0xff, 0xf0, 255);  // the forest's colours
    r.layerOf = ShipMap::layerOfArenaCode;
    r.transitOf = ShipMap::transitOfArenaCode;
    r.codes = {{1, 3, 0},  {2, 5, 0},  {50, 7, 0}, {90, 9, 0},  {1000, 11, 0}, {0, 13, 1},
               {3, 13, 1}, {4, 13, 1}, {5, 13, 1}, {51, 13, 1}, {60, 13, 1}};
    // The deck's codes 1, 2, 50, 90, 1000 with transit markers.
    r.arenaLevel = ShipTest::kFirstShip;
    r.arenas = {{0, 560, 3, 0, 2},      {560, 1072, 13, 1, 3},  {1072, 1712, 5, 0, 4},
                {1712, 2224, 13, 1, 5}, {2224, 2736, 7, 0, 6},  {2736, 3248, 13, 1, 7},
                {3248, 3888, 9, 0, 8},  {3888, 4400, 13, 1, 9}, {4400, 5120, 11, 0, 10}};
    r.fixedArena = 4;
    // The boss arena alone leaves a margin on the right.
    r.moreOfArena = [](Map& place, int layer) {
        EXPECT_EQ(place.hasRightMargin(), layer == ShipMap::kBossLayer);
    };
    r.reached = &AchievementCounters::completeQuestPort;
    // Every start clears the retry flag last.
    r.starts = {
        {"quest: the sticks arena", 0, 6, true, false, 4, 2, 9, 2224 - 300, false},
        {"quest: the boss arena", 0, 10, true, false, 8, 2, 9, 4400 - 300, false},
        {"waves: arena 0, the level kept", 2, 8, true, false, 0, 8, 9, -300, false},
        {"tower: arena 0, level 0", 1, 8, true, false, 0, 0, 9, -300, false},
    };
    r.checkStart = [](PlaceSuite&, Map& place, const StartCase&) {
        EXPECT_EQ(place.waveCount(), 1);
    };
    r.arenaStartLevel = ShipTest::kFirstShip;
    r.arenaStartBuiltInMode = false;
    r.arenaStarts = {
        {"first arena: the opening cutscene, then the story event", 0, 0, -1, false, -1,
         {"Cutscene 95/0 then -1/-1, level -9995"}, 1, 0},
        {"first arena restarted: the story event at once", 0, 0, -1, true, -1, {"StoryEvent -9995"},
         0, 0},
        {"the boss arena", 0, 8, -1, false, 22, {"Cutscene 95/3 then -1/-1, level -1"}, 1, 1},
        {"the boss arena restarted: none", 0, 8, -1, true, 22, {}, 0, 1},
        {"another arena: music only", 0, 2, -1, false, -1, {}, 0, 0},
        {"tower, first arena: music only", 1, 0, -1, false, 22, {}, 0, 1},
        {"waves, the boss arena: music only", 2, 8, -1, false, -1, {}, 0, 0},
        {"both due at one start (a lone boss arena first): both asked for, the opening first "
         "(the game plays the first)",
         0, 0, ShipMap::kBossLayer, false, -1,
         {"Cutscene 95/0 then -1/-1, level -9995", "Cutscene 95/3 then -1/-1, level -1"}, 2, 0},
    };
    r.challenges = {{50, 7, 0}, {1000, 11, 0}, {4, 13, 1}};
    r.transitLayer = 13;
    r.fixedCode = 50;
    r.lone = PlaceRow::Lone{1, -1, 4, 13, 0, "The ship", 17};
    return r;
}

PlaceRow dungeon() {
    PlaceRow r{"ShipDungeon", PlaceId::ShipDungeon, shipGame, make<Dungeon>};
    r.ground = 60;
    r.themeFolder = 115;
    r.stage = Rgba(0xf4, 0xff, 0xf0, 255);  // the forest's colours
    r.layerOf = ShipDungeonMap::layerOfArenaCode;
    r.transitOf = ShipDungeonMap::transitOfArenaCode;
    r.codes = {{1, 0, 0}, {50, 2, 0}, {90, 4, 0}, {0, 0, 1},   {2, 0, 1},
               {5, 0, 1}, {51, 0, 1}, {60, 0, 1}, {1000, 0, 1}};
    r.arenaLevel = ShipTest::kFirstDungeon;
    r.arenas = {{0, 640, 0, 0, 11}};
    // The loop sounds stop before each cutscene.
    r.arenaStartLevel = ShipTest::kFirstDungeon;
    r.arenaStartBuiltInMode = false;
    r.arenaStarts = {
        {"quest, an ordinary arena", 0, 0, 0, false, -1, {"Cutscene 98/0 then -1/-1, level -1"}, 1,
         0},
        {"quest, survival with its boss", 0, 0, 4, false, 22,
         {"Cutscene 98/0 then -1/-1, level -1"}, 1, 1},
        {"restarted: music only", 0, 0, 0, true, -1, {}, 0, 0},
        {"the sticks: music only", 0, 0, 2, false, -1, {}, 0, 0},
        {"tower: music only", 1, 0, 0, false, 22, {}, 0, 1},
    };
    // No completion flag.
    r.endBuiltInMode = false;
    r.completes = &AchievementCounters::completeQuestShipCargo;
    r.ends = {
        {"quest, the sticks: cutscene 98/1 first", 0, 11, false, -1, 2,
         {"Cutscene 98/1 then -1/-1, level 12"}, {"stop loop sounds"}, 1, 0},
        {"quest, an ordinary arena: the level", 0, 11, false, -1, 0, {"StartLevel 12"}, {}, 1, 0},
        {"waves, the sticks: the level at once", 2, 11, false, -1, 2, {"StartLevel 12"}, {}, 1, 0},
        {"challenge, the sticks: the cutscene only plays in the quest", 4, 11, false, -1, 2,
         {"Cutscene 98/1 then -1/-1, level 12"}, {"stop loop sounds"}, 1, 0},
        {"challenge, an ordinary arena: the level", 4, 11, false, -1, 0, {"StartLevel 12"}, {}, 1,
         0},
    };
    return r;
}

PlaceRow cargo() {
    PlaceRow r{"ShipCargo", PlaceId::ShipCargo, shipGame, make<Cargo>};
    r.ground = 66;
    r.themeFolder = 115;
    r.stage = Rgba(0xf4, 0xff, 0xf0, 255);  // the forest's colours
    r.heroesFlyIn = true;
    r.arenaLevel = ShipTest::kFirstCargo;
    // Only code 1 fights: the marker is a transit arena.
    r.arenas = {{0, 640, 0, 0, 14}, {640, 1280, 0, 1, 15}, {1280, 1920, 0, 0, 16}};
    // The heroes fly in (their x is not checked).
    r.starts = {
        {"quest: the first entry", 0, 14, false, false, 0, 14, 3, 0, false},
        {"quest: the second entry builds them all and starts there", 0, 16, false, false, 2, 14, 3,
         0, false},
        {"waves: arena 0, the level kept", 2, 16, false, false, 0, 16, 3, 0, false},
        {"tower: arena 0, level 0", 1, 16, false, false, 0, 0, 3, 0, false},
    };
    r.checkStart = [](PlaceSuite&, Map& place, const StartCase&) {
        for (int i = 0; i < place.arenaCount(); ++i) {
            EXPECT_EQ(place.arena(i).layerIndex, 0);
            EXPECT_EQ(place.arena(i).left, 640 * i);
            EXPECT_EQ(place.arena(i).transitFlag, i == 1 ? 1 : 0) << "the marker is a transit";
        }
    };
    // 50 and 90 are transit arenas too.
    r.challenges = {{1, 0, 0}, {50, 0, 1}, {90, 0, 1}};
    r.transitLayer = 0;
    // The closing cutscenes; the stairway marks the hold completed.
    r.endBuiltInMode = false;
    r.endBoss = 22;
    r.completes = &AchievementCounters::completeQuestShipCargo;
    r.beforeEnd = [](PlaceSuite& test, Map& place) {
        place.onArenaStart(2);
        EXPECT_EQ(test.testWorld().sound.theme(), res::Id(115, 1)) << "the boss's theme";
        EXPECT_FALSE(test.anyPosted()) << "an arena start only chooses music";
    };
    r.ends = {
        {"quest: the closing cutscenes", 0, 16, false, -1, -1,
         {"Cutscene 98/2 then 98/3, level 17"}, {"stop loop sounds"}, 3, 0},
        {"waves", 2, 16, false, -1, -1, {"StartLevel 17"}, {}, 3, 0},
    };
    r.lone = PlaceRow::Lone{1, -1, 4, 0, 0, "The ship's cargo hold", 17};
    return r;
}

PlaceRow stairway() {
    PlaceRow r{"Stairway", PlaceId::Stairway, summitGame, make<Stairway>};
    r.ground = 76;
    r.themeFolder = 116;
    r.stage = Rgba(0xf4, 0xff, 0xf0, 255);  // the forest's colours
    r.layerOf = StairwayMap::layerOfArenaCode;
    r.transitOf = StairwayMap::transitOfArenaCode;
    r.codes = {{1, 2, 0},   {2, 4, 0},   {3, 6, 0},  {4, 8, 0},   {5, 8, 0},    {60, 10, 0},
               {50, 12, 0}, {90, 14, 0}, {0, 16, 1}, {51, 16, 1}, {1000, 16, 1}};
    r.arenaLevel = SummitTest::kFirstStairway;
    r.arenas = {{0, 560, 2, 0, 2},
                {560, 1260, 16, 1, 3},
                {1260, 1900, 4, 0, 4},
                {1900, 2600, 16, 1, 5},
                {2600, 3112, 12, 0, 6}};
    r.fixedArena = 4;  // the sticks' landing
    // Reaching the stairway completes the ship cargo.
    r.reached = &AchievementCounters::completeQuestShipCargo;
    r.starts = {
        {"quest: the first landing opens cutscene 101", 0, 2, false, false, 0, 2, 5, -300, false,
         {"Cutscene 101/0 then -1/-1, level -1"}},
        {"quest: the second landing", 0, 4, false, false, 2, 2, 5, 960, false},
        {"quest restarted: no cutscene", 0, 2, true, false, 0, 2, 5, -300, false},
        {"waves: arena 0, the level kept", 2, 6, false, false, 0, 6, 5, -300, false},
        {"tower: arena 0, level 0", 1, 6, false, false, 0, 0, 5, -300, false},
    };
    r.beforeStart = [](PlaceSuite& test, const StartCase&) {
        test.profile().play.xp = 40;
        test.profile().tower.xp = 90;
        test.profile().tower.score = 6;
    };
    // A tower run starts from nothing; its first landing is tower level 1.
    r.checkStart = [](PlaceSuite& test, Map&, const StartCase& c) {
        const Profile& p = test.profile();
        const bool tower = c.mode == 1;
        EXPECT_EQ(p.play.xp, tower ? 0 : 40);
        EXPECT_EQ(p.tower.xp, tower ? 0 : 90);
        EXPECT_EQ(p.tower.score, tower ? 1 : 6);
    };
    // A tower landing counts a tower level and starts its points from nothing.
    r.arenaStartLevel = SummitTest::kFirstStairway;
    r.arenaStarts = {
        {"quest arena 0", 0, 0, -1, false, -1, {"Cutscene 101/0 then -1/-1, level -1"}, 1, 0},
        {"quest arena 0 restarted", 0, 0, -1, true, -1, {}, 0, 0},
        {"quest arena 2", 0, 2, -1, false, 22, {}, 0, 1},
        {"tower landing", 1, 2, -1, false, -1, {}, 0, 0, 6},
        {"tower flight", 1, 3, -1, false, 22, {}, 0, 1},
        {"tower arena 0", 1, 0, -1, false, -1, {}, 0, 0, 6},
    };
    // A challenge plays its code's landing; a two-player level one flight.
    r.challenges = {{50, 12, 0}, {4, 8, 0}};
    r.transitLayer = 16;
    r.fixedCode = 50;
    r.lone = PlaceRow::Lone{1, -1, 4, 16, 0, "The stairway", 11};
    return r;
}

// The grove's cases check the petals over the start arena.
void checkGroveStart(PlaceSuite&, Map& place, const StartCase&) {
    EXPECT_EQ(dynamic_cast<SakuraMap&>(place).effectTimer(), 0);
    // Forty petals over the arena, within the ranges they are drawn from.
    int petals = 0;
    for (int list = 0; list < 2; ++list)
        for (const Particle& petal : place.effectPool()->petals(list)) {
            if (petal.phase == Particle::kFree)
                continue;
            ++petals;
            EXPECT_GE(petal.x, place.currentArenaLeft());
            EXPECT_LE(petal.x, place.currentArenaRight());
            EXPECT_GE(petal.y, 180);
            EXPECT_LE(petal.y, 320);
            EXPECT_GE(petal.flight, 4);
            EXPECT_LE(petal.flight, 6);
        }
    EXPECT_EQ(petals, 40);
}

PlaceRow sakura() {
    PlaceRow r{"Sakura", PlaceId::Sakura, summitGame,
               [](int level, int second) -> std::unique_ptr<Map> {
                   return std::make_unique<Sakura>(level, second, 0, 8);
               }};
    r.ground = 70;
    r.themeFolder = 117;
    r.stage = Rgba(0xf4, 0xff, 0xf0, 255);  // the forest's colours
    r.layerOf = SakuraMap::layerOfArenaCode;
    r.transitOf = SakuraMap::transitOfArenaCode;
    r.codes = {{90, 5, 0}, {1000, 6, 0}, {1, 4, 0},  {0, 4, 1},
               {2, 4, 1},  {5, 4, 1},    {50, 4, 1}, {60, 4, 1}};
    r.arenaLevel = SummitTest::kFirstGrove;
    r.arenas = {{0, 640, 4, 0, 7}, {640, 1280, 4, 1, 8}, {1280, 2000, 5, 0, 9}};
    // Reaching the grove completes the stairway; the grove leaves the retry flag.
    r.reached = &AchievementCounters::completeQuestStairway;
    r.startLeavesRetry = true;
    r.starts = {
        {"quest: the first grove entry", 0, 7, false, false, 0, 7, 3, -300, false},
        {"quest: the third entry starts in the third arena", 0, 9, false, false, 2, 7, 3, 980,
         false},
        {"quest restarted: the flag is left", 0, 9, true, false, 2, 7, 3, 980, false},
        {"waves: arena 0, the level kept", 2, 9, false, false, 0, 9, 3, -300, false},
        {"tower: arena 0, level 0", 1, 9, false, false, 0, 0, 3, -300, false},
    };
    r.checkStart = [](PlaceSuite& test, Map& place, const StartCase& c) {
        EXPECT_EQ(dynamic_cast<SakuraMap&>(place).mapType(), 8);
        checkGroveStart(test, place, c);
    };
    // No arena start of the grove asks for anything.
    r.arenaStartLevel = SummitTest::kFirstGrove;
    r.arenaStarts = {
        {"quest arena 0", 0, 0, -1, false, -1, {}, 0, 0},
        {"quest arena 0 restarted", 0, 0, -1, true, 22, {}, 0, 1},
        {"quest arena 1", 0, 1, -1, false, -1, {}, 0, 0},
        {"waves", 2, 0, -1, false, 22, {}, 0, 1},
        {"tower", 1, 0, -1, false, -1, {}, 0, 0},
    };
    r.lone = PlaceRow::Lone{1, -1, 4, 4, 0, "The cherry grove", 11};
    return r;
}

PlaceRow sakuraBoss() {
    PlaceRow r{"SakuraBoss", PlaceId::SakuraVariant, summitGame,
               [](int level, int) -> std::unique_ptr<Map> {
                   return std::make_unique<SakuraBoss>(level, 1000, 0);
               }};
    r.ground = 70;
    r.themeFolder = 117;
    r.stage = Rgba(0xf4, 0xff, 0xf0, 255);  // the forest's colours
    // Reaching the boss completes the stairway too; the boss's arena clears the retry flag.
    r.reached = &AchievementCounters::completeQuestStairway;
    r.starts = {
        {"the boss: cutscene 104", 0, 10, false, false, 0, 10, 1, -300, false,
         {"Cutscene 104/0 then -1/-1, level -1"}},
        {"the boss restarted: none, the flag cleared", 0, 10, true, false, 0, 10, 1, -300, false},
        {"the boss outside the quest: none", 2, 10, false, false, 0, 10, 1, -300, false},
    };
    r.checkStart = [](PlaceSuite& test, Map& place, const StartCase& c) {
        EXPECT_EQ(dynamic_cast<SakuraMap&>(place).mapType(), 9);
        checkGroveStart(test, place, c);
    };
    r.arenaStartLevel = SummitTest::kBossEntry;
    r.arenaStarts = {
        {"quest arena 0", 0, 0, -1, false, -1, {"Cutscene 104/0 then -1/-1, level -1"}, 1, 0},
        {"quest arena 0 restarted", 0, 0, -1, true, 22, {}, 0, 1},
        {"quest arena 1", 0, 1, -1, false, -1, {}, 0, 0},
        {"waves", 2, 0, -1, false, 22, {}, 0, 1},
        {"tower", 1, 0, -1, false, -1, {}, 0, 0},
    };
    return r;
}

PlaceRow tutorial() {
    PlaceRow r{"Tutorial", PlaceId::Tutorial, tutorialTables, make<TutorialPlace>};
    r.lone = PlaceRow::Lone{1, 4, 0, TutorialMap::kTransitLayer, 0, "The tutorial", 2};
    return r;
}

// clang-format on

template <typename Has>
std::vector<PlaceRow> rowsWith(Has has) {
    std::vector<PlaceRow> out;
    for (const PlaceRow& r : {tutorial(), forest(), village(), port(), ship(), dungeon(), cargo(),
                              stairway(), sakura(), sakuraBoss()})
        if (has(r))
            out.push_back(r);
    return out;
}

std::string rowName(const ::testing::TestParamInfo<PlaceRow>& info) {
    return info.param.name;
}

// ---- Arenas and codes ----

class PlaceArenas : public PlaceSuite {};

TEST_P(PlaceArenas, CodesGiveLayerAndTransitAndArenasLieSideBySide) {
    const PlaceRow& r = row();
    for (const ArenaCode& c : r.codes) {
        EXPECT_EQ(r.layerOf(c.code), c.layer) << c.code;
        EXPECT_EQ(r.transitOf(c.code), c.transit) << c.code;
    }
    profile().upgrades.powerActive[2] = r.arenaThirdPower;
    std::unique_ptr<Map> place = build(r.arenaLevel);
    posted();
    EXPECT_EQ(place->place().id, r.id);
    EXPECT_EQ(place->stageColor(), r.stage);
    EXPECT_EQ(place->groundHeight(), r.ground);
    const int count = static_cast<int>(r.arenas.size());
    ASSERT_EQ(place->arenaCount(), count);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const ArenaRecord& a = place->arena(i);
        EXPECT_EQ(a.left, r.arenas[i].left);
        EXPECT_EQ(a.right, r.arenas[i].right);
        EXPECT_EQ(a.layerIndex, r.arenas[i].layer);
        EXPECT_EQ(a.transitFlag, r.arenas[i].transit);
        EXPECT_EQ(a.entryIndex, r.arenas[i].entry);
    }
    // The camera stands still in one arena at most, never outside the list.
    std::vector<int> arenas = {-1, 20};
    for (int i = 0; i <= count; ++i)
        arenas.push_back(i);
    for (int arena : arenas) {
        MapFields::currentArena(*place) = arena;
        EXPECT_EQ(place->isFixedCameraArena(), arena >= 0 && arena == r.fixedArena) << arena;
        if (r.moreOfArena)
            r.moreOfArena(*place, arena >= 0 && arena < count ? r.arenas[arena].layer : -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceArenas, ::testing::ValuesIn(rowsWith([](const PlaceRow& r) {
                             return !r.arenas.empty();
                         })),
                         rowName);

// ---- Start by mode ----

class PlaceStarts : public PlaceSuite {};

TEST_P(PlaceStarts, StartArenaByMode) {
    const PlaceRow& r = row();
    for (const StartCase& c : r.starts) {
        SCOPED_TRACE(c.name);
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().upgrades.powerActive[2] = c.thirdPower;
        profile().story.resumeCheckpoint = c.restarted;
        if (r.reached)
            profile().achievements.*r.reached = 0;
        if (r.beforeStart)
            r.beforeStart(*this, c);
        world.sound.setTheme(res::Id(1, 1));  // replaced by the place's own when built
        std::unique_ptr<Map> place = build(c.level);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(place->currentArena(), c.arena);
        EXPECT_EQ(place->startedArena(), c.arena);
        EXPECT_EQ(place->levelNumber(), c.levelAfter);
        EXPECT_EQ(place->arenaCount(), c.arenas);
        EXPECT_EQ(profile().upgrades.powerActive[2], c.thirdPowerAfter);
        EXPECT_EQ(profile().story.resumeCheckpoint, c.restarted && r.startLeavesRetry)
            << "the retry flag cleared last, or left";
        if (r.reached) {
            EXPECT_EQ(profile().achievements.*r.reached, c.mode == 0 ? 1 : 0)
                << "reaching the place completes the one before";
        }
        // The hero and the scroll limits on the start arena, on the place's own ground.
        if (!r.heroesFlyIn) {
            EXPECT_EQ(place->heroManager()->heroPosition().x, c.heroX);
            EXPECT_EQ(place->heroManager()->heroPosition().x, place->currentArenaLeft() - 300);
            EXPECT_EQ(place->heroManager()->heroPosition().y, r.ground) << "the place's own ground";
        }
        EXPECT_EQ(place->groundHeight(), r.ground);
        EXPECT_EQ(place->scrollLeftLimit(), place->currentArenaLeft());
        EXPECT_EQ(place->scrollRightLimit(), place->currentArenaRight());
        EXPECT_EQ(place->stageColor(), r.stage);
        EXPECT_EQ(world.sound.theme(), res::Id(r.themeFolder, 0)) << "chosen when built";
        if (r.checkStart)
            r.checkStart(*this, *place, c);
        posted();
    }
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceStarts, ::testing::ValuesIn(rowsWith([](const PlaceRow& r) {
                             return !r.starts.empty();
                         })),
                         rowName);

// ---- Arena starts ----

class PlaceArenaStarts : public PlaceSuite {};

TEST_P(PlaceArenaStarts, PostsStopsAndTheme) {
    const PlaceRow& r = row();
    for (const ArenaStartCase& c : r.arenaStarts) {
        SCOPED_TRACE(c.name);
        profile().play.gameMode =
            r.arenaStartBuiltInMode ? static_cast<GameMode>(c.mode) : GameMode::Quest;
        std::unique_ptr<Map> place = build(r.arenaStartLevel);
        posted();
        std::vector<std::string> log;
        recordHeroesAndPool(*place, log, c.boss);
        if (r.beforeArenaStart)
            r.beforeArenaStart(*this, *place, c);
        else if (c.layer >= 0)
            MapFields::arenas(*place)[c.arena].layerIndex = c.layer;
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().story.resumeCheckpoint = c.restarted;
        profile().tower.score = 5;
        profile().play.xp = 30;
        place->onArenaStart(c.arena);
        if (!r.arenaStartBuiltInMode)
            profile().play.gameMode = GameMode::Quest;
        EXPECT_EQ(profile().story.resumeCheckpoint, c.restarted && !r.arenaStartClearsRetry)
            << "cleared at every arena start, or left";
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(log, Calls(static_cast<size_t>(c.stops), "stop loop sounds"));
        EXPECT_EQ(world.sound.theme(), res::Id(r.themeFolder, static_cast<uint16_t>(c.theme)));
        EXPECT_EQ(profile().tower.score, c.towerLevel);
        EXPECT_EQ(profile().play.xp, c.towerLevel == 5 ? 30 : 0) << "a new level's points";
    }
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceArenaStarts,
                         ::testing::ValuesIn(rowsWith([](const PlaceRow& r) {
                             return !r.arenaStarts.empty();
                         })),
                         rowName);

// ---- One-arena modes ----

class PlaceOneArenaModes : public PlaceSuite {};

TEST_P(PlaceOneArenaModes, AChallengesCodeAloneAndATwoPlayerTransitArena) {
    const PlaceRow& r = row();
    for (const ArenaCode& c : r.challenges) {
        SCOPED_TRACE(c.code);
        profile().play.gameMode = GameMode::Challenge;
        profile().play.challengeIndex = 0;
        tables().challenges[0].arena = c.code;
        std::unique_ptr<Map> challenge = build(0, 0);
        ASSERT_EQ(challenge->arenaCount(), 1);
        EXPECT_EQ(challenge->arena(0).layerIndex, c.layer);
        EXPECT_EQ(challenge->arena(0).transitFlag, c.transit);
        EXPECT_EQ(challenge->arena(0).entryIndex, 0);
        EXPECT_EQ(challenge->isFixedCameraArena(), c.code == r.fixedCode);
        if (r.moreOfArena)
            r.moreOfArena(*challenge, c.layer);
        posted();
    }
    profile().play.gameMode = GameMode::TwoPlayerLevel;
    std::unique_ptr<Map> shared = build(0, 0);
    ASSERT_EQ(shared->arenaCount(), 1);
    EXPECT_EQ(shared->arena(0).layerIndex, r.transitLayer);
    EXPECT_EQ(shared->arena(0).transitFlag, 1);
    EXPECT_EQ(shared->arena(0).entryIndex, 0);
    posted();
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceOneArenaModes,
                         ::testing::ValuesIn(rowsWith([](const PlaceRow& r) {
                             return !r.challenges.empty();
                         })),
                         rowName);

// ---- End by mode ----

class PlaceEnds : public PlaceSuite {};

TEST_P(PlaceEnds, LeavingAnArenaByMode) {
    const PlaceRow& r = row();
    for (const EndCase& c : r.ends) {
        SCOPED_TRACE(c.name);
        profile().play.gameMode =
            r.endBuiltInMode ? static_cast<GameMode>(c.mode) : GameMode::Quest;
        profile().upgrades.powerActive[2] = c.thirdPower;
        std::unique_ptr<Map> place = build(c.level);
        posted();
        std::vector<std::string> log;
        recordHeroesAndPool(*place, log, r.endBoss);
        if (r.beforeEnd)
            r.beforeEnd(*this, *place);
        if (c.layer >= 0)
            MapFields::arenas(*place)[0].layerIndex = c.layer;
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().achievements.*r.completes = 0;
        MapFields::currentArena(*place) = c.fromArena >= 0 ? c.fromArena : place->arenaCount() - 1;
        MapFields::arenaFinished(*place) = true;
        place->goToNextArena();
        EXPECT_FALSE(place->arenaFinished());
        EXPECT_EQ(place->currentArena(), c.arenaAfter);
        EXPECT_EQ(profile().achievements.*r.completes, c.completed);
        EXPECT_EQ(anyPosted(), !c.calls.empty());
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(log, c.heroes) << "the loop sounds stop before a cutscene";
        if (!c.calls.empty()) {
            // Called again while the map waits: the same level, the index kept.
            place->goToNextArena();
            EXPECT_EQ(place->currentArena(), c.arenaAfter);
            EXPECT_EQ(calls(), c.calls);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceEnds, ::testing::ValuesIn(rowsWith([](const PlaceRow& r) {
                             return !r.ends.empty();
                         })),
                         rowName);

// ---- A table without the place's entries ----

class PlaceWithoutEntries : public PlaceSuite {};

TEST_P(PlaceWithoutEntries, PlaysOneTransitArenaAndSaysSo) {
    const PlaceRow::Lone& lone = *row().lone;
    for (ArenaTable& t : tables().arenaTables) {
        const int n = lone.entries < 0 ? t.entryCount : lone.entries;
        for (int i = 0; i < n; ++i)
            t.entries[i].group = lone.group;
    }
    LogCapture log;
    std::unique_ptr<Map> place = build(lone.level);
    EXPECT_EQ(arenaErrors(log), 1) << log.text();
    const std::string error = std::string(lone.who) + " has no arena among the " +
                              std::to_string(lone.among) +
                              " entries of table 0; playing one transit arena";
    EXPECT_TRUE(log.has("ERROR", error)) << log.text();
    ASSERT_EQ(place->arenaCount(), 1);
    EXPECT_EQ(place->arena(0).layerIndex, lone.layer);
    EXPECT_EQ(place->arena(0).transitFlag, 1);
    EXPECT_EQ(place->currentArena(), 0);
    EXPECT_EQ(place->currentArenaLeft(), place->arena(0).left - lone.widen);
    EXPECT_EQ(place->currentArenaRight(), place->arena(0).right + lone.widen);
    place->update(1.0f / 30);
    posted();
}

INSTANTIATE_TEST_SUITE_P(
    Places, PlaceWithoutEntries,
    ::testing::ValuesIn(rowsWith([](const PlaceRow& r) { return r.lone.has_value(); })), rowName);

}  // namespace
}  // namespace vosk::test
