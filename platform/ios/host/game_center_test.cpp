#include "platform/ios/host/game_center.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_test_fixture.h"
#include "platform/ios/main_thread_queue.h"
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

TEST(GameCenterTest, AvailabilityTable) {
    struct Case {
        bool present;
        const char* version;
        int app;  // 0 none, 1 display refresh, 2 frames on the App thread
        bool available;
    };
    test::GlContext gl(64, 64);
    test::TestCanvas canvas(gl, 480, 320);
    test::TestQueue queue;
    test::TestApp app(&queue, &canvas);
    for (const Case c : {
             Case{true, "4.1", 0, true},
             Case{true, "4.10", 1, true},
             Case{true, "5.0", 1, true},
             Case{true, "4.1.2", 1, true},
             Case{true, "4.0.2", 1, false},
             Case{true, "4.0", 0, false},
             Case{true, "3.1.3", 1, false},
             Case{true, "4.1", 2, false},
             Case{true, "4.10", 2, false},
             Case{false, "4.1", 0, false},
             Case{false, "4.10", 1, false},
             Case{false, "4.0.2", 2, false},
         }) {
        SCOPED_TRACE(std::string(c.version) + (c.present ? " present" : " absent") + " app " +
                     std::to_string(c.app));
        app.useDisplayLink_ = c.app == 1;
        const App* subject = c.app == 0 ? nullptr : &app;
        EXPECT_EQ(isGameCenterAvailable(c.present, c.version, subject), c.available);
        MainThreadQueue main;
        GameCenter centre(c.present ? GameCenterService::Present : GameCenterService::Absent,
                          c.version, {"G:1", "Ann"}, main);
        centre.setApp(subject);
        EXPECT_EQ(centre.isGameCenterAvailable(), c.available);
    }
}

// A login at launch ends on a later pass of the main queue; only a successful one installs
// the invite handler, and an invite accepted before then waits for it. The player's id and
// alias appear on DEBUG lines only.
TEST(GameCenterTest, LaunchLoginLogsAndInstallsTheInviteHandlerOnlyOnSuccess) {
    struct Case {
        GameCenterService service;
        const char* version;
        std::vector<std::string> lines;
        bool loggedIn;
    };
    for (const Case& c : {
             Case{GameCenterService::Present,
                  "4.1",
                  {"GameCenter : Is Supported", "Game Center: authenticated"},
                  true},
             Case{GameCenterService::Failing,
                  "4.1",
                  {"GameCenter : Is Supported", "Game Center: authentication failed",
                   "The invite is dropped: not logged in to the game centre"},
                  false},
             Case{GameCenterService::Present,
                  "4.0.2",
                  {"GameCenter : Is Not Supported",
                   "The invite is dropped: not logged in to the game centre"},
                  false},
             Case{GameCenterService::Absent,
                  "4.1",
                  {"GameCenter : Is Not Supported",
                   "The invite is dropped: not logged in to the game centre"},
                  false},
         }) {
        SCOPED_TRACE(c.lines.back());
        MainThreadQueue main;
        GameCenter centre(c.service, c.version, {"G:1", "Ann"}, main);
        std::vector<std::string> invites;
        test::LogCapture log;
        centre.acceptInvite("127.0.0.1:4000");
        centre.authenticateToGameCenter(
            [&](const std::string& address) { invites.push_back(address); });
        // Nothing answers before the main queue runs.
        EXPECT_FALSE(centre.isLoggedToGameCenter());
        EXPECT_FALSE(centre.inviteHandlerInstalled());
        main.drain();
        std::vector<std::string> lines;
        for (const std::string& line : log.lines()) {
            if (line.rfind("[DEBUG]", 0) != 0)
                lines.push_back(test::LogCapture::messageOf(line));
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(centre.isLoggedToGameCenter(), c.loggedIn);
        EXPECT_EQ(centre.inviteHandlerInstalled(), c.loggedIn);
        EXPECT_EQ(invites, c.loggedIn ? std::vector<std::string>{"127.0.0.1:4000"}
                                      : std::vector<std::string>{});
        // Once installed, later invites go straight to the handler.
        centre.acceptInvite("127.0.0.1:4001");
        EXPECT_EQ(invites.size(), c.loggedIn ? 2u : 0u);
    }
}

// Logged in, a view opens and closes at once (the orientation re-applied); not logged in, it
// logs in first and opens only on success; unavailable, nothing.
TEST(GameCenterTest, ViewsOpenWhenLoggedInAndCloseAtOnce) {
    struct Case {
        GameCenterService service;
        const char* version;
        bool loginFirst;
        int opened;  // per view kind
    };
    for (const Case c : {
             Case{GameCenterService::Present, "4.1", true, 1},
             Case{GameCenterService::Present, "4.1", false, 1},
             Case{GameCenterService::Failing, "4.1", false, 0},
             Case{GameCenterService::Present, "4.0.2", false, 0},
             Case{GameCenterService::Absent, "4.1", false, 0},
         }) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.service)) + " " + c.version +
                     (c.loginFirst ? " logged in" : ""));
        MainThreadQueue main;
        GameCenter centre(c.service, c.version, {"G:1", "Ann"}, main);
        int closed = 0;
        centre.setOrientationHook([&] { ++closed; });
        if (c.loginFirst) {
            centre.authenticateToGameCenter([](const std::string&) {});
            main.drain();
            ASSERT_TRUE(centre.isLoggedToGameCenter());
        }
        test::LogCapture log;
        centre.launchGameCenterLeaderboardDashboard("");
        // Without a login the view waits for the login's answer.
        EXPECT_EQ(centre.viewsOpened(), c.loginFirst ? 1 : 0);
        main.drain();
        EXPECT_EQ(centre.viewsOpened(), c.opened);
        centre.launchGameCenterAchievementsDashboard();
        main.drain();
        EXPECT_EQ(centre.viewsOpened(), 2 * c.opened);
        EXPECT_EQ(closed, 2 * c.opened);
        EXPECT_EQ(log.has("INFO", "launchGameCenterAchievementsDashboard 2"), c.opened == 1);
    }
}

// The login's answer may come after the service's owner has gone (the program ending).
TEST(GameCenterTest, ALoginAnsweredAfterTheServiceIsGoneDoesNothing) {
    MainThreadQueue main;
    bool invited = false;
    {
        GameCenter centre(GameCenterService::Present, "4.1", {"G:1", "Ann"}, main);
        centre.acceptInvite("127.0.0.1:4000");
        centre.authenticateToGameCenter([&](const std::string&) { invited = true; });
    }
    EXPECT_EQ(main.drain(), 1u);
    EXPECT_FALSE(invited);
}

TEST(GameCenterTest, InterfaceOrientationGeometryTable) {
    struct Case {
        int orientation;
        bool statusBar;
        bool ipad;
        Rect<float> frame;
        Rect<float> bounds;
        float rotation;
    };
    const Rect<float> untouched(1, 2, 3, 4);
    const float pi = 3.14159265358979f;
    for (const Case c : {
             Case{3, true, false, {0, 20, 320, 460}, untouched, 0},
             Case{3, false, false, {0, 0, 320, 480}, {0, 0, 320, 480}, 0},
             Case{4, true, false, {0, 0, 320, 460}, untouched, pi},
             Case{4, false, false, {0, 0, 320, 480}, {0, 0, 320, 480}, pi},
             Case{3, true, true, {0, 20, 768, 1004}, untouched, 0},
             Case{3, false, true, {0, 0, 768, 1024}, {0, 0, 768, 1024}, 0},
             Case{4, true, true, {0, 0, 768, 1004}, untouched, pi},
             Case{4, false, true, {0, 0, 768, 1024}, {0, 0, 768, 1024}, pi},
         }) {
        SCOPED_TRACE(std::to_string(c.orientation) + (c.statusBar ? " bar" : " no bar") +
                     (c.ipad ? " tablet" : " phone"));
        RootController controller;
        controller.frame = controller.bounds = untouched;
        controller.rotation = 1;
        controller.interfaceOrientation = 7 - c.orientation;
        applyInterfaceOrientation(controller, c.orientation, c.statusBar, c.ipad);
        EXPECT_EQ(controller.frame, c.frame);
        EXPECT_EQ(controller.bounds, c.bounds);
        EXPECT_FLOAT_EQ(controller.rotation, c.rotation);
        EXPECT_EQ(controller.statusBarOrientation, c.orientation);
        EXPECT_EQ(controller.interfaceOrientation, c.orientation);
        EXPECT_EQ(controller.dashboardOrientation, c.orientation);
        EXPECT_EQ(controller.rotatedFrom, 7 - c.orientation);
        EXPECT_EQ(controller.layouts, 1);
    }
    // Orientations the controller refuses (portrait, upside down, face up) change nothing.
    for (const int refused : {0, 1, 2, 5}) {
        RootController controller;
        controller.frame = untouched;
        applyInterfaceOrientation(controller, refused, false, false);
        EXPECT_EQ(controller.frame, untouched);
        EXPECT_EQ(controller.layouts, 0);
        EXPECT_EQ(controller.statusBarOrientation, 3);
    }
}

}  // namespace
}  // namespace vosk
