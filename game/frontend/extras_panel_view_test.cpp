#include "game/frontend/extras_panel_view.h"

#include <gtest/gtest.h>

#include "game/app/social_bridge.h"
#include "game/frontend/front_end_test_fixture.h"

namespace vosk {
namespace {

std::vector<std::string> gBridgeCalls;

// The bridge as the panel's buttons reach it, recording each call.
class RecordingBridge {
  public:
    RecordingBridge()
        : picker_(GameBridge::showMediaPicker),
          achievements_(GameBridge::launchGameCenterAchievementsDashboard),
          leaderboard_(GameBridge::launchGameCenterLeaderboardDashboard),
          dashboard_(GameBridge::launchDashboard) {
        gBridgeCalls.clear();
        GameBridge::showMediaPicker = [] { gBridgeCalls.push_back("music picker"); };
        GameBridge::launchGameCenterAchievementsDashboard = [] {
            gBridgeCalls.push_back("achievements");
        };
        GameBridge::launchGameCenterLeaderboardDashboard = [](const char* category) {
            gBridgeCalls.push_back(std::string("leaderboard '") + category + "'");
        };
        GameBridge::launchDashboard = [] { gBridgeCalls.push_back("dashboard"); };
    }
    ~RecordingBridge() {
        GameBridge::showMediaPicker = picker_;
        GameBridge::launchGameCenterAchievementsDashboard = achievements_;
        GameBridge::launchGameCenterLeaderboardDashboard = leaderboard_;
        GameBridge::launchDashboard = dashboard_;
    }

  private:
    void (*picker_)();
    void (*achievements_)();
    void (*leaderboard_)(const char*);
    void (*dashboard_)();
};

class ExtrasPanelTest : public test::MenuFlowTest {
  protected:
    // The main menu and its panel, with or without the game centre.
    ExtrasPanelView* openPanel(bool gameCenter = true) {
        app->gameCenterAvailable_ = gameCenter;
        openMainMenu();
        return dynamic_cast<ExtrasPanelView*>(below(0));
    }
    void tapPanel(ExtrasPanelView* panel, int key) {
        ImageButton* b = panel->button(key);
        ASSERT_NE(b, nullptr);
        const Rect<float>& r = b->rect();
        const Vec2<float> at =
            panel->toParent(r.origin.x + r.size.x / 2, r.origin.y + r.size.y / 2);
        tapAt(at.x, at.y);
        frame();
        frame();
    }
};

// The panel sits at the menu's placeholder (on the tablet 32 units further right and 44 lower,
// below the enlarged panels) and keeps its layout's size.
TEST_F(ExtrasPanelTest, SitsAtItsPlaceholder) {
    for (const int display : {0, 1, 2}) {
        SCOPED_TRACE(display);
        useDisplay(display);
        resetViews(views());
        ExtrasPanelView* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        const std::optional<Spot> spot = element(MainMenuView::kLayout, 12);
        ASSERT_TRUE(spot);
        const Rect<float> screen = GameApp::screenRect();
        // The menu's root (enlarged on the tablet) puts the placeholder here.
        auto* menu = dynamic_cast<FrontEndView*>(below(1));
        const Node* menuRoot = menu->root();
        EXPECT_FLOAT_EQ(panel->root()->x, menuRoot->x + spot->x + (display == 2 ? 32 : 0));
        EXPECT_FLOAT_EQ(panel->root()->y, menuRoot->y + spot->y - (display == 2 ? 44 : 0));
        EXPECT_FLOAT_EQ(panel->root()->scaleX, 1);
        EXPECT_EQ(panel->rect(), screen);
    }
}

// Without the game centre only the music and dashboard buttons are there, and no slide.
TEST_F(ExtrasPanelTest, WithoutTheGameCentreOnlyMusicAndDashboard) {
    for (const bool gameCenter : {true, false}) {
        SCOPED_TRACE(gameCenter);
        resetViews(views());
        ExtrasPanelView* panel = openPanel(gameCenter);
        ASSERT_NE(panel, nullptr);
        for (const int key : {ExtrasPanelView::kAchievements, ExtrasPanelView::kToggle,
                              ExtrasPanelView::kLeaderboard}) {
            EXPECT_EQ(panel->button(key) != nullptr, gameCenter) << key;
            EXPECT_EQ(panel->root()->findChild(key) != nullptr, gameCenter) << key;
        }
        EXPECT_NE(panel->button(ExtrasPanelView::kMusic), nullptr);
        EXPECT_NE(panel->button(ExtrasPanelView::kDashboard), nullptr);
    }
}

// Each button reaches its service through the bridge; the leaderboard always asks for the
// empty category.
TEST_F(ExtrasPanelTest, ButtonsReachTheirServices) {
    RecordingBridge bridge;
    ExtrasPanelView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    const std::pair<int, const char*> cases[] = {
        {ExtrasPanelView::kMusic, "music picker"},
        {ExtrasPanelView::kAchievements, "achievements"},
        {ExtrasPanelView::kLeaderboard, "leaderboard ''"},
        {ExtrasPanelView::kDashboard, "dashboard"},
    };
    for (const auto& [key, call] : cases) {
        SCOPED_TRACE(call);
        gBridgeCalls.clear();
        tapPanel(panel, key);
        EXPECT_EQ(gBridgeCalls, std::vector<std::string>{call});
    }
}

// Only the buttons take touches: a tap beside them reaches the menu below, and with a dialog
// above the panel takes none.
TEST_F(ExtrasPanelTest, TouchesBesideTheButtonsReachTheScreenBelow) {
    RecordingBridge bridge;
    ExtrasPanelView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    const Rect<float> music = panel->button(ExtrasPanelView::kMusic)->rect();
    EXPECT_EQ(panel->hitTest(music.origin.x + 1, music.origin.y + 1),
              panel->button(ExtrasPanelView::kMusic));
    EXPECT_EQ(panel->hitTest(music.origin.x - 20, music.origin.y + 200), nullptr);
    // Between the music and the dashboard buttons.
    EXPECT_EQ(panel->hitTest(music.origin.x + music.size.x + 3, music.origin.y + music.size.y / 2),
              nullptr);
    // The menu's QUEST under the panel still answers.
    auto* menu = dynamic_cast<FrontEndView*>(below(1));
    EXPECT_TRUE(press(menu, 2));

    resetViews(views());
    panel = openPanel();
    views().push(std::make_unique<DoneDialog>(*app, GameApp::screenRect()));
    gBridgeCalls.clear();
    tapPanel(panel, ExtrasPanelView::kMusic);
    EXPECT_TRUE(gBridgeCalls.empty());
}

// The toggle slides the panel aside (150 units at 300 a second on the normal display, twice
// both on the others) and back; a second press mid-slide turns back from where it is.
TEST_F(ExtrasPanelTest, TheToggleSlidesThePanelAsideAndBack) {
    for (const auto& [display, distance] : {std::pair<int, float>{0, 150}, {1, 300}, {2, 300}}) {
        SCOPED_TRACE(display);
        useDisplay(display);
        resetViews(views());
        ExtrasPanelView* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        const float speed = 2 * distance;
        EXPECT_FLOAT_EQ(panel->speed().x, speed);
        EXPECT_FLOAT_EQ(panel->shiftedPosition().x, -distance);
        tapPanel(panel, ExtrasPanelView::kToggle);
        // The frame that ran the handler moved it once.
        EXPECT_FLOAT_EQ(panel->target().x, -distance);
        for (int i = 0; i < 60; ++i)
            app->frame(1.0f / 60);
        EXPECT_FLOAT_EQ(panel->position().x, -distance);
        EXPECT_FLOAT_EQ(panel->rect().origin.x, -distance);
        // Half way back, then the toggle again: it turns round from there.
        tapPanel(panel, ExtrasPanelView::kToggle);
        for (int i = 0; i < 10; ++i)
            app->frame(1.0f / 60);
        const float turned = panel->position().x;
        EXPECT_GT(turned, -distance);
        EXPECT_LT(turned, 0);
        tapPanel(panel, ExtrasPanelView::kToggle);
        EXPECT_FLOAT_EQ(panel->target().x, -distance);
        const float at = panel->position().x;
        app->frame(1.0f / 60);
        EXPECT_FLOAT_EQ(panel->position().x, at - speed / 60);
        for (int i = 0; i < 60; ++i)
            app->frame(1.0f / 60);
        EXPECT_FLOAT_EQ(panel->position().x, -distance);
    }
}

}  // namespace
}  // namespace vosk
