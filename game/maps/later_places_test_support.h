#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/maps/bamboo_forest_test_support.h"
#include "game/maps/port_map.h"
#include "game/maps/village_map.h"
#include "game/maps/world_context_test_support.h"

namespace vosk::test {

// A place with its fields open to tests; it notes the layers it draws while drawn is on.
template <class Place>
class OpenPlace : public Place {
  public:
    using Map::actorManager_;
    using Map::arenaCount_;
    using Map::arenas_;
    using Map::currentArena_;
    using Map::effectPool_;
    using Map::heroManager_;
    using Map::layers_;
    using Map::screenWidth_;
    using Map::scrollLeftLimit_;
    using Map::scrollRightLimit_;
    using Map::spawnCount_;
    using Place::Place;
    // Built on the test's context unless one is named.
    template <typename... Args>
    explicit OpenPlace(Args&&... args) : Place(testWorldContext(), std::forward<Args>(args)...) {}

    struct Drawn {
        int layer;
        float x, y;
        bool operator==(const Drawn& o) const { return layer == o.layer && x == o.x && y == o.y; }
    };
    void drawLayer(int index, const Vec2<float>& position, const Transform& t) override {
        if (noting)
            drawn.push_back({index, position.x, position.y});
        Place::drawLayer(index, position, t);
    }
    bool noting = false;
    std::vector<Drawn> drawn;
};
using Village = OpenPlace<VillageMap>;
using Port = OpenPlace<PortMap>;

// The forest's game with the village's and the port's packs, and a story table of one tutorial
// and one forest entry, then the village's entries (codes 1, 50, 5, 1000, markers between them)
// and the port's (codes 1, 2, 1000).
class PlacesTest : public ForestTest {
  protected:
    static constexpr int kFirstVillage = 2;
    static constexpr int kFirstPort = 9;

    PlacesTest() {
        for (const char* pack : {"13", "15", "16", "112", "113"})
            bundle.writeFile(pack, "mp", builtFile(std::string(pack) + ".mp"));
        const ArenaEntry entries[] = {{1, 0, 1}, {4, 1, 1},  {5, 2, 1}, {0, 2, 0},    {6, 2, 50},
                                      {0, 2, 0}, {7, 2, 5},  {0, 2, 0}, {8, 2, 1000}, {9, 3, 1},
                                      {0, 3, 0}, {10, 3, 2}, {0, 3, 0}, {11, 3, 1000}};
        for (ArenaTable& t : app->tables().arenaTables) {
            t.entryCount = 14;
            for (int i = 0; i < 14; ++i)
                t.entries[i] = entries[i];
            t.rowCount = 8;
            for (int r = 0; r < 8; ++r) {
                t.rows[r][0] = static_cast<float>(4 + r);
                t.rows[r][2] = 1;  // one skipper
            }
        }
        profile().play.gameMode = GameMode::Quest;
    }

    // The screens asked for since the last look (see posted); a cutscene with what follows it,
    // e.g. "Cutscene 89/0 then 89/1, level -1".
    std::vector<std::string> calls() { return posted(true); }

    // A place built in each case's mode at its level (before sets the rest up): the start
    // arena and level number, the arena count, the quest achievement reaching the place
    // completes (in the quest alone) and the heroes on the place's own ground; check adds the
    // place's own.
    struct StartRules {
        int arenaCount;
        int AchievementCounters::*reached;
        float ground;
    };
    template <class P, class Case, class Before, class Check>
    void checkStartsByMode(const StartRules& rules, const std::vector<Case>& cases, Before before,
                           Check check) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            profile().play.gameMode = static_cast<GameMode>(c.mode);
            profile().achievements.*rules.reached = 0;
            before(c);
            P place(c.level, 1);
            EXPECT_EQ(place.currentArena(), c.arena);
            EXPECT_EQ(place.levelNumber(), c.levelAfter);
            EXPECT_EQ(place.arenaCount(), rules.arenaCount);
            EXPECT_EQ(profile().achievements.*rules.reached, c.mode == 0 ? 1 : 0)
                << "reaching the place completes the one before";
            EXPECT_EQ(place.heroManager()->heroPosition().y, rules.ground)
                << "the place's own ground";
            check(place, c);
        }
    }

    // In a challenge each code's arena alone, checked further by more; in a two-player level
    // one transit arena on the place's transit layer.
    template <class P, class More>
    void checkOneArenaModes(const std::vector<ArenaCode>& challenges, int transitLayer, More more) {
        for (const ArenaCode& c : challenges) {
            SCOPED_TRACE(c.code);
            profile().play.gameMode = GameMode::Challenge;
            profile().play.challengeIndex = 0;
            app->tables().challenges[0].arena = c.code;
            P challenge(0, 0);
            ASSERT_EQ(challenge.arenaCount(), 1);
            EXPECT_EQ(challenge.arena(0).layerIndex, c.layer);
            EXPECT_EQ(challenge.arena(0).transitFlag, c.transit);
            more(challenge, c);
            posted();
        }
        profile().play.gameMode = GameMode::TwoPlayerLevel;
        P shared(0, 0);
        ASSERT_EQ(shared.arenaCount(), 1);
        EXPECT_EQ(shared.arena(0).layerIndex, transitLayer);
        EXPECT_EQ(shared.arena(0).transitFlag, 1);
        posted();
    }

    // One arena start: in a mode, on an arena given a layer (-1: its own), restarted or not,
    // with a boss on the field (-1: none); what it asks for, how often the heroes' loop sounds
    // stop and the theme of the place's folder it plays.
    struct ArenaStart {
        const char* name;
        int mode;
        int arena, layer;
        bool restarted;
        int boss;
        std::vector<std::string> calls;
        int stops;
        int theme;
    };
    // How a place's arena-start test builds it.
    struct ArenaStarts {
        int level;
        uint16_t themeFolder;
        // Built in the case's mode; else built in the quest, the mode set for the start alone.
        bool builtInMode;
        // Every arena start clears the restart flag.
        bool clearsRestart;
    };
    // Each case's start on a place built afresh.
    template <class P>
    void checkArenaStarts(const ArenaStarts& how, const std::vector<ArenaStart>& cases) {
        for (const ArenaStart& c : cases) {
            SCOPED_TRACE(c.name);
            profile().play.gameMode =
                how.builtInMode ? static_cast<GameMode>(c.mode) : GameMode::Quest;
            P place(how.level, 1);
            posted();
            std::vector<std::string> log;
            recordHeroesAndPool(place, log, c.boss);
            if (c.layer >= 0)
                place.arenas_[c.arena].layerIndex = c.layer;
            profile().play.gameMode = static_cast<GameMode>(c.mode);
            profile().story.resumeCheckpoint = c.restarted;
            place.onArenaStart(c.arena);
            if (!how.builtInMode)
                profile().play.gameMode = GameMode::Quest;
            if (how.clearsRestart) {
                EXPECT_FALSE(profile().story.resumeCheckpoint) << "cleared at every arena start";
            }
            EXPECT_EQ(calls(), c.calls);
            EXPECT_EQ(log,
                      std::vector<std::string>(static_cast<size_t>(c.stops), "stop loop sounds"));
            EXPECT_EQ(app->themePlayer().theme(),
                      res::Id(how.themeFolder, static_cast<uint16_t>(c.theme)));
        }
    }
};

}  // namespace vosk::test
