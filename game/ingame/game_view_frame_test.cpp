#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/button_controller.h"
#include "engine/app/image_button.h"
#include "engine/core/fast_inv_sqrt.h"
#include "game/ingame/game_view_test_support.h"
#include "tests/support/log_capture.h"
#include "tools/democontent/game_screen_content.h"

namespace vosk {
namespace {

namespace content = tools::democontent;

class GameViewFrameTest : public test::GameViewTest {
  protected:
    // The pixels of the canvas near the pause button that show its face.
    int pausePixels() {
        int n = 0;
        const int cx = static_cast<int>(240 + content::kPauseX);
        const int cy = static_cast<int>(160 + content::kPauseY);
        // The sign's face or its two bars.
        for (const Rgba& p : gl.readPixels(cx - 6, cy - 6, 12, 12)) {
            for (const Rgba& c : {content::kHudButtonFace, content::kHudSignMark})
                n += std::abs(p.r - c.r) < 24 && std::abs(p.g - c.g) < 24 &&
                     std::abs(p.b - c.b) < 24;
        }
        return n;
    }
};

TEST_F(GameViewFrameTest, ASinglePlayerLevelStandsStillUnderAnEnabledView) {
    GameView* view = open();
    frames(2);
    EXPECT_EQ(level->updates, 2);
    app->viewStack_.push(std::make_unique<View>(Rect<float>(0, 0, 480, 320), nullptr, true, true));
    frames(5);
    EXPECT_EQ(level->updates, 2);
    EXPECT_TRUE(view->suspended());
    EXPECT_EQ(count("stop sounds"), 1);
    // A disabled view above lets the level run on.
    app->viewStack_.top()->disable();
    frames(3);
    EXPECT_EQ(level->updates, 5);
    EXPECT_EQ(count("refresh sounds"), 1);
    EXPECT_FALSE(view->suspended());
}

TEST_F(GameViewFrameTest, ATwoPlayerLevelRunsOnUnderAView) {
    app->multiplayerActive_ = true;
    app->host_ = true;
    open(1000);
    frames(1);
    app->viewStack_.push(std::make_unique<View>(Rect<float>(0, 0, 480, 320), nullptr, true, true));
    frames(4);
    EXPECT_EQ(level->updates, 5);
    EXPECT_EQ(count("stop sounds"), 0);
}

TEST_F(GameViewFrameTest, AFingerRestingRunsTheHeroUntilItMovesLiftsOrIsJoined) {
    GameView* view = open();
    frames(1);
    view->touchBegan(1, 300, 100);
    ASSERT_TRUE(said("began 300,100 #0"));
    // The hold delay is 0.1 s: frames of 0.04 s, the third reaches it.
    frames(2, 0.04f);
    EXPECT_EQ(count("run 300,100 #0"), 0);
    frames(3, 0.04f);
    EXPECT_EQ(count("run 300,100 #0"), 3);
    // A move restarts the wait.
    view->touchMoved(1, 310, 100);
    frames(2, 0.04f);
    EXPECT_EQ(count("run 310,100 #0"), 0);
    frames(1, 0.04f);
    EXPECT_EQ(count("run 310,100 #0"), 1);
    // A second finger stops the running while both are down.
    view->touchBegan(2, 100, 100);
    frames(5, 0.04f);
    EXPECT_EQ(count("run 310,100 #0"), 1);
    view->touchEnded(2, 100, 100);
    view->touchEnded(1, 310, 100);
    log.clear();
    frames(5, 0.04f);
    EXPECT_TRUE(log.empty());
}

TEST_F(GameViewFrameTest, AnUnavailableHeroFreesBothSlotsSilently) {
    GameView* view = open();
    frames(1);
    view->touchBegan(1, 100, 100);
    view->touchBegan(2, 200, 100);
    log.clear();
    level->unavailable = true;
    frames(1);
    EXPECT_EQ(view->touchSlot(0).finger, -1);
    EXPECT_EQ(view->touchSlot(1).finger, -1);
    // Neither the level nor the later lifts of those fingers end anything.
    level->unavailable = false;
    view->touchMoved(1, 120, 100);
    view->touchEnded(1, 120, 100);
    view->touchCancelled(2, 200, 100);
    frames(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(GameViewFrameTest, TheEndOfALevel) {
    struct Case {
        int mode;
        bool twoPlayer, host;
        int result;
        ScreenKind screen;  // Game: none
    };
    const Case cases[] = {
        {0, false, false, 1, ScreenKind::GameOverDialog},
        {4, false, false, 2, ScreenKind::ChallengeCompleted},
        {4, false, false, 1, ScreenKind::ChallengeFailedDialog},
        {5, true, true, 1, ScreenKind::MultiplayerSurvivalResult},
        {5, true, false, 1, ScreenKind::Game},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " host " << c.host << " result " << c.result);
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().settings.rateTimer = 10;
        app->multiplayerActive_ = c.twoPlayer;
        app->host_ = c.host;
        app->multiplayerLevel_ = c.twoPlayer ? 1 : -1;
        GameView* view = open(c.twoPlayer ? (c.host ? 1000 : 2000) : 1);
        frames(1);
        level->survival = 12.5f;
        level->result = c.result;
        screens->made.clear();
        frames(3);
        EXPECT_TRUE(view->ended());
        EXPECT_EQ(profile().settings.rateTimer, 22.5f);
        EXPECT_EQ(count("stop sounds"), 1);
        if (c.result == 1) {
            EXPECT_FALSE(view->normalHudShown() || view->bossHudShown());
        }
        if (c.screen == ScreenKind::Game) {
            EXPECT_TRUE(screens->made.empty());
        } else {
            ASSERT_EQ(screens->made.size(), 1u);
            EXPECT_EQ(screens->made[0].kind, c.screen);
        }
        // The level is not run again.
        const int updates = level->updates;
        frames(2);
        EXPECT_EQ(level->updates, updates);
        while (app->viewStack_.pop()) {
        }
        log.clear();
    }
}

TEST_F(GameViewFrameTest, TouchesReachTheLevelInItsCoordinates) {
    struct Case {
        int display;
        float x, y;
        const char* expected;
    };
    const Case cases[] = {
        {0, 200, 200, "began 200,200 #0"},
        {1, 200, 200, "began 100,100 #0"},
        {2, 200, 200, "began 100,36 #0"},
    };
    for (const Case& c : cases) {
        GameView* view = open();
        app->displayType_ = c.display;
        view->touchBegan(5, c.x, c.y);
        EXPECT_TRUE(said(c.expected)) << c.display;
        app->displayType_ = 0;
        app->viewStack_.pop();
        log.clear();
    }
}

TEST_F(GameViewFrameTest, FingersTheScreenTracksAndFingersItDrops) {
    GameView* view = open();
    frames(1);
    view->touchBegan(1, 10, 10);
    view->touchBegan(2, 20, 20);
    view->touchBegan(3, 30, 30);  // a third finger, ignored for its whole life
    view->touchMoved(3, 35, 35);
    view->touchEnded(3, 35, 35);
    const std::vector<std::string> two = {"began 10,10 #0", "began 20,20 #1"};
    EXPECT_EQ(log, two);
    log.clear();
    // Dragged off the bottom: the touch ends in the level; its later moves are ignored.
    view->touchMoved(2, 40, -5);
    view->touchMoved(2, 50, 50);
    view->touchEnded(2, 50, 50);
    const std::vector<std::string> out = {"ended 40,-5 #1"};
    EXPECT_EQ(log, out);
    log.clear();

    // While the hero is unavailable touches are dropped, except a new one on the ship cargo.
    view->touchEnded(1, 10, 10);
    level->unavailable = true;
    view->touchBegan(4, 60, 60);
    level->shipCargo = true;
    view->touchBegan(5, 70, 70);
    const std::vector<std::string> cargo = {"ended 10,10 #0", "began 70,70 #0"};
    EXPECT_EQ(log, cargo);
}

TEST_F(GameViewFrameTest, APinchFiresAPower) {
    struct Case {
        int display;
        float spread;       // how far the second finger moves away from the first
        float waited;       // seconds between the second finger landing and the first lifting
        const char* fired;  // null: nothing
    };
    const Case cases[] = {
        {0, 101, 0.5f, "power B"}, {0, -101, 0.5f, "power A"}, {0, 100, 0.5f, nullptr},
        {0, 30, 0.5f, nullptr},    {2, 76, 0.5f, "power B"},   {2, -76, 0.5f, "power A"},
        {0, 150, 2.1f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "display " << c.display << " spread " << c.spread << " after " << c.waited);
        GameView* view = open();
        frames(1);
        app->displayType_ = c.display;
        const float k = c.display == 0 ? 1 : 2;  // canvas units per level unit
        view->touchBegan(1, 100 * k, 150 * k);
        view->touchBegan(2, 250 * k, 150 * k);
        view->touchMoved(2, (250 + c.spread) * k, 150 * k);
        frames(static_cast<int>(std::lround(c.waited / 0.05f)), 0.05f);
        log.clear();
        view->touchEnded(1, 100 * k, 150 * k);
        view->touchEnded(2, (250 + c.spread) * k, 150 * k);  // never tests again
        EXPECT_EQ(count("power A") + count("power B"), c.fired ? 1 : 0);
        if (c.fired) {
            EXPECT_EQ(count(c.fired), 1);
        }
        app->displayType_ = 0;
        app->viewStack_.pop();
    }
    // The decision at the threshold does not depend on the estimate of the square root.
    EXPECT_EQ(pinchDirection({0, 0}, {100, 0}, {0, 0}, {200, 0}, 100), 0);
    EXPECT_EQ(pinchDirection({0, 0}, {100, 0}, {0, 0}, {200.01f, 0}, 100), 1);
}

// Columns of one canvas row, from x0 on, that pass a colour test.
template <typename Test>
std::vector<int> columnsWhere(const std::vector<Rgba>& row, int x0, Test test) {
    std::vector<int> found;
    for (size_t i = 0; i < row.size(); ++i) {
        if (test(row[i]))
            found.push_back(x0 + static_cast<int>(i));
    }
    return found;
}

// The stamina fill keeps its left end inside the ink frame and shrinks from the right with
// the stamina; the capacity under it is cut at the cap the same way.
TEST_F(GameViewFrameTest, TheStaminaFillStaysInItsFrameAndShrinks) {
    open();
    // The bar's row through the built layout: the status group's place plus the bar's.
    const int x0 = 240 - 150 + 66 - 60, y = 160 + 128 - 9;
    const auto blue = [](const Rgba& p) { return p.b > 150 && p.b > p.r + 60; };
    const auto ink = [](const Rgba& p) { return p.r < 40 && p.g < 40 && p.b < 40; };
    const auto groove = [](const Rgba& p) {
        return std::abs(p.r - 62) < 12 && std::abs(p.g - 56) < 12 && std::abs(p.b - 66) < 12;
    };
    struct Case {
        float stamina, cap;
        int fill, capacity;  // expected widths of the fill and of the groove beside it
    };
    const Case cases[] = {{1, 1, 96, 0}, {0.5f, 1, 48, 48}, {0.25f, 0.5f, 24, 24}, {0, 1, 0, 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stamina " << c.stamina << " cap " << c.cap);
        level->stamina = c.stamina;
        level->staminaCap = c.cap;
        frames(2);
        const std::vector<Rgba> row = gl.readPixels(x0, y, 120, 1);
        const std::vector<int> frame = columnsWhere(row, x0, ink);
        const std::vector<int> fill = columnsWhere(row, x0, blue);
        ASSERT_GE(frame.size(), 4u);
        EXPECT_NEAR(static_cast<int>(fill.size()), c.fill, 2);
        EXPECT_NEAR(static_cast<int>(columnsWhere(row, x0, groove).size()), c.capacity, 2);
        if (!fill.empty()) {
            // Inside the frame, starting at its left edge whatever the value.
            EXPECT_GT(fill.front(), frame.front());
            EXPECT_LT(fill.back(), frame.back());
            EXPECT_NEAR(fill.front(), 240 - 150 + 66 - 48, 1);
        }
    }
}

TEST_F(GameViewFrameTest, TheLevelIsDrawnInItsPassAndTheHudOnlyWhileItRuns) {
    GameView* view = open();
    Transform t;
    view->draw(Rect<float>(0, 0, 480, 320), t);
    EXPECT_TRUE(level->draws.empty());  // nothing before the first update
    frames(1);
    EXPECT_EQ(level->draws.size(), 1u);
    EXPECT_GT(pausePixels(), 40);
    EXPECT_FALSE(view->drawOffscreen(Rect<float>(0, 0, 480, 320), t));

    // Display types 1 and 2 draw the level offscreen, the tablet 64 units higher.
    for (int display : {1, 2}) {
        app->displayType_ = display;
        level->draws.clear();
        Transform scaled;
        scaled.d = 2;
        Transform copy = scaled;
        view->draw(Rect<float>(0, 0, 480, 320), copy);
        EXPECT_TRUE(level->draws.empty());
        copy = scaled;
        EXPECT_TRUE(view->drawOffscreen(Rect<float>(0, 0, 480, 320), copy));
        ASSERT_EQ(level->draws.size(), 1u);
        EXPECT_EQ(level->draws[0].ty, display == 2 ? 128 : 0);
    }
    app->displayType_ = 0;

    // Suspended: the level without the HUD, not shaken.
    app->viewStack_.push(std::make_unique<View>(Rect<float>(0, 0, 480, 320), nullptr, true, false));
    level->draws.clear();
    frames(1);
    ASSERT_FALSE(level->draws.empty());
    EXPECT_TRUE(level->draws.back().stopped);
    EXPECT_EQ(pausePixels(), 0);
}

TEST_F(GameViewFrameTest, ThePauseAndDojoButtons) {
    GameView* view = open();
    frames(1);
    const int before = sounds();
    view->onPauseButton(app->viewStack_);
    EXPECT_EQ(sounds(), before + 1);  // the click
    frames(2);
    EXPECT_TRUE(madeScreen(ScreenKind::PauseMenu));
    while (app->viewStack_.top() != view)
        app->viewStack_.pop();
    screens->made.clear();
    view->button(0, false, GameView::kPause)->controller()->clicked();
    frames(3);
    EXPECT_TRUE(madeScreen(ScreenKind::PauseMenu));
    while (app->viewStack_.top() != view)
        app->viewStack_.pop();

    view->button(0, false, GameView::kDojo)->controller()->clicked();
    frames(2);
    ASSERT_TRUE(madeScreen(ScreenKind::Upgrade));
    EXPECT_EQ(screens->made.back().kind, ScreenKind::Upgrade);
    EXPECT_EQ(screens->made.back().args.opener, view);
    EXPECT_NE(app->viewStack_.top(), view);
    // Below the upgrade screen the level is frozen.
    const int updates = level->updates;
    frames(2);
    EXPECT_EQ(level->updates, updates);

    // The run buttons hold and release.
    while (app->viewStack_.top() != view)
        app->viewStack_.pop();
    ImageButton* left = view->button(0, false, GameView::kLeft);
    left->controller()->began();
    left->controller()->left();
    EXPECT_TRUE(said("left down"));
    EXPECT_TRUE(said("left up"));
}

// A missing layout or child: one WARNING naming the layout and what is left out; the level
// still runs and takes touches, under a boss too.
class MissingLayoutTest : public GameViewFrameTest,
                          public testing::WithParamInterface<content::HudPackOptions> {};

TEST_P(MissingLayoutTest, LeavesOutWhatNeedsIt) {
    const content::HudPackOptions options = GetParam();
    bundle.writeFile("81", "mp", content::hudLayoutPack(1, options));
    const std::string named = options.entries == 6 ? "{81, 6}" : "{81, 2}";
    test::LogCapture capture;
    GameView* view = open();
    int warnings = 0;
    for (const std::string& line : capture.lines()) {
        if (line.find("[WARNING]") == 0 && line.find(named) != std::string::npos)
            ++warnings;
    }
    EXPECT_EQ(warnings, 1) << capture.text();
    if (options.entries == 6) {
        EXPECT_EQ(view->layout(0).bossHud, nullptr);
        EXPECT_EQ(view->button(0, true, GameView::kPause), nullptr);
        EXPECT_EQ(view->layout(0).bossBar, nullptr);
    } else {
        EXPECT_EQ(view->button(0, false, GameView::kDojo), nullptr);
        EXPECT_NE(view->button(0, false, GameView::kPause), nullptr);
    }
    level->boss = 2;
    frames(2);
    EXPECT_EQ(level->updates, 2);
    EXPECT_TRUE(view->bossHudShown());
    view->touchBegan(1, 100, 100);
    EXPECT_TRUE(said("began 100,100 #0"));
}

INSTANTIATE_TEST_SUITE_P(WithoutBossPanelOrDojo, MissingLayoutTest,
                         testing::Values(content::HudPackOptions{6, -1},
                                         content::HudPackOptions{0, 2}));

}  // namespace
}  // namespace vosk
