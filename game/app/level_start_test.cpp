/*
 * Checks how the app starts a level: which screen it shows for each game mode and level number,
 * what the start resets or records in the profile, and which places it writes into the arena
 * tables. The fixture pushes a pause menu before each start, so every case begins over a leftover
 * screen. It sets the mode through the profile and fills the story table. Cases call clearViews
 * between starts so the stack checks see only the new screen. Place choice is random, so the
 * fixture seeds the game random, and the place tests repeat a start hundreds of times and compare
 * the set of places seen.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/app/game_app_test_fixture.h"
#include "game/app/game_random.h"

namespace vosk {
namespace {

using Stack = std::vector<std::string>;

class LevelStartTest : public test::GameAppTest {
  protected:
    // Seeds the game random so the random picks repeat from run to run. Gives every arena table 12
    // entries, so level 12 is the first level past the end of quest and tower, which is what the
    // used-up cases rely on.
    LevelStartTest() {
        seedGameRandom(24);
        for (ArenaTable& table : app->tables().arenaTables)
            table.entryCount = 12;
    }

    // Starts a level as the posted call would, over a screen left from before.
    void start(int level) {
        // The pause menu plays the screen left from before; the expected stacks hold only the new
        // screen, so the start must remove it.
        push(ScreenKind::PauseMenu);
        app->startLevel(views(), level);
    }
    // Reads the level argument of the most recently made screen, so at least one screen must have
    // been made since the last clear.
    int shownLevel() { return screens->made.back().args.level; }
    // Casts the raw number straight to GameMode; the k constants below are the numbers passed
    // here.
    void setMode(int mode, int difficulty = 0) {
        profile().play.gameMode = static_cast<GameMode>(mode);
        profile().play.difficulty = difficulty;
    }
    // The story (slot 0) with its first entry of each place at the given positions.
    void setStory(std::vector<std::pair<int, int>> firstAt, int entries) {
        // Every entry first gets place 1, then each listed place is written at its position. For
        // example, {{4, 5}} with 12 entries leaves place 4 only at position 5 and place 1
        // everywhere else.
        ArenaTable& story = app->tables().arenaTables[0];
        story.entryCount = entries;
        for (int i = 0; i < entries; ++i)
            story.entries[i].group = 1;
        for (auto [place, position] : firstAt)
            story.entries[position].group = place;
    }
    // The place the hardcore start wrote into the first entry of table slot 3.
    int hardcorePlace() { return app->tables().arenaTables[3].entries[0].group; }

    static constexpr int kQuest = 0, kTower = 1, kWaves = 2, kHardcore = 3, kChallenge = 4,
                         kCoop = 5, kTwoPlayerLevel = 6, kCompetitive = 7;
};

// Each case starts one level in one mode, then checks the screen stack, the level the screen was
// made with, the multiplayer flag, and that no call is left pending.
TEST_F(LevelStartTest, ScreenByModeAndLevel) {
    struct Case {
        const char* what;
        int mode, level;
        Stack stack;
        int shown;  // the level the screen is made with
        bool multiplayer;
    } cases[] = {
        {"quest tutorial", kQuest, 0, {"TutorialGameView"}, 0, false},
        {"quest level", kQuest, 1, {"GameView"}, 1, false},
        {"quest second tutorial", kQuest, 2, {"TutorialGameView"}, 2, false},
        {"quest used up", kQuest, 12, {"MainMenuView"}, 0, false},
        {"tower", kTower, 5, {"GameView"}, 5, false},
        {"tower used up", kTower, 12, {"MainMenuView"}, 0, false},
        {"waves past the table", kWaves, 40, {"GameView"}, 10, false},
        {"hardcore", kHardcore, 3, {"GameView"}, 3, false},
        {"selected challenge", kChallenge, 7, {"GameView"}, 7, false},
        {"host", kCoop, 1000, {"GameView"}, 1000, true},
        {"guest of a two-player level", kTwoPlayerLevel, 2200, {"GameView"}, 2200, true},
        {"host in quest mode", kQuest, 1500, {"GameView"}, 1500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setMode(c.mode);
        // Set for every case so the selected-challenge case starts the challenge it selected,
        // level 7.
        profile().play.challengeIndex = 7;
        // The flag starts opposite to the expected value, so the later check proves the start
        // itself set it. For example, level 1000 must turn it on and quest level 1 must turn it
        // off.
        app->multiplayerActive_ = !c.multiplayer;
        screens->made.clear();
        start(c.level);
        EXPECT_EQ(stack(), c.stack);
        // A main-menu case makes no game screen, so there is no level to compare.
        if (c.stack[0] != "MainMenuView") {
            EXPECT_EQ(shownLevel(), c.shown);
        }
        EXPECT_EQ(app->multiplayerActive_, c.multiplayer);
        EXPECT_FALSE(app->callPending());
        // Empties the stack so the next case starts over nothing but the fixture's pause menu.
        app->clearViews(views());
    }
}

// Level 0 of waves begins a run: the carried kill count and health go back to zero, and the last
// pick is forgotten.
TEST_F(LevelStartTest, WavesRunStartsAfresh) {
    setMode(kWaves);
    profile().story.globalLevelMax = -1;
    profile().play.lastWavesPick = 0;
    profile().play.carriedKillCount = 17;
    profile().play.carriedHealth = 40;
    // The one scripted draw of 0 decides the first pick; the test expects pick 0, written as place
    // 1.
    ScriptedRandom draws({0});
    start(0);
    EXPECT_EQ(stack(), Stack{"GameView"});
    EXPECT_EQ(shownLevel(), 0);
    EXPECT_EQ(profile().play.carriedKillCount, 0);
    EXPECT_EQ(profile().play.carriedHealth, 0);
    // The last pick was forgotten, so option 0 (the bamboo forest) may come again; the pick of
    // this start replaced the reset -1.
    EXPECT_EQ(app->tables().arenaTables[5].entries[0].group, 1);
    EXPECT_EQ(profile().play.lastWavesPick, 0);
    // Later levels of the run avoid the last pick.
    app->clearViews(views());
    // Level 1 does not begin a run, so the previous pick 0 is avoided. Pick 2 comes out and is
    // written as place 3, and in both starts the place is the pick plus one.
    start(1);
    EXPECT_EQ(app->tables().arenaTables[5].entries[1].group, 3);
    EXPECT_EQ(profile().play.lastWavesPick, 2);
}

// With the waves table cut to 10 entries, level 11 finds nothing and the start falls back to the
// main menu. By contrast, in the first test level 40 of the 12-entry table still shows as level
// 10.
TEST_F(LevelStartTest, WavesPastAShortTableEndInTheMainMenu) {
    setMode(kWaves);
    app->tables().arenaTables[5].entryCount = 10;
    start(11);
    EXPECT_EQ(stack(), Stack{"MainMenuView"});
}

// In competitive mode the app's multiplayer map group, 4, lands in the first entry of slot 6 and
// every slot after it, while slots 0 to 5 keep 0.
TEST_F(LevelStartTest, TwoPlayerLevelWritesTheMatchPlaceIntoEveryTwoPlayerTable) {
    setMode(kCompetitive);
    app->multiplayerMapGroup_ = 4;
    start(1000);
    for (int slot = 0; slot < GameTables::kModeSlots; ++slot)
        EXPECT_EQ(app->tables().arenaTables[slot].entries[0].group, slot >= 6 ? 4 : 0) << slot;
}

// A posted start for a challenge other than the selected one (4 against 3) takes two frames. The
// first frame clears the stack and posts another call; the second runs that call and shows the
// main menu.
TEST_F(LevelStartTest, OtherChallengeClearsAndPostsTheMainMenu) {
    setMode(kChallenge);
    profile().play.challengeIndex = 3;
    app->postStartLevel(4);
    frame();
    EXPECT_TRUE(stack().empty());
    EXPECT_TRUE(app->callPending());
    frame();
    EXPECT_EQ(stack(), Stack{"MainMenuView"});
}

// Level 3 lies below the two-player numbers, so the posted start ends in the main menu, and the
// pause menu pushed first is gone.
TEST_F(LevelStartTest, TwoPlayerLevelModeBelowTheTwoPlayerNumbersFallsBackToTheMainMenu) {
    setMode(kTwoPlayerLevel);
    push(ScreenKind::PauseMenu);
    app->postStartLevel(3);
    frame();
    EXPECT_EQ(stack(), Stack{"MainMenuView"});
}

// Running out of quest levels records the difficulty. Each difficulty sets its own completion flag
// and those of the easier ones, and difficulty 3 sets none. The active level becomes -1 and both
// maxima become the entry count.
TEST_F(LevelStartTest, UsedUpQuestCompletesTheDifficulty) {
    struct Case {
        int difficulty;
        int easy, medium, hard;
    } cases[] = {{0, 1, 0, 0}, {1, 1, 1, 0}, {2, 1, 1, 1}, {3, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        setMode(kQuest, c.difficulty);
        Profile& p = profile();
        p.achievements.completeQuestEasy = p.achievements.completeQuestMedium =
            p.achievements.completeQuestHard = 0;
        // Level 11 is the last of the fixture's 12 entries; after the start both maxima must read
        // 12.
        p.story.activeLevel = 11;
        p.story.activeLevelMax = 11;
        p.story.globalLevelMax = 11;
        // The level started is the current mode's entry count, the first level past the end of its
        // table.
        const int entries = app->tables().arenaTables[app->modeSlot()].entryCount;
        start(entries);
        EXPECT_EQ(stack(), Stack{"MainMenuView"});
        EXPECT_EQ(p.story.activeLevel, -1);
        EXPECT_EQ(p.story.activeLevelMax, entries);
        EXPECT_EQ(p.story.globalLevelMax, entries);
        EXPECT_EQ(p.achievements.completeQuestEasy, c.easy);
        EXPECT_EQ(p.achievements.completeQuestMedium, c.medium);
        EXPECT_EQ(p.achievements.completeQuestHard, c.hard);
        app->clearViews(views());
    }
}

// A used-up quest unlocks challenge 0, whose story level 12 the finished story now reaches.
// Challenge 1, at story level 14, stays locked. Before the start the profile's maximum was only 3.
TEST_F(LevelStartTest, UsedUpQuestUnlocksTheChallengesTheStoryReached) {
    setMode(kQuest);
    profile().story.globalLevelMax = 3;
    app->tables().challengeCount = 2;
    app->tables().challenges[0].storyLevel = 12;
    app->tables().challenges[1].storyLevel = 14;
    profile().challenges.results[0].locked = true;
    profile().challenges.results[1].locked = true;
    start(12);
    EXPECT_FALSE(profile().challenges.results[0].locked);
    EXPECT_TRUE(profile().challenges.results[1].locked);
}

// With the story not begun (maximum -1), 300 hardcore starts pick only places 1 to 3, and never
// the same place twice in a row.
TEST_F(LevelStartTest, BeforeTheStoryReachesAPlaceOnlyTheFirstThreeAreOfferedNeverTwiceInARow) {
    setMode(kHardcore);
    // Places 4, 5, 7 and 8 first appear at story positions 5 to 8; every other entry is place 1.
    setStory({{4, 5}, {5, 6}, {7, 7}, {8, 8}}, 12);
    profile().story.globalLevelMax = -1;
    profile().play.lastHardcorePick = -1;
    std::set<int> seen;
    int previous = -1;
    for (int i = 0; i < 300; ++i) {
        start(1);
        const int place = hardcorePlace();
        seen.insert(place);
        EXPECT_NE(place, previous) << i;
        previous = place;
        app->clearViews(views());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

// Each place joins the offer once the story maximum reaches the position of its first entry: at 5
// place 4, at 6 place 5, at 7 place 7, at 8 place 8. Places 1 to 3 are offered from the start, and
// place 6 never is.
TEST_F(LevelStartTest, ReachingTheFirstSakuraArenaOffersAllSevenPlaces) {
    setMode(kHardcore);
    setStory({{4, 5}, {5, 6}, {7, 7}, {8, 8}}, 12);
    struct Case {
        int globalMax;
        std::set<int> places;
    } cases[] = {
        {4, {1, 2, 3}},          {5, {1, 2, 3, 4}},          {6, {1, 2, 3, 4, 5}},
        {7, {1, 2, 3, 4, 5, 7}}, {8, {1, 2, 3, 4, 5, 7, 8}},
    };
    for (const Case& c : cases) {
        profile().story.globalLevelMax = c.globalMax;
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            start(1);
            seen.insert(hardcorePlace());
            app->clearViews(views());
        }
        EXPECT_EQ(seen, c.places) << "story reached " << c.globalMax;
    }
}

TEST_F(LevelStartTest, PlaceNoStoryEntryHasCountsAsTheFirstPosition) {
    setMode(kHardcore);
    // No sakura in the story: it is offered as soon as the story has begun.
    setStory({{4, 5}, {5, 6}, {7, 7}}, 12);
    // A maximum of 0 means the story has begun but has not yet reached positions 5 to 7, where
    // places 4, 5 and 7 first appear.
    profile().story.globalLevelMax = 0;
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        start(1);
        seen.insert(hardcorePlace());
        app->clearViews(views());
    }
    EXPECT_EQ(seen.size(), 7u);
}

// Every waves entry is set to place 2 first. The check then proves the start rewrote every entry
// but entry 4 to -1 and gave entry 4 a place of at least 1.
TEST_F(LevelStartTest, WavesLevelLeavesOnlyItsOwnEntryWithAPlace) {
    setMode(kWaves);
    for (ArenaEntry& e : app->tables().arenaTables[5].entries)
        e.group = 2;
    start(4);
    const ArenaTable& waves = app->tables().arenaTables[5];
    for (int i = 0; i < ArenaTable::kEntries; ++i) {
        if (i == 4) {
            EXPECT_GE(waves.entries[i].group, 1);
        } else {
            // ASSERT stops at the first wrong entry rather than reporting up to 399 failures.
            ASSERT_EQ(waves.entries[i].group, -1) << i;
        }
    }
}

}  // namespace
}  // namespace vosk
