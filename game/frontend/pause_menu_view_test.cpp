/*
 * Checks the pause menu through the menu-flow fixture: each test opens a game screen, posts the
 * pause menu and settles, so the stack reads extras panel, menu, game screen from the top.
 * Parameterised suites walk the game modes by their integer values, covering which buttons and
 * captions appear, where the quit dialog's YES leads at a given frame rate, and what the restart
 * dialog's YES does to the level and the progress. Other tests cover RESUME, the screens opened
 * through the factory, both NO buttons and the dialogs' texts.
 */
#include "game/frontend/pause_menu_view.h"

#include <gtest/gtest.h>

#include <tuple>

#include "engine/scene/manager.h"
#include "game/frontend/front_end_test_fixture.h"
#include "tests/support/log_capture.h"

namespace vosk::test {
namespace {

using Stack = std::vector<std::string>;
// Stacks are listed from the top down: index 0 is the topmost view, as the later check of
// stack()[0] against the dialog's name relies on.
const Stack kPaused = {"ExtrasPanelView", "PauseMenuView", "GameView"};

class PauseMenuTest : public MenuFlowTest {
  protected:
    // A game screen with the pause menu over it, opened as the pause button does.
    PauseMenuView* pause() {
        push(ScreenKind::Game);
        app->postPauseMenu();
        settle();
        EXPECT_EQ(stack(), kPaused);
        // With the extras panel on top, the view one beneath it is the menu.
        return dynamic_cast<PauseMenuView*>(below(1));
    }
    // Modes 5 and 7 upward count as two-player here; mode 6 does not, so quitting it at 60 fps
    // still ends on the main menu.
    bool hasTwoPlayerMode(int mode) { return mode == 5 || mode >= 7; }
};

// One mode's expectations: whether a two-player game is running and whether RESTART and DOJO
// appear.
struct MenuCase {
    int mode;
    bool twoPlayer;
    bool restart, dojo;
};

class PauseMenuModesTest : public PauseMenuTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(PauseMenuModesTest, ButtonsAndCaptionsFollowTheMode) {
    const MenuCase c = GetParam();
    profile().play.gameMode = static_cast<GameMode>(c.mode);
    app->multiplayerActive_ = c.twoPlayer;
    // A theme is set before pausing so the check at the end can show the menu left the music as it
    // found it.
    app->themePlayer().setTheme(res::Id(121, 7));
    LogCapture log;
    PauseMenuView* menu = pause();
    ASSERT_NE(menu, nullptr);
    // RESUME, OPTIONS and QUIT appear in every mode.
    for (int key : {2, 6, 8})
        EXPECT_NE(button(menu, key), nullptr) << key;
    EXPECT_EQ(button(menu, 4) != nullptr, c.restart);
    // When RESTART is not offered its node is removed from the layout, not just left without a
    // button.
    EXPECT_EQ(menu->root()->findChild(4) != nullptr, c.restart);
    EXPECT_EQ(button(menu, 10) != nullptr, c.dojo);
    EXPECT_EQ(menu->root()->findChild(10) != nullptr, c.dojo);
    Stack captions = {"OPTIONS", "PAUSED", "QUIT", "RESUME"};
    if (c.restart)
        captions.push_back("RESTART");
    if (c.dojo)
        captions.push_back("DOJO");
    // Captions are compared sorted, so the expected list is sorted too.
    std::sort(captions.begin(), captions.end());
    EXPECT_EQ(shown(menu), captions);
    // The captions left out keep their empty placeholders.
    EXPECT_EQ(menu->root()->findChild(5) != nullptr, !c.restart);
    EXPECT_EQ(menu->root()->findChild(11) != nullptr, !c.dojo);
    EXPECT_EQ(app->themePlayer().theme(), res::Id(121, 7));
    ASSERT_EQ(screensMade().of(ScreenKind::ExtrasPanel).size(), 1u);
    // Building the menu logs nothing.
    EXPECT_EQ(log.lines(), Stack{});
}

// No DOJO in hardcore (3) either: its hero plays at the first levels whatever was bought.
INSTANTIATE_TEST_SUITE_P(
    Modes, PauseMenuModesTest,
    ::testing::Values(MenuCase{0, false, true, true}, MenuCase{4, false, true, false},
                      MenuCase{1, false, true, true}, MenuCase{2, false, true, true},
                      MenuCase{3, false, true, false}, MenuCase{5, true, false, false},
                      MenuCase{7, true, false, false}, MenuCase{8, true, false, false},
                      MenuCase{9, true, false, false}));

TEST_F(PauseMenuTest, ResumePopsThePanelAndTheMenu) {
    PauseMenuView* menu = pause();
    // pressAndLook gives the stack right after the press; RESUME has already left only the game
    // screen.
    EXPECT_EQ(pressAndLook(menu, 2), Stack{"GameView"});
    EXPECT_EQ(stack(), Stack{"GameView"});
}

TEST_F(PauseMenuTest, OptionsAndDojoOpenThroughTheFactoryOverTheMenu) {
    profile().play.gameMode = GameMode::Quest;
    PauseMenuView* menu = pause();
    pressAndLook(menu, 6);
    // OPTIONS lies over the extras panel, with the menu still below it.
    EXPECT_EQ(stack(), (Stack{"OptionsView", "ExtrasPanelView", "PauseMenuView", "GameView"}));
    views().pop();
    // Quest offers DOJO, which opens the upgrade screen with the hero panel above it.
    pressAndLook(menu, 10);
    EXPECT_EQ(stack(), (Stack{"HeroUpgradePanel", "UpgradeView", "ExtrasPanelView", "PauseMenuView",
                              "GameView"}));
    const std::vector<ScreenArgs> upgrades = screensMade().of(ScreenKind::Upgrade);
    ASSERT_EQ(upgrades.size(), 1u);
    // The menu itself is recorded as the upgrade screen's opener.
    EXPECT_EQ(upgrades[0].opener, menu);
    EXPECT_EQ(upgrades[0].rect.size.x, 480);
}

TEST_F(PauseMenuTest, NoInEitherDialogReturnsToTheMenuUnchanged) {
    profile().play.gameMode = GameMode::Quest;
    profile().play.level = 5;
    profile().story.checkpointHealth = 0.5f;
    PauseMenuView* menu = pause();
    // Key 4 is RESTART, key 8 is QUIT.
    for (int key : {4, 8}) {
        pressAndLook(menu, key);
        auto* dialog = dynamic_cast<DialogView*>(views().top());
        ASSERT_NE(dialog, nullptr) << key;
        EXPECT_EQ(stack()[0], key == 4 ? "RestartConfirmDialog" : "QuitConfirmDialog");
        // Key 5 is the dialog's NO: the stack is back to the paused one and no call is left
        // pending.
        EXPECT_EQ(pressAndLook(dialog, 5), kPaused);
        EXPECT_FALSE(app->callPending());
    }
    // NO saved nothing, kept the checkpoint and made no new game screen.
    EXPECT_EQ(profile().story.checkpointHealth, 0.5f);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(screensMade().of(ScreenKind::Game).empty());
}

TEST_F(PauseMenuTest, TheDialogsAskTheirQuestions) {
    PauseMenuView* menu = pause();
    // Each tuple holds the menu key, then the text numbers expected on the dialog's first and
    // second lines; they match the numbers each dialog passes to DialogView (8 and 7 for restart,
    // 10 and 9 for quit).
    for (auto [key, first, second] : {std::tuple{4, 8, 7}, std::tuple{8, 10, 9}}) {
        pressAndLook(menu, key);
        auto* dialog = dynamic_cast<DialogView*>(views().top());
        ASSERT_NE(dialog, nullptr);
        for (auto [line, n] : {std::pair{1, first}, std::pair{2, second}}) {
            const auto spot = element(DialogView::kLayout, line);
            // The label is found at the position the dialog layout gives for that line.
            const Node* node = labelNodeAt(dialog, spot->x, spot->y);
            ASSERT_NE(node, nullptr);
            const std::string text = res::getText(res::Id(110, static_cast<uint16_t>(n))).bytes();
            // A non-empty text keeps the comparison from passing on two empty strings.
            EXPECT_FALSE(text.empty()) << n;
            EXPECT_EQ(textOf(static_cast<const Label&>(*node->drawable)), text) << n;
        }
        views().pop();
    }
}

struct QuitCase {
    int mode;
    float fps;
    Stack atOnce;   // the stack right after YES; empty: unchanged
    Stack settled;  // once the flow is quiet
};

class QuitTest : public PauseMenuTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitTest, SavesLeavesTheTwoPlayerGameAndGoesToTheModesMenu) {
    const QuitCase c = GetParam();
    profile().play.gameMode = static_cast<GameMode>(c.mode);
    app->fps_ = c.fps;
    const bool twoPlayer = hasTwoPlayerMode(c.mode);
    app->multiplayerActive_ = twoPlayer;
    app->multiplayerLevel_ = twoPlayer ? 1000 : -1;
    PauseMenuView* menu = pause();
    pressAndLook(menu, 8);
    auto* dialog = dynamic_cast<QuitConfirmDialog*>(views().top());
    ASSERT_NE(dialog, nullptr);
    const Stack before = stack();
    // Key 3 is the dialog's YES, which runs onLeftButton.
    const Stack atOnce = pressAndLook(dialog, 3);
    // An empty expectation means YES only posted a call, so the stack right after it equals the
    // one before; challenge mode 4 is such a case.
    EXPECT_EQ(atOnce, c.atOnce.empty() ? before : c.atOnce);
    EXPECT_EQ(stack(), c.settled);
    EXPECT_GE(saves, 1);
    EXPECT_FALSE(app->isMultiplayer());
    // The other device is told once, and only in a two-player game.
    EXPECT_EQ(sent, std::vector<std::vector<uint8_t>>(twoPlayer ? 1 : 0, std::vector<uint8_t>{40}));
    // A second leave sends nothing further, so the count stays at one or zero.
    app->leaveMultiplayer();
    EXPECT_EQ(sent.size(), twoPlayer ? 1u : 0u);
}

const Stack kMainMenu = {"ExtrasPanelView", "MainMenuView"};
const Stack kMultiplayerMenu = {"ExtrasPanelView", "MultiplayerMenuView"};
const Stack kSurvivalMenu = {"ExtrasPanelView", "SurvivalMenuView"};

// Modes 1 to 3 go to the survival menu at either frame rate; two-player modes reach the
// multiplayer menu at 60 fps and the main menu at 30; mode 6 and -1 fall to the main menu.
INSTANTIATE_TEST_SUITE_P(
    Modes, QuitTest,
    ::testing::Values(QuitCase{0, 60, {"MainMenuView"}, kMainMenu},
                      QuitCase{1, 60, {"SurvivalMenuView"}, kSurvivalMenu},
                      QuitCase{2, 30, {"SurvivalMenuView"}, kSurvivalMenu},
                      QuitCase{3, 60, {"SurvivalMenuView"}, kSurvivalMenu},
                      QuitCase{4, 60, {}, {"ChallengeSelectView", "ChallengeListView"}},
                      QuitCase{5, 60, {"MultiplayerMenuView"}, kMultiplayerMenu},
                      QuitCase{7, 60, {"MultiplayerMenuView"}, kMultiplayerMenu},
                      QuitCase{9, 60, {"MultiplayerMenuView"}, kMultiplayerMenu},
                      QuitCase{5, 30, {}, kMainMenu}, QuitCase{8, 30, {}, kMainMenu},
                      QuitCase{6, 60, {}, kMainMenu}, QuitCase{-1, 60, {}, kMainMenu}));

struct RestartCase {
    int mode;
    int level;
    // True only for the story mode, where restart clears the checkpoint and sets resumeCheckpoint.
    bool storyRules;  // checkpoint cleared and the opening scene skipped
};

class RestartTest : public PauseMenuTest, public ::testing::WithParamInterface<RestartCase> {};

// Every progress field starts at a value that is not its reset value, so the checks show exactly
// which ones the restart changed.
TEST_P(RestartTest, StartsTheLevelAgainWithoutTouchingTheProgress) {
    const RestartCase c = GetParam();
    Profile& p = profile();
    p.play.gameMode = static_cast<GameMode>(c.mode);
    p.play.level = 5;
    p.play.challengeIndex = 3;
    p.story.checkpointHealth = 0.5f;
    p.story.checkpointPowerLevel = 30;
    p.story.resumeCheckpoint = false;
    p.upgrades.xp = 77;
    p.savedUpgrades.xp = 11;
    PauseMenuView* menu = pause();
    pressAndLook(menu, 4);
    auto* dialog = dynamic_cast<RestartConfirmDialog*>(views().top());
    ASSERT_NE(dialog, nullptr);
    pressAndLook(dialog, 3);
    // After YES only the new game screen is left on the stack.
    EXPECT_EQ(stack(), Stack{"GameView"});
    const std::vector<ScreenArgs> games = screensMade().of(ScreenKind::Game);
    ASSERT_EQ(games.size(), 1u);
    // Quest takes play.level (5), challenge takes challengeIndex (3), and endless mode 1 takes 0.
    EXPECT_EQ(games[0].level, c.level);
    EXPECT_EQ(p.story.checkpointHealth, c.storyRules ? 0.0f : 0.5f);
    EXPECT_EQ(p.story.checkpointPowerLevel, c.storyRules ? 100.0f : 30.0f);
    EXPECT_EQ(p.story.resumeCheckpoint, c.storyRules);
    // Both the working and the saved XP are untouched; the working progress is left to the next
    // game screen.
    EXPECT_EQ(p.upgrades.xp, 77);
    EXPECT_EQ(p.savedUpgrades.xp, 11);
}

INSTANTIATE_TEST_SUITE_P(Modes, RestartTest,
                         ::testing::Values(RestartCase{0, 5, true}, RestartCase{4, 3, false},
                                           RestartCase{1, 0, false}));

}  // namespace
}  // namespace vosk::test
