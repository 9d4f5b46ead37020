#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/app/button_controller.h"
#include "engine/app/image_button.h"
#include "engine/sound/audio_device.h"
#include "game/app/game_app.h"
#include "game/frontend/dialog_view.h"
#include "game/frontend/front_end_screens.h"
#include "game/frontend/hero_upgrade_panel.h"
#include "game/frontend/pause_menu_test_support.h"
#include "game/frontend/pause_menu_view.h"
#include "game/frontend/upgrade_view.h"
#include "game/ingame/game_view.h"
#include "game/ingame/game_view_test_support.h"
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

using test::menuButton;
using test::pauseMenu;

// The game screen with the front end's screens over it.
class PauseOverGameTest : public test::GameViewTest {
  protected:
    PauseOverGameTest() {
        screens->other = [](ScreenKind kind, const ScreenArgs& args) {
            return makeFrontEndScreen(kind, args);
        };
    }
};

TEST_F(PauseOverGameTest, ASinglePlayerLevelStandsStillWhileTheMenuOrAnythingOverItIsUp) {
    GameView* view = open();
    frames(2);
    view->button(0, false, GameView::kPause)->controller()->clicked();
    frames(4);
    PauseMenuView* menu = pauseMenu(app->viewStack_);
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(app->viewStack_.top(), menu);  // the extras panel lies above it
    const int updates = level->updates;
    frames(10);
    EXPECT_EQ(level->updates, updates);
    EXPECT_TRUE(view->suspended());
    menuButton(menu, 6)->controller()->clicked();  // OPTIONS
    frames(3);
    EXPECT_TRUE(madeScreen(ScreenKind::Options));
    frames(5);
    EXPECT_EQ(level->updates, updates);
    app->viewStack_.pop();
    EXPECT_EQ(count("stop sounds"), 1);
    EXPECT_EQ(count("refresh sounds"), 0);

    menuButton(menu, 2)->controller()->clicked();  // RESUME
    frames(2);
    EXPECT_EQ(app->viewStack_.top(), view);
    const int resumed = level->updates;
    EXPECT_GT(resumed, updates);
    frames(3);
    EXPECT_EQ(level->updates, resumed + 3);
    EXPECT_EQ(count("refresh sounds"), 1);
    EXPECT_FALSE(view->suspended());
}

TEST_F(PauseOverGameTest, ATwoPlayerLevelRunsOnUnderTheMenu) {
    app->multiplayerActive_ = true;
    app->host_ = true;
    profile().play.gameMode = GameMode::Coop;
    open(1000);
    frames(1);
    app->postPauseMenu();
    frames(3);
    PauseMenuView* menu = pauseMenu(app->viewStack_);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuButton(menu, 4), nullptr);
    EXPECT_EQ(menuButton(menu, 10), nullptr);
    const int updates = level->updates;
    frames(5);
    EXPECT_EQ(level->updates, updates + 5);
    EXPECT_EQ(count("stop sounds"), 0);
}

TEST_F(PauseOverGameTest, SilencePostsTheEndOfTheMatchUntilItIsTaken) {
    app->multiplayerActive_ = true;
    app->host_ = true;
    app->multiplayerLevel_ = 1;
    GameView* view = open(1000);
    app->silenceTimer_ = 9.99f;
    test::LogCapture log;
    // Another call is pending: the first request is refused, the next frame asks again.
    app->postPauseMenu();
    view->update(0.02f, true);
    EXPECT_GT(app->silenceTimer_, 10.0f);
    frames(1);  // runs the pause menu's call
    EXPECT_TRUE(madeScreen(ScreenKind::PauseMenu));
    EXPECT_FALSE(madeScreen(ScreenKind::DoneDialog));
    // The menu's extras panel takes the next call.
    view->update(0.02f, true);
    frames(1);
    EXPECT_FALSE(madeScreen(ScreenKind::DoneDialog));
    view->update(0.02f, true);
    frames(1);
    EXPECT_TRUE(madeScreen(ScreenKind::DoneDialog));
    // Why the game ended is said once, however often the end was asked for.
    EXPECT_EQ(
        log.count("INFO", "The other player sent nothing for 10 s; leaving the two-player game"),
        1);
}

TEST_F(PauseOverGameTest, TheLevelsDojoButtonOpensTheDojoOverTheStoppedLevelAndDoneGoesBack) {
    copyBuiltPack("5");
    copyBuiltPack("110");
    profile().play.gameMode = GameMode::Quest;
    profile().savedUpgrades.xp = 50;
    app->tables().lifePrices.count = 4;
    app->tables().lifePrices.prices[1] = {110, 100};
    app->tables().lifePrices.topValue = 200;
    GameView* view = open();
    profile().upgrades.xp = 400;  // earned in the level
    frames(2);
    view->button(0, false, GameView::kDojo)->controller()->clicked();
    frames(3);
    auto* panel = dynamic_cast<HeroUpgradePanel*>(app->viewStack_.top());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(app->viewStack_.size(), 3u);
    auto* screen = dynamic_cast<UpgradeView*>(&*std::next(app->viewStack_.views().begin()));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screens->made.back().kind, ScreenKind::Upgrade);
    EXPECT_EQ(screens->made.back().args.opener, view);
    // The story's working XP is the one spent; the level stands still meanwhile.
    const int updates = level->updates;
    panel->lifeButton()->controller()->clicked();
    frames(2);
    EXPECT_EQ(profile().upgrades.healthLevel, 1);
    EXPECT_LT(profile().upgrades.xp, 400);
    EXPECT_EQ(level->updates, updates);
    screen->doneButton()->controller()->clicked();
    frames(2);
    EXPECT_EQ(app->viewStack_.top(), view);
    EXPECT_EQ(profile().savedUpgrades.xp, 50) << "the story commits its own progress";
    frames(3);
    EXPECT_GT(level->updates, updates);
}

// TRY AGAIN starts the level again from the progress its last checkpoint kept: a life level
// bought in the level's DOJO since then is undone and its XP given back, one bought before the
// checkpoint stays (the game-over tip says so).
TEST_F(PauseOverGameTest, TryAgainKeepsWhatTheLastCheckpointKeptAndUndoesLaterPurchases) {
    copyBuiltPack("5");
    copyBuiltPack("110");
    Profile& p = profile();
    p.play.gameMode = GameMode::Quest;
    p.savedUpgrades.xp = 453;
    p.play.level = 5;
    app->tables().lifePrices.count = 4;
    app->tables().lifePrices.prices[1] = {250, 100};
    app->tables().lifePrices.prices[2] = {250, 100};
    app->tables().lifePrices.topValue = 300;
    auto leftButtonOf = [](FrontEndView* screen) -> ImageButton* {
        Node* node = screen ? screen->root()->findChild(3) : nullptr;
        for (const View& child : screen->children()) {
            auto* b = dynamic_cast<ImageButton*>(const_cast<View*>(&child));
            if (b && node && b->node() == node)
                return b;
        }
        return nullptr;
    };
    auto buyLifeAndLose = [&](GameView* view) {
        view->button(0, false, GameView::kDojo)->controller()->clicked();
        frames(3);
        auto* panel = dynamic_cast<HeroUpgradePanel*>(app->viewStack_.top());
        ASSERT_NE(panel, nullptr);
        auto* screen = dynamic_cast<UpgradeView*>(&*std::next(app->viewStack_.views().begin()));
        ASSERT_NE(screen, nullptr);
        panel->lifeButton()->controller()->clicked();
        frames(2);
        screen->doneButton()->controller()->clicked();
        frames(2);
        ASSERT_EQ(app->viewStack_.top(), view);
        level->result = GameLevel::kLost;
        frames(4);
    };
    // The game-over dialog's TRY AGAIN starts the level again on a new game screen.
    auto tryAgain = [&]() -> GameView* {
        auto* over = dynamic_cast<GameOverDialog*>(app->viewStack_.top());
        EXPECT_NE(over, nullptr);
        EXPECT_NE(leftButtonOf(over), nullptr);
        return open(5);
    };

    buyLifeAndLose(open(5));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(p.upgrades.healthLevel, 1);
    const int spent = p.upgrades.xp;
    EXPECT_LT(spent, 453);
    GameView* again = tryAgain();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(p.upgrades.healthLevel, 0) << "bought after the last checkpoint";
    EXPECT_EQ(p.upgrades.xp, 453) << "its XP is given back";

    // Bought, then a checkpoint keeps it (the map commits the working progress there).
    buyLifeAndLose(again);
    ASSERT_FALSE(HasFatalFailure());
    p.commitProgress();
    ASSERT_NE(tryAgain(), nullptr);
    EXPECT_EQ(p.upgrades.healthLevel, 1) << "kept by the checkpoint";
    EXPECT_EQ(p.upgrades.xp, spent);
}

}  // namespace
}  // namespace vosk
