#include "game/ingame/power_gesture_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "game/ingame/hud_test_fixture.h"
#include "game/ingame/scripted_hero_test_support.h"
#include "tests/support/built_data.h"
#include "tests/support/log_capture.h"
#include "tools/democontent/game_screen_content.h"
#include "tools/democontent/layout_pack.h"

namespace vosk {
namespace {

namespace content = tools::democontent;
using test::ScriptedHero;

class PowerGestureTest : public test::HudTest {
  protected:
    PowerGestureTest() {
        for (const char* pack : {"3", "84", "109"})
            copyBuiltPack(pack);
        for (bool& active : profile().upgrades.powerActive)
            active = true;
        // The screen the overlay opens over.
        auto base = std::make_unique<View>(Rect<float>(0, 0, 480, 320), nullptr, false, true);
        below = base.get();
        app->viewStack_.push(std::move(base));
    }
    PowerGestureView* open() {
        auto view = std::make_unique<PowerGestureView>(*app, 0, 0, 480, 320, &hero);
        PowerGestureView* raw = view.get();
        app->viewStack_.push(std::move(view));
        return raw;
    }
    void frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i)
            app->frame(dt);
    }
    ScriptedHero hero;
    View* below = nullptr;
};

TEST_F(PowerGestureTest, AHitIsConfirmedThenTheOverlayCloses) {
    PowerGestureView* view = open();
    EXPECT_EQ(view->state(), PowerGestureView::kCreated);
    frames(1);
    EXPECT_EQ(view->state(), PowerGestureView::kRecognising);
    frames(4);  // 0.2 s
    hero.hit = 2;
    frames(1);
    EXPECT_EQ(view->state(), PowerGestureView::kConfirming);
    hero.hit = 4;  // what counts is the class reported on entering
    frames(6);     // 0.3 s: not yet past 0.35 s
    EXPECT_TRUE(hero.finished.empty());
    frames(1, 0.1f);  // 0.4 s
    EXPECT_EQ(view->state(), PowerGestureView::kSucceeded);
    ASSERT_EQ(hero.finished.size(), 1u);
    EXPECT_EQ(hero.finished[0], std::make_pair(2, true));
    EXPECT_GE(hero.confirmingCalls, 7);
    EXPECT_TRUE(hero.segments.empty());  // cleared as it finishes
    frames(1);                           // the posted pop
    EXPECT_EQ(app->viewStack_.top(), below);
}

TEST_F(PowerGestureTest, NothingHitFailsAfterFiveSecondsExceptInTheTutorial) {
    PowerGestureView* view = open();
    frames(100);  // 5 s of recognising after the first frame's start
    EXPECT_EQ(view->state(), PowerGestureView::kRecognising);
    frames(1, 0.1f);
    EXPECT_EQ(view->state(), PowerGestureView::kFailed);
    ASSERT_EQ(hero.finished.size(), 1u);
    EXPECT_EQ(hero.finished[0], std::make_pair(-1, false));
    frames(1);
    EXPECT_EQ(app->viewStack_.top(), below);

    hero = ScriptedHero();
    hero.tutorial = true;
    view = open();
    frames(300);
    EXPECT_EQ(view->state(), PowerGestureView::kRecognising);
    EXPECT_TRUE(hero.finished.empty());
}

// A hero hit in the frame it asked for the overlay no longer waits for a figure: the overlay
// closes on its first frame, and a hit later, while a figure is confirmed, closes it too.
TEST_F(PowerGestureTest, AHeroNoLongerWaitingClosesTheOverlay) {
    hero.awaiting = false;
    PowerGestureView* view = open();
    frames(1);
    EXPECT_EQ(view->state(), PowerGestureView::kFailed);
    EXPECT_EQ(hero.recognisingCalls, 0);
    frames(1);
    EXPECT_EQ(app->viewStack_.top(), below);

    hero = ScriptedHero();
    view = open();
    frames(1);
    hero.hit = 2;
    frames(1);
    ASSERT_EQ(view->state(), PowerGestureView::kConfirming);
    hero.awaiting = false;
    frames(1);
    EXPECT_EQ(view->state(), PowerGestureView::kFailed);
    ASSERT_EQ(hero.finished.size(), 1u);
    EXPECT_FALSE(hero.finished[0].second);
}

TEST_F(PowerGestureTest, UnfocusedTheTimersStandStill) {
    PowerGestureView* view = open();
    frames(1);
    for (int i = 0; i < 200; ++i)
        view->update(0.05f, false);
    EXPECT_EQ(view->state(), PowerGestureView::kRecognising);
    EXPECT_EQ(view->time(), 0.0f);  // as it entered recognising
}

TEST_F(PowerGestureTest, WhichFiguresAreLive) {
    struct Case {
        int mode, tutorialStep, goal;
        std::set<int> live;  // gesture classes
    };
    app->tables().challengeCount = 1;
    const Case cases[] = {
        {0, -1, 0, {0, 1, 2, 3, 4}},
        {0, 0, 0, {2}},
        {0, 4, 0, {2}},
        {1, -1, 0, {0, 1, 2, 4}},
        {3, -1, 0, {0, 1, 2, 4}},
        {4, -1, 6, {0, 1, 2, 4}},
        {4, -1, 14, {0, 1, 2, 4}},
        {4, -1, 12, {0, 1, 2, 3, 4}},
        {2, -1, 0, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " tutorial " << c.tutorialStep << " goal " << c.goal);
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().story.tutorialStep = c.tutorialStep;
        profile().play.challengeIndex = 0;
        app->tables().challenges[0].goal = c.goal;
        hero = ScriptedHero();
        PowerGestureView* view = open();
        EXPECT_EQ(hero.liveClasses(), c.live);
        EXPECT_EQ(hero.segments.size(), 4 * c.live.size());
        // A group shows its unavailable picture, or its two others.
        for (int g = 0; g < PowerGestureView::kGroups; ++g) {
            const auto& group = PowerGestureView::kGroupTable[g];
            const bool live = c.live.count(g) != 0;
            EXPECT_EQ(view->panel()->findChild(group.unavailableKey) != nullptr, !live) << g;
            EXPECT_EQ(view->panel()->findChild(group.figureKey) != nullptr, live) << g;
        }
        app->viewStack_.pop();
    }
    // Without any active power nothing is live and the overlay fails in time.
    for (bool& active : profile().upgrades.powerActive)
        active = false;
    profile().play.gameMode = GameMode::Quest;
    profile().story.tutorialStep = -1;
    hero = ScriptedHero();
    open();
    EXPECT_TRUE(hero.segments.empty());
    frames(103);  // failed, and closed
    ASSERT_EQ(hero.finished.size(), 1u);
    EXPECT_EQ(hero.finished[0], std::make_pair(-1, false));
    EXPECT_EQ(app->viewStack_.top(), below);
}

TEST_F(PowerGestureTest, SegmentsFollowTheFigureUnderThePanel) {
    open();
    // Figure 10 (class 2) is centred on the panel, itself at the screen's centre.
    const float l = 240 - content::kFigureWidth / 2, r = 240 + content::kFigureWidth / 2;
    const float b = 160 - content::kFigureHeight / 2, t = 160 + content::kFigureHeight / 2;
    std::vector<ScriptedHero::Segment> figure;
    for (const auto& s : hero.segments) {
        if (s.gestureClass == 2)
            figure.push_back(s);
    }
    ASSERT_EQ(figure.size(), 4u);
    // p0 -> p3, p1 -> p2, p0 -> p1, p2 -> p3 with p0 bottom left, p1 top left, p2 top right.
    const float expected[4][4] = {{l, b, r, b}, {l, t, r, t}, {l, b, l, t}, {r, t, r, b}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(figure[i].x0, expected[i][0], 1e-3) << i;
        EXPECT_NEAR(figure[i].y0, expected[i][1], 1e-3) << i;
        EXPECT_NEAR(figure[i].x1, expected[i][2], 1e-3) << i;
        EXPECT_NEAR(figure[i].y1, expected[i][3], 1e-3) << i;
    }
}

// Each display reads its own pack (the larger ones the "@2x" pack); the overlay draws offscreen
// on those, where a point is two pixels, so the figures have the layout's size in points on
// every display, and all five lie on the screen.
TEST_F(PowerGestureTest, TheFiguresHaveOneSizeInPointsOnEveryDisplay) {
    const std::vector<uint8_t> packs[] = {test::builtFile("3.mp"), test::builtFile("3@2x.mp")};
    struct Case {
        int display;
        float width, height;  // the canvas
        float quarter;        // where the panel sits, as a share of the canvas
        float grown;          // the panel's face on the display
    };
    const Case cases[] = {{kNormalDisplay, 480, 320, 0.5f, 1},
                          {kHighResolutionDisplay, 960, 640, 0.25f, 1},
                          {kTabletDisplay, 1024, 768, 0.25f, 1.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "display " << c.display);
        app->displayType_ = c.display;
        const std::vector<uint8_t>& pack = packs[c.display == kNormalDisplay ? 0 : 1];
        app->resources_->installFolder(std::make_unique<res::Folder>(3, pack.data(), pack.size()));
        hero = ScriptedHero();
        PowerGestureView view(*app, 0, 0, c.width, c.height, &hero);
        Node* panel = view.panel();
        ASSERT_NE(panel, nullptr);
        const Vec2<float> centre(c.width * c.quarter, c.height * c.quarter);
        EXPECT_EQ(panel->x, centre.x);
        EXPECT_EQ(panel->y, centre.y);
        EXPECT_NEAR(panel->findChild(0)->scaleX, content::kGesturePanelWidth * c.grown, 1e-3);
        EXPECT_NEAR(panel->findChild(0)->scaleY, content::kGesturePanelHeight * c.grown, 1e-3);
        // The points the overlay works in span the canvas's points halved on the larger
        // displays.
        const float across = centre.x * 2, up = centre.y * 2;
        ASSERT_EQ(hero.segments.size(), 20u);
        for (int g = 0; g < PowerGestureView::kGroups; ++g) {
            float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
            for (const ScriptedHero::Segment& s : hero.segments) {
                if (s.gestureClass != g)
                    continue;
                left = std::min({left, s.x0, s.x1});
                right = std::max({right, s.x0, s.x1});
                bottom = std::min({bottom, s.y0, s.y1});
                top = std::max({top, s.y0, s.y1});
            }
            EXPECT_NEAR(right - left, content::kFigureWidth, 1e-3) << g;
            EXPECT_NEAR(top - bottom, content::kFigureHeight, 1e-3) << g;
            EXPECT_NEAR((left + right) / 2, centre.x + content::kFigureX[g], 1e-3) << g;
            EXPECT_NEAR((bottom + top) / 2, centre.y + content::kFigureY, 1e-3) << g;
            EXPECT_TRUE(left > 0 && right < across && bottom > 0 && top < up) << g;
        }
        // Touches are halved before they reach the hero on the larger displays.
        view.touchBegan(3, 300, 200);
        const std::string began =
            c.display == kNormalDisplay ? "began 300,200 #0" : "began 150,100 #0";
        EXPECT_EQ(hero.log, std::vector<std::string>({began}));
    }
    app->displayType_ = kNormalDisplay;
    // The folder over the packs read here goes before they do.
    app->resources_->installFolder(std::make_unique<res::Folder>(3, kNormalDisplay));
}

TEST_F(PowerGestureTest, TheTutorialPointsAtTheThirdFigure) {
    profile().story.tutorialStep = 3;
    PowerGestureView* view = open();
    Node* hint = view->hintNode();
    ASSERT_EQ(view->nodes().size(), 2u);
    EXPECT_EQ(view->nodes()[1].get(), hint);
    Node* figure = view->panel()->findChild(10);
    EXPECT_EQ(hint->x, 240 + figure->x);
    EXPECT_EQ(hint->y, 160 + figure->y);
    EXPECT_EQ(hint->rotation, 25);
    EXPECT_GT(hint->childCount(), 0);  // the pointer plays on it
    frames(3);
    EXPECT_GT(hero.trails, 0);
}

TEST_F(PowerGestureTest, FingersAndACancelledStroke) {
    PowerGestureView* view = open();
    frames(1);
    queue.touch(0, 1, 100, 100);
    queue.touch(1, 1, 120, 110);
    queue.touch(0, 2, 200, 100);
    queue.touch(0, 3, 300, 100);  // a third finger is ignored
    queue.touch(1, 3, 310, 100);
    frames(1);
    const std::vector<std::string> fingers = {"began 100,100 #0", "moved 120,110 #0",
                                              "began 200,100 #1"};
    EXPECT_EQ(hero.log, fingers);
    hero.log.clear();
    // A deferred call cancels every touch: the slots are freed and the strokes ended.
    app->postPauseMenu();
    frames(1);
    const std::vector<std::string> cancelled = {"end 0,0 #0", "end 0,0 #1"};
    EXPECT_EQ(hero.log, cancelled);
    EXPECT_EQ(view->slot(0).finger, -1);
    EXPECT_EQ(view->slot(1).finger, -1);
    app->viewStack_.pop();  // the pause menu
    hero.log.clear();
    // The next stroke starts as finger 0 and is recognised.
    queue.touch(0, 4, 100, 150);
    frames(1);
    EXPECT_EQ(hero.log, std::vector<std::string>({"began 100,150 #0"}));
    hero.hit = 1;
    frames(1);
    EXPECT_EQ(view->state(), PowerGestureView::kConfirming);
    EXPECT_EQ(view->gestureClass(), 1);
}

// A panel that is missing, or whose figure is no indexed quad, gives no segments for it.
TEST_F(PowerGestureTest, BadPanelsGiveNoSegments) {
    content::LayoutPack broken;
    broken.add(22, [](content::LayoutBuilder& b) {
        b.quad(0, 0, 440, 200, Rgba(0, 0, 0, 255)).quad(0, 0, 10, 10, Rgba(0, 0, 0, 255));
        for (float x : content::kFigureX) {
            b.quad(x, 0, 40, 90, Rgba(90, 90, 90, 255)).quad(x, 0, 40, 90, Rgba(200, 0, 0, 255));
            if (x == 0)
                b.quad(x, 0, 40, 90, Rgba(9, 9, 9, 255));  // figure 10 drawn, not indexed
            else
                b.spot(x, 0, 40, 90);
        }
    });
    bundle.writeFile("3", "mp", broken.build(3, 1));
    test::LogCapture capture;
    open();
    EXPECT_EQ(hero.liveClasses(), std::set<int>({0, 1, 3, 4}));
    int warnings = 0;
    for (const std::string& line : capture.lines())
        warnings += line.find("[WARNING]") == 0 && line.find("child 10") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(PowerGestureTest, WithoutAPanelTheTutorialOverlayStillFails) {
    content::LayoutPack empty;
    empty.add(3, [](content::LayoutBuilder&) {});
    bundle.writeFile("3", "mp", empty.build(3, 1));
    profile().story.tutorialStep = 0;
    hero.tutorial = true;
    test::LogCapture capture;
    open();
    EXPECT_TRUE(hero.segments.empty());
    int warnings = 0;
    for (const std::string& line : capture.lines())
        warnings += line.find("[WARNING]") == 0 && line.find("{3, 22}") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    frames(103);
    ASSERT_EQ(hero.finished.size(), 1u);
    EXPECT_EQ(hero.finished[0], std::make_pair(-1, false));
}

}  // namespace
}  // namespace vosk
