#include "game/app/two_player_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/app/game_app_test_fixture.h"
#include "game/app/game_random.h"
#include "game/app/profile.h"
#include "game/app/save_file_test_support.h"
#include "game/app/two_player_test_support.h"
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

using test::Bytes;
using test::Device;
using Names = std::vector<std::string>;

class TwoPlayerLinkTest : public ::testing::Test {
  protected:
    std::unique_ptr<Device> device(TwoPlayerRole role) {
        auto d = std::make_unique<Device>();
        d->setRole(role);
        return d;
    }

    test::DocumentsFolder documents;
};

constexpr TwoPlayerRole kNone = TwoPlayerRole::None;
constexpr TwoPlayerRole kHost = TwoPlayerRole::Host;
constexpr TwoPlayerRole kGuest = TwoPlayerRole::Guest;

// A guest input message of exactly `length` bytes: the view, unknown tags, then a release of
// the left button.
Bytes guestInputOfLength(int length) {
    Bytes bytes(static_cast<size_t>(length), 99);
    bytes[0] = 10;
    bytes[1] = bytes[2] = bytes[3] = bytes[4] = 0;
    bytes[bytes.size() - 2] = 10;
    bytes[bytes.size() - 1] = 0xFF;
    return bytes;
}

// A world state of one record (id 1000 + i) and one stroke point at x = i.
Bytes worldStateMessage(int i) {
    Bytes bytes(64);
    MessageWriter out(bytes.data(), 64);
    WorldStateRecord r;
    r.id = 1000 + i;
    const PartnerStrokePoint p{0, 1, static_cast<float>(i), 0, 0};
    writeWorldState(100 * i, 0, 0, &r, 1, &p, 1, out);
    bytes.resize(static_cast<size_t>(out.length()));
    return bytes;
}

TEST_F(TwoPlayerLinkTest, MessageSizes) {
    auto host = device(kHost);
    test::LogCapture log;
    host->receive(guestInputOfLength(10000));
    EXPECT_EQ(host->state.remoteInput_.left, -1) << "10 000 bytes are taken";
    EXPECT_EQ(host->state.messageLength_, 10000);
    host->state.remoteInput_.left = 0;
    host->receive(guestInputOfLength(10001));
    host->link.receiveMessage(nullptr, 0);
    const uint8_t one = 10;
    host->link.receiveMessage(&one, 0);
    EXPECT_EQ(host->state.remoteInput_.left, 0) << "10 001 bytes and 0 bytes are dropped";
    EXPECT_EQ(host->state.messageLength_, 10000);
    host->receive({10, 1});
    host->receive({10, 1, 2, 3, 4, 11});
    EXPECT_EQ(host->state.remoteInput_.viewX, 0);
    EXPECT_EQ(log.messages(),
              (Names{"Two-player message dropped: it is longer than 10000 bytes (further ones are "
                     "dropped quietly)",
                     "Two-player message 10 dropped: a field runs past its end (further ones are "
                     "dropped quietly)"}));
}

// Who takes what: the host the guest's messages, the guest the host's, a device without a
// match the first message of a new one (90 or 20). The messages of a level only while a level
// runs, the guest's readiness only while no game does. Each message taken leaves its mark and
// resets the silence timer; one dropped leaves neither.
TEST_F(TwoPlayerLinkTest, EachRoleTakesItsOwnMessages) {
    const Bytes start = {20, 0xD0, 0x07, 1, 0, 0, 1, 0, 0};
    enum { kNoMatch, kHostIdle, kHostPlaying, kGuestIdle, kGuestPlaying, kStates };
    struct Case {
        int type;
        Bytes bytes;
        bool taken[kStates];
        TwoPlayerRole roleAfter;  // for a device without a match that takes it
    } cases[] = {
        {10, {10, 0, 0, 0, 0, 10, 1}, {false, true, true, false, false}, kNone},
        {20, start, {true, false, false, true, true}, kGuest},
        {30, worldStateMessage(1), {false, false, false, true, true}, kNone},
        {40, {40}, {false, false, true, false, true}, kNone},
        {50, {50}, {false, false, true, false, true}, kNone},
        {60, {60}, {false, false, true, false, true}, kNone},
        {70, {70}, {false, false, true, false, true}, kNone},
        {80, {80}, {false, false, true, false, false}, kNone},
        {90, {90}, {true, true, false, false, false}, kHost},
        {0, {0}, {false, false, false, false, false}, kNone},
        {255, {255, 1, 2}, {false, false, false, false, false}, kNone},
    };
    const char* stateNames[] = {"no match", "idle host", "playing host", "idle guest",
                                "playing guest"};
    const TwoPlayerRole roles[] = {kNone, kHost, kHost, kGuest, kGuest};
    for (const Case& c : cases) {
        for (int state = 0; state < kStates; ++state) {
            SCOPED_TRACE(std::to_string(c.type) + " to a " + stateNames[state]);
            const bool playing = state == kHostPlaying || state == kGuestPlaying;
            auto d = device(roles[state]);
            if (playing) {
                d->state.multiplayerLevel_ = 2000;
                d->state.multiplayerActive_ = true;
            }
            d->state.silenceTimer_ = 4;
            d->receive(c.bytes);
            const bool marked =
                !d->posts.empty() || !d->sent.empty() || d->state.remoteInput_.left != 0 ||
                d->state.partnerStrokePointCount_ != 0 || d->profile().twoPlayer.reviveRequest;
            EXPECT_EQ(marked, c.taken[state]);
            EXPECT_EQ(d->state.silenceTimer_, c.taken[state] ? 0 : 4);
            if (!c.taken[state]) {
                EXPECT_EQ(d->state.messageLength_, 0) << "nothing of it is kept";
            }
            // A host stays the host and a guest the guest whatever arrives.
            EXPECT_EQ(d->state.role_,
                      state == kNoMatch && c.taken[state] ? c.roleAfter : roles[state]);
        }
    }
    for (int type = 0; type < 256; ++type) {
        const bool any = type == 10 || type == 20 || type == 30 || type == 40 || type == 50 ||
                         type == 60 || type == 70 || type == 80 || type == 90;
        if (!any) {
            for (TwoPlayerRole role : {kNone, kHost, kGuest})
                EXPECT_FALSE(TwoPlayerLink::accepts(role, type)) << type;
        }
    }
}

// During a level: a leave ends the session, a level-over ends the level here too and opens its
// result, a revive request reaches the host.
TEST_F(TwoPlayerLinkTest, WhatTheEndMessagesDo) {
    struct Case {
        Bytes message;
        TwoPlayerRole role;
        Names posts;
        bool levelOver, revive, levelEnds;
    } cases[] = {
        {{40}, kGuest, {"endSession"}, false, false, false},
        {{50}, kGuest, {"coopResult"}, true, false, true},
        {{60}, kHost, {"twoPlayerLevelResult"}, false, false, true},
        {{70}, kHost, {"competitiveResult"}, true, false, true},
        {{80}, kHost, {}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message[0]);
        auto d = device(c.role);
        d->state.multiplayerLevel_ = 2000;
        d->state.multiplayerActive_ = true;
        d->state.silenceTimer_ = 4;
        d->receive(c.message);
        EXPECT_EQ(d->posts, c.posts);
        EXPECT_EQ(d->profile().play.levelOver, c.levelOver);
        EXPECT_EQ(d->profile().twoPlayer.reviveRequest, c.revive);
        EXPECT_EQ(d->state.silenceTimer_, 0);
        EXPECT_EQ(d->state.multiplayerLevel_, c.levelEnds ? -1 : 2000);
        EXPECT_EQ(d->state.multiplayerActive_, !c.levelEnds);
        EXPECT_TRUE(d->sent.empty());
    }
}

// One result per level, however many level-overs arrive; none without a level, where each
// kind of drop is logged once. The device that ended the level takes no echo of it.
TEST_F(TwoPlayerLinkTest, OneResultPerLevel) {
    auto guest = device(kGuest);
    test::LogCapture log;
    for (int i = 0; i < 1000; ++i)
        guest->receive({50});
    EXPECT_TRUE(guest->posts.empty());
    EXPECT_FALSE(guest->profile().play.levelOver);
    guest->state.multiplayerLevel_ = 2000;
    guest->state.multiplayerActive_ = true;
    for (int i = 0; i < 1000; ++i) {
        guest->receive({50});
        guest->receive({70});
        guest->receive({40});
    }
    EXPECT_EQ(guest->posts, Names{"coopResult"});
    // Its own end does not answer with another one.
    guest->profile().play.gameMode = GameMode::Coop;
    guest->link.endMultiplayerLevel();
    EXPECT_TRUE(guest->sent.empty());
    EXPECT_EQ(log.messages(), Names{"Two-player message 50 dropped: no two-player level runs "
                                    "(further ones are dropped quietly)"});

    auto host = device(kHost);
    host->profile().play.gameMode = GameMode::TwoPlayerLevel;
    host->state.multiplayerLevel_ = 1200;
    host->link.endMultiplayerLevel();
    host->receive({60});
    host->receive({80});
    EXPECT_EQ(host->posts, Names{"twoPlayerLevelResult"});
    EXPECT_FALSE(host->profile().twoPlayer.reviveRequest);
}

// The guest takes the level, place, skins and upgrade levels the host sends, and the mode the
// level number codes (competitive numbers past 2102 play the last competitive mode); a negative
// number only resets.
TEST_F(TwoPlayerLinkTest, TheGuestStartsTheLevelOfMessage20) {
    struct Case {
        Bytes message;
        Names posts;
        int mode, index, group;
    } cases[] = {
        {{20, 0xD0, 0x07, 3, 0, 1, 0, 2, 3}, {"startLevel 2000"}, 5, 0, 3},
        {{20, 0x35, 0x08, 7, 0, 0, 1, 0, 1}, {"startLevel 2101"}, 8, 1, 7},
        {{20, 0x36, 0x08, 8, 0, 0, 1, 0, 1}, {"startLevel 2102"}, 9, 2, 8},
        {{20, 0x37, 0x08, 2, 0, 0, 1, 0, 1}, {"startLevel 2103"}, 9, 3, 2},
        {{20, 0x97, 0x08, 2, 0, 0, 1, 0, 1}, {"startLevel 2199"}, 9, 99, 2},
        {{20, 0xB3, 0x08, 4, 0, 0, 1, 0, 1}, {"startLevel 2227"}, 6, 27, 4},
        {{20, 0xFF, 0xFF, 0, 0, 0, 1, 0, 1}, {}, 2, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posts.empty() ? "none" : c.posts[0]);
        auto guest = device(kGuest);
        TwoPlayerState& s = guest->state;
        Profile& p = guest->profile();
        p.play.gameMode = GameMode::Waves;
        p.play.challengeIndex = 9;
        p.play.difficulty = 2;
        s.frameQueueCount_ = 3;
        s.frameRecordCounts_[2] = 5;
        s.nextActorId_ = 1234;
        s.partnerStrokePointCount_ = 7;
        s.remoteInput_.left = 1;
        s.multiplayerLevel_ = 2000;
        guest->receive(c.message);
        EXPECT_EQ(guest->posts, c.posts);
        EXPECT_EQ(s.frameQueueCount_, 0);
        EXPECT_EQ(s.frameQueueCapacity_, 25);
        EXPECT_EQ(s.frameRecordCounts_[2], 0);
        EXPECT_EQ(s.nextActorId_, 1000);
        EXPECT_EQ(s.partnerStrokePointCount_, 0);
        EXPECT_EQ(s.remoteInput_.left, 0);
        EXPECT_EQ(s.remoteInput_.touches[13].finger, -1);
        EXPECT_FALSE(s.host_);
        EXPECT_EQ(s.role_, kGuest);
        EXPECT_EQ(static_cast<int>(p.play.gameMode), c.mode);
        EXPECT_EQ(p.play.challengeIndex, c.index);
        if (c.posts.empty()) {
            EXPECT_EQ(s.multiplayerLevel_, -1);
            EXPECT_EQ(p.play.difficulty, 2);
            continue;
        }
        EXPECT_EQ(s.multiplayerLevel_, std::stoi(c.posts[0].substr(11)));
        EXPECT_EQ(s.multiplayerMapGroup_, c.group);
        EXPECT_EQ(p.play.difficulty, 1);
        EXPECT_EQ(std::vector<int>({p.twoPlayer.firstPlayerSkin, p.twoPlayer.secondPlayerSkin,
                                    p.twoPlayer.healthLevel, p.twoPlayer.staminaLevel}),
                  std::vector<int>({c.message[5], c.message[6], c.message[7], c.message[8]}));
        for (int slot = 6; slot < 10; ++slot)
            EXPECT_EQ(guest->tables[slot].entries[0].group, c.group) << slot;
    }
    // A bad start changes nothing.
    auto guest = device(kGuest);
    guest->state.multiplayerLevel_ = 2000;
    guest->state.frameQueueCount_ = 3;
    guest->receive({20, 0xD0, 0x07, 3, 0, 2, 0, 2, 3});
    guest->receive({20, 0xD0, 0x07, 3, 0, 1, 0, 2});
    EXPECT_TRUE(guest->posts.empty());
    EXPECT_EQ(guest->state.multiplayerLevel_, 2000);
    EXPECT_EQ(guest->state.frameQueueCount_, 3);
}

// Ids travel in 16 signed bits: the host's counter runs from 1000 to 32767, then starts at 1000
// again, passing over the ids that actors still hold.
TEST(TwoPlayerStateTest, ActorIdsWrapWithin16BitsPastTheHeldOnes) {
    TwoPlayerState s;
    s.resetFrameQueue();
    const auto heldBy = [](std::vector<int> held) {
        return [held](int id) { return std::find(held.begin(), held.end(), id) != held.end(); };
    };
    struct Case {
        int next;
        std::vector<int> held;
        std::vector<int> ids;
    } cases[] = {
        {1000, {}, {1000, 1001}},
        {32766, {}, {32766, 32767, 1000, 1001}},
        {32767, {32767, 1000, 1002}, {1001, 1003}},
        {0, {}, {1000}},
        {40000, {1000}, {1001}},
        {-5, {}, {1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        s.nextActorId_ = c.next;
        std::vector<int> ids;
        for (size_t i = 0; i < c.ids.size(); ++i)
            ids.push_back(s.takeActorId(heldBy(c.held)));
        EXPECT_EQ(ids, c.ids);
    }
    // A long game: every id read back from the wire stays an actor's.
    s.nextActorId_ = 1000;
    for (int i = 0; i < 40000; ++i) {
        const int id = s.takeActorId(nullptr);
        ASSERT_GE(MessageWriter::wire16(id), 1000) << i;
    }
    EXPECT_EQ(s.takeActorId([](int) { return true; }), -1) << "no id is free";
}

// The two-player maps empty the queue after each update without touching the ids; a new game
// restarts both.
TEST(TwoPlayerStateTest, ClearingTheFramesKeepsTheIds) {
    TwoPlayerState s;
    s.resetFrameQueue();
    std::vector<WorldStateRecord> records(TwoPlayerState::kWorldStateRecords);
    records[1].id = 1007;
    EXPECT_TRUE(s.queueFrame(records.data(), 2));
    EXPECT_TRUE(s.queueFrame(records.data(), 500));
    EXPECT_EQ(s.queuedFrames(), 2);
    EXPECT_EQ(s.queuedRecordCount(0), 2);
    EXPECT_EQ(s.queuedRecordCount(1), 100) << "records past the table are not kept";
    EXPECT_EQ(s.queuedRecord(0, 1)->id, 1007);
    EXPECT_EQ(s.queuedRecord(0, 2), nullptr);
    EXPECT_EQ(s.queuedRecord(2, 0), nullptr);
    EXPECT_EQ(s.queuedRecordCount(-1), 0);
    s.nextActorId_ = 1234;
    s.clearFrameQueue();
    EXPECT_EQ(s.queuedFrames(), 0);
    EXPECT_EQ(s.queuedRecordCount(0), 0);
    EXPECT_EQ(s.nextActorId_, 1234);
    s.resetFrameQueue();
    EXPECT_EQ(s.nextActorId_, 1000);
    TwoPlayerState fresh;
    EXPECT_FALSE(fresh.queueFrame(records.data(), 1)) << "no queue before a game starts";
}

// Every message 30 is queued until the guest's map takes the queue; the 26th before a frame
// finds the queue full: its records are lost, its stroke arrives.
TEST_F(TwoPlayerLinkTest, TheGuestQueuesWorldStatesUpTo25Frames) {
    auto guest = device(kGuest);
    TwoPlayerState& s = guest->state;
    s.resetFrameQueue();
    for (int i = 1; i <= 26; ++i)
        guest->receive(worldStateMessage(i));
    EXPECT_EQ(s.frameQueueCount_, 25);
    EXPECT_EQ(s.frameRecordCounts_[24], 1);
    EXPECT_EQ(s.frameQueue_[0][0].id, 1001);
    EXPECT_EQ(s.frameQueue_[24][0].id, 1025);
    EXPECT_EQ(s.worldStateCount_, 0) << "the 26th frame's records are dropped";
    EXPECT_EQ(s.partnerStrokePointCount_, 1);
    EXPECT_EQ(s.partnerStrokePoints_[0].x, 26) << "its stroke points arrive";
    EXPECT_EQ(guest->profile().twoPlayer.matchTime, 26.0f);
    // The map empties the queue; the next frame is kept again.
    s.frameQueueCount_ = 0;
    guest->receive(worldStateMessage(27));
    EXPECT_EQ(s.worldStateCount_, 1);
    EXPECT_EQ(s.worldState_[0].id, 1027);
    EXPECT_EQ(s.frameQueue_[0][0].id, 1027);
    // A damaged one changes nothing.
    Bytes damaged = worldStateMessage(28);
    damaged.pop_back();
    guest->receive(damaged);
    EXPECT_EQ(s.worldState_[0].id, 1027);
    EXPECT_EQ(s.frameQueueCount_, 1);
    EXPECT_EQ(guest->profile().twoPlayer.matchTime, 27.0f);
}

// Match time past 327.67 s arrives whole, as do health and stamina above 127.
TEST_F(TwoPlayerLinkTest, LongMatchesAndStrongHeroesArriveWhole) {
    auto host = device(kHost);
    auto guest = device(kGuest);
    guest->state.resetFrameQueue();
    host->peer = guest.get();
    host->profile().twoPlayer.matchTime = 4000.5f;
    WorldStateRecord* hero = host->state.appendWorldStateRecord();
    hero->id = 101;
    hero->kind = -1;
    hero->health = 200;
    hero->stamina = 250;
    host->link.sendWorldState();
    guest->deliver();
    EXPECT_EQ(guest->profile().twoPlayer.matchTime, 4000.5f);
    ASSERT_EQ(guest->state.worldStateCount_, 1);
    EXPECT_EQ(guest->state.worldState_[0].health, 200);
    EXPECT_EQ(guest->state.worldState_[0].stamina, 250);
}

TEST_F(TwoPlayerLinkTest, LeavingAndEndingSendOncePerLevel) {
    struct Case {
        int mode;
        Bytes sent;
        Names posts;
        bool levelOver;
    } cases[] = {
        {5, {50}, {"coopResult"}, true},        {6, {60}, {"twoPlayerLevelResult"}, false},
        {7, {70}, {"competitiveResult"}, true}, {8, {70}, {"competitiveResult"}, true},
        {9, {70}, {"competitiveResult"}, true}, {0, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto d = device(kGuest);
        d->profile().play.gameMode = static_cast<GameMode>(c.mode);
        d->state.multiplayerLevel_ = 2000;
        d->state.multiplayerActive_ = true;
        d->link.endMultiplayerLevel();
        d->link.endMultiplayerLevel();
        d->link.leaveMultiplayer();
        EXPECT_EQ(d->sent, c.sent.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{c.sent});
        EXPECT_EQ(d->posts, c.posts);
        EXPECT_EQ(d->profile().play.levelOver, c.levelOver);
        EXPECT_EQ(d->state.multiplayerLevel_, -1);
        EXPECT_FALSE(d->state.multiplayerActive_);
    }
    auto d = device(kHost);
    d->state.multiplayerLevel_ = 1000;
    d->state.multiplayerActive_ = true;
    d->link.leaveMultiplayer();
    d->link.leaveMultiplayer();
    EXPECT_EQ(d->sent, std::vector<Bytes>{{40}});
    EXPECT_EQ(d->unreliableSent, std::vector<bool>{false});
    EXPECT_FALSE(d->state.multiplayerActive_);
}

TEST_F(TwoPlayerLinkTest, ReviveRequests) {
    auto host = device(kHost);
    host->link.requestRevive();
    EXPECT_TRUE(host->profile().twoPlayer.reviveRequest);
    EXPECT_TRUE(host->sent.empty());
    auto guest = device(kGuest);
    guest->link.requestRevive();
    EXPECT_FALSE(guest->profile().twoPlayer.reviveRequest);
    EXPECT_EQ(guest->sent, std::vector<Bytes>{{80}});
    auto none = device(kNone);
    none->link.requestRevive();
    EXPECT_TRUE(none->sent.empty());
    EXPECT_FALSE(none->profile().twoPlayer.reviveRequest);
}

// The host sends nothing without records or points, and nothing past the size rule: 8 bytes a
// point and 32 a record within 9987.
TEST_F(TwoPlayerLinkTest, WorldStateSizeRule) {
    struct Case {
        int records, points;
        int length;  // 0: nothing sent
    } cases[] = {
        {0, 0, 0},  {30, 1000, 13 + 30 * 32 + 8000}, {100, 848, 9997}, {100, 849, 0}, {0, 1, 21},
        {1, 0, 45},
    };
    WorldStateRecord full;
    full.targetX = full.velocityX = full.rotation = full.slashEntryX = 1;
    full.health = full.stamina = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " records, " + std::to_string(c.points));
        auto host = device(kHost);
        for (int i = 0; i < c.records; ++i)
            *host->state.appendWorldStateRecord() = full;
        host->state.partnerStrokePointCount_ = c.points;
        host->link.sendWorldState();
        if (c.length == 0) {
            EXPECT_TRUE(host->sent.empty());
            continue;
        }
        ASSERT_EQ(host->sent.size(), 1u);
        EXPECT_EQ(static_cast<int>(host->sent[0].size()), c.length);
        EXPECT_TRUE(host->unreliableSent[0]);
    }
}

// The host keeps at most 100 records a frame and says so once a level.
TEST_F(TwoPlayerLinkTest, RecordsPastTheHundredthAreDroppedWithOneWarning) {
    auto host = device(kHost);
    test::LogCapture log;
    for (int frame = 0; frame < 2; ++frame) {
        host->state.worldStateCount_ = 0;
        for (int i = 0; i < 102; ++i) {
            WorldStateRecord* r = host->state.appendWorldStateRecord();
            EXPECT_EQ(r != nullptr, i < 100) << i;
        }
    }
    EXPECT_EQ(host->state.worldStateCount_, 100);
    EXPECT_EQ(log.messages(),
              Names{"Two-player frame holds 100 records already: further records are not sent"});
}

// The guest says it is ready; the host picks a place by the story, numbers the guest's level by
// the mode, and starts both.
TEST_F(TwoPlayerLinkTest, StartingAMatch) {
    auto guest = device(kNone);
    guest->state.frameQueueCount_ = 4;
    guest->state.multiplayerLevel_ = 2000;
    guest->link.startMultiplayer(false);
    EXPECT_EQ(guest->sent, std::vector<Bytes>{{90}});
    EXPECT_EQ(guest->unreliableSent, std::vector<bool>{false});
    EXPECT_TRUE(guest->posts.empty());
    EXPECT_EQ(guest->state.role_, kGuest);
    EXPECT_EQ(guest->state.frameQueueCount_, 0);
    EXPECT_EQ(guest->state.multiplayerLevel_, -1);

    struct Case {
        int mode, index;
        int level;  // the guest's
        bool arenas;
    } cases[] = {
        {5, 0, 2000, true},
        {7, 0, 2100, true},
        {8, 1, 2101, true},
        // A host without a two-player game plays co-operative survival.
        {9, 2, 2102, true},
        {6, 3, 2203, false},
        {0, 4, 2000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ScriptedRandom random({2});
        auto host = device(kNone);
        Profile& p = host->profile();
        p.play.gameMode = static_cast<GameMode>(c.mode);
        p.play.challengeIndex = c.index;
        p.settings.heroSkin = 1;
        p.twoPlayer.secondPlayerSkin = 1;
        p.upgrades.healthLevel = 2;
        p.upgrades.staminaLevel = 3;
        p.play.lastMultiplayerPick = -1;
        p.story.globalLevelMax = -1;  // no story place reached: bamboo, village or port
        host->state.silenceTimer_ = 5;
        host->state.remoteInput_.right = 1;
        host->link.startMultiplayer(true);
        const Bytes start = {20,
                             static_cast<uint8_t>(c.level & 0xFF),
                             static_cast<uint8_t>(c.level >> 8),
                             3,
                             0,
                             1,
                             0,
                             2,
                             3};
        EXPECT_EQ(host->sent, std::vector<Bytes>{start});
        EXPECT_EQ(host->unreliableSent, std::vector<bool>{false});
        EXPECT_EQ(host->posts, Names{"startLevel " + std::to_string(c.level - 1000)});
        EXPECT_EQ(host->state.multiplayerLevel_, c.level);
        EXPECT_EQ(host->state.multiplayerMapGroup_, 3);
        EXPECT_TRUE(host->state.multiplayerActive_);
        EXPECT_TRUE(host->state.host_);
        EXPECT_EQ(host->state.role_, kHost);
        EXPECT_EQ(host->state.silenceTimer_, 0);
        EXPECT_EQ(host->state.remoteInput_.right, 0);
        EXPECT_EQ(std::vector<int>({p.twoPlayer.firstPlayerSkin, p.twoPlayer.secondPlayerSkin,
                                    p.twoPlayer.healthLevel, p.twoPlayer.staminaLevel}),
                  std::vector<int>({1, 0, 2, 3}));
        for (int slot = 6; slot < 10; ++slot)
            EXPECT_EQ(host->tables[slot].entries[0].group, c.arenas ? 3 : 0) << slot;
    }
}

// The host's place: one of the first three, unless the story has reached a later place, never
// the last pick again.
TEST_F(TwoPlayerLinkTest, MapGroupPick) {
    // Story arenas: ship at 2, ship dungeon at 4, stairway at 6, sakura at 8.
    auto tables = std::make_unique<ArenaTable[]>(2);
    ArenaTable& story = tables[0];
    const int groups[] = {1, 2, 4, 3, 5, 3, 7, 2, 8};
    for (int group : groups)
        story.entries[story.entryCount++].group = group;
    ArenaTable& noSakura = tables[1];
    noSakura.entries[0].group = 1;
    noSakura.entries[1].group = 4;
    noSakura.entryCount = 2;
    struct Case {
        const char* what;
        const ArenaTable& table;
        int storyMax, lastPick;
        std::vector<long> draws;
        int pick, group;
    } cases[] = {
        {"last pick 1, draw 1", story, 1, 1, {1}, 0, 1},
        {"last pick 0, draw 0", story, 1, 0, {0}, 2, 3},
        {"no last pick", story, 1, -1, {5}, 2, 3},
        {"ship reached", story, 2, -1, {1, 3}, 3, 4},
        {"ship reached, last pick 0, draw 0", story, 3, 0, {1, 0}, 3, 4},
        {"ship dungeon reached", story, 4, -1, {0, 4}, 4, 5},
        {"stairway reached", story, 7, -1, {0, 5}, 5, 7},
        {"sakura reached", story, 8, -1, {0, 6}, 6, 8},
        {"sakura reached, last pick 6", story, 8, 6, {0, 13}, 5, 7},
        {"a place no arena has counts as reached", noSakura, 0, -1, {0, 20}, 6, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedRandom random(c.draws);
        auto d = device(kNone);
        Profile& p = d->profile();
        p.story.globalLevelMax = c.storyMax;
        p.play.lastMultiplayerPick = c.lastPick;
        EXPECT_EQ(TwoPlayerLink::pickMapGroup(p, c.table, processRandom()), c.group);
        EXPECT_EQ(p.play.lastMultiplayerPick, c.pick);
        EXPECT_EQ(random.taken(), c.draws.size());
    }
}

// Two devices joined by a fake transport: ready, start, message 20, the level posted on both,
// the guest's controls to the host and the world state back. A lost world state leaves the
// guest with the last one.
TEST_F(TwoPlayerLinkTest, LoopbackMatch) {
    auto host = device(kNone);
    auto guest = device(kNone);
    host->peer = guest.get();
    guest->peer = host.get();
    host->profile().play.gameMode = GameMode::Competitive60;
    host->profile().play.challengeIndex = 1;
    ScriptedRandom random({0});

    guest->link.startMultiplayer(false);
    host->deliver();
    guest->deliver();
    EXPECT_EQ(host->posts, Names{"startLevel 1101"});
    EXPECT_EQ(guest->posts, Names{"startLevel 2101"});
    EXPECT_EQ(guest->profile().play.gameMode, GameMode::Competitive150);
    EXPECT_EQ(guest->state.multiplayerMapGroup_, host->state.multiplayerMapGroup_);
    EXPECT_EQ(host->state.role_, kHost);
    EXPECT_EQ(guest->state.role_, kGuest);

    // A guest frame: its controls, unreliably.
    RemoteInput recorded;
    for (RemoteTouch& t : recorded.touches)
        t.finger = -1;
    recorded.viewX = 120;
    recorded.right = 1;
    recorded.touches[4] = {2, 200.5f, 100};
    Bytes input(80);
    MessageWriter out(input.data(), 80);
    writeGuestInput(recorded, out);
    guest->sendMultiplayerData(input.data(), out.length(), true);
    host->deliver();
    const RemoteInput taken = host->state.remoteInput_;
    EXPECT_EQ(taken.viewX, 120);
    EXPECT_EQ(taken.right, 1);
    EXPECT_EQ(taken.touches[4].finger, 2);
    EXPECT_EQ(taken.touches[4].x, 200);
    EXPECT_EQ(taken.touches[0].finger, -1);

    // A host frame: two records and the partner's stroke.
    host->state.worldStateCount_ = 0;
    WorldStateRecord* first = host->state.appendWorldStateRecord();
    first->id = 100;
    first->kind = -1;
    first->x = 40.6f;
    first->health = 180;
    WorldStateRecord* actor = host->state.appendWorldStateRecord();
    actor->id = 1000;
    actor->kind = 2;
    actor->targetX = 15;
    host->state.partnerStrokePointCount_ = 1;
    host->state.partnerStrokePoints_[0] = {1, 2, 30, 40, 12};
    host->profile().twoPlayer.firstPlayerKills = 4;
    host->link.sendWorldState();
    guest->deliver();
    ASSERT_EQ(guest->state.worldStateCount_, 2);
    EXPECT_EQ(guest->state.frameQueueCount_, 1);
    EXPECT_EQ(guest->state.worldState_[0].x, 40);
    EXPECT_EQ(guest->state.worldState_[0].health, 180);
    EXPECT_EQ(guest->state.worldState_[1].targetX, 15);
    EXPECT_EQ(guest->state.partnerStrokePoints_[0].age, 12);
    EXPECT_EQ(guest->profile().twoPlayer.firstPlayerKills, 4);

    // Lost on the way: the guest keeps what it has; a reliable message still arrives.
    host->dropUnreliable = true;
    host->state.worldState_[0].x = 99;
    host->link.sendWorldState();
    host->link.endMultiplayerLevel();
    guest->deliver();
    EXPECT_EQ(guest->state.worldState_[0].x, 40);
    EXPECT_EQ(guest->posts, (Names{"startLevel 2101", "competitiveResult"}));
    EXPECT_TRUE(guest->profile().play.levelOver);
}

// A match that ended takes only a new match's first message: the guest's readiness, or the
// start of a host that hosts at once.
TEST_F(TwoPlayerLinkTest, AfterTheMatchOnlyANewMatchIsTaken) {
    auto host = device(kHost);
    host->link.endMatch();
    host->receive({10, 0, 0, 0, 0, 10, 1});
    host->receive({80});
    EXPECT_EQ(host->state.remoteInput_.left, 0);
    EXPECT_FALSE(host->profile().twoPlayer.reviveRequest);
    host->receive({90});
    EXPECT_EQ(host->state.role_, kHost);
    EXPECT_EQ(host->posts.size(), 1u);

    auto guest = device(kGuest);
    guest->link.endMatch();
    guest->receive(worldStateMessage(1));
    EXPECT_EQ(guest->state.partnerStrokePointCount_, 0);
    guest->receive({20, 0xD0, 0x07, 1, 0, 0, 1, 0, 0});
    EXPECT_EQ(guest->state.role_, kGuest);
    EXPECT_EQ(guest->posts, Names{"startLevel 2000"});
}

// Matched devices decide who starts: the one that hosts at once sends its start to a device that
// never started a match, which plays the guest.
TEST_F(TwoPlayerLinkTest, AHostThatStartsAtOnceFindsItsGuest) {
    auto host = device(kNone);
    auto guest = device(kNone);
    host->peer = guest.get();
    guest->peer = host.get();
    ScriptedRandom random({1});
    host->link.startMultiplayer(true);
    guest->deliver();
    EXPECT_EQ(guest->state.role_, kGuest);
    EXPECT_EQ(guest->posts, Names{"startLevel 2000"});
    EXPECT_EQ(guest->state.multiplayerMapGroup_, host->state.multiplayerMapGroup_);
    EXPECT_TRUE(host->inbox.empty()) << "the guest answers nothing";

    // The guest's first frame reaches the host.
    Bytes input(80);
    MessageWriter out(input.data(), 80);
    RemoteInput recorded;
    for (RemoteTouch& t : recorded.touches)
        t.finger = -1;
    recorded.left = 1;
    writeGuestInput(recorded, out);
    guest->sendMultiplayerData(input.data(), out.length(), true);
    host->deliver();
    EXPECT_EQ(host->state.remoteInput_.left, 1);
}

// The guest's readiness starts a game on a device that plays none; while one runs it is
// dropped, and whatever the partner repeats, each kind of fault is logged once a match.
TEST_F(TwoPlayerLinkTest, ReadinessStartsOneGameAndTheLogStaysBounded) {
    for (bool startedHere : {false, true}) {
        SCOPED_TRACE(startedHere ? "a host that started itself" : "a device without a match");
        auto d = device(kNone);
        if (startedHere)
            d->link.startMultiplayer(true);
        test::LogCapture log;
        for (int i = 0; i < 100; ++i) {
            d->receive({90});
            d->receive({10, 1});
        }
        EXPECT_EQ(d->posts.size(), 1u) << "one start";
        EXPECT_EQ(d->sent.size(), 1u);
        EXPECT_EQ(log.messages(),
                  (startedHere ? Names{"Two-player message 90 dropped: a two-player game runs "
                                       "already (further ones are dropped quietly)",
                                       "Two-player message 10 dropped: a field runs past its "
                                       "end (further ones are dropped quietly)"}
                               : Names{"Two-player message 10 dropped: a field runs past its "
                                       "end (further ones are dropped quietly)",
                                       "Two-player message 90 dropped: a two-player game runs "
                                       "already (further ones are dropped quietly)"}));
    }
    // Once the level is over, the guest's readiness starts the next one in the same match.
    auto host = device(kNone);
    host->profile().play.gameMode = GameMode::Coop;
    host->link.startMultiplayer(true);
    host->link.endMultiplayerLevel();
    host->receive({90});
    EXPECT_EQ(host->posts.size(), 3u) << "start, result, start";
    EXPECT_GE(host->state.multiplayerLevel_, 2000);
}

// A dropped message is no sign of the partner: the silence timer runs on, and nothing of the
// message is kept.
TEST_F(TwoPlayerLinkTest, DroppedMessagesAreNoSignOfLife) {
    auto guest = device(kGuest);
    guest->state.multiplayerLevel_ = 2000;
    guest->state.multiplayerActive_ = true;
    guest->state.resetFrameQueue();
    guest->receive(worldStateMessage(1));
    const Bytes kept = worldStateMessage(1);
    Bytes cut = worldStateMessage(2);
    cut.pop_back();
    Bytes negativeKills = worldStateMessage(2);
    negativeKills[5] = 0xFB;
    negativeKills[6] = 0xFF;
    const Bytes dropped[] = {cut,  negativeKills, {10, 0, 0, 0, 0},
                             {90}, {7},           guestInputOfLength(10001)};
    for (const Bytes& message : dropped) {
        SCOPED_TRACE(static_cast<int>(message[0]));
        guest->state.silenceTimer_ = 9.5f;
        guest->receive(message);
        EXPECT_EQ(guest->state.silenceTimer_, 9.5f);
        EXPECT_EQ(guest->state.messageLength_, static_cast<int>(kept.size()));
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), guest->state.messageBuffer_));
    }
    guest->receive(worldStateMessage(3));
    EXPECT_EQ(guest->state.silenceTimer_, 0);
}

// A world state with values no match has is dropped whole: the clock, the kills and the queue
// stay as the last good one left them.
TEST_F(TwoPlayerLinkTest, WorldStatesWithImpossibleValuesAreDropped) {
    // The header's fields: match time at offset 1, the kills at 5 and 7.
    auto withHeader = [](int offset, std::vector<uint8_t> bytes) {
        Bytes message = worldStateMessage(2);
        std::copy(bytes.begin(), bytes.end(), message.begin() + offset);
        return message;
    };
    struct Case {
        const char* what;
        Bytes message;
    } cases[] = {
        {"first player's kills -5", withHeader(5, {0xFB, 0xFF})},
        {"second player's kills -1", withHeader(7, {0xFF, 0xFF})},
        {"match time -1", withHeader(1, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"match time of a NaN's bits", withHeader(1, {0x00, 0x00, 0xC0, 0x7F})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto guest = device(kGuest);
        guest->state.resetFrameQueue();
        guest->receive(worldStateMessage(1));
        test::LogCapture log;
        guest->receive(c.message);
        guest->receive(c.message);
        EXPECT_EQ(guest->profile().twoPlayer.matchTime, 1.0f);
        EXPECT_EQ(guest->profile().twoPlayer.firstPlayerKills, 0);
        EXPECT_EQ(guest->profile().twoPlayer.secondPlayerKills, 0);
        EXPECT_EQ(guest->state.frameQueueCount_, 1);
        EXPECT_EQ(guest->state.partnerStrokePoints_[0].x, 1);
        EXPECT_EQ(log.messages(), Names{"Two-player message 30 dropped: a value out of range "
                                        "(further ones are dropped quietly)"});
    }
}

// On the game application, the platform's calls take effect at the next frame, and what the
// link sends goes through the sender hook.
using test::GameAppTest;

TEST_F(GameAppTest, TwoPlayerCallsRunAtTheNextFrame) {
    std::vector<Bytes> sent;
    app->setMultiplayerSender(
        [&](const uint8_t* bytes, int length, bool) { sent.emplace_back(bytes, bytes + length); });
    push(ScreenKind::MultiplayerMenu);
    app->startMultiplayer(false);
    const Bytes start = {20, 0xD0, 0x07, 2, 0, 0, 1, 1, 2};
    app->receiveMessage(start.data(), static_cast<int>(start.size()));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(app->multiplayerLevel_, -1);
    frame();
    EXPECT_EQ(sent, std::vector<Bytes>{{90}});
    EXPECT_EQ(app->multiplayerLevel_, 2000);
    EXPECT_EQ(app->multiplayerMapGroup_, 2);
    EXPECT_EQ(profile().twoPlayer.staminaLevel, 2);
    frame();  // the level starts once the menu has faded
    ASSERT_FALSE(screens->made.empty());
    EXPECT_EQ(screens->made.back().kind, ScreenKind::Game);
    EXPECT_EQ(screens->made.back().args.level, 2000);
    EXPECT_TRUE(app->isGuest());

    // A message too long for the buffer is not even copied; the level stays.
    const Bytes huge(20000, 40);
    app->receiveMessage(huge.data(), static_cast<int>(huge.size()));
    frame();
    EXPECT_EQ(app->multiplayerLevel_, 2000);
    app->leaveMultiplayer();
    EXPECT_EQ(sent.back(), Bytes{40});
}

// A device that hosts before any two-player game was chosen (a match taken up at launch) plays
// co-operative survival, the game it tells its guest of; a chosen two-player game stays.
TEST_F(GameAppTest, AHostWithoutATwoPlayerGamePlaysSurvival) {
    struct Case {
        GameMode mode;
        int difficulty;
        GameMode played;
        int sentLevel, hostLevel, playedDifficulty;
    } cases[] = {
        {GameMode::Quest, 2, GameMode::Coop, 2000, 1000, 1},
        {GameMode::None, 0, GameMode::Coop, 2000, 1000, 1},
        {GameMode::Competitive150, 1, GameMode::Competitive150, 2101, 1101, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        std::vector<Bytes> sent;
        app->setMultiplayerSender([&](const uint8_t* bytes, int length, bool) {
            sent.emplace_back(bytes, bytes + length);
        });
        screens->made.clear();
        push(ScreenKind::MainMenu);
        profile().play.gameMode = c.mode;
        profile().play.challengeIndex = c.mode == GameMode::Competitive150 ? 1 : 4;
        profile().play.difficulty = c.difficulty;
        app->startMultiplayer(true);
        frame();
        frame();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent[0][0], 20);
        EXPECT_EQ(sent[0][1] | sent[0][2] << 8, c.sentLevel);
        EXPECT_EQ(profile().play.gameMode, c.played);
        EXPECT_EQ(profile().play.difficulty, c.playedDifficulty);
        ASSERT_FALSE(screens->made.empty());
        EXPECT_EQ(screens->made.back().kind, ScreenKind::Game);
        EXPECT_EQ(screens->made.back().args.level, c.hostLevel);
        app->clearMultiplayerActive();
    }
}

// A session end that finds no level running belongs to a match gone by: the guest of the next
// match stays its guest and nothing is shown.
TEST_F(GameAppTest, ALateSessionEndLeavesTheNextMatchAsItIs) {
    app->setMultiplayerSender([](const uint8_t*, int, bool) {});
    push(ScreenKind::MultiplayerMenu);
    app->startMultiplayer(false);
    frame();
    const size_t made = screens->made.size();
    app->postEndMultiplayerSession();
    frame();
    EXPECT_EQ(app->role_, TwoPlayerRole::Guest);
    EXPECT_EQ(screens->made.size(), made);
    const Bytes start = {20, 0xD0, 0x07, 2, 0, 0, 1, 1, 2};
    app->receiveMessage(start.data(), static_cast<int>(start.size()));
    frame();
    EXPECT_EQ(app->multiplayerLevel_, 2000);
}

}  // namespace
}  // namespace vosk
