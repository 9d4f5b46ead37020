#include "game/frontend/quest_menu_view.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/frontend/front_end_test_fixture.h"

namespace vosk::test {
namespace {

using Stack = std::vector<std::string>;

class QuestRunTest : public FrontEndTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuestRunTest, ContinueAndTutorialOnlyWithAStoryRun) {
    profile().storyActiveLevel_ = GetParam();
    profile().gameMode_ = GameMode::Quest;
    app->postQuestMenu();
    settle();
    ASSERT_EQ(stack(), (Stack{"ExtrasPanelView", "QuestMenuView"}));
    auto* menu = dynamic_cast<QuestMenuView*>(below(1));
    const bool run = GetParam() >= 0;
    EXPECT_EQ(profile().gameMode_, GameMode::None);
    EXPECT_EQ(button(menu, 4) != nullptr, run);
    EXPECT_EQ(button(menu, 10) != nullptr, run);
    EXPECT_EQ(menu->root()->findChild(4) != nullptr, run);
    EXPECT_EQ(menu->root()->findChild(10) != nullptr, run);
    Stack captions;
    for (const Label* label : labels(menu))
        captions.push_back(textOf(*label));
    const Stack withRun{"QUEST", "CHAPTER SELECT", "CONTINUE", "TUTORIAL", "NEW GAME", "BACK"};
    const Stack withoutRun{"QUEST", "CHAPTER SELECT", "NEW GAME", "BACK"};
    EXPECT_EQ(captions, run ? withRun : withoutRun);
}

INSTANTIATE_TEST_SUITE_P(StoryLevels, QuestRunTest, ::testing::Values(-1, 0, 7));

// A story run in progress, with gains since the last committed chapter.
void storyRun(Profile& p) {
    p.storyActiveLevel_ = 6;
    p.storyActiveLevelMax_ = 8;
    p.storyActiveDifficulty_ = 2;
    p.difficulty_ = 0;
    p.tutorialActive_ = true;
    p.tutorialStep_ = 4;
    p.savedXp_ = 120;
    p.xp_ = 480;
    p.savedHealthLevel_ = 1;
    p.healthLevel_ = 3;
    p.savedPowerLevel_[2] = 1;
    p.powerLevel_[2] = 2;
    p.savedPowerActive_[2] = true;
    p.powerActive_[4] = true;
    p.playerCheckpointStoryHealth_ = 55;
    p.playerCheckpointStoryPowerLevel_ = 70;
}

struct QuestCase {
    const char* name;
    int key;
    bool posts;
    Stack after;
    std::function<void(const Profile&)> check;
};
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
    EXPECT_EQ(press(menu, c.key), c.posts);
    EXPECT_EQ(stack(), c.after);
    c.check(profile());
}

const QuestCase kQuestHandlers[] = {
    {"ChapterSelect",
     2,
     false,
     {"ChapterSelectView", "ExtrasPanelView", "QuestMenuView"},
     [](const Profile& p) { EXPECT_EQ(p.gameMode_, GameMode::None); }},
    {"Continue",
     4,
     true,
     {"view"},
     [](const Profile& p) {
         EXPECT_EQ(p.gameMode_, GameMode::Quest);
         EXPECT_FALSE(p.tutorialActive_);
         EXPECT_EQ(p.tutorialStep_, -1);
         EXPECT_EQ(p.difficulty_, 2);
         // The menu changes nothing of the progress; the game screen starts the level from
         // the saved block, as every level start does.
         // Nothing of the progress is committed: the game screen starts from the saved
         // copies.
         EXPECT_EQ(p.savedXp_, 120);
         EXPECT_EQ(p.xp_, 120);
         EXPECT_EQ(p.healthLevel_, 1);
         EXPECT_EQ(p.playerCheckpointStoryHealth_, 55);
     }},
    {"Tutorial",
     10,
     true,
     {"view"},
     [](const Profile& p) {
         EXPECT_EQ(p.gameMode_, GameMode::Quest);
         EXPECT_TRUE(p.tutorialActive_);
         EXPECT_EQ(p.difficulty_, 2);
         // The working progress goes back to the committed one...
         EXPECT_EQ(p.xp_, 120);
         EXPECT_EQ(p.healthLevel_, 1);
         EXPECT_EQ(p.powerLevel_[2], 1);
         EXPECT_TRUE(p.powerActive_[2]);
         EXPECT_FALSE(p.powerActive_[4]);
         EXPECT_EQ(p.playerCheckpointStoryHealth_, 0);
         EXPECT_EQ(p.playerCheckpointStoryPowerLevel_, 0);
         // ...and the story position stays.
         EXPECT_EQ(p.storyActiveLevel_, 6);
         EXPECT_EQ(p.storyActiveLevelMax_, 8);
     }},
    {"NewGame",
     6,
     false,
     {"NewGameConfirmDialog", "ExtrasPanelView", "QuestMenuView"},
     [](const Profile& p) { EXPECT_EQ(p.storyActiveLevel_, 6); }},
    // The new main menu posts its panel.
    {"Back",
     8,
     true,
     {"ExtrasPanelView", "MainMenuView"},
     [](const Profile& p) { EXPECT_EQ(p.gameMode_, GameMode::None); }},
};

INSTANTIATE_TEST_SUITE_P(Buttons, QuestHandlerTest, ::testing::ValuesIn(kQuestHandlers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrontEndTest, NewGameWithoutARunGoesStraightToTheDifficulty) {
    profile().storyActiveLevel_ = -1;
    app->postQuestMenu();
    settle();
    press(dynamic_cast<QuestMenuView*>(below(1)), 6);
    EXPECT_EQ(stack(),
              (Stack{"ExtrasPanelView", "DifficultyMenuView", "ExtrasPanelView", "QuestMenuView"}));
}

TEST_F(FrontEndTest, NewGameConfirmationYesOpensTheDifficultyAndNoChangesNothing) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "YES" : "NO");
        storyRun(profile());
        app->postQuestMenu();
        settle();
        press(dynamic_cast<QuestMenuView*>(below(1)), 6);
        auto* dialog = dynamic_cast<NewGameConfirmDialog*>(below(0));
        ASSERT_NE(dialog, nullptr);
        press(dialog, yes ? 3 : 5);
        const Stack afterYes{"ExtrasPanelView", "DifficultyMenuView", "ExtrasPanelView",
                             "QuestMenuView"};
        const Stack afterNo{"ExtrasPanelView", "QuestMenuView"};
        EXPECT_EQ(stack(), yes ? afterYes : afterNo);
        EXPECT_EQ(profile().storyActiveLevel_, 6);
        EXPECT_EQ(profile().xp_, 480);
        EXPECT_EQ(profile().gameMode_, GameMode::None);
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
    for (int power = 0; power < Profile::kPowerSlots; ++power) {
        p.savedPowerLevel_[power] = 2;
        p.savedPowerActive_[power] = true;
    }
    p.savedStaminaLevel_ = 2;
    p.staminaLevel_ = 3;
    p.achievementZombieKilledInQuestModeNumber_ = 321;
    p.chapterStartXp_ = 5;
    p.chapterTime_ = 88;
    p.storyModeFirstCaptain_ = 1;
    p.gameMode_ = GameMode::Challenge;
    p.storyActiveLevelMax_ = -1;
    MainMenuView* menu = openMainMenu();
    press(menu, 2);
    auto* difficulty = dynamic_cast<DifficultyMenuView*>(below(1));
    ASSERT_NE(difficulty, nullptr);
    EXPECT_EQ(p.gameMode_, GameMode::None) << "the main menu's";

    EXPECT_TRUE(press(difficulty, c.key)) << "level 0 is posted";
    EXPECT_EQ(p.savedXp_, 0);
    EXPECT_EQ(p.xp_, 0);
    EXPECT_EQ(p.savedHealthLevel_, 0);
    EXPECT_EQ(p.healthLevel_, 0);
    EXPECT_EQ(p.savedStaminaLevel_, 0);
    EXPECT_EQ(p.staminaLevel_, 0);
    for (int power = 0; power < Profile::kPowerSlots; ++power) {
        EXPECT_EQ(p.savedPowerLevel_[power], 0);
        EXPECT_EQ(p.powerLevel_[power], 0);
        EXPECT_FALSE(p.savedPowerActive_[power]);
        EXPECT_FALSE(p.powerActive_[power]);
    }
    EXPECT_EQ(p.chapterStartXp_, 321);
    EXPECT_EQ(p.achievementZombieKilledInQuestModeNumber_, 321);
    EXPECT_EQ(p.chapterTime_, 0);
    EXPECT_EQ(p.storyActiveDifficulty_, c.difficulty);
    EXPECT_EQ(p.difficulty_, c.difficulty);
    EXPECT_EQ(p.gameMode_, GameMode::Quest);
    EXPECT_FALSE(p.tutorialActive_);
    EXPECT_EQ(p.tutorialStep_, 0) << "the tutorial screen's lesson phase";
    EXPECT_EQ(p.storyModeFirstCaptain_, 0);
    EXPECT_EQ(p.storyActiveLevel_, -1);
    EXPECT_EQ(p.storyActiveLevelMax_, -1);
    EXPECT_EQ(p.playerCheckpointStoryHealth_, 0);
    EXPECT_EQ(p.playerCheckpointStoryPowerLevel_, 0);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, DifficultyTest,
                         ::testing::Values(DifficultyCase{2, 0}, DifficultyCase{4, 1},
                                           DifficultyCase{6, 2}));

TEST_F(FrontEndTest, DifficultyBackShowsTheScreenBelowWithItsPanel) {
    profile().storyActiveLevel_ = -1;
    profile().storyActiveLevelMax_ = -1;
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
