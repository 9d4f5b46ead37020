/*
 * Tests the dialogs through the front-end fixture. Each test opens a dialog on the fixture's view
 * stack, finds its labels and buttons by layout key, then taps or presses and checks the stack's
 * screen names (top first) and the profile fields the answer touched. Keys 1 and 2 hold the
 * message lines, 3 and 5 the left and right buttons, and 4 and 6 their captions. A table of answer
 * cases drives a parameterized test, and looping tests clear the stack with resetViews between
 * cases.
 */
#include "game/frontend/dialog_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/scene/manager.h"
#include "game/app/game_over_tips.h"
#include "game/frontend/front_end_test_fixture.h"

namespace vosk::test {
namespace {

using Stack = std::vector<std::string>;

// The dialog's two message lines, as shown.
std::pair<std::string, std::string> messageOf(FrontEndView* dialog) {
    // The message labels are looked up at the layout positions of keys 1 and 2, so the test checks
    // what sits there, not only what was set.
    const auto first = FrontEndTest::element(DialogView::kLayout, 1);
    const auto second = FrontEndTest::element(DialogView::kLayout, 2);
    const Node* a = FrontEndTest::labelNodeAt(dialog, first->x, first->y);
    const Node* b = FrontEndTest::labelNodeAt(dialog, second->x, second->y);
    return {FrontEndTest::textOf(static_cast<const Label&>(*a->drawable)),
            FrontEndTest::textOf(static_cast<const Label&>(*b->drawable))};
}

std::string message(int n) {
    // The raw bytes of message n from the dialogs' folder, which is the text the dialog is
    // expected to show.
    return res::getText(res::Id(DialogView::kMessageFolder, static_cast<uint16_t>(n))).bytes();
}

// A dialog over a level leaves the stopped game in sight around it; one over a menu hides
// the menu, which would show cut off at the dialog's edges. A lone button stands in the
// middle.
TEST_F(FrontEndTest, DialogsShowTheirMessagesAndLeaveOutTheMissingButton) {
    // Tip 36 becomes the game-over dialog's second line, matching its row's 6, 36.
    profile().play.gameOverTip = 36;
    struct Case {
        std::function<FrontEndView*()> open;
        int first, second;
        bool left;
        Stack captions;
        bool overAMenu;
    } cases[] = {
        {[this] { return open<DoneDialog>(); }, 10, 9, false, {"DONE"}, false},
        {[this] { return open<SkipTutorialDialog>(); }, 44, 45, true, {"YES", "NO"}, false},
        {[this] { return open<GameOverDialog>(); }, 6, 36, true, {"TRY AGAIN", "MENU"}, false},
        {[this] { return open<NewGameConfirmDialog>(); }, 2, 1, true, {"YES", "NO"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.captions.front());
        FrontEndView* dialog = c.open();
        // A dialog with a left button has both a button and a node at key 3; without one, the node
        // is dropped too.
        EXPECT_EQ(button(dialog, 3) != nullptr, c.left);
        EXPECT_EQ(dialog->root()->findChild(3) != nullptr, c.left);
        // Key 4 is expected to exist exactly when key 3 does not.
        EXPECT_EQ(dialog->root()->findChild(4) != nullptr, !c.left) << "an unused caption stays";
        EXPECT_NE(button(dialog, 5), nullptr);
        // Guards against two empty texts comparing equal and passing without showing anything.
        ASSERT_FALSE(message(c.second).empty());
        EXPECT_EQ(messageOf(dialog), std::make_pair(message(c.first), message(c.second)));
        Stack captions;
        // Every label that is not one of the two message lines counts as a caption, in the order
        // labels() gives them.
        for (const Label* label : labels(dialog)) {
            const std::string text = textOf(*label);
            if (text != message(c.first) && text != message(c.second))
                captions.push_back(text);
        }
        EXPECT_EQ(captions, c.captions);
        // Only NewGameConfirmDialog, opened over a menu, hides the screen below.
        EXPECT_EQ(hidesTheScreenBelow(dialog), c.overAMenu);
        if (!c.left) {
            const Rect<float>& r = button(dialog, 5)->rect();
            // A lone button is centred: the middle of its rect lies at half the dialog's width.
            EXPECT_FLOAT_EQ(r.origin.x + r.size.x / 2, dialog->rect().size.x / 2);
            // The caption is searched for at x 0 on key 6's row and must sit at x 0 after
            // centring.
            const Node* caption = labelNodeAt(dialog, 0, element(DialogView::kLayout, 6)->y);
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(textOf(static_cast<const Label&>(*caption->drawable)), c.captions.back());
            EXPECT_FLOAT_EQ(caption->x, 0);
        }
        // Clears the stack so that the next case's dialog opens on its own.
        resetViews(views());
    }
}

// Whatever tip the level, an arena or a defeating enemy set, the game-over dialog has words
// under GAME OVER, each tip its own.
TEST_F(FrontEndTest, EveryGameOverTipHasItsText) {
    std::set<std::string> texts;
    // Each tip in kAll must give a non-empty text equal to its message and different from every
    // other tip's text.
    for (int tip : game_over_tips::kAll) {
        SCOPED_TRACE(tip);
        profile().play.gameOverTip = tip;
        FrontEndView* dialog = open<GameOverDialog>();
        const std::string shown = messageOf(dialog).second;
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(shown, message(tip));
        // insert returns false for a text already seen, which catches two tips sharing the same
        // words.
        EXPECT_TRUE(texts.insert(shown).second) << "the same words as another tip";
        resetViews(views());
    }
}

TEST_F(FrontEndTest, DialogWithGivenLinesWrapsThemToTheirPlaceholders) {
    // The line is long enough to need more than one line at the second placeholder's width.
    const std::string second =
        "Thirty enemies in ninety seconds were not enough: the last wave came in too fast";
    DialogView dialog(*app, GameApp::screenRect(), "CHALLENGE FAILED", second, true, "RETRY", true,
                      "MENU");
    EXPECT_EQ(messageOf(&dialog), std::make_pair(std::string("CHALLENGE FAILED"), second));
    const auto spot = element(DialogView::kLayout, 2);
    const Node* node = labelNodeAt(&dialog, spot->x, spot->y);
    // At least two laid-out lines show that the text was wrapped to the placeholder.
    EXPECT_GE(lines(static_cast<const Label&>(*node->drawable)).size(), 2u);
}

TEST_F(FrontEndTest, TouchesBesideTheDialogsButtonsReachNothingBelow) {
    MainMenuView* menu = openMainMenu();
    open<DoneDialog>();
    // The main menu's QUEST lies outside every button of the dialog.
    tap(button(menu, 2));
    frame();
    // No pending app call means the tap reached no button of the menu below.
    EXPECT_FALSE(app->callPending());
    settle();
    EXPECT_EQ(stack(), (Stack{"DoneDialog", "ExtrasPanelView", "MainMenuView"}));
}

struct AnswerCase {
    const char* name;
    std::function<void(Profile&)> before;
    std::function<FrontEndView*(FrontEndTest&)> open;
    int key;
    Stack after;  // top first, under the dialog a game screen stand-in ("view")
    std::function<void(const Profile&)> check;
};
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

// Each AnswerCase runs as its own test, named by its name field.
class DialogAnswerTest : public FrontEndTest, public ::testing::WithParamInterface<AnswerCase> {};

// A story run in the tutorial: kills counted, a chapter under way.
void inTutorial(Profile& p) {
    p.play.gameMode = GameMode::Quest;
    p.story.tutorialStep = 12;
    p.story.tutorialActive = false;
    p.story.activeDifficulty = 1;
    p.play.difficulty = 1;
    p.achievements.zombieKilledInQuestModeNumber = 40;
    p.story.chapterStartXp = 2;
    p.story.chapterTime = 95;
    p.story.checkpointHealth = 30;
    p.story.checkpointPowerLevel = 20;
    p.play.level = 0;
}

// An answer that starts a level leaves only the level's game screen ("view"): the level start
// clears the stack.
TEST_P(DialogAnswerTest, EachAnswerDoesWhatItSays) {
    const AnswerCase& c = GetParam();
    // A plain full-screen View goes under the dialog and appears in the stacks as "view".
    views().push(std::make_unique<View>(GameApp::screenRect(), nullptr, true, true));
    // The profile is set before the dialog opens, because GameOverDialog reads its tip in its
    // constructor.
    c.before(profile());
    FrontEndView* dialog = c.open(*this);
    ASSERT_NE(dialog, nullptr);
    // Key 3 presses the left button, key 5 the right.
    press(dialog, c.key);
    EXPECT_EQ(stack(), c.after);
    c.check(profile());
}

FrontEndView* openSkip(FrontEndTest& t) {
    return t.open<SkipTutorialDialog>();
}
FrontEndView* openGameOver(FrontEndTest& t) {
    return t.open<GameOverDialog>();
}
FrontEndView* openDone(FrontEndTest& t) {
    return t.open<DoneDialog>();
}

const AnswerCase kAnswers[] = {
    {"Done",
     [](Profile&) {},
     &openDone,
     5,
     {"ExtrasPanelView", "MainMenuView"},
     [](const Profile& p) { EXPECT_EQ(p.play.gameMode, GameMode::None); }},
    {"SkipYesAfterTheQuestMenusTutorial",
     [](Profile& p) {
         inTutorial(p);
         // An active tutorial sends YES to the quest menu, and every field set by inTutorial stays
         // as it was.
         p.story.tutorialActive = true;
     },
     &openSkip,
     3,
     {"ExtrasPanelView", "QuestMenuView"},
     [](const Profile& p) {
         EXPECT_EQ(p.story.chapterStartXp, 2);
         EXPECT_EQ(p.story.chapterTime, 95);
         EXPECT_EQ(p.story.tutorialStep, 12);
         EXPECT_TRUE(p.story.tutorialActive);
         EXPECT_EQ(p.story.checkpointHealth, 30);
         EXPECT_EQ(p.story.checkpointPowerLevel, 20);
         EXPECT_EQ(p.play.gameMode, GameMode::None) << "the quest menu's";
     }},
    {"SkipYesInANewRun",
     &inTutorial,
     &openSkip,
     3,
     {"view"},
     [](const Profile& p) {
         // chapterStartXp takes the kill count of 40, and the kills themselves are unchanged.
         EXPECT_EQ(p.story.chapterStartXp, 40);
         EXPECT_EQ(p.achievements.zombieKilledInQuestModeNumber, 40);
         EXPECT_EQ(p.story.chapterTime, 0);
         EXPECT_EQ(p.play.gameMode, GameMode::Quest);
         EXPECT_EQ(p.story.tutorialStep, -1);
         EXPECT_FALSE(p.story.tutorialActive);
         EXPECT_EQ(p.play.difficulty, 1);
         EXPECT_EQ(p.story.checkpointHealth, 0);
         EXPECT_EQ(p.story.checkpointPowerLevel, 100);
     }},
    {"SkipNo",
     &inTutorial,
     &openSkip,
     5,
     {"view"},
     [](const Profile& p) {
         // NO only pops the dialog, so the tutorial's step 12 and time 95 are untouched.
         EXPECT_EQ(p.story.tutorialStep, 12);
         EXPECT_EQ(p.story.chapterTime, 95);
     }},
    {"TryAgainInTheQuest",
     [](Profile& p) {
         inTutorial(p);
         // Level 9 is the one TRY AGAIN must restart.
         p.play.level = 9;
     },
     &openGameOver,
     3,
     {"view"},
     [](const Profile& p) {
         EXPECT_EQ(p.story.checkpointHealth, 0);
         EXPECT_EQ(p.story.checkpointPowerLevel, 100);
         EXPECT_TRUE(p.story.resumeCheckpoint);
     }},
    {"TryAgainElsewhere",
     [](Profile& p) {
         inTutorial(p);
         // Hardcore is not the quest, so checkpoint health 30 and power 20 must survive the retry.
         p.play.gameMode = GameMode::Hardcore;
     },
     &openGameOver,
     3,
     {"view"},
     [](const Profile& p) {
         EXPECT_EQ(p.story.checkpointHealth, 30);
         EXPECT_EQ(p.story.checkpointPowerLevel, 20);
         EXPECT_TRUE(p.story.resumeCheckpoint);
     }},
    {"GameOverMenu",
     &inTutorial,
     &openGameOver,
     5,
     {"ExtrasPanelView", "MainMenuView"},
     [](const Profile& p) { EXPECT_FALSE(p.story.resumeCheckpoint); }},
};

// The last argument names each instance after its case's name field.
INSTANTIATE_TEST_SUITE_P(Answers, DialogAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrontEndTest, SkippingStartsTheFirstBambooForestLevelOfTheModesTable) {
    struct Case {
        int difficulty;
        std::vector<int> groups;  // of the slot's entries
        int level;
    } cases[] = {
        {0, {}, 0}, {0, {0, 0, 0, 1, 1, 2}, 3}, {0, {0, 2, 3}, 0}, {2, {0, 0, 1}, 2}, {1, {1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        profile().play.gameMode = GameMode::Quest;
        profile().play.difficulty = c.difficulty;
        // Every table is emptied first, so only the mode slot's table can hold a match.
        for (ArenaTable& table : app->tables().arenaTables)
            table.entryCount = 0;
        ArenaTable& table = app->tables().arenaTables[app->modeSlot()];
        table.entryCount = static_cast<int>(c.groups.size());
        for (size_t i = 0; i < c.groups.size(); ++i)
            table.entries[i].group = c.groups[i];
        EXPECT_EQ(SkipTutorialDialog::bambooForestStart(*app), c.level);
    }
}

TEST_F(FrontEndTest, GameOverPlaysItsTuneOnce) {
    // No sound is playing before the dialog opens, so the count of one afterwards comes from the
    // dialog.
    ASSERT_EQ(app->soundManager().playerCount(), 0);
    open<GameOverDialog>();
    EXPECT_EQ(app->soundManager().playerCount(), 1);
}

}  // namespace
}  // namespace vosk::test
