#include "platform/ios/host/linux_game_bridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/app/progress_reports.h"
#include "game/app/social_bridge.h"
#include "platform/ios/main_thread_queue.h"
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

// What reached the delegate's side, in order; touched on the main thread only.
class RecordingTarget : public BridgeTarget {
  public:
    void sendMultiplayerData(const std::vector<uint8_t>& bytes, bool unreliable) override {
        calls.push_back("send " + std::string(bytes.begin(), bytes.end()) +
                        (unreliable ? " unreliable" : " reliable"));
    }
    void hostMatch() override { calls.push_back("host"); }
    void getMultiplayerPlayers() override { calls.push_back("players"); }
    void initSocialSdk(const BridgeDictionary& start) override {
        std::string line = "start";
        for (const auto& [key, value] : start)
            line += " " + key + "=" + value;
        calls.push_back(line);
    }
    void launchDashboard() override { calls.push_back("dashboard"); }
    void startPopUp(const BridgePackage& p) override { note("popUp", p); }
    void updateAchievement(const BridgePackage& p) override { note("achievement", p); }
    void sendHighscores(const BridgePackage& p) override { note("score", p); }
    void launchGameCenterLeaderboardDashboard(const BridgePackage& p) override {
        note("leaderboards", p);
    }
    void launchGameCenterAchievementsDashboard() override { calls.push_back("achievements"); }

    // "name i:1 f:2.5 b:1 s:text", the elements in order with their kinds.
    void note(const char* name, const BridgePackage& package) {
        std::ostringstream line;
        line << std::setprecision(10) << name;
        for (const BridgeValue& v : package) {
            if (const int* i = std::get_if<int>(&v))
                line << " i:" << *i;
            else if (const float* f = std::get_if<float>(&v))
                line << " f:" << *f;
            else if (const bool* b = std::get_if<bool>(&v))
                line << " b:" << *b;
            else
                line << " s:" << std::get<std::string>(v);
        }
        calls.push_back(line.str());
    }

    std::vector<std::string> calls;
};

class LinuxGameBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainThreadQueue::instance().drain();
        setBridgeTarget(&target_);
    }
    void TearDown() override {
        MainThreadQueue::instance().drain();
        setBridgeTarget(nullptr);
    }
    RecordingTarget target_;
};

TEST_F(LinuxGameBridgeTest, SocialStartIsNotedWithoutItsKeyOrSecret) {
    ASSERT_NE(GameBridge::initSocialSdk, nullptr);
    const int before = bridgeCalls().socialStarts;
    GameBridge::initSocialSdk("key", "secret", "Inkblade: The Quest", "Inkblade");
    MainThreadQueue::instance().drain();
    const BridgeCalls calls = bridgeCalls();
    EXPECT_EQ(calls.socialStarts, before + 1);
    EXPECT_EQ(calls.displayName, "Inkblade: The Quest");
    EXPECT_EQ(calls.shortName, "Inkblade");
    EXPECT_EQ(target_.calls,
              std::vector<std::string>{
                  "start key=key name=Inkblade: The Quest secret=secret short=Inkblade"});
}

// Each call's package is built on the calling thread and taken by the main thread while the
// caller waits. Scores travel as floats; the board id sits after the score (and the text).
TEST_F(LinuxGameBridgeTest, ReportsPopUpsAndDashboardsWaitWithTheirPackages) {
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* package;
    };
    const Case cases[] = {
        {"achievement", [] { GameBridge::updateAchievement("520672", 15.0, false); },
         "achievement s:520672 f:15 b:0"},
        {"score", [] { GameBridge::sendHighscores("410036", 1234, false); },
         "score f:1234 s:410036 b:0"},
        {"score past float", [] { GameBridge::sendHighscores("410016", 16777217, true); },
         "score f:16777216 s:410016 b:1"},
        {"score with text",
         [] { GameBridge::sendHighscoresWithText("410046", 12, "12 floors", true); },
         "score f:12 s:12 floors s:410046 b:1"},
        {"pop-up",
         [] {
             GameBridge::startPopUp(666, "Rate", "Like it?", true, "No, Thanks", true, "Rate it!",
                                    false, "");
         },
         "popUp i:666 s:Rate s:Like it? b:1 s:No, Thanks b:1 s:Rate it! b:0 s:"},
        {"leaderboards", [] { GameBridge::launchGameCenterLeaderboardDashboard(""); },
         "leaderboards s:"},
        {"achievements", [] { GameBridge::launchGameCenterAchievementsDashboard(); },
         "achievements"},
        {"dashboard", [] { GameBridge::launchDashboard(); }, "dashboard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target_.calls.clear();
        std::atomic<bool> returned{false};
        std::thread caller([&] {
            c.call();
            returned = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (MainThreadQueue::instance().pending() < 1 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        EXPECT_FALSE(returned);
        EXPECT_TRUE(target_.calls.empty());
        while (!returned && std::chrono::steady_clock::now() < deadline)
            MainThreadQueue::instance().drain();
        caller.join();
        EXPECT_EQ(target_.calls, std::vector<std::string>{c.package});
    }
}

// The dashboard's two lines tell the main thread's call from another thread's.
TEST_F(LinuxGameBridgeTest, DashboardLogsWhichThreadAsked) {
    test::LogCapture log;
    GameBridge::launchDashboard();
    std::thread caller([] { GameBridge::launchDashboard(); });
    while (target_.calls.size() < 2) {
        MainThreadQueue::instance().drain();
        std::this_thread::yield();
    }
    caller.join();
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"launchDashboard 1", "launchDashboard 2"}));
    EXPECT_EQ(log.count("ERROR", "launchDashboard"), 2);
}

TEST(BridgePackageTest, ElementsReadAsTheDeviceReadsThem) {
    const BridgePackage p = {5, 2.75f, true, std::string("text")};
    EXPECT_EQ(packageInt(p, 0), 5);
    EXPECT_EQ(packageInt(p, 1), 2);
    EXPECT_EQ(packageInt(p, 2), 1);
    EXPECT_EQ(packageInt(p, 3), 0);
    EXPECT_EQ(packageInt(p, 9), 0);
    EXPECT_FLOAT_EQ(packageFloat(p, 0), 5.0f);
    EXPECT_FLOAT_EQ(packageFloat(p, 1), 2.75f);
    EXPECT_EQ(packageText(p, 3), "text");
    EXPECT_EQ(packageText(p, 0), "");
    EXPECT_EQ(packageText(p, 4), "");
}

// On the main thread: sending and hosting wait for the next pass of the queue, with the bytes
// as they were at the call; the players' names run at once, ahead of them.
TEST_F(LinuxGameBridgeTest, MainThreadCallsQueueOrRunAtOnceAsTheirKindWaits) {
    char message[] = "abc";
    GameBridge::sendMultiplayerData(reinterpret_cast<const uint8_t*>(message), 3, false);
    message[0] = 'X';  // the caller's buffer is free again at once
    GameBridge::hostMatch();
    GameBridge::sendMultiplayerData(reinterpret_cast<const uint8_t*>(message), 2, true);
    EXPECT_TRUE(target_.calls.empty());
    GameBridge::getMultiplayerPlayers();
    EXPECT_EQ(target_.calls, std::vector<std::string>{"players"});
    MainThreadQueue::instance().drain();
    EXPECT_EQ(target_.calls, (std::vector<std::string>{"players", "send abc reliable", "host",
                                                       "send Xb unreliable"}));
}

// From another thread: sends return before the main thread ran them; the players' names
// return only after it has.
TEST_F(LinuxGameBridgeTest, OtherThreadsWaitOnlyForThePlayersNames) {
    std::atomic<int> stage{0};
    std::thread caller([&] {
        const uint8_t bytes[] = {'m'};
        GameBridge::sendMultiplayerData(bytes, 1, false);
        GameBridge::hostMatch();
        stage = 1;
        GameBridge::getMultiplayerPlayers();
        stage = 2;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (stage < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(stage, 1);
    EXPECT_TRUE(target_.calls.empty());
    // The names call is queued behind the two others, and waits for them.
    while (MainThreadQueue::instance().pending() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(stage, 1);
    MainThreadQueue::instance().drain();
    caller.join();
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(target_.calls, (std::vector<std::string>{"send m reliable", "host", "players"}));
}

// A save's reports are handed to the main thread together: the saving thread goes on at once,
// and one pass of the main thread sends them all, in their order. From the main thread they wait
// for its next pass too.
TEST_F(LinuxGameBridgeTest, ASavesReportsGoOverTogetherWithoutWaiting) {
    std::vector<ProgressReport> reports(3);
    reports[0].leaderboard = true;
    reports[0].id = kKillLeaderboard;
    reports[0].score = 150;
    reports[1].id = "520672";
    reports[1].percent = 15.0;
    reports[2].id = "520362";
    reports[2].percent = 100.0;
    reports[2].complete = true;
    const std::vector<std::string> packages = {"score f:150 s:410016 b:1",
                                               "achievement s:520672 f:15 b:0",
                                               "achievement s:520362 f:100 b:1"};

    std::atomic<bool> returned{false};
    std::thread saver([&] {
        sendProgressReports(reports);
        returned = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!returned && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(returned);
    EXPECT_EQ(MainThreadQueue::instance().pending(), 1u);
    EXPECT_TRUE(target_.calls.empty());
    // A saver left waiting (the check above failed) is served here, so the test ends.
    while (!returned && std::chrono::steady_clock::now() < deadline + std::chrono::seconds(5))
        MainThreadQueue::instance().drain();
    saver.join();
    MainThreadQueue::instance().drain();
    EXPECT_EQ(target_.calls, packages);

    target_.calls.clear();
    sendProgressReports(reports);
    EXPECT_TRUE(target_.calls.empty());
    EXPECT_EQ(MainThreadQueue::instance().drain(), 1u);
    EXPECT_EQ(target_.calls, packages);
}

TEST_F(LinuxGameBridgeTest, CallsWithoutATargetAreDropped) {
    setBridgeTarget(nullptr);
    const uint8_t bytes[] = {1};
    GameBridge::sendMultiplayerData(bytes, 1, true);
    GameBridge::hostMatch();
    GameBridge::getMultiplayerPlayers();
    MainThreadQueue::instance().drain();
    EXPECT_TRUE(target_.calls.empty());
}

}  // namespace
}  // namespace vosk
