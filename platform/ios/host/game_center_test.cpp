#include "platform/ios/host/game_center.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/app_test_fixture.h"
#include "platform/ios/host/game_center_pages.h"
#include "platform/ios/main_thread_queue.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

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

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string rowsOf(const HostOverlay::Page& page) {
    std::string rows;
    for (const HostOverlay::Row& row : page.rows)
        rows += row.label + "=" + row.value + ";";
    return rows;
}

// A player's scores and achievements are still in the views at the next start: a board keeps
// its best score, an achievement its latest progress, in the order first reported.
TEST(GameCenterTest, TheRecordKeepsBestScoresAndLatestProgressForTheNextStart) {
    test::TempDir dir;
    const std::string path = dir.path() + "/game_center.txt";
    MainThreadQueue main;
    {
        GameCenter first(GameCenterService::Present, "4.1", {"G:1", "Ann"}, main);
        first.keepRecordIn(path);
        EXPECT_TRUE(first.reports().empty());
        first.reportScore("inkblade.board.hardcore", 40);
        first.reportAchievement("inkblade.first_blood", 30);
        first.reportScore("inkblade.board.hardcore", 61);
        first.reportAchievement("inkblade.village", 40);
        first.reportScore("inkblade.board.hardcore", 50);
        first.reportAchievement("inkblade.first_blood", 100);
        // Shown in this start's views, but an id the record could not read back is not kept.
        first.reportScore("board with blanks", 7);
        EXPECT_EQ(rowsOf(leaderboardPage(first)), "HARDCORE=61;BOARD WITH BLANKS=7;");
    }
    EXPECT_EQ(fileText(path),
              "score inkblade.board.hardcore 61\n"
              "achievement inkblade.first_blood 100\n"
              "achievement inkblade.village 40\n");

    GameCenter second(GameCenterService::Present, "4.1", {"G:2", "Ann"}, main);
    test::LogCapture log;
    second.keepRecordIn(path);
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(rowsOf(leaderboardPage(second)), "HARDCORE=61;");
    EXPECT_EQ(rowsOf(achievementsPage(second)), "FIRST BLOOD=DONE;VILLAGE=40%;");
    // A lower score leaves the best; new progress and a new board are kept.
    second.reportScore("inkblade.board.hardcore", 12);
    second.reportAchievement("inkblade.village", 60.5);
    second.reportScore("inkblade.board.waves", 3);
    EXPECT_EQ(rowsOf(leaderboardPage(second)), "HARDCORE=61;WAVES=3;");
    main.drain();
    EXPECT_EQ(fileText(path),
              "score inkblade.board.hardcore 61\n"
              "achievement inkblade.first_blood 100\n"
              "achievement inkblade.village 60.5\n"
              "score inkblade.board.waves 3\n");
}

TEST(GameCenterTest, RecordLinesTable) {
    struct Case {
        const char* line;
        bool readable;
    };
    const std::string longId(GameCenter::kMaxRecordId + 1, 'a');
    const std::string longest = "score " + std::string(GameCenter::kMaxRecordId, 'a') + " 1";
    const std::string tooLong = "score " + longId + " 1";
    for (const Case c : {
             Case{"score a.b 61", true},
             Case{"achievement a.b 33.5", true},
             Case{"score a.b -5\r", true},
             Case{"  score   a.b   9223372036854775807  ", true},
             Case{longest.c_str(), true},
             Case{"score a.b", false},
             Case{"score a.b 1 2", false},
             Case{"score a.b 1.5", false},
             Case{"score a.b 99999999999999999999", false},
             Case{"score a.b 0x10", false},
             Case{"achievement a.b nan", false},
             Case{"achievement a.b inf", false},
             Case{"achievement a.b 1e999", false},
             Case{"achievement a.b 5%", false},
             Case{"board a.b 1", false},
             Case{"SCORE a.b 1", false},
             Case{"score a\x01"
                  "b 1",
                  false},
             Case{"score a\xc3\xa9 1", false},
             Case{tooLong.c_str(), false},
         }) {
        SCOPED_TRACE(c.line);
        int unreadable = -1;
        const std::vector<GameCenter::Report> read =
            GameCenter::readRecord(std::string(c.line) + "\n\n", unreadable);
        EXPECT_EQ(read.size(), c.readable ? 1u : 0u);
        EXPECT_EQ(unreadable, c.readable ? 0 : 1);
        // What is read is written back the same way.
        if (c.readable) {
            int again = -1;
            const std::vector<GameCenter::Report> back =
                GameCenter::readRecord(GameCenter::recordText(read), again);
            ASSERT_EQ(back.size(), 1u);
            EXPECT_EQ(again, 0);
            EXPECT_EQ(back[0].id, read[0].id);
            EXPECT_EQ(back[0].score, read[0].score);
            EXPECT_EQ(back[0].value, read[0].value);
            EXPECT_EQ(back[0].percent, read[0].percent);
        }
    }
    // A NUL inside a line, and a last line without its end.
    int unreadable = -1;
    EXPECT_EQ(GameCenter::readRecord(std::string("score a\0b 1\nscore c 2", 21), unreadable).size(),
              1u);
    EXPECT_EQ(unreadable, 1);
    // Only so many lines are read.
    std::string many;
    for (size_t i = 0; i < GameCenter::kMaxRecordLines + 10; ++i)
        many += "score a 1\n";
    EXPECT_EQ(GameCenter::readRecord(many, unreadable).size(), GameCenter::kMaxRecordLines);
}

// A damaged record: what can be read is shown and kept, the rest is said once and left out of
// the next write.
TEST(GameCenterTest, ADamagedRecordKeepsWhatCanBeRead) {
    test::TempDir dir;
    const std::string path = dir.path() + "/game_center.txt";
    std::ofstream(path, std::ios::binary) << "score inkblade.board.tower 12\n\x7f\x45LF\x02\n"
                                          << "achievement inkblade.village\n";
    MainThreadQueue main;
    GameCenter centre(GameCenterService::Present, "4.1", {"G:1", "Ann"}, main);
    test::LogCapture log;
    centre.keepRecordIn(path);
    EXPECT_EQ(log.count("WARNING", "has 2 unreadable lines"), 1) << log.text();
    EXPECT_EQ(rowsOf(leaderboardPage(centre)), "TOWER=12;");
    centre.reportScore("inkblade.board.tower", 13);
    main.drain();
    EXPECT_EQ(fileText(path), "score inkblade.board.tower 13\n");
}

// A first save reports dozens of achievements in one pass: the record is written once after
// them, not per report; what a pass left pending is written when the app goes to the
// background or its game centre goes at quit.
TEST(GameCenterTest, TheRecordIsWrittenOncePerPassAndAtQuit) {
    test::TempDir dir;
    const std::string path = dir.path() + "/game_center.txt";
    MainThreadQueue main;
    std::string expected;
    {
        GameCenter centre(GameCenterService::Present, "4.1", {"G:1", "Ann"}, main);
        centre.keepRecordIn(path);
        for (int i = 0; i < 45; ++i) {
            const std::string id = "inkblade.a" + std::to_string(i);
            centre.reportAchievement(id, 100);
            expected += "achievement " + id + " 100\n";
        }
        EXPECT_EQ(centre.recordWrites(), 0);
        EXPECT_FALSE(std::ifstream(path).good());
        main.drain();
        EXPECT_EQ(centre.recordWrites(), 1);
        EXPECT_EQ(fileText(path), expected);
        // Reports that change nothing ask for no write.
        centre.reportAchievement("inkblade.a0", 100);
        main.drain();
        EXPECT_EQ(centre.recordWrites(), 1);

        // Going to the background writes at once; the pass's own turn then finds nothing.
        centre.reportScore("inkblade.board.tower", 5);
        centre.writeRecord();
        EXPECT_EQ(centre.recordWrites(), 2);
        expected += "score inkblade.board.tower 5\n";
        EXPECT_EQ(fileText(path), expected);
        main.drain();
        EXPECT_EQ(centre.recordWrites(), 2);

        // Reported in the last pass, with no pass after it.
        centre.reportScore("inkblade.board.tower", 9);
    }
    expected.replace(expected.size() - 2, 1, "9");
    EXPECT_EQ(fileText(path), expected);
    // The pass queued before the quit finds the game centre gone.
    EXPECT_EQ(main.drain(), 1u);
}

// A record that cannot be written is said once; the reports stay in this start's views.
TEST(GameCenterTest, ARecordThatCannotBeWrittenIsSaidOnce) {
    test::TempDir dir;
    MainThreadQueue main;
    GameCenter centre(GameCenterService::Present, "4.1", {"G:1", "Ann"}, main);
    centre.keepRecordIn(dir.path() + "/missing/game_center.txt");
    test::LogCapture log;
    centre.reportScore("inkblade.board.tower", 5);
    main.drain();
    centre.reportScore("inkblade.board.tower", 6);
    main.drain();
    EXPECT_EQ(centre.recordWrites(), 2);
    EXPECT_EQ(log.count("WARNING", "Could not keep the game centre record"), 1) << log.text();
    EXPECT_EQ(rowsOf(leaderboardPage(centre)), "TOWER=6;");
}

}  // namespace
}  // namespace vosk
