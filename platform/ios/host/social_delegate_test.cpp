/*
 * Drives SocialDelegate against a scratch record file, a game centre built for each service kind,
 * a recording TestApp, and a MainThreadQueue that runs posted work only when a test calls
 * main.drain(). Each service call the delegate makes is read back from the record as one JSON
 * line, flattened into "key=value" words, so tests compare whole calls as strings. The tests cover
 * start and shutdown, how scores and achievements are routed through the id mapping, failed
 * mappings, alert layouts and answers, the dashboard's pause sequence, challenger id parsing, and
 * which player data stays out of the log and the record.
 */
#include "platform/ios/host/social_delegate.h"

#include <gtest/gtest.h>
#include <yajl/yajl_tree.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/app_test_fixture.h"
#include "game/app/progress_reports.h"
#include "game/app/social_bridge.h"
#include "platform/ios/host/game_center.h"
#include "platform/ios/main_thread_queue.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

// One JSON value flattened to "key=value" words, nested keys joined with dots.
void flatten(yajl_val v, const std::string& prefix, std::vector<std::string>& out) {
    // Object members recurse with the key appended, so {"settings":{"dashboardOrientation":3}}
    // gives "settings.dashboardOrientation=3".
    if (YAJL_IS_OBJECT(v)) {
        for (size_t i = 0; i < v->u.object.len; ++i)
            flatten(v->u.object.values[i],
                    prefix.empty() ? v->u.object.keys[i] : prefix + "." + v->u.object.keys[i], out);
    } else if (YAJL_IS_STRING(v)) {
        out.push_back(prefix + "=" + YAJL_GET_STRING(v));
    } else if (YAJL_IS_NUMBER(v)) {
        // yajl keeps a number's source text, so 100.0 reads back as "100.0", not "100".
        out.push_back(prefix + "=" + YAJL_GET_NUMBER(v));
    } else {
        out.push_back(prefix + "=" + (YAJL_IS_TRUE(v) ? "true" : "false"));
    }
}

// The record read back: each line parsed as JSON and flattened, the words joined by spaces.
std::vector<std::string> readRecord(const std::string& path) {
    std::vector<std::string> calls;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        char error[256] = {};
        // A line that fails to parse fails the test with yajl's message but is skipped, so later
        // lines are still read.
        yajl_val tree = yajl_tree_parse(line.c_str(), error, sizeof error);
        EXPECT_NE(tree, nullptr) << line << ": " << error;
        if (!tree)
            continue;
        std::vector<std::string> words;
        flatten(tree, "", words);
        yajl_tree_free(tree);
        std::string joined;
        for (const std::string& w : words)
            joined += (joined.empty() ? "" : " ") + w;
        calls.push_back(joined);
    }
    return calls;
}

// Only 410036 and 520662 are mapped. The ids 410046 and 520672 used below are absent, so they take
// the unmapped path with its warning.
const char* const kMappings =
    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
    "<key>Leaderboards</key><dict><key>410036</key><string>gc.waves</string></dict>"
    "<key>Achievements</key><dict><key>520662</key><string>gc.kills</string></dict>"
    "</dict></plist>";

// A delegate over a scratch record, a game centre stand-in and a recording App.
class SocialDelegateTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so the test queue and the canvas (over gl) exist
    // before the TestApp takes their addresses.
    SocialDelegateTest() : app(&queue, &canvas) {}

    // adjust may change the hooks before the delegate takes them.
    std::unique_ptr<SocialDelegate> make(
        GameCenterService service = GameCenterService::Present,
        const std::function<void(SocialDelegate::Hooks&)>& adjust = nullptr) {
        // Each call replaces the centre, so its report list starts empty for every case.
        centre = std::make_unique<GameCenter>(service, "4.1", GameCenterPlayer{"G:1", "Ann"}, main);
        centre->authenticateToGameCenter(nullptr);
        // Drained so any work the authentication posted has run before the delegate is built.
        main.drain();
        SocialDelegate::Hooks hooks;
        // Setting appGone makes this hook return null, which alertClicked must survive.
        hooks.app = [this] { return appGone ? nullptr : &app; };
        hooks.gameCenter = [this] { return centre.get(); };
        // Orientation 3 is what the start and dashboard records below expect.
        hooks.orientation = [] { return 3; };
        // A true flag would show as "pause theme", so the plain "pause" and "unpause" expected
        // below show the theme kept playing.
        hooks.pause = [this](bool theme) { paused.push_back(theme ? "pause theme" : "pause"); };
        hooks.unpause = [this](bool theme) {
            paused.push_back(theme ? "unpause theme" : "unpause");
        };
        hooks.hideLoadingIndicator = [this] { paused.push_back("hide indicator"); };
        // This answers at once with the fixture's answer field inside the drained task, so the
        // game's reply lands in app.social during main.drain().
        hooks.showAlert = [this](const AlertBox& box, std::function<void(int)> chosen) {
            shown.push_back(box);
            chosen(answer);
        };
        if (adjust)
            adjust(hooks);
        auto d = std::make_unique<SocialDelegate>(main, record(), std::move(hooks));
        // Every delegate starts with kMappings loaded, and tests that reload replace it.
        d->loadMappings(dir.write("ids.plist", kMappings));
        return d;
    }
    std::string record() const { return dir / "social_service.jsonl"; }
    static void start(SocialDelegate& d) {
        // Passing the product key and secret makes defaultCredentials equal
        // socialProductDefaults().
        d.initSocialSdk({{"key", socialProductKey()},
                         {"secret", socialProductSecret()},
                         {"name", "Inkblade: The Quest"},
                         {"short", "Inkblade"}});
    }

    test::TempDir dir;
    test::GlContext gl{32, 32};
    test::TestCanvas canvas{gl, 480, 320};
    test::TestQueue queue;
    test::TestApp app;
    MainThreadQueue main;
    // Declared after main, so it is destroyed before the queue it was given.
    std::unique_ptr<GameCenter> centre;
    bool appGone = false;
    int answer = 0;
    std::vector<AlertBox> shown;
    std::vector<std::string> paused;
};

TEST_F(SocialDelegateTest, StartIsRecordedWithoutKeyOrSecretAndShutDownOnlyWhenStarted) {
    {
        auto d = make();
        // The delegate was never started, so the terminate writes nothing.
        d->applicationWillTerminate();
        EXPECT_TRUE(readRecord(record()).empty());
    }
    test::LogCapture log;
    auto d = make();
    start(*d);
    EXPECT_TRUE(d->socialServiceStarted());
    // After start the orientation change is recorded; before start it would be dropped.
    d->orientationChanged(4);
    d->applicationWillTerminate();
    EXPECT_FALSE(d->socialServiceStarted());
    const std::vector<std::string> calls = readRecord(record());
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0],
              std::string("call=start name=Inkblade: The Quest defaultCredentials=") +
                  (socialProductDefaults() ? "true" : "false") +
                  " settings.dashboardOrientation=3 settings.shortDisplayName=Inkblade"
                  " settings.pushNotifications=true settings.userGeneratedContent=false"
                  " settings.gameCenterIntegration=false settings.notificationPosition=1");
    EXPECT_EQ(calls[1], "call=dashboardOrientation orientation=4");
    EXPECT_EQ(calls[2], "call=shutdown");
    // The whole file is scanned, not just the parsed words, so neither value may appear in any
    // field.
    std::ifstream in(record());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(socialProductKey()), std::string::npos);
    EXPECT_EQ(text.find(socialProductSecret()), std::string::npos);
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find(socialProductKey()), std::string::npos) << line;
        EXPECT_EQ(line.find(socialProductSecret()), std::string::npos) << line;
    }
}

// Scores and achievements always reach the service; the game centre gets them under the
// mapping only when it is there and logged in. An unmapped id warns once.
TEST_F(SocialDelegateTest, ReportsReachTheServiceAndTheMappedGameCentre) {
    struct Case {
        GameCenterService service;
        std::vector<std::string> centre;
    };
    for (const Case& c :
         {Case{GameCenterService::Present, {"score gc.waves 1234", "achievement gc.kills 100"}},
          Case{GameCenterService::Failing, {}}, Case{GameCenterService::Absent, {}}}) {
        SCOPED_TRACE(static_cast<int>(c.service));
        // Removing the record per case makes the indices below count from that case's own start
        // line.
        std::remove(record().c_str());
        test::LogCapture log;
        auto d = make(c.service);
        start(*d);
        d->sendHighscores({1234.0f, std::string("410036"), true});
        // The 12.9 score truncates to 12, and "12 floors" is the display text.
        d->sendHighscores({12.9f, std::string("12 floors"), std::string("410046"), false});
        d->sendHighscores({99.0f, std::string("410046")});  // neither 3 nor 4 elements
        d->updateAchievement({std::string("520662"), 100.0f, true});
        // The unmapped achievement is reported twice to check that its warning comes once;
        // calls[5] holds the second and isn't compared.
        d->updateAchievement({std::string("520672"), 15.0f, false});
        d->updateAchievement({std::string("520672"), 15.1f, false});
        const std::vector<std::string> calls = readRecord(record());
        // The start line, two scores and three achievements; the two-element score added nothing.
        ASSERT_EQ(calls.size(), 6u);
        EXPECT_EQ(calls[1], "call=score leaderboard=410036 score=1234 silently=true");
        EXPECT_EQ(calls[2], "call=score leaderboard=410046 score=12 text=12 floors silently=false");
        EXPECT_EQ(calls[3], "call=achievement id=520662 percent=100.0 notification=true");
        EXPECT_EQ(calls[4], "call=achievement id=520672 percent=15.0 notification=false");
        std::vector<std::string> reported;
        // Only mapped ids reach the centre, under their mapped names gc.waves and gc.kills, and
        // only when it is Present.
        for (const GameCenter::Report& r : centre->reports()) {
            std::ostringstream line;
            line << (r.score ? "score " : "achievement ") << r.id << ' '
                 << (r.score ? static_cast<double>(r.value) : r.percent);
            reported.push_back(line.str());
        }
        EXPECT_EQ(reported, c.centre);
        const bool ready = c.service == GameCenterService::Present;
        // Unmapped warnings appear only when the centre is ready, because the lookup follows
        // gameCenterReady.
        EXPECT_EQ(log.count("WARNING", "410046"), ready ? 1 : 0);
        EXPECT_EQ(log.count("WARNING", "520672"), ready ? 1 : 0);
    }
}

// The built data's list maps every board and every reported achievement to an id of its own.
TEST_F(SocialDelegateTest, TheBuiltIdListMapsEveryBoardAndAchievement) {
    // The list built into the data folder beside the game program.
    const std::string path = std::filesystem::path(VOSK_GAME_PROGRAM).parent_path().string() +
                             "/data/" + "game_center_ids.plist";
    test::LogCapture log;
    auto d = make();
    d->loadMappings(path);
    EXPECT_EQ(log.count("WARNING", "game_center_ids"), 0);
    const auto& boards = d->mappings().dictionary("Leaderboards").strings;
    const auto& achievements = d->mappings().dictionary("Achievements").strings;
    EXPECT_EQ(boards.size(), 4u);
    EXPECT_EQ(achievements.size(), static_cast<size_t>(kReportedAchievements));
    std::set<std::string> ids;
    for (const char* board : {"410016", "410026", "410036", "410046"}) {
        ASSERT_EQ(boards.count(board), 1u) << board;
        ids.insert(boards.at(board));
    }
    for (int i = 0; i < kReportedAchievements; ++i) {
        ASSERT_EQ(achievements.count(achievementId(i)), 1u) << achievementId(i);
        ids.insert(achievements.at(achievementId(i)));
    }
    // Gathering every mapped id into a set shows they are distinct: 4 boards plus one per reported
    // achievement, none empty.
    EXPECT_EQ(ids.size(), 4u + kReportedAchievements);
    EXPECT_EQ(ids.count(""), 0u);
}

TEST_F(SocialDelegateTest, AMalformedOrMissingMappingIsEmptyWithOneWarning) {
    auto d = make();
    // The first bad text loads over the valid kMappings and still leaves no dictionaries, so a
    // failed load does not keep the old mapping.
    for (const char* text : {"<plist><array/></plist>", "<plist><dict>", "not xml"}) {
        SCOPED_TRACE(text);
        test::LogCapture log;
        d->loadMappings(dir.write("bad.plist", text));
        EXPECT_TRUE(d->mappings().dictionaries.empty());
        EXPECT_EQ(log.count("WARNING", "bad.plist"), 1);
    }
    test::LogCapture log;
    // A path with no file behind it, the Missing case.
    d->loadMappings(dir / "none.plist");
    EXPECT_TRUE(d->mappings().dictionaries.empty());
    EXPECT_EQ(log.count("WARNING", "none.plist"), 1);
}

// Builds the nine-element package in startPopUp's layout: id, title and message, then flag and
// text for cancel, first and second.
BridgePackage popUp(int id, bool cancel, bool button1, bool button2) {
    return {id,
            std::string("Title"),
            std::string("Message"),
            cancel,
            std::string("Cancel"),
            button1,
            std::string("First"),
            button2,
            std::string("Second")};
}

// The flags choose the buttons; the chosen index becomes the game's answer on a later pass.
TEST_F(SocialDelegateTest, AlertsShowTheirButtonsAndAnswerTheGame) {
    struct Case {
        bool cancel, button1, button2;
        int chosen;
        std::vector<std::string> buttons;
        std::vector<std::string> answers;
    };
    using S = std::vector<std::string>;
    for (const Case& c : {
             // With all three buttons the answer is the chosen index minus one, and chosen 3 is
             // out of range so it sends nothing. The last case sets button2 without cancel, so
             // only First shows.
             Case{true, true, true, 0, S{"Cancel", "First", "Second"}, S{"popUp 7 -1"}},
             Case{true, true, true, 1, S{"Cancel", "First", "Second"}, S{"popUp 7 0"}},
             Case{true, true, true, 2, S{"Cancel", "First", "Second"}, S{"popUp 7 1"}},
             Case{true, true, true, 3, S{"Cancel", "First", "Second"}, S{}},
             Case{true, true, false, 0, S{"Cancel", "First"}, S{"popUp 7 -1"}},
             Case{true, true, false, 1, S{"Cancel", "First"}, S{"popUp 7 0"}},
             Case{true, false, true, 0, S{"Cancel"}, S{"popUp 7 -1"}},
             Case{false, true, false, 0, S{"First"}, S{"popUp 7 0"}},
             Case{false, true, true, 0, S{"First"}, S{"popUp 7 0"}},
         }) {
        SCOPED_TRACE(std::to_string(c.cancel) + std::to_string(c.button1) +
                     std::to_string(c.button2) + " chosen " + std::to_string(c.chosen));
        auto d = make();
        shown.clear();
        app.social.clear();
        answer = c.chosen;
        d->startPopUp(popUp(7, c.cancel, c.button1, c.button2));
        EXPECT_EQ(d->popUpId(), 7);
        // The alert waits on the queue until the drain.
        EXPECT_TRUE(shown.empty()) << "shown on the next pass";
        main.drain();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].buttons, c.buttons);
        EXPECT_EQ(shown[0].cancelIndex, c.cancel ? 0 : -1);
        EXPECT_EQ(app.social, c.answers);
        // The answer clears the id, even in the out-of-range case that sends nothing.
        EXPECT_EQ(d->popUpId(), -1);
    }
}

TEST_F(SocialDelegateTest, AlertEdges) {
    auto d = make();
    // No cancel and no first button: nothing shown, the id kept.
    d->startPopUp(popUp(5, false, false, true));
    main.drain();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(d->popUpId(), 5);
    // A second alert replaces the id: the first answer goes out with the newer id, the second
    // finds none.
    d->startPopUp(popUp(1, true, false, false));
    // Both alerts are queued. The first answer reads popUpId_ (now 2), sends "popUp 2 -1" and
    // clears it, so the second answer finds -1.
    d->startPopUp(popUp(2, true, false, false));
    main.drain();
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(app.social, std::vector<std::string>{"popUp 2 -1"});
    // The App gone: no answer, the id cleared anyway.
    app.social.clear();
    d->startPopUp(popUp(3, true, true, false));
    // Set after posting but before the drain, so the answer finds no App yet still clears the id.
    appGone = true;
    main.drain();
    EXPECT_TRUE(app.social.empty());
    EXPECT_EQ(d->popUpId(), -1);
    // The delegate gone before the alert came up: nothing happens.
    appGone = false;
    d->startPopUp(popUp(4, true, true, false));
    // Destroying the delegate expires its weak token, so the queued task returns before showing
    // anything.
    d.reset();
    shown.clear();
    main.drain();
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(app.social.empty());
}

// The dashboard going takes the loading indicator with it.
TEST_F(SocialDelegateTest, TheDashboardPausesTheGameWithoutTheThemeWhileItIsUp) {
    auto d = make();
    start(*d);
    // Without a showDashboard hook the dashboard closes at once, so the whole appear and disappear
    // sequence runs inside this call.
    d->launchDashboard();
    EXPECT_EQ(d->dashboardEvents(),
              (std::vector<std::string>{"willAppear", "pause", "didAppear", "willDisappear",
                                        "didDisappear", "unpause"}));
    EXPECT_EQ(paused, (std::vector<std::string>{"pause", "hide indicator", "unpause"}));
    // The recorded orientation comes from the hook, 3.
    EXPECT_EQ(readRecord(record()).back(), "call=dashboard orientation=3");
}

// Shown in the game's window, the dashboard stays up (the game paused) until the player closes
// it; an open meanwhile is ignored, and a second close does nothing.
TEST_F(SocialDelegateTest, AShownDashboardHoldsTheGameUntilItIsClosed) {
    std::function<void()> close;
    int presented = 0;
    // The installed presenter only keeps the close callback, so the dashboard stays up until the
    // test calls it.
    auto d = make(GameCenterService::Present, [&](SocialDelegate::Hooks& hooks) {
        hooks.showDashboard = [&](std::function<void()> closed) {
            ++presented;
            close = std::move(closed);
        };
    });
    start(*d);
    const size_t recorded = readRecord(record()).size();
    d->launchDashboard();
    ASSERT_TRUE(close);
    EXPECT_TRUE(d->service().dashboardShown());
    EXPECT_EQ(d->dashboardEvents(), (std::vector<std::string>{"willAppear", "pause", "didAppear"}));
    EXPECT_EQ(paused, std::vector<std::string>{"pause"});
    d->launchDashboard();
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(readRecord(record()).size(), recorded + 1) << "the ignored open was recorded";
    close();
    // A second close changes nothing: the events and paused lists below match a single close.
    close();
    EXPECT_FALSE(d->service().dashboardShown());
    EXPECT_EQ(d->dashboardEvents(),
              (std::vector<std::string>{"willAppear", "pause", "didAppear", "willDisappear",
                                        "didDisappear", "unpause"}));
    EXPECT_EQ(paused, (std::vector<std::string>{"pause", "hide indicator", "unpause"}));
    // Closed after the service has gone: nothing is left to tell.
    d->launchDashboard();
    d.reset();
    close();
    EXPECT_EQ(paused.size(), 4u);
}

TEST_F(SocialDelegateTest, ChallengerIdsAreDigitsOnly) {
    struct Case {
        const char* text;
        int id;
    };
    // Leading zeros drop, signs and spaces reject the whole text, and anything past INT_MAX
    // clamps, up to a 23-digit value.
    for (const Case& c : {Case{"12345", 12345}, Case{"007", 7}, Case{"", 0}, Case{"12a", 0},
                          Case{"-5", 0}, Case{" 1", 0}, Case{"+1", 0}, Case{"2147483647", INT_MAX},
                          Case{"2147483648", INT_MAX}, Case{"99999999999999999999999", INT_MAX}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SocialDelegate::challengerId(c.text), c.id);
    }
}

// Launched and sent challenges reach the App; the players' words, ids and tokens stay out of
// the log and the record.
TEST_F(SocialDelegateTest, ChallengeAndNotificationCallbacks) {
    auto d = make();
    start(*d);
    test::LogCapture log;
    // Fields in order: description, userMessage, senderId, data.
    d->userLaunchedChallenge({"Beat my 40 kills", "you are slow", "4242", "data"});
    d->userSentChallenges();
    d->challengeCallback("didCompleteChallenge");
    d->didRegisterForRemoteNotifications("token-abcdef");
    d->didReceiveRemoteNotification("secret words");
    // The sender id "4242" reaches the App as the number 4242.
    EXPECT_EQ(app.social, (std::vector<std::string>{"challenge 4242", "sent"}));
    ASSERT_NE(d->challenge(), nullptr);
    EXPECT_EQ(d->challenge()->userMessage, "you are slow");
    for (const std::string& line : log.lines()) {
        for (const char* hidden : {"Beat my", "you are slow", "token-abcdef", "secret words"})
            EXPECT_EQ(line.find(hidden), std::string::npos) << line;
        // The parsed id may appear only on the DEBUG line.
        if (line.find("[DEBUG]") == std::string::npos) {
            EXPECT_EQ(line.find("4242"), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(log.has("INFO", "userLaunchedChallenge"));
    EXPECT_TRUE(log.has("INFO", "userSentChallenges"));
    EXPECT_TRUE(log.has("INFO", "didCompleteChallenge"));
    EXPECT_TRUE(log.has("INFO", "didRegisterForRemoteNotificationsWithDeviceToken"));
    EXPECT_TRUE(log.has("INFO", "didReceiveRemoteNotification"));
    const std::vector<std::string> calls = readRecord(record());
    // The received notification is recorded as an event without its content.
    EXPECT_EQ(calls.back(), "call=remoteNotifications event=received");
    for (const std::string& call : calls)
        EXPECT_EQ(call.find("token-abcdef"), std::string::npos);
}

}  // namespace
}  // namespace vosk
