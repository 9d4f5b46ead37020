#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/config.h"
#include "engine/render/color_quad_drawable.h"
#include "engine/scene/composition.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "game/app/arena_table_reader.h"
#include "game/app/csv_reader.h"
#include "game/app/game_random.h"
#include "game/maps/bamboo_forest_map.h"
#include "game/maps/map_frame_test_support.h"
#include "game/maps/map_test_support.h"
#include "game/maps/world_context_test_support.h"
#include "tests/support/log_capture.h"

namespace vosk::test {

// An arena code with the layer and the transit flag a place gives it.
struct ArenaCode {
    int code, layer, transit;
};

// The base's protected fields on any place, for tests that hold a place as a Map.
class MapFields : public Map {
  public:
    static std::unique_ptr<ArenaRecord[]>& arenas(Map& m) { return m.*&MapFields::arenas_; }
    static int& arenaCount(Map& m) { return m.*&MapFields::arenaCount_; }
    static int& currentArena(Map& m) { return m.*&MapFields::currentArena_; }
    static bool& arenaFinished(Map& m) { return m.*&MapFields::arenaFinished_; }
    static std::unique_ptr<HeroManager>& heroes(Map& m) { return m.*&MapFields::heroManager_; }
    static std::unique_ptr<ActorPool>& actors(Map& m) { return m.*&MapFields::actorManager_; }
};

// Gives a place a hero manager that notes its calls into log and a recording pool whose boss
// is of the type given.
inline void recordHeroesAndPool(Map& place, std::vector<std::string>& log, int boss) {
    auto* heroes = new FakeHeroManager;
    heroes->noteTo = &log;
    MapFields::heroes(place).reset(heroes);
    auto* pool = new RecordingPool(&place, nullptr);
    pool->boss = boss;
    MapFields::actors(place).reset(pool);
}

// The ERROR lines about arenas in a log.
inline int arenaErrors(LogCapture& log) {
    int errors = 0;
    for (const std::string& line : log.lines())
        errors += line.rfind("[ERROR]", 0) == 0 && line.find("arena") != std::string::npos;
    return errors;
}

// The lower edges of a layer's indexed quads (its spawn areas): {left, bottom, width} in layer
// coordinates.
struct Quad {
    float left, bottom, width;
};
inline std::vector<Quad> spawnQuads(const Node& layer, float halfWidth, float halfHeight) {
    std::vector<Quad> out;
    for (const Node& child : layer.children()) {
        const auto* quad = dynamic_cast<const ColorQuadDrawable*>(child.drawable.get());
        if (quad && quad->indexed())
            out.push_back({child.x - child.scaleX / 2 + halfWidth,
                           child.y - child.scaleY / 2 + halfHeight, child.scaleX});
    }
    return out;
}
inline std::vector<Quad> spawnQuads(const Composition& layer) {
    std::unique_ptr<Node> node = createNode(layer, Placement{});
    return spawnQuads(*node, layer.width / 2.0f, layer.height / 2.0f);
}

// The story table for EASY as the build wrote it.
inline std::unique_ptr<ArenaTable> builtStoryTable() {
    const std::vector<uint8_t> bytes = builtFile("story_easy.csv");
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    CsvReader csv(in, "story_easy.csv");
    auto table = std::make_unique<ArenaTable>();
    readArenaTable(ArenaVariant::Story, csv, *table, processRandom());
    return table;
}

// Copies built packs by number into a test's bundle.
inline void writeBuiltPacks(res::packtest::TempBundle& bundle,
                            std::initializer_list<const char*> packs) {
    for (const char* pack : packs)
        bundle.writeFile(pack, "mp", builtFile(std::string(pack) + ".mp"));
}

// Gives every arena table of the game the entries listed and, unless rows is 0, that many wave
// rows of one skipper each, numbered from 4 (the other rows are left as they are).
inline void setArenaTables(GameTables& tables, const std::vector<ArenaEntry>& entries, int rows) {
    for (ArenaTable& t : tables.arenaTables) {
        t.entryCount = static_cast<int>(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            t.entries[i] = entries[i];
        if (rows == 0)
            continue;
        t.rowCount = rows;
        for (int r = 0; r < rows; ++r) {
            t.rows[r][0] = static_cast<float>(4 + r);
            t.rows[r][2] = 1;  // one skipper
        }
    }
}

// The bamboo forest with its fields open to tests.
class ForestPlace : public BambooForestMap {
  public:
    using BambooForestMap::BambooForestMap;
    // Built on the test's context unless one is named.
    template <typename... Args>
    explicit ForestPlace(Args&&... args)
        : BambooForestMap(testWorldContext(), std::forward<Args>(args)...) {}
    using Map::actorManager_;
    using Map::arenaCount_;
    using Map::arenaFinished_;
    using Map::arenas_;
    using Map::currentArena_;
    using Map::heroManager_;
    using Map::levelNumber_;
    using Map::stageColor_;
    using Map::waveCount_;
};

// A world over the built scenery, hint clips, themes and tuning, with a story table of
// tutorial entries, the forest's entries (markers between them, a boss arena last) and a
// village entry (on a TestWorld or, for the level's tests, a game application: see MapTestOn).
template <class World>
class ForestTestOn : public MapTestOn<World> {
  protected:
    ForestTestOn() {
        writeBuiltPacks(this->bundle, {"9", "10", "109", "111"});
        for (const char* file : {"config_hero.xml", "config_maps.xml"}) {
            const std::vector<uint8_t> xml = builtFile(file);
            std::istringstream in(std::string(xml.begin(), xml.end()));
            ConfigRegistry::instance().load(in);
        }
        const std::vector<ArenaEntry> entries = {{1, 0, 1},    {2, 0, 2}, {3, 0, 3}, {4, 1, 1},
                                                 {0, 1, 0},    {5, 1, 2}, {0, 1, 0}, {6, 1, 3},
                                                 {7, 1, 1000}, {8, 2, 1}};
        setArenaTables(this->tables(), entries, 5);
        this->profile().powers.unlockLevel = 5;
        this->profile().upgrades.powerActive[2] = false;
        this->context().overrideSpriteColour() = false;
    }

    // Whether the world has asked for a screen.
    bool anyPosted() { return screenEventPending(this->context()); }

    // The screens the world asked for since the last look, e.g. "StartLevel 7"; with followers
    // a cutscene tells what follows it, e.g. "Cutscene 89/0 then 89/1, level -1".
    std::vector<std::string> posted(bool followers = false) {
        std::vector<std::string> then;
        for (const WorldEvent& e : this->context().events().pending())
            if (const auto* c = std::get_if<WorldEvent::Cutscene>(&e.payload))
                then.push_back(" then " + std::to_string(c->nextFolder) + "/" +
                               std::to_string(c->nextPart) + ", level " + std::to_string(c->next));
        std::vector<std::string> out = takeScreenEvents(this->context());
        for (size_t i = 0, c = 0; followers && i < out.size(); ++i)
            if (out[i].compare(0, 9, "Cutscene ") == 0)
                out[i] += then[c++];
        return out;
    }

    // The screens asked for since the last look (see posted); a cutscene with what follows it,
    // e.g. "Cutscene 89/0 then 89/1, level -1".
    std::vector<std::string> calls() { return posted(true); }
};
using ForestTest = ForestTestOn<WorldTest>;

}  // namespace vosk::test
