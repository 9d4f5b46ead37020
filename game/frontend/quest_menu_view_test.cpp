/*
 * Tests the quest menu through the front-end fixture: post the menu, let the app settle, then read
 * the view stack as class names listed top first and press buttons by layout key. A parameterised
 * test checks which buttons and captions exist for story levels -1, 0 and 7. Another presses each
 * button against the fixed story run from storyRun and checks the resulting stack and profile. The
 * remaining tests follow the new-game path through the confirmation dialog and the difficulty
 * menu, including what a new run resets and where back returns.
 */
#include "game/frontend/quest_menu_view.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/frontend/front_end_test_fixture.h"

namespace vosk::test {
namespace {

using Stack = std::vector<std::string>;

// The parameter is the story's activeLevel before the menu is built.
class QuestRunTest : public FrontEndTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuestRunTest, ContinueAndTutorialOnlyWithAStoryRun) {
    profile().story.activeLevel = GetParam();
    // Quest is set beforehand so that the check below shows the constructor resetting the mode to
    // None.
    profile().play.gameMode = GameMode::Quest;
    app->postQuestMenu();
    settle();
    // The menu posts an extras panel above itself, so the menu is one below the top.
    ASSERT_EQ(stack(), (Stack{"ExtrasPanelView", "QuestMenuView"}));
    auto* menu = dynamic_cast<QuestMenuView*>(below(1));
    const bool run = GetParam() >= 0;
    EXPECT_EQ(profile().play.gameMode, GameMode::None);
    // A button exists exactly when there is a run, and without a run the node itself is gone as
    // well.
    EXPECT_EQ(button(menu, 4) != nullptr, run);
    EXPECT_EQ(button(menu, 10) != nullptr, run);
    EXPECT_EQ(menu->root()->findChild(4) != nullptr, run);
    EXPECT_EQ(menu->root()->findChild(10) != nullptr, run);
    Stack captions;
    for (const Label* label : labels(menu))
        captions.push_back(textOf(*label));
    const Stack withRun{"QUEST", "CHAPTER SELECT", "CONTINUE", "TUTORIAL", "NEW GAME", "BACK"};
    const Stack withoutRun{"QUEST", "CHAPTER SELECT", "NEW GAME", "BACK"};
    // Captions are compared in layout order, so the continue and tutorial captions must sit
    // between chapter select and new game.
    EXPECT_EQ(captions, run ? withRun : withoutRun);
}

// -1 gives no run; 0 is the edge value that still counts as a run; 7 is an ordinary run.
INSTANTIATE_TEST_SUITE_P(StoryLevels, QuestRunTest, ::testing::Values(-1, 0, 7));

// A story run in progress, with gains since the last committed chapter.
void storyRun(Profile& p) {
    p.story.activeLevel = 6;
    p.story.activeLevelMax = 8;
    // The stored difficulty differs from play.difficulty (2 against 0), so the copy made by
    // continue and tutorial is visible.
    p.story.activeDifficulty = 2;
    p.play.difficulty = 0;
    // The tutorial fields are set so that continue's clearing of them to false and -1 can be seen.
    p.story.tutorialActive = true;
    p.story.tutorialStep = 4;
    // The saved and working copies differ in every field: xp 120 against 480, health 1 against 3,
    // power slot 2 level 1 against 2, and slot 4 active only in the working copy. This lets a test
    // tell a revert from a kept value.
    p.savedUpgrades.xp = 120;
    p.upgrades.xp = 480;
    p.savedUpgrades.healthLevel = 1;
    p.upgrades.healthLevel = 3;
    p.savedUpgrades.powerLevel[2] = 1;
    p.upgrades.powerLevel[2] = 2;
    p.savedUpgrades.powerActive[2] = true;
    p.upgrades.powerActive[4] = true;
    p.story.checkpointHealth = 55;
    p.story.checkpointPowerLevel = 70;
}

// key is the layout key pressed, posts the value press returns, after the expected stack top
// first, and check the profile test run after the press.
struct QuestCase {
    const char* name;
    int key;
    bool posts;
    Stack after;
    std::function<void(const Profile&)> check;
};
// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const QuestCase& c, std::ostream* os) {
    *os << c.name;
}

class QuestHandlerTest : public FrontEndTest, public ::testing::WithParamInterface<QuestCase> {};

// A button that starts a level leaves only the level's game screen ("view").
TEST_P(QuestHandlerTest, ChangesTheStoryAndTheStackAsTheButtonSays) {
    const QuestCase& c = GetParam();
    storyRun(profile());
    app->postQuestMenu();
    settle();
    auto* menu = dynamic_cast<QuestMenuView*>(below(1));
    ASSERT_NE(menu, nullptr);
    // press reports whether the button posted a call to the app, which the cases expect only for
    // continue, tutorial and back.
    EXPECT_EQ(press(menu, c.key), c.posts);
    EXPECT_EQ(stack(), c.after);
    c.check(profile());
}

const QuestCase kQuestHandlers[] = {
    {"ChapterSelect",
     2,
     false,
     {"ChapterSelectView", "ExtrasPanelView", "QuestMenuView"},
     [](const Profile& p) { EXPECT_EQ(p.play.gameMode, GameMode::None); }},
    {"Continue",
     4,
     true,
     {"view"},
     [](const Profile& p) {
         EXPECT_EQ(p.play.gameMode, GameMode::Quest);
         EXPECT_FALSE(p.story.tutorialActive);
         EXPECT_EQ(p.story.tutorialStep, -1);
         EXPECT_EQ(p.play.difficulty, 2);
         // The menu changes nothing of the progress; the game screen starts the level from
         // the saved block, as every level start does.
         // Nothing of the progress is committed: the game screen starts from the saved
         // copies.
         EXPECT_EQ(p.savedUpgrades.xp, 120);
         // The working xp reads 120, the saved value, although storyRun set 480.
         EXPECT_EQ(p.upgrades.xp, 120);
         EXPECT_EQ(p.upgrades.healthLevel, 1);
         EXPECT_EQ(p.story.checkpointHealth, 55);
     }},
    {"Tutorial",
     10,
     true,
     {"view"},
     [](const Profile& p) {
         EXPECT_EQ(p.play.gameMode, GameMode::Quest);
         EXPECT_TRUE(p.story.tutorialActive);
         EXPECT_EQ(p.play.difficulty, 2);
         // The working progress goes back to the committed one...
         EXPECT_EQ(p.upgrades.xp, 120);
         EXPECT_EQ(p.upgrades.healthLevel, 1);
         EXPECT_EQ(p.upgrades.powerLevel[2], 1);
         EXPECT_TRUE(p.upgrades.powerActive[2]);
         // Slot 4 was active only in the working copy, so false here proves the revert.
         EXPECT_FALSE(p.upgrades.powerActive[4]);
         // storyRun set 55 and 70; the tutorial handler clears both.
         EXPECT_EQ(p.story.checkpointHealth, 0);
         EXPECT_EQ(p.story.checkpointPowerLevel, 0);
         // ...and the story position stays.
         EXPECT_EQ(p.story.activeLevel, 6);
         EXPECT_EQ(p.story.activeLevelMax, 8);
     }},
    {"NewGame",
     6,
     false,
     {"NewGameConfirmDialog", "ExtrasPanelView", "QuestMenuView"},
     [](const Profile& p) { EXPECT_EQ(p.story.activeLevel, 6); }},
    // The new main menu posts its panel.
    {"Back",
     8,
     true,
     {"ExtrasPanelView", "MainMenuView"},
     [](const Profile& p) { EXPECT_EQ(p.play.gameMode, GameMode::None); }},
};

// The name generator turns each case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Buttons, QuestHandlerTest, ::testing::ValuesIn(kQuestHandlers),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a run, new game lands on the difficulty menu directly, and that menu brings its own
// extras panel above the quest menu's.
TEST_F(FrontEndTest, NewGameWithoutARunGoesStraightToTheDifficulty) {
    profile().story.activeLevel = -1;
    app->postQuestMenu();
    settle();
    press(dynamic_cast<QuestMenuView*>(below(1)), 6);
    EXPECT_EQ(stack(),
              (Stack{"ExtrasPanelView", "DifficultyMenuView", "ExtrasPanelView", "QuestMenuView"}));
}

TEST_F(FrontEndTest, NewGameConfirmationYesOpensTheDifficultyAndNoChangesNothing) {
    // Both answers run in one test, and the profile and menu are set up again on each pass.
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "YES" : "NO");
        storyRun(profile());
        app->postQuestMenu();
        settle();
        press(dynamic_cast<QuestMenuView*>(below(1)), 6);
        auto* dialog = dynamic_cast<NewGameConfirmDialog*>(below(0));
        ASSERT_NE(dialog, nullptr);
        // Key 3 answers yes and key 5 answers no in the dialog's layout.
        press(dialog, yes ? 3 : 5);
        const Stack afterYes{"ExtrasPanelView", "DifficultyMenuView", "ExtrasPanelView",
                             "QuestMenuView"};
        const Stack afterNo{"ExtrasPanelView", "QuestMenuView"};
        EXPECT_EQ(stack(), yes ? afterYes : afterNo);
        EXPECT_EQ(profile().story.activeLevel, 6);
        // Neither answer touches progress; xp stays at storyRun's 480.
        EXPECT_EQ(profile().upgrades.xp, 480);
        EXPECT_EQ(profile().play.gameMode, GameMode::None);
    }
}

struct DifficultyCase {
    int key;
    int difficulty;
};
void PrintTo(const DifficultyCase& c, std::ostream* os) {
    *os << "difficulty " << c.difficulty;
}

class DifficultyTest : public FrontEndTest, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(DifficultyTest, ANewRunWipesTheStoryAndStartsTheTutorial) {
    const DifficultyCase c = GetParam();
    Profile& p = profile();
    storyRun(p);
    // Every saved power slot is filled, so the reset must clear each slot, not only slot 2.
    for (int power = 0; power < Profile::kPowerSlots; ++power) {
        p.savedUpgrades.powerLevel[power] = 2;
        p.savedUpgrades.powerActive[power] = true;
    }
    p.savedUpgrades.staminaLevel = 2;
    p.upgrades.staminaLevel = 3;
    // After the new run, chapterStartXp is expected to take this count, 321, replacing the 5 set
    // below.
    p.achievements.zombieKilledInQuestModeNumber = 321;
    p.story.chapterStartXp = 5;
    p.story.chapterTime = 88;
    p.story.firstCaptain = 1;
    p.play.gameMode = GameMode::Challenge;
    p.story.activeLevelMax = -1;
    MainMenuView* menu = openMainMenu();
    press(menu, 2);
    auto* difficulty = dynamic_cast<DifficultyMenuView*>(below(1));
    ASSERT_NE(difficulty, nullptr);
    // Opening the difficulty menu from the main menu leaves the Challenge mode cleared to None.
    EXPECT_EQ(p.play.gameMode, GameMode::None) << "the main menu's";

    // The difficulty press starts level 0, so press reports a posted call.
    EXPECT_TRUE(press(difficulty, c.key)) << "level 0 is posted";
    EXPECT_EQ(p.savedUpgrades.xp, 0);
    EXPECT_EQ(p.upgrades.xp, 0);
    EXPECT_EQ(p.savedUpgrades.healthLevel, 0);
    EXPECT_EQ(p.upgrades.healthLevel, 0);
    EXPECT_EQ(p.savedUpgrades.staminaLevel, 0);
    EXPECT_EQ(p.upgrades.staminaLevel, 0);
    for (int power = 0; power < Profile::kPowerSlots; ++power) {
        EXPECT_EQ(p.savedUpgrades.powerLevel[power], 0);
        EXPECT_EQ(p.upgrades.powerLevel[power], 0);
        EXPECT_FALSE(p.savedUpgrades.powerActive[power]);
        EXPECT_FALSE(p.upgrades.powerActive[power]);
    }
    EXPECT_EQ(p.story.chapterStartXp, 321);
    EXPECT_EQ(p.achievements.zombieKilledInQuestModeNumber, 321);
    EXPECT_EQ(p.story.chapterTime, 0);
    EXPECT_EQ(p.story.activeDifficulty, c.difficulty);
    EXPECT_EQ(p.play.difficulty, c.difficulty);
    EXPECT_EQ(p.play.gameMode, GameMode::Quest);
    EXPECT_FALSE(p.story.tutorialActive);
    EXPECT_EQ(p.story.tutorialStep, 0) << "the tutorial screen's lesson phase";
    EXPECT_EQ(p.story.firstCaptain, 0);
    // The story position is still -1 after the press, since only the start of level 0 has been
    // posted.
    EXPECT_EQ(p.story.activeLevel, -1);
    EXPECT_EQ(p.story.activeLevelMax, -1);
    EXPECT_EQ(p.story.checkpointHealth, 0);
    EXPECT_EQ(p.story.checkpointPowerLevel, 0);
}

// The difficulty menu's keys 2, 4 and 6 pick difficulties 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(Difficulties, DifficultyTest,
                         ::testing::Values(DifficultyCase{2, 0}, DifficultyCase{4, 1},
                                           DifficultyCase{6, 2}));

// Key 8 on the difficulty menu returns to whichever screen opened it, main menu or quest menu,
// together with that screen's extras panel.
TEST_F(FrontEndTest, DifficultyBackShowsTheScreenBelowWithItsPanel) {
    profile().story.activeLevel = -1;
    profile().story.activeLevelMax = -1;
    MainMenuView* menu = openMainMenu();
    press(menu, 2);
    press(dynamic_cast<DifficultyMenuView*>(below(1)), 8);
    EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "MainMenuView"}));

    app->postQuestMenu();
    settle();
    press(dynamic_cast<QuestMenuView*>(below(1)), 6);
    press(dynamic_cast<DifficultyMenuView*>(below(1)), 8);
    EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "QuestMenuView"}));
    // The quest menu still answers.
    press(dynamic_cast<QuestMenuView*>(below(1)), 8);
    EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "MainMenuView"}));
}

}  // namespace
}  // namespace vosk::test
