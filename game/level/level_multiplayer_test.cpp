/*
 * Tests both two-player levels against the fixture's fake app and map, whose log records the hero,
 * button, update and revive calls. The fixture captures every message the app sends, with its
 * reliability, and logs "send <type>" into the same map log. That way sends appear in order among
 * the map calls. Cases cover the level class chosen by number, the guest's recording and wire
 * bytes, the host's frame order, the world-state send rule, the competitive clock, co-op revives
 * and hostile input. Two more run a host and a guest together through TwoPlayerPair, one with lost
 * messages and one with messages arriving from another thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "game/app/social_bridge.h"
#include "game/app/two_player_messages.h"
#include "game/ingame/level_factory.h"
#include "game/level/two_player_pair_test_support.h"

namespace vosk::test {
namespace {

using Lines = std::vector<std::string>;

// Notes which warnings a level has played (each plays once per level).
template <typename Base>
class Warned : public Base {
  public:
    using Base::Base;
    // Sums the two warning markers; the tests expect 0, 1 or 2.
    int played() const { return this->longWarningPlayed_ + this->shortWarningPlayed_; }
};

// Whether every line of part appears in whole, in the same order.
bool isSubsequence(const Lines& part, const Lines& whole) {
    // Greedy scan: each line is searched from just past the previous match, so a repeated line
    // needs its own later copy. For example, {a, a} is not within {a, b}.
    auto at = whole.begin();
    for (const std::string& line : part) {
        at = std::find(at, whole.end(), line);
        if (at == whole.end())
            return false;
        ++at;
    }
    return true;
}

// A function-local static, so the getMultiplayerPlayers hook can count calls with a lambda that
// captures nothing. The fixture resets it for each test.
int& namesAsked() {
    static int n = 0;
    return n;
}

class LevelMultiplayerTest : public TwoPlayerLevelTest {
  protected:
    LevelMultiplayerTest() {
        namesAsked() = 0;
        GameBridge::getMultiplayerPlayers = [] { ++namesAsked(); };
        // bytes[0] is the message type. Logging it into the map log places each send among the
        // map's calls, as HostFrameInOrder checks.
        app->setMultiplayerSender([this](const uint8_t* bytes, int length, bool unreliable) {
            sent.emplace_back(bytes, bytes + length);
            unreliableSent.push_back(unreliable);
            if (twoPlayerMap)
                twoPlayerMap->log.push_back("send " + std::to_string(bytes[0]));
        });
        // At 30 fps the host sends the world state every frame, unless a test raises the rate.
        app->fps_ = 30;
    }
    ~LevelMultiplayerTest() override {
        // Unhooks both callbacks, which point into this fixture, before it is destroyed.
        GameBridge::getMultiplayerPlayers = nullptr;
        app->setMultiplayerSender(nullptr);
    }

    // This application plays the side of a co-operative (or the given) game.
    void playAs(TwoPlayerRole role, GameMode mode = GameMode::Coop) {
        app->role_ = role;
        app->host_ = role == TwoPlayerRole::Host;
        app->multiplayerActive_ = true;
        app->multiplayerLevel_ = 2000;
        // Both queues start empty, so nothing from a previous level reaches the first frame.
        app->resetFrameQueue();
        app->clearRemoteInput();
        profile().play.gameMode = mode;
    }
    std::unique_ptr<Warned<LevelMultiplayerServer>> makeHost(GameMode mode = GameMode::Coop) {
        playAs(TwoPlayerRole::Host, mode);
        // 1000 and 2000 are the lowest numbers of the host and guest ranges.
        return std::make_unique<Warned<LevelMultiplayerServer>>(*app, 1000, mapMaker);
    }
    std::unique_ptr<Warned<LevelMultiplayerClient>> makeGuest(GameMode mode = GameMode::Coop) {
        playAs(TwoPlayerRole::Guest, mode);
        return std::make_unique<Warned<LevelMultiplayerClient>>(*app, 2000, mapMaker);
    }
    // The map's log from the given line on.
    Lines logFrom(size_t first) {
        const Lines& log = map().log;
        // first is clamped to the log size, so a start past the end gives an empty list rather
        // than an invalid iterator.
        return Lines(log.begin() + static_cast<long>(std::min(first, log.size())), log.end());
    }
    int sentOfType(int type) {
        return static_cast<int>(std::count_if(sent.begin(), sent.end(),
                                              [type](const Bytes& m) { return m[0] == type; }));
    }
    // receiveMessage only queues; drainInbox delivers, as the app does between frames.
    void receive(const Bytes& message) {
        app->receiveMessage(message.data(), static_cast<int>(message.size()));
        app->drainInbox();
    }
    // With a maximum of 10, fraction 1.0 fills the charge and 0.99 leaves 9.9, just short of full.
    void fillCharge(float fraction) {
        profile().powers.chargeMax[0][0] = 10;
        profile().powers.charge[0][0] = 10 * fraction;
    }

    std::vector<Bytes> sent;
    std::vector<bool> unreliableSent;
};

TEST_F(LevelMultiplayerTest, CreationByNumberAndStartingState) {
    const struct {
        int number;
        LevelClass kind;
    } kinds[] = {{999, LevelClass::Level},
                 {1000, LevelClass::LevelMultiplayerServer},
                 {1999, LevelClass::LevelMultiplayerServer},
                 {2000, LevelClass::LevelMultiplayerClient},
                 {2259, LevelClass::LevelMultiplayerClient}};
    // 999/1000 and 1999/2000 are the edges of the host and guest number ranges.
    for (const auto& k : kinds)
        EXPECT_EQ(levelClassFor(k.number), k.kind) << k.number;

    // Raised before the host exists, to show that its constructor clears it.
    profile().twoPlayer.reviveRequest = true;
    auto host = makeHost();
    EXPECT_EQ(host->frameCounter(), 0);
    EXPECT_FALSE(profile().twoPlayer.reviveRequest);
    EXPECT_EQ(host->update(1.0f / 30), Level::kRunning);
    // Each level asks for the player names once, at construction.
    EXPECT_EQ(namesAsked(), 1);
    EXPECT_EQ(asked.back().kind, MapClass::BambooForestMapMultiplayerServer);

    // A stale count, which the guest's constructor must reset.
    app->worldStateCount_ = 7;
    auto guest = makeGuest();
    EXPECT_EQ(app->worldStateCount_, 0);
    for (int slot : {0, 1, 4, 5, 6, 7, 8, 9, 12, 13})
        EXPECT_EQ(guest->recorded().touches[slot].finger, -1) << "slot " << slot;
    EXPECT_EQ(namesAsked(), 2);
    EXPECT_EQ(asked.back().kind, MapClass::BambooForestMapMultiplayerClient);

    // The answer comes later, through the inbox.
    app->setPlayerNames("Aki", "Ren");
    // The names wait in the inbox until a frame drains it.
    EXPECT_EQ(app->opponentName(), "");
    frame();
    EXPECT_EQ(app->playerName(), "Aki");
    EXPECT_EQ(app->opponentName(), "Ren");
}

TEST_F(LevelMultiplayerTest, GuestRecordsOneFrameAndSendsItAsMessage10) {
    auto guest = makeGuest();
    const size_t first = map().log.size();
    // One frame of input: three touches begin, five moves, an end, a run, left pressed and
    // released.
    guest->touchBegan(10, 20, 0);
    guest->touchBegan(30, 40, 1);
    guest->touchBegan(50, 60, 0);
    for (int i = 1; i <= 5; ++i)
        guest->touchMoved(static_cast<float>(i), static_cast<float>(i), 0);
    guest->touchEnded(70, 80, 0);
    guest->runTowardTouch(90, 300, 1);
    guest->leftButton(true);
    guest->leftButton(false);

    const RemoteInput& r = guest->recorded();
    // The third begin (finger 0) overwrites slot 1. Moves 4 and 5 both land in slot 7, leaving x
    // 5. The end takes slot 8 and the run slot 12, while slots 9 and 13 stay empty.
    const struct {
        int slot, finger;
        float x;
    } slots[] = {{0, 0, 10}, {1, 0, 50}, {4, 0, 1},  {5, 0, 2},   {6, 0, 3},
                 {7, 0, 5},  {8, 0, 70}, {9, -1, 0}, {12, 1, 90}, {13, -1, 0}};
    for (const auto& s : slots) {
        EXPECT_EQ(r.touches[s.slot].finger, s.finger) << "slot " << s.slot;
        if (s.finger >= 0) {
            EXPECT_EQ(r.touches[s.slot].x, s.x) << "slot " << s.slot;
        }
    }
    // The release came last, so the value is -1.
    EXPECT_EQ(r.left, -1);
    const std::string o = describe(guest->viewOffset());
    EXPECT_EQ(
        logFrom(first),
        (Lines{"hero touchBegan (10,20) " + o + " 0 0", "hero touchBegan (30,40) " + o + " 1 0",
               "hero touchBegan (50,60) " + o + " 0 0", "hero touchMoved (1,1) " + o + " 0 0",
               "hero touchMoved (2,2) " + o + " 0 0", "hero touchMoved (3,3) " + o + " 0 0",
               "hero touchMoved (4,4) " + o + " 0 0", "hero touchMoved (5,5) " + o + " 0 0",
               "hero touchEnded (70,80) " + o + " 0 0",
               "hero runTowardTouch (90,300) " + o + " 1 0", "leftButton 1 0", "leftButton 0 0"}));

    // Set so the update can be seen clearing them.
    app->remoteInput_.left = 1;
    app->worldStateCount_ = 3;
    EXPECT_EQ(guest->update(1.0f / 30), Level::kRunning);
    // The golden bytes assume a zero view, so the test stops here if the camera moved.
    ASSERT_EQ(guest->viewOffset().x, 0) << "the golden bytes hold the view at (0, 0)";
    ASSERT_EQ(guest->viewOffset().y, 0);
    // Only the filled slots and the changed left button take bytes. The empty slots 9 and 13 and
    // the untouched right button add nothing.
    const Bytes golden = {10, 0,    0,  0, 0,                         // view offset
                          10, 0xFF,                                   // left released
                          50, 0,    10, 0, 20, 0,                     // began, slot 0
                          51, 0,    50, 0, 60, 0,                     // began, slot 1
                          52, 0,    1,  0, 1,  0, 53, 0, 2, 0, 2, 0,  // moved, slots 4 to 7
                          54, 0,    3,  0, 3,  0, 55, 0, 5, 0, 5, 0,
                          56, 0,    70, 0, 80, 0,   // ended, slot 8
                          58, 1,    90, 0, 44, 1};  // run toward, slot 12
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], golden);
    // The guest's controls go out unreliably.
    EXPECT_TRUE(unreliableSent[0]);
    // Everything of the frame is cleared after sending.
    for (int slot : {0, 1, 4, 5, 6, 7, 8, 9, 12, 13})
        EXPECT_EQ(guest->recorded().touches[slot].finger, -1) << "slot " << slot;
    EXPECT_EQ(guest->recorded().left, 0);
    EXPECT_EQ(app->remoteInput_.left, 0);
    EXPECT_EQ(app->worldStateCount_, 0);

    // An empty frame still sends its five bytes.
    guest->update(1.0f / 30);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], (Bytes{10, 0, 0, 0, 0}));
}

TEST_F(LevelMultiplayerTest, HostFrameInOrder) {
    auto host = makeHost();
    RemoteInput& in = app->remoteInput_;
    // Each field checks one rule. right -1 plays a release and powerB -1 plays nothing. Slot 12's
    // finger -3 is skipped, so the run comes from slot 13.
    in.viewX = -100;
    in.viewY = 5;
    in.left = 1;
    in.right = -1;
    in.powerA = 1;
    in.powerB = -1;
    in.touches[0] = {0, 1, 2};
    in.touches[2] = {0, 9, 9};  // an unused slot: never played
    in.touches[4] = {1, 3, 4};
    in.touches[8] = {5, 6, 7};  // a finger the hero ignores, passed on as received
    in.touches[12] = {-3, 8, 8};
    in.touches[13] = {1, 10, 11};
    profile().twoPlayer.reviveRequest = true;
    map().heroes.survived = 12.5f;
    // A stale count, which the frame must reset.
    app->worldStateCount_ = 40;
    const size_t first = map().log.size();

    // The expected log is the frame's order: buttons, power, touches in slot order, revive, world
    // update, then the world-state send.
    EXPECT_EQ(host->update(1.0f), Level::kRunning);
    EXPECT_EQ(host->frameCounter(), 1);
    EXPECT_EQ(
        logFrom(first),
        (Lines{"leftButton 1 1", "rightButton 0 1", "hero powerButtonA 1",
               "hero touchBegan (1,2) (-100,5) 0 1", "hero touchMoved (3,4) (-100,5) 1 1",
               "hero touchEnded (6,7) (-100,5) 5 1", "hero runTowardTouch (10,11) (-100,5) 1 1",
               "revive", "update " + num(1.0f / 15), "send 30"}))
        << "dt 1 s is held at 1/15 s";
    EXPECT_EQ(app->worldStateCount_, 2) << "the frame's records start from none";
    EXPECT_EQ(profile().twoPlayer.matchTime, 12.5f);
    EXPECT_FALSE(profile().twoPlayer.reviveRequest);
    EXPECT_EQ(app->remoteInput_.left, 0);
    EXPECT_EQ(app->remoteInput_.touches[0].finger, -1);

    // A short frame is held at 1/120 s; both heroes down end the level.
    map().heroes.down = true;
    const size_t second = map().log.size();
    EXPECT_EQ(host->update(0.001f), Level::kLost);
    const Lines tail = logFrom(second);
    EXPECT_EQ(tail.front(), "update " + num(1.0f / 120));
    EXPECT_EQ(tail.back(), "stopHeroLoopSounds");
    EXPECT_TRUE(profile().play.levelOver);
}

// Each case runs six frames on a fresh host, whose counter restarts at 1. At 60 fps a slash on odd
// frame 3 adds that frame and a slash on even frame 2 changes nothing. A slash on frame 5 adds
// frame 5.
TEST_F(LevelMultiplayerTest, WorldStateSendRule) {
    const struct {
        float fps;
        std::vector<int> slashFrames;
        std::vector<int> sentFrames;
    } cases[] = {
        {30, {}, {1, 2, 3, 4, 5, 6}},
        {60, {}, {2, 4, 6}},
        {60, {3}, {2, 3, 4, 6}},
        {60, {2, 5}, {2, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps");
        auto host = makeHost();
        app->fps_ = c.fps;
        // Tells the fake map on which frames its records show a slash.
        twoPlayerMap->slashOn = [&c](int frame) {
            return std::find(c.slashFrames.begin(), c.slashFrames.end(), frame) !=
                   c.slashFrames.end();
        };
        std::vector<int> sentFrames;
        for (int frame = 1; frame <= 6; ++frame) {
            const int before = sentOfType(30);
            host->update(1.0f / c.fps);
            if (sentOfType(30) > before)
                sentFrames.push_back(frame);
        }
        EXPECT_EQ(sentFrames, c.sentFrames);
    }
}

// Each mode warns at its limit minus 10 s and minus 5 s, and ends only once past the limit.
TEST_F(LevelMultiplayerTest, CompetitiveClock) {
    const struct {
        GameMode mode;
        float later, earlier, end;
    } modes[] = {{GameMode::Competitive60, 55, 50, 60},
                 {GameMode::Competitive150, 145, 140, 150},
                 {GameMode::Competitive300, 295, 290, 300}};
    for (const auto& m : modes) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(m.mode));
        // Every level shares the profile, and the previous host set this flag.
        profile().play.levelOver = false;
        auto host = makeHost(m.mode);
        // Just under the earlier warning, so nothing plays.
        map().heroes.survived = m.earlier - 0.5f;
        EXPECT_EQ(host->update(1.0f / 30), Level::kRunning);
        EXPECT_EQ(host->played(), 0);
        map().heroes.survived = m.earlier + 1;
        host->update(1.0f / 30);
        EXPECT_EQ(host->played(), 1) << "the earlier warning";
        map().heroes.survived = m.later + 1;
        host->update(1.0f / 30);
        EXPECT_EQ(host->played(), 2) << "both warnings";
        map().heroes.survived = m.end;
        EXPECT_EQ(host->update(1.0f / 30), Level::kRunning) << "at the limit the game goes on";
        map().heroes.survived = m.end + 0.01f;
        EXPECT_EQ(host->update(1.0f / 30), Level::kLost);
        EXPECT_TRUE(profile().play.levelOver);
        EXPECT_EQ(map().log.back(), "stopHeroLoopSounds");

        // The guest warns from the time it receives, never ends by time, and ends on the
        // host's word.
        profile().play.levelOver = false;
        auto guest = makeGuest(m.mode);
        EXPECT_EQ(guest->played(), 0);
        // Set directly, as if received. One jump past both thresholds plays both warnings in one
        // frame.
        profile().twoPlayer.matchTime = m.later + 1;
        guest->update(1.0f / 30);
        EXPECT_EQ(guest->played(), 2);
        profile().twoPlayer.matchTime = m.end + 100;
        EXPECT_EQ(guest->update(1.0f / 30), Level::kRunning);
        // A one-byte message 70 sets the level-over flag the guest checks.
        receive({70});
        EXPECT_EQ(guest->update(1.0f / 30), Level::kLost);
        EXPECT_EQ(map().log.back(), "stopHeroLoopSounds");
    }

    // Co-op: message 50 ends the guest.
    profile().play.levelOver = false;
    auto guest = makeGuest();
    EXPECT_EQ(guest->update(1.0f / 30), Level::kRunning);
    receive({50});
    EXPECT_EQ(guest->update(1.0f / 30), Level::kLost);
}

// A host revive needs only the first player alive, a guest revive only the second. A charge of
// 0.99 or a competitive mode never revives. A host revive only raises reviveRequest, while a guest
// revive counts the achievement and sends message 80.
TEST_F(LevelMultiplayerTest, CoopRevive) {
    const struct {
        GameMode mode;
        TwoPlayerRole side;
        bool firstOnly, secondOnly;
        float charge;
        bool revives;
    } cases[] = {
        {GameMode::Coop, TwoPlayerRole::Host, true, false, 1.0f, true},
        {GameMode::Coop, TwoPlayerRole::Host, true, false, 0.99f, false},
        {GameMode::Coop, TwoPlayerRole::Host, false, true, 1.0f, false},
        {GameMode::Competitive60, TwoPlayerRole::Host, true, false, 1.0f, false},
        {GameMode::Coop, TwoPlayerRole::Guest, false, true, 1.0f, true},
        {GameMode::Coop, TwoPlayerRole::Guest, false, true, 0.99f, false},
        {GameMode::Coop, TwoPlayerRole::Guest, true, false, 1.0f, false},
        {GameMode::Competitive60, TwoPlayerRole::Guest, false, true, 1.0f, false},
    };
    for (const auto& c : cases) {
        const bool host = c.side == TwoPlayerRole::Host;
        SCOPED_TRACE(testing::Message() << (host ? "host" : "guest") << " mode "
                                        << static_cast<int>(c.mode) << " charge " << c.charge);
        std::unique_ptr<Level> level;
        if (host)
            level = makeHost(c.mode);
        else
            level = makeGuest(c.mode);
        map().heroes.firstOnlyAlive = c.firstOnly;
        map().heroes.secondOnlyAlive = c.secondOnly;
        fillCharge(c.charge);
        profile().achievements.multiplayerReviveNumber = 0;
        profile().twoPlayer.reviveRequest = false;
        // Cleared so that sentOfType counts only this case's messages.
        sent.clear();
        EXPECT_EQ(level->canRevive(), c.revives);
        level->powerButtonA();
        EXPECT_EQ(profile().powers.charge[0][0], c.revives ? 0 : 10 * c.charge);
        EXPECT_EQ(profile().twoPlayer.reviveRequest, c.revives && host);
        EXPECT_EQ(profile().achievements.multiplayerReviveNumber, c.revives && !host ? 1 : 0);
        EXPECT_EQ(sentOfType(80), c.revives && !host ? 1 : 0);
        if (!sent.empty()) {
            EXPECT_FALSE(unreliableSent.back()) << "message 80 goes reliably";
        }
    }

    // The host's next frame revives; it counts only when its own hero stood.
    const struct {
        float health;
        bool revived;
        int counted;
    } frames[] = {{1, true, 1}, {0, true, 0}, {1, false, 0}};
    // Health 1 with a successful revive counts; health 0, or a revive that fails, does not. Each
    // frame still logs one revive call.
    for (const auto& f : frames) {
        SCOPED_TRACE(testing::Message() << "health " << f.health << " revived " << f.revived);
        auto level = makeHost();
        map().heroes.health = f.health;
        map().heroes.reviveAnswer = f.revived;
        profile().achievements.multiplayerReviveNumber = 0;
        profile().twoPlayer.reviveRequest = true;
        level->update(1.0f / 30);
        EXPECT_EQ(std::count(map().log.begin(), map().log.end(), "revive"), 1);
        EXPECT_EQ(profile().achievements.multiplayerReviveNumber, f.counted);
        EXPECT_FALSE(profile().twoPlayer.reviveRequest);
        // A second frame finds the request cleared and does not revive again.
        level->update(1.0f / 30);
        EXPECT_EQ(std::count(map().log.begin(), map().log.end(), "revive"), 1) << "once";
    }
}

// Hostile controls: only the used slots with a finger of 0 or above are played, whatever the
// values; nothing received indexes anything.
TEST_F(LevelMultiplayerTest, HostPlaysOnlyWhatTheSlotsHold) {
    auto host = makeHost();
    const size_t first = map().log.size();
    // Tag 50 with finger -128 and extreme points, tag 52 with finger 127; tag 99 skipped.
    receive({10,   0xFF, 0x7F, 0x00, 0x80, 50,   0x80, 0xFF, 0xFF, 0,
             0x80, 52,   0x7F, 0,    0x80, 0xFF, 0x7F, 99,   12,   0x80});
    host->update(1.0f / 30);
    Lines played;
    for (const std::string& line : logFrom(first))
        if (line.rfind("hero ", 0) == 0)
            played.push_back(line);
    // Only the tag-52 move reaches the hero, with finger 127 and its extreme points and view
    // passed through unchanged. The tag-50 begin is skipped for its negative finger.
    EXPECT_EQ(played, (Lines{"hero touchMoved (-32768,32767) (32767,-32768) 127 1"}));
}

TEST_F(LevelMultiplayerTest, PairOver600FramesAt60Fps) {
    app->fps_ = 60;
    // beforeFrame is called with the side about to run, so one hook drives both the host and the
    // guest.
    TwoPlayerPair pair(*app, mapMaker, [this] { return twoPlayerMap; });
    // A slash on frames 1, 51, ..., 551 makes those odd frames send as well.
    pair.host.map->slashOn = [](int frame) { return frame % 50 == 1; };
    const float dt = 1.0f / 60;
    Lines touched;
    std::vector<float> guestTimes;
    int dropCount = 0;
    pair.beforeFrame = [&](TwoPlayerPair::Side& side) {
        if (&side == &pair.host) {
            // A co-op match well past 327.67 s.
            side.map->heroes.survived = 395 + pair.frames * dt;
            if (pair.frames == 590)
                side.map->heroes.down = true;
            return;
        }
        guestTimes.push_back(app->profile().twoPlayer.matchTime);
        // Every tenth guest frame begins a touch and notes the line the host should log, with the
        // view as the wire carries it.
        if (pair.frames % 10 == 0) {
            const float x = static_cast<float>(pair.frames);
            side.level->touchBegan(x, x + 1, 0);
            // The host plays the view as it travelled: 16-bit whole numbers.
            const Vec2<float> view = side.level->viewOffset();
            touched.push_back("hero touchBegan (" + num(x) + "," + num(x + 1) + ") (" +
                              std::to_string(MessageWriter::wire16(view.x)) + "," +
                              std::to_string(MessageWriter::wire16(view.y)) + ") 0 1");
        }
    };
    for (int i = 0; i < 300; ++i)
        pair.frame(dt);
    // Then every tenth unreliable message from either side is lost.
    for (LoopbackEnd* end : {&pair.host.end, &pair.guest.end})
        end->dropRule = [&dropCount] { return ++dropCount % 10 == 0; };
    // All touches so far went out before any drop. dropCount is shared by both ends, so every
    // tenth unreliable message overall is lost.
    const size_t touchedBeforeDrops = touched.size();
    // Stops early once the guest ends.
    for (int i = 300; i < 600 && pair.guest.result == Level::kRunning; ++i)
        pair.frame(dt);

    Lines played;
    for (const std::string& line : pair.host.map->log)
        if (line.rfind("hero touchBegan", 0) == 0)
            played.push_back(line);
    // Before the drops every touch arrives, in order; after them those that arrive keep order.
    ASSERT_GE(played.size(), touchedBeforeDrops);
    // Before the drops the host logs exactly the touches sent, in order. After them, the played
    // lines stay a subsequence, with some but not all later touches arriving.
    EXPECT_EQ(Lines(played.begin(), played.begin() + static_cast<long>(touchedBeforeDrops)),
              Lines(touched.begin(), touched.begin() + static_cast<long>(touchedBeforeDrops)));
    EXPECT_TRUE(isSubsequence(played, touched));
    EXPECT_GT(played.size(), touchedBeforeDrops);
    EXPECT_LT(played.size(), touched.size());

    // World states: every second host frame, and the odd frames with a slash.
    const auto isWorldState = [](const Bytes& m) { return m[0] == 30; };
    const int hostSent = static_cast<int>(
        std::count_if(pair.host.end.sent.begin(), pair.host.end.sent.end(), isWorldState));
    // Even frames 2 to 590 give 295, and the odd slash frames 1 + 50k up to 551 give 12.
    EXPECT_EQ(hostSent, 295 + 12) << "frames 2 to 590 and 1, 51, ... 551";
    const std::vector<int>& counts = pair.guest.map->receivedCounts;
    // A guest frame whose map got 2 records counts as an arrived world state. With every tenth
    // unreliable message lost, more than 80% but not all arrive.
    const int arrived = static_cast<int>(std::count(counts.begin(), counts.end(), 2));
    EXPECT_GT(arrived, hostSent * 8 / 10);
    EXPECT_LT(arrived, hostSent);
    EXPECT_EQ(static_cast<int>(counts.size()), 590) << "the guest ran every frame";

    // The guest's clock follows the host's past the 16-bit range.
    ASSERT_FALSE(guestTimes.empty());
    // The received match time never decreases and passes 400 s.
    EXPECT_TRUE(std::is_sorted(guestTimes.begin(), guestTimes.end()));
    EXPECT_GT(guestTimes.back(), 400.0f);

    // The host's level over ends both levels in the same frame.
    EXPECT_EQ(pair.host.result, Level::kLost);
    EXPECT_EQ(pair.guest.result, Level::kLost);
    // The host's level over in frame 590 ends both sides in that frame.
    EXPECT_EQ(pair.host.endedInFrame, 590);
    EXPECT_EQ(pair.guest.endedInFrame, 590);
}

// Messages and names arrive on another thread while both levels run frames: they reach the
// game only through the inbox, between frames, so nothing a level reads changes within its
// frame (and the thread sanitizer build finds no race).
TEST_F(LevelMultiplayerTest, MessagesFromAnotherThreadWaitForTheFrame) {
    app->fps_ = 60;
    TwoPlayerPair pair(*app, mapMaker, [this] { return twoPlayerMap; });
    // What the other side's messages write: the guest's controls on the host; the world state,
    // the match time and the level-over flag on the guest.
    struct Seen {
        RemoteInput input;
        int records;
        float matchTime;
        bool levelOver;
    };
    // Each frame's start is snapshotted here, and the maps' onUpdate, called during the frame,
    // compares against it.
    Seen atStart{};
    int changed = 0;
    const auto snapshot = [this] {
        return Seen{app->remoteInput_, app->worldStateCount_, app->profile().twoPlayer.matchTime,
                    app->profile().play.levelOver};
    };
    pair.beforeFrame = [&](TwoPlayerPair::Side&) { atStart = snapshot(); };
    pair.host.map->onUpdate = [&] {
        const Seen now = snapshot();
        if (std::memcmp(&now.input, &atStart.input, sizeof now.input) != 0 ||
            now.levelOver != atStart.levelOver)
            ++changed;
    };
    pair.guest.map->onUpdate = [&] {
        const Seen now = snapshot();
        if (now.records != atStart.records || now.matchTime != atStart.matchTime ||
            now.levelOver != atStart.levelOver)
            ++changed;
    };

    Bytes input(64);
    MessageWriter in(input.data(), 64);
    RemoteInput controls;
    // All fingers are -1, so only slot 0 is sent.
    for (RemoteTouch& t : controls.touches)
        t.finger = -1;
    controls.touches[0] = {0, 5, 6};
    controls.left = 1;
    writeGuestInput(controls, in);
    input.resize(static_cast<size_t>(in.length()));
    Bytes world(64);
    MessageWriter out(world.data(), 64);
    WorldStateRecord record;
    record.id = 100;
    writeWorldState(100, 0, 0, &record, 1, nullptr, 0, out);
    world.resize(static_cast<size_t>(out.length()));

    // Atomic, so the platform thread's read of done is defined while the test thread sets it.
    std::atomic<bool> done{false};
    std::thread platform([&] {
        for (int i = 0; !done; ++i) {
            app->receiveMessage(input.data(), static_cast<int>(input.size()));
            app->receiveMessage(world.data(), static_cast<int>(world.size()));
            // Names go every fiftieth loop, also through the inbox.
            if (i % 50 == 0)
                app->setPlayerNames("Aki", "Ren");
            // Short sleeps spread the messages over many frames.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (int i = 0; i < 120; ++i)
        pair.frame(1.0f / 60);
    done = true;
    // Joined before the checks, so no message arrives after them.
    platform.join();
    // Any change seen within a frame would mean a message reached the game outside the inbox
    // drain.
    EXPECT_EQ(changed, 0);
    // Both maps ran all 120 frames despite the flood.
    EXPECT_EQ(pair.host.map->frames, 120);
    EXPECT_EQ(pair.guest.map->frames, 120);
}

}  // namespace
}  // namespace vosk::test
