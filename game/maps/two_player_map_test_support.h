#pragma once

// The sixteen two-player classes of the places, over the places' packs and a co-operative
// table whose entries name the survival arena (code 90): entry 0 of arena number 1 (one
// wave), entry 1 of arena number 2 (two waves). Each place's record carries a stage colour of
// its own, so a map shows which record it read.

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "game/maps/bamboo_forest_map.h"
#include "game/maps/later_places_test_support.h"
#include "game/maps/port_map.h"
#include "game/maps/sakura_map.h"
#include "game/maps/ship_cargo_map.h"
#include "game/maps/ship_dungeon_map.h"
#include "game/maps/ship_map.h"
#include "game/maps/stairway_map.h"
#include "game/maps/village_map.h"

namespace vosk::test {

// A two-player class whose frame steps are noted: the place's own steps, then what its
// update hands to the recording heroes and pool.
template <class Place>
class Scripted : public OpenPlace<Place> {
  public:
    using OpenPlace<Place>::OpenPlace;

    void updateLayers(float dt) override {
        note("layers", dt);
        Place::updateLayers(dt);
    }
    void updatePlace(float dt) override {
        note("place", dt);
        Place::updatePlace(dt);
    }
    void updateWaves(float dt) override {
        note("waves", dt);
        Place::updateWaves(dt);
    }
    std::vector<std::string>* script = nullptr;

  private:
    void note(const char* step, float dt) {
        if (script)
            script->push_back(std::string(step) + " " + num(dt));
    }
};

// One two-player class: how to build it (Scripted) and put recording parts in it, its record
// and its stage colour there, and its place test.
struct TwoPlayerClass {
    MapClass kind;
    std::unique_ptr<Map> (*make)(int level, int arena);
    void (*record)(Map& map, HeroManager* heroes, ActorPool* pool,
                   std::vector<std::string>* script);
    const char* config;
    Rgba stage;
    PlaceId place;
    bool guest;
    bool logs;
};

template <class C>
std::unique_ptr<Map> makeScripted(int level, int arena) {
    return std::make_unique<Scripted<C>>(level, arena);
}

template <class C>
void recordParts(Map& map, HeroManager* heroes, ActorPool* pool, std::vector<std::string>* script) {
    auto& open = static_cast<Scripted<C>&>(map);
    if (heroes)
        open.heroManager_.reset(heroes);
    if (pool)
        open.actorManager_.reset(pool);
    open.script = script;
}

template <class C>
constexpr TwoPlayerClass twoPlayerClass(MapClass kind, const char* config, Rgba stage,
                                        PlaceId place, bool logs = true) {
    return {kind, &makeScripted<C>, &recordParts<C>, config, stage, place, C::kGuest, logs};
}

#define VOSK_PAIR(Place, config, r, id, logs)                                                \
    twoPlayerClass<Place##MultiplayerServer>(MapClass::Place##MultiplayerServer, config,     \
                                             Rgba(r, 1, 2, 255), PlaceId::id, logs),         \
        twoPlayerClass<Place##MultiplayerClient>(MapClass::Place##MultiplayerClient, config, \
                                                 Rgba(r, 1, 2, 255), PlaceId::id, logs)

inline const std::vector<TwoPlayerClass>& twoPlayerClasses() {
    static const std::vector<TwoPlayerClass> classes = {
        VOSK_PAIR(BambooForestMap, "config_bamboo_forest", 0x10, BambooForest, true),
        VOSK_PAIR(VillageMap, "config_village", 0x20, Village, true),
        VOSK_PAIR(PortMap, "config_port", 0x30, Port, true),
        VOSK_PAIR(ShipMap, "config_ship", 0x40, Ship, true),
        VOSK_PAIR(ShipDungeonMap, "config_ship_dungeon", 0x50, ShipDungeon, false),
        VOSK_PAIR(ShipCargoMap, "config_ship_cargo", 0x60, ShipCargo, true),
        VOSK_PAIR(StairwayMap, "config_stairway", 0x70, Stairway, true),
        VOSK_PAIR(SakuraMap, "config_sakura", 0x80, Sakura, true),
    };
    return classes;
}

#undef VOSK_PAIR

// The later places' world with the two-player classes' records and the co-operative table (on a
// TestWorld or, for the level's tests, a game application: see MapTestOn).
template <class World>
class TwoPlayerMapTestOn : public PlacesTestOn<World> {
  protected:
    static constexpr int kSlot = 6;  // the co-operative game's table

    TwoPlayerMapTestOn() {
        for (const char* pack : {"19", "22", "25", "114", "115", "28", "31", "116", "117"})
            this->bundle.writeFile(pack, "mp", builtFile(std::string(pack) + ".mp"));
        std::string xml = "<configs>";
        for (const TwoPlayerClass& c : twoPlayerClasses()) {
            char colour[8];
            std::snprintf(colour, sizeof colour, "%02x0102", c.stage.r);
            xml += std::string("<config name=\"") + c.config + "\"><field name=\"stage_color\">" +
                   colour + "</field><field name=\"map_ground_height\">" +
                   std::to_string(groundOf(c)) + "</field></config>";
        }
        std::istringstream in(xml + "</configs>");
        ConfigRegistry::instance().load(in);

        ArenaTable& t = this->tables().arenaTables[kSlot];
        t = ArenaTable();
        t.entryCount = 2;
        t.entries[0] = {1, 1, 90};
        t.entries[1] = {2, 1, 90};
        t.rowCount = 3;
        const float numbers[] = {1, 2, 2};
        for (int r = 0; r < 3; ++r) {
            t.rows[r][0] = numbers[r];
            t.rows[r][2] = 2;  // two skippers at the start
        }
        this->profile().play.gameMode = GameMode::Coop;
    }
    ~TwoPlayerMapTestOn() override {
        // The built records again for the tests after this one.
        const std::vector<uint8_t> xml = builtFile("config_maps.xml");
        std::istringstream in(std::string(xml.begin(), xml.end()));
        ConfigRegistry::instance().load(in);
    }

    // Each record's ground height, as the fixture sets it: 31 to 38.
    static int groundOf(const TwoPlayerClass& c) { return 30 + c.stage.r / 16; }

    // This world plays the side the class is.
    void playAs(const TwoPlayerClass& c) {
        TwoPlayerState& match = this->matchState();
        match.role_ = c.guest ? TwoPlayerRole::Guest : TwoPlayerRole::Host;
        match.host_ = !c.guest;
        match.multiplayerActive_ = true;
    }
    // Three frames of two records each in the world-state queue, its capacity 7.
    void fillQueue() {
        TwoPlayerState& match = this->matchState();
        match.resetFrameQueue();
        WorldStateRecord records[2] = {};
        for (int i = 0; i < 3; ++i)
            match.queueFrame(records, 2);
        match.frameQueueCapacity_ = 7;
    }
    void expectQueueEmpty() {
        TwoPlayerState& match = this->matchState();
        EXPECT_EQ(match.frameQueueCount_, 0);
        EXPECT_EQ(match.frameQueueCapacity_, 25);
        for (int count : match.frameRecordCounts_)
            EXPECT_EQ(count, 0);
    }
};
using TwoPlayerMapTest = TwoPlayerMapTestOn<WorldTest>;

}  // namespace vosk::test
