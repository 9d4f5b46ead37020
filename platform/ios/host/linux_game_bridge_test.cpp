#include "platform/ios/host/linux_game_bridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "game/app/social_bridge.h"
#include "platform/ios/main_thread_queue.h"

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
