/*
 * Drives a map's arena flow through a FramePlace, whose log collects lines such as "clear",
 * "finish arena" or "enter arena 0" and whose pool records spawns. The fixture fills every mode's
 * arena table alike, and place() builds a map over the four fixed arenas in a chosen mode, arena
 * and level. Mode numbers follow the case names: 0 quest, 1 tower, 2 waves, 4 challenge, 6
 * two-player level. Each test calls one flow step (onWavesFinished, prepareNextArena,
 * goToNextArena or startNextLevel) and checks the log, arena index, scroll limits, profile fields
 * and the screen events posted. posted() drains those events, so tests call it to keep one case's
 * posts out of the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/game_random.h"
#include "game/maps/map_frame_test_support.h"
#include "game/maps/world_context_test_support.h"

namespace vosk::test {
namespace {

using Log = std::vector<std::string>;

// Four arenas: two ordinary ones, a transit arena, and the last.
const std::vector<ArenaRecord> kArenas = {
    {0, 480, 0, 0, 1}, {480, 1120, 0, 0, 2}, {1120, 1680, 0, 1, 0}, {1680, 2400, 0, 0, 2}};

class ArenaFlowTest : public MapTest {
  protected:
    // Every mode slot gets the same table, so the cases do not depend on which slot a mode uses.
    // Row 0 is keyed 6 and its first group starts two enemies; entry 2, used by arenas 1 and 3,
    // leads to that row, so preparing arena 1 shows up as two "4 placed" lines.
    ArenaFlowTest() {
        for (ArenaTable& t : tables().arenaTables) {
            t.entryCount = 20;
            t.entries[1] = {5, 1, 1};
            t.entries[2] = {6, 1, 2};
            t.rowCount = 1;
            t.rows[0][0] = 6;
            t.rows[0][2] = 2;  // two skippers
        }
        // The grant level the cases cross: level plus arena index must exceed 5, so level 4 in
        // arena 3 (7) passes and level 2 in arena 3 (5) does not.
        profile().powers.unlockLevel = 5;
    }
    // The mode is written to the profile before the map is built, since the flow reads it on each
    // call. The arena list comes straight from kArenas, and the log starts empty.
    std::unique_ptr<FramePlace> place(int mode, int arena, int level = 4) {
        profile().play.gameMode = static_cast<GameMode>(mode);
        auto p = std::make_unique<FramePlace>();
        p->runArenaFlow = true;
        p->runWaves = true;
        p->setArenas(kArenas);
        p->currentArena_ = arena;
        p->levelNumber_ = level;
        p->log.clear();
        return p;
    }
    // The screens the world asked for since the last look, e.g. "StartLevel 7".
    std::vector<std::string> posted() { return takeScreenEvents(world.context()); }
};

TEST_F(ArenaFlowTest, WavesFinishedByMode) {
    struct Case {
        const char* name;
        int mode;
        int arena;
        bool bamboo;
        bool unavailable;
        int level;
        Log log;  // of the first call
        bool banner;
        bool finished;
        std::vector<std::string> posts;
    };
    const Case cases[] = {
        {"challenge only finishes the arena",
         4,
         0,
         false,
         false,
         4,
         {"finish arena"},
         false,
         false,
         {}},
        {"two-player level too", 6, 1, false, false, 4, {"finish arena"}, false, false, {}},
        {"quest: checkpoint, banner, next arena prepared",
         0,
         0,
         false,
         false,
         4,
         {"clear", "4 placed", "4 placed", "finish arena"},
         true,
         true,
         {}},
        {"quest, before a transit arena: prepared later",
         0,
         1,
         false,
         false,
         4,
         {"clear", "finish arena"},
         true,
         true,
         {}},
        {"quest, in the transit arena: no banner",
         0,
         2,
         false,
         false,
         4,
         {"clear", "4 placed", "4 placed", "finish arena"},
         false,
         true,
         {}},
        {"waves: no checkpoint",
         2,
         0,
         false,
         false,
         4,
         {"clear", "4 placed", "4 placed", "finish arena"},
         false,
         true,
         {}},
        {"forest's last arena past the grant level: chapter summary",
         0,
         3,
         true,
         false,
         4,
         {"clear", "finish arena"},
         true,
         true,
         {"ChapterSummary 1"}},
        {"forest's last arena up to the grant level: none",
         0,
         3,
         true,
         false,
         2,
         {"clear", "finish arena"},
         true,
         true,
         {}},
        {"another place's last arena: none",
         0,
         3,
         false,
         false,
         4,
         {"clear", "finish arena"},
         true,
         true,
         {}},
        {"forest's last arena with the hero away: on at once",
         0,
         3,
         true,
         true,
         4,
         {"next arena", "clear", "finish arena"},
         true,
         true,
         {"StartLevel 8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = place(c.mode, c.arena, c.level);
        // PlaceId::None stands for any other place, whose last arena posts no chapter summary.
        p->setPlace(c.bamboo ? PlaceId::BambooForest : PlaceId::None);
        p->heroes->unavailable = c.unavailable;
        p->heroes->health = 0.75f;
        // -1 marks the checkpoint as untouched, so the checks below see whether the call wrote it.
        profile().story.checkpointHealth = -1;
        p->onWavesFinished();
        Log log = p->log;
        // Spawns show up as "code placed/in" lines.
        Log spawns;
        for (const auto& s : p->pool->spawns)
            spawns.push_back(std::to_string(s.code) + (s.enter ? " in" : " placed"));
        Log merged;
        for (const std::string& line : log) {
            merged.push_back(line);
            // Spawns happen in prepareNextArena right after the pool is cleared, so they are
            // spliced in after "clear" to read in call order.
            if (line == "clear")
                merged.insert(merged.end(), spawns.begin(), spawns.end());
        }
        EXPECT_EQ(merged, c.log);
        // A banner shows as a positive timer fraction. It starts only in quest mode and only
        // outside a transit arena.
        EXPECT_EQ(p->timerFraction() > 0, c.banner);
        EXPECT_EQ(p->arenaFinished(), c.finished);
        // With the hero available, quest mode stores the hero's health as the checkpoint; with the
        // hero away it is overwritten with 0 health and full power.
        if (c.mode == 0 && !c.unavailable) {
            EXPECT_EQ(profile().story.checkpointHealth, 0.75f);
        }
        if (c.unavailable) {
            EXPECT_EQ(profile().story.checkpointHealth, 0.0f);
            EXPECT_EQ(profile().story.checkpointPowerLevel, 100.0f);
        }
        EXPECT_EQ(posted(), c.posts);

        // Steps that run once per arena do not run again.
        if (c.finished && !c.unavailable) {
            // The banner is zeroed so the repeat call shows it does not start again.
            p->log.clear();
            p->bannerTime_ = 0;
            p->onWavesFinished();
            EXPECT_EQ(p->log, Log{"finish arena"});
            EXPECT_EQ(p->timerFraction(), 0);
            // The chapter-summary case posts its summary on the repeat call too; draining here
            // keeps it out of the next case.
            posted();
        }
    }
}

TEST_F(ArenaFlowTest, TowerWrapsItsArenasAndEndsAFloorOnce) {
    // Tower in arena 3, the last of four: finishing it moves every arena right by d = 2400 - 480 =
    // 1920, so arena 0 becomes 1920..2400, and the index wraps to 0.
    auto p = place(1, 3);
    profile().tower.heroDown = true;
    profile().play.xp = 8;
    p->heroes->health = 0.25f;
    p->heroes->afterCombo = 0.75f;
    p->onWavesFinished();
    EXPECT_EQ(p->currentArena(), 0);
    const float d = 2400 - 480;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p->arena(i).left, kArenas[static_cast<size_t>(i)].left + d) << i;
        EXPECT_EQ(p->arena(i).right, kArenas[static_cast<size_t>(i)].right + d) << i;
    }
    EXPECT_EQ(p->scrollLeftLimit(), 0 + d);
    // The right limit reaches two arenas ahead: arena 2's right, 1680 + 1920.
    EXPECT_EQ(p->scrollRightLimit(), 1680 + d) << "two arenas on";
    EXPECT_FALSE(profile().tower.heroDown);
    EXPECT_EQ(profile().tower.healthRatio, 0.25f);
    EXPECT_EQ(profile().tower.healthAfter, 0.75f);
    EXPECT_EQ(profile().tower.staminaRatio, 0.5f);
    // 8 xp times 0.25 gives the combo value 2.
    EXPECT_EQ(p->log[0], "end combo 2") << "a quarter of the floor's points heals";
    EXPECT_EQ(posted(), (std::vector<std::string>{"LevelComplete"}));
    // heroDown was cleared by the first call, so the floor completes only once.
    p->onWavesFinished();
    EXPECT_TRUE(posted().empty()) << "posted once";
}

TEST_F(ArenaFlowTest, PrepareNextArena) {
    struct Case {
        const char* name;
        int arena;
        int tipBefore, tipAfter;
        int started;  // the arena prepared; -1 none
    };
    const Case cases[] = {
        {"an ordinary next arena", 0, 0, 35, 1},
        {"a transit arena next: nothing prepared", 1, 33, 35, -1},
        {"the last arena: nothing prepared", 3, 0, 35, -1},
        {"an enemy's tip stays", 0, 36, 36, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = place(0, c.arena);
        // -1 so startedArena shows whether this call started an arena.
        p->startedArena_ = -1;
        profile().play.gameOverTip = c.tipBefore;
        // The one scripted draw, 7, picks the new tip; a tip already equal to the kept one is left
        // as it is.
        ScriptedRandom draws({7});
        p->pool->alive = 4;
        p->prepareNextArena();
        EXPECT_EQ(profile().play.gameOverTip, c.tipAfter);
        // Arena 0's next arena is 1, an ordinary one; arena 1's next is the transit arena 2 and
        // arena 3 has none, so those start no waves.
        EXPECT_EQ(p->pool->alive, c.started >= 0 ? 2 : 0) << "cleared, then the next waves";
        EXPECT_EQ(p->startedArena(), c.started);
        EXPECT_EQ(p->currentArena(), c.arena) << "the hero walks in later";
        EXPECT_EQ(p->waveCount(), c.started >= 0 ? 1 : 0);
    }
}

TEST_F(ArenaFlowTest, GoToNextArenaOpensTheLimitsAndLeadsTheHeroIn) {
    struct Case {
        int from;
        float left, right;
        Log log;
    };
    // From arena 1 the next is the transit arena 2, whose limits span arena 1's left to arena 3's
    // right; its flag 1 reaches the hero manager.
    const Case cases[] = {
        {0, 480, 1120, {"enter arena 0"}},
        {1, 480, 2400, {"enter arena 1"}},  // transit: from the previous left to the next right
        {2, 1680, 2400, {"enter arena 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        auto p = place(0, c.from);
        // Set so the test shows that moving on clears it.
        p->arenaFinished_ = true;
        p->goToNextArena();
        EXPECT_FALSE(p->arenaFinished());
        EXPECT_EQ(p->currentArena(), c.from + 1);
        EXPECT_EQ(p->scrollLeftLimit(), c.left);
        EXPECT_EQ(p->scrollRightLimit(), c.right);
        Log expected{"next arena"};
        expected.insert(expected.end(), c.log.begin(), c.log.end());
        EXPECT_EQ(p->log, expected);
        posted();
    }
}

TEST_F(ArenaFlowTest, PastTheLastArenaTheSameLevelIsPostedOnEveryCall) {
    auto p = place(0, 3, 4);
    p->goToNextArena();
    EXPECT_EQ(p->currentArena(), 4);
    EXPECT_EQ(posted(), (std::vector<std::string>{"StartLevel 8"})) << "level + arena count";
    // The game may be busy with another call: the level is asked for again until it is left.
    for (int i = 0; i < 3; ++i) {
        p->goToNextArena();
        EXPECT_EQ(p->currentArena(), 4) << "the index stops at the arena count";
        // The queries answer the last arena.
        EXPECT_EQ(p->currentArenaLeft(), 1680);
        EXPECT_EQ(p->currentArenaRight(), 2400);
        EXPECT_FALSE(p->isCurrentArenaFlagged());
    }
    EXPECT_EQ(posted(), (std::vector<std::string>(3, "StartLevel 8")));
    // What runs every frame while the map waits stays inside the list.
    p->pool->alive = 0;
    p->update(0.05f);
    p->onWavesFinished();
    posted();
}

TEST_F(ArenaFlowTest, StartNextLevelByModeAndPlace) {
    struct Case {
        const char* name;
        int mode;
        bool bamboo;
        int level;
        int achievement;
        std::vector<std::string> posts;
    };
    const Case cases[] = {
        {"challenge: nothing", 4, true, 9, 0, {}},
        {"two-player level: nothing", 6, true, 9, 0, {}},
        {"quest forest past the grant level", 0, true, 9, 1, {"StartLevel 9"}},
        {"quest forest up to it", 0, true, 5, 0, {"StartLevel 5"}},
        {"tower", 1, true, 9, 0, {"StartLevel 9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The level is one below the posted one and the arena is 1, so levelNumber plus arena
        // equals c.level: 9 exceeds the unlock level 5 and grants the forest's achievement, 5 does
        // not.
        auto p = place(c.mode, 1, c.level - 1);
        p->setPlace(c.bamboo ? PlaceId::BambooForest : PlaceId::None);
        profile().achievements.completeQuestBambooForest = 0;
        p->startNextLevel(c.level);
        EXPECT_EQ(profile().achievements.completeQuestBambooForest, c.achievement);
        EXPECT_EQ(posted(), c.posts);
    }
}

}  // namespace
}  // namespace vosk::test
