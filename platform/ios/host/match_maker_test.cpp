#include "platform/ios/host/match_maker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/app_test_fixture.h"
#include "engine/render/stub_canvas.h"
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

namespace asio = boost::asio;
using Bytes = std::vector<uint8_t>;

// The game's answer to a request to host, and the host's start of the level.
constexpr uint8_t kAskToHost = 90;
constexpr uint8_t kStartLevel = 20;

TEST(PlayerIdHashTest, IsFnv1a64) {
    // Reference values of 64-bit FNV-1a; the empty string gives the start value unchanged.
    EXPECT_EQ(playerIdHash(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(playerIdHash("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(playerIdHash("foobar"), 0x85944171f73967e8ull);
}

// One copy of the game: a matchmaker and a recording App that answers as the game does. Asked
// to host (true) it hosts and starts the level on both devices; asked not to, it sends the
// request to host; a request makes a device without a game host; the level start makes it
// the guest.
struct Device {
    Device(asio::io_context& io, const std::string& id, float fps,
           const std::string& address = "127.0.0.1:0")
        : canvas(480, 320, 3), app(&queue, &canvas), maker(io, address) {
        app.fps_ = fps;
        maker.setApp(&app);
        maker.setLocalPlayer({id, "alias " + id});
        maker.setViewHook([this] { ++viewChanges; });
        app.onStartMultiplayer = [this](bool host) {
            if (host)
                beHost();
            else
                send({kAskToHost});
        };
        app.onReceiveMessage = [this](const Bytes& message) {
            // Only one-byte messages count, and only while no game runs, so each device takes one
            // role and any later request or start is ignored.
            if (message.size() != 1 || app.multiplayer)
                return;
            if (message[0] == kAskToHost)
                beHost();
            else if (message[0] == kStartLevel)
                beGuest();
        };
    }

    void beHost() {
        app.multiplayer = true;
        ++hosts;
        send({kStartLevel});
    }
    void beGuest() {
        app.multiplayer = true;
        ++guests;
    }
    void send(const Bytes& message) {
        maker.sendMultiplayerData(message.data(), static_cast<int>(message.size()), false);
    }

    // Declared before app, which takes their addresses; maker comes last, so it is destroyed first
    // and never outlives the App it points to.
    test::TestQueue queue;
    test::StubCanvas canvas;
    test::TestApp app;
    MatchMaker maker;
    int hosts = 0;
    int guests = 0;
    int viewChanges = 0;
};

class MatchMakerTest : public ::testing::Test {
  protected:
    template <typename Pred>
    bool pollUntil(Pred pred) {
        // Polls until pred holds, returning false after ten seconds so a stuck exchange fails the
        // assertion instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            pollOnce();
        }
        return true;
    }
    void settle() {
        // Keeps polling for 50 ms after a condition is met, so late or extra starts and messages
        // show up before counts are checked.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        while (std::chrono::steady_clock::now() < until)
            pollOnce();
    }
    void pollOnce() {
        // poll leaves the context stopped once it runs out of work; restart lets the next poll run
        // handlers again. The short sleep keeps the loop from spinning.
        io.restart();
        io.poll();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Ids whose hashes order as asked: the first greater when firstGreater.
    static std::pair<std::string, std::string> ids(bool firstGreater) {
        std::string x = "player-x", y = "player-y";
        // Swaps when the order is not the one asked, so the first id has the greater hash exactly
        // when firstGreater is true.
        if ((playerIdHash(x) > playerIdHash(y)) != firstGreater)
            std::swap(x, y);
        return {x, y};
    }

    asio::io_context io;
};

TEST_F(MatchMakerTest, EveryFlowAndOrderGivesOneHostAndOneStartPerSide) {
    // Sixteen cases: the flow, which side's id hashes greater, and each side's frame rate. Each
    // case is checked for exactly one host, one role per side and the expected start calls.
    for (const bool invite : {false, true}) {
        for (const bool aGreater : {false, true}) {
            for (const float aFps : {30.0f, 60.0f}) {
                for (const float bFps : {30.0f, 60.0f}) {
                    SCOPED_TRACE(std::string(invite ? "host + invite" : "host + host") +
                                 (aGreater ? ", host's hash greater" : ", other's hash greater") +
                                 ", fps " + std::to_string(int(aFps)) + "/" +
                                 std::to_string(int(bFps)));
                    const auto [idA, idB] = ids(aGreater);
                    Device a(io, idA, aFps);
                    a.maker.hostMatch();
                    // b's match address is where a listens, so in the host + host flow both copies
                    // use that address.
                    Device b(io, idB, bFps, a.maker.listenAddress());
                    if (invite)
                        b.maker.acceptInvite(a.maker.listenAddress());
                    else
                        b.maker.hostMatch();
                    ASSERT_TRUE(
                        pollUntil([&] { return a.hosts + a.guests + b.hosts + b.guests >= 2; }));
                    settle();
                    EXPECT_EQ(a.hosts + b.hosts, 1);
                    EXPECT_EQ(a.hosts + a.guests, 1);
                    EXPECT_EQ(b.hosts + b.guests, 1);
                    if (invite) {
                        // The invited device asks once, from "match found"; its peer hosts.
                        EXPECT_EQ(b.app.starts, std::vector<bool>{false});
                        EXPECT_TRUE(a.app.starts.empty());
                        EXPECT_EQ(a.hosts, 1);
                    } else {
                        // In host + host the greater hash decides and starts once, hosting at 60
                        // fps or more. At 30 fps it starts with false and sends kAskToHost, and
                        // the other copy becomes host.
                        const Device& decider = aGreater ? a : b;
                        const Device& other = aGreater ? b : a;
                        EXPECT_EQ(decider.app.starts, std::vector<bool>{decider.app.fps_ >= 60});
                        EXPECT_TRUE(other.app.starts.empty());
                    }
                }
            }
        }
    }
}

TEST_F(MatchMakerTest, StartsNothingWhileAGameRuns) {
    const auto [greater, smaller] = ids(true);
    Device a(io, greater, 60);
    // a's id hashes greater, so it would decide, but its game already runs; b's smaller hash
    // returns early, so neither App is asked to start.
    a.app.multiplayer = true;
    a.maker.hostMatch();
    Device b(io, smaller, 60, a.maker.listenAddress());
    b.maker.hostMatch();
    ASSERT_TRUE(pollUntil([&] { return a.maker.hasMatch() && b.maker.hasMatch(); }));
    settle();
    EXPECT_TRUE(a.app.starts.empty());
    EXPECT_TRUE(b.app.starts.empty());
}

// Two copies under one player id hash alike: the copy whose listener took the connection
// decides, as the greater hash would, so one of them hosts and the other is its guest.
TEST_F(MatchMakerTest, EqualIdsAreSaidOnceAndTheListenerDecides) {
    for (const float listenerFps : {60.0f, 30.0f}) {
        SCOPED_TRACE("listener at " + std::to_string(int(listenerFps)) + " fps");
        test::LogCapture log;
        // a hosts first and b uses a's listen address; the test expects a to be the listener that
        // takes the connection.
        Device a(io, "same-id", listenerFps);
        a.maker.hostMatch();
        Device b(io, "same-id", 60, a.maker.listenAddress());
        b.maker.hostMatch();
        ASSERT_TRUE(pollUntil([&] { return a.hosts + a.guests + b.hosts + b.guests >= 2; }));
        settle();
        // At 60 fps a's single start is true. At 30 fps it is false: a sends kAskToHost, b hosts
        // and sends kStartLevel, and a becomes the guest.
        EXPECT_EQ(a.app.starts, std::vector<bool>{listenerFps >= 60});
        EXPECT_TRUE(b.app.starts.empty());
        EXPECT_EQ(a.hosts + b.hosts, 1);
        EXPECT_EQ(a.guests + b.guests, 1);
        EXPECT_EQ(log.count("INFO", "ids hash alike"), 2);  // once on each side
    }
}

TEST_F(MatchMakerTest, FindingTheMatchIsLoggedBeforeTheHashes) {
    const auto [greater, smaller] = ids(true);
    Device a(io, greater, 60);
    Device b(io, smaller, 60);
    test::LogCapture log;
    a.maker.hostMatch();
    b.maker.acceptInvite(a.maker.listenAddress());
    ASSERT_TRUE(pollUntil([&] { return a.maker.hasMatch() && b.maker.hasMatch(); }));
    // The hash line as a logs it, with its own greater hash first; either side may log first, so
    // it may be at mine[1] or mine[3].
    const std::string hashes = "_playerHash: " + std::to_string(playerIdHash(greater)) +
                               " _opponentHash: " + std::to_string(playerIdHash(smaller));
    std::vector<std::string> mine;
    for (const std::string& m : log.messages()) {
        if (m == "matchmakerViewController didFindMatch" || m.rfind("_playerHash:", 0) == 0)
            mine.push_back(m);
    }
    // Each side logs "match found" followed at once by its hashes, because the matched handler
    // makes both calls in a row, so the four lines alternate.
    ASSERT_EQ(mine.size(), 4u);
    EXPECT_EQ(mine[0], "matchmakerViewController didFindMatch");
    EXPECT_EQ(mine[1].rfind("_playerHash:", 0), 0u);
    EXPECT_EQ(mine[2], "matchmakerViewController didFindMatch");
    EXPECT_TRUE(mine[1] == hashes || mine[3] == hashes);
    EXPECT_TRUE(log.has("INFO", "GameCenter : acceptedInvite"));
    EXPECT_EQ(a.maker.multiplayerType(), MatchMaker::HOSTED);
    EXPECT_EQ(b.maker.multiplayerType(), MatchMaker::INVITED);
    // Opened and closed once each.
    EXPECT_EQ(a.viewChanges, 2);
    EXPECT_EQ(b.viewChanges, 2);
}

TEST_F(MatchMakerTest, MessagesReachTheAppWholeAndEmptyOnesNever) {
    Device a(io, "player-a", 30);
    Device b(io, "player-b", 30);
    // Without start handlers no game messages are sent, so b receives only the messages sent here.
    a.app.onStartMultiplayer = nullptr;
    b.app.onStartMultiplayer = nullptr;
    a.maker.sendMultiplayerData(Bytes{1}.data(), 1, false);  // no match yet: nothing
    a.maker.hostMatch();
    b.maker.acceptInvite(a.maker.listenAddress());
    ASSERT_TRUE(pollUntil([&] { return a.maker.hasMatch() && b.maker.hasMatch(); }));

    Bytes big(kMaxMatchMessage);
    // A byte pattern that wraps at 256, so any byte out of place shows in the comparison.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7);
    // A zero-length message must never reach the App, because received drops empty ones.
    a.maker.sendMultiplayerData(big.data(), 0, false);
    a.maker.sendMultiplayerData(big.data(), static_cast<int>(big.size()), false);
    ASSERT_TRUE(pollUntil([&] { return !b.app.messages.empty(); }));
    // Datagrams keep no order with the connection's messages: this one is sent after.
    a.maker.sendMultiplayerData(big.data(), 3, true);
    ASSERT_TRUE(pollUntil([&] { return b.app.messages.size() >= 2; }));
    settle();
    // Exactly two: the empty send left nothing, and the send before the match was not held for
    // later.
    ASSERT_EQ(b.app.messages.size(), 2u);
    EXPECT_EQ(b.app.messages[0], big);
    EXPECT_EQ(b.app.messages[1], Bytes(big.begin(), big.begin() + 3));
    EXPECT_TRUE(a.app.messages.empty());
}

TEST_F(MatchMakerTest, PlayerNamesComeFromTheHellosLater) {
    Device a(io, "player-a", 30);
    Device b(io, "player-b", 30);
    a.app.onStartMultiplayer = nullptr;
    b.app.onStartMultiplayer = nullptr;
    a.maker.getMultiplayerPlayers();  // no match: nothing, now or later
    a.maker.hostMatch();
    b.maker.acceptInvite(a.maker.listenAddress());
    ASSERT_TRUE(pollUntil([&] { return a.maker.hasMatch() && b.maker.hasMatch(); }));
    // Polling for the match ran any posted tasks, so this shows that the call before the match
    // posted nothing.
    EXPECT_TRUE(a.app.playerNames.empty());
    a.maker.getMultiplayerPlayers();
    b.maker.getMultiplayerPlayers();
    // Still empty, because the names come from a task that runs only when the io_context is
    // polled.
    EXPECT_TRUE(a.app.playerNames.empty());
    ASSERT_TRUE(
        pollUntil([&] { return !a.app.playerNames.empty() && !b.app.playerNames.empty(); }));
    // Each side gets its own alias first and the peer's alias from the peer's hello.
    EXPECT_EQ(a.app.playerNames, std::vector<std::string>{"alias player-a/alias player-b"});
    EXPECT_EQ(b.app.playerNames, std::vector<std::string>{"alias player-b/alias player-a"});
}

TEST_F(MatchMakerTest, WithoutAnAppNothingReachesAGame) {
    Device a(io, "player-a", 60);
    Device b(io, "player-b", 60);
    // The Apps still exist, so their records show that nothing was handed to them.
    a.maker.setApp(nullptr);
    b.maker.setApp(nullptr);
    a.maker.hostMatch();
    b.maker.acceptInvite(a.maker.listenAddress());
    ASSERT_TRUE(pollUntil([&] { return a.maker.hasMatch() && b.maker.hasMatch(); }));
    // b drops this on arrival because it has no App.
    a.send({kStartLevel});
    b.maker.getMultiplayerPlayers();
    settle();
    EXPECT_TRUE(a.app.starts.empty() && b.app.starts.empty());
    EXPECT_TRUE(b.app.messages.empty() && b.app.playerNames.empty());
}

TEST_F(MatchMakerTest, CancelAndTimeoutCloseTheViewAndTellTheGameNothing) {
    Device a(io, "player-a", 60);
    {
        test::LogCapture log;
        a.maker.hostMatch();
        a.maker.hostMatch();  // replaces the wait
        EXPECT_TRUE(a.maker.waiting());
        // Both hostMatch calls opened the view and this cancel closes it, which makes three hook
        // runs; the second cancel finds no wait.
        a.maker.cancel();
        a.maker.cancel();  // nothing waits any more
        EXPECT_FALSE(a.maker.waiting());
        EXPECT_EQ(a.maker.listenAddress(), "");
        int cancels = 0;
        for (const std::string& m : log.messages())
            cancels += m == "matchmakerViewControllerWasCancelled";
        EXPECT_EQ(cancels, 1);
    }
    EXPECT_EQ(a.viewChanges, 3);
    {
        test::LogCapture log;
        a.maker.setWaitTimeout(std::chrono::milliseconds(20));
        a.maker.hostMatch();
        ASSERT_TRUE(pollUntil([&] { return !a.maker.waiting(); }));
        EXPECT_TRUE(log.has("INFO", "matchmakerViewControllerWasCancelled"));
    }
    // Opened by hostMatch and closed when the wait timed out: two more hook runs.
    EXPECT_EQ(a.viewChanges, 5);
    {
        test::LogCapture log;
        // The test expects a wait at this address to fail rather than time out.
        a.maker.acceptInvite("127.0.0.1:1");
        ASSERT_TRUE(pollUntil([&] { return !a.maker.waiting(); }));
        EXPECT_TRUE(log.has("INFO", "matchmakerViewController didFailWithError"));
    }
    EXPECT_TRUE(a.app.starts.empty());
    EXPECT_TRUE(a.app.messages.empty());
}

TEST_F(MatchMakerTest, ANewMatchReplacesTheHeldOne) {
    Device a(io, "player-a", 30);
    Device b(io, "player-b", 30);
    Device c(io, "player-c", 30);
    for (Device* d : {&a, &b, &c})
        d->app.onStartMultiplayer = nullptr;
    a.maker.hostMatch();
    b.maker.acceptInvite(a.maker.listenAddress());
    ASSERT_TRUE(pollUntil([&] { return a.maker.hasMatch() && b.maker.hasMatch(); }));
    // a hosts again while matched with b; once c joins, b loses its match and a's peer is c.
    a.maker.hostMatch();
    c.maker.acceptInvite(a.maker.listenAddress());
    ASSERT_TRUE(pollUntil([&] { return c.maker.hasMatch() && !b.maker.hasMatch(); }));
    EXPECT_EQ(a.maker.link().peer().playerId, "player-c");
    a.send({5});
    ASSERT_TRUE(pollUntil([&] { return !c.app.messages.empty(); }));
    EXPECT_EQ(c.app.messages, std::vector<Bytes>{{5}});
    EXPECT_TRUE(b.app.messages.empty());
}

}  // namespace
}  // namespace vosk
