/*
 * Tests the Manager and Remote pause, volume and lifetime rules against a FakePlayer that only
 * records its state and gain, so no device is needed. FakeBuffer makes these players, or refuses
 * when asked, and keeps the last one made for the test to inspect. The manager owns every made
 * player; the fixture's reference stays valid only while the manager holds it.
 */
#include "engine/sound/manager.h"

#include <gtest/gtest.h>

#include "engine/sound/playable_buffer.h"
#include "engine/sound/player.h"

namespace vosk::snd {
namespace {

// A player that only keeps its state, so the manager's rules show without a device.
class FakePlayer : public Player {
  public:
    enum State { INITIAL, PLAYING, PAUSED, STOPPED };
    using Player::Player;

    bool isPlaying() override { return state == PLAYING; }
    bool isStopped() override { return state == STOPPED; }
    float volume() override { return gain; }
    void setVolume(float v) override { gain = v; }
    float duration() override { return 1.0f; }
    float currentTime() override { return 0.0f; }
    void setCurrentTime(float) override {}
    // STOPPED is final: neither play nor pause leaves it.
    void play() override {
        if (state != STOPPED)
            state = PLAYING;
    }
    void pause() override {
        if (state != STOPPED)
            state = PAUSED;
    }
    void stop() override { state = STOPPED; }

    State state = INITIAL;
    float gain = 1.0f;
};

class FakeBuffer : public PlayableBuffer {
  public:
    FakeBuffer() : PlayableBuffer(res::Id(1, 2)) {}
    // last is not owned here; the manager takes the player into a shared pointer.
    Player* createPlayer(Manager* manager, std::shared_ptr<Buffer> self, bool) override {
        if (refuse)
            return nullptr;
        last = new FakePlayer(manager, std::move(self));
        return last;
    }
    bool refuse = false;
    FakePlayer* last = nullptr;
};

struct ManagerTest : ::testing::Test {
    // Plays a new sound and hands back its player.
    FakePlayer& play(Remote& remote, bool start, bool loop = false) {
        remote = manager.play(buffer, loop, start);
        // Valid only when a player was made; with refuse set this returns the previous player.
        return *buffer->last;
    }

    std::shared_ptr<FakeBuffer> buffer = std::make_shared<FakeBuffer>();
    Manager manager{0.4f};
};

TEST_F(ManagerTest, StartedSoundPlaysAtTheManagersVolumeAndKeepsItsBuffer) {
    Remote remote;
    FakePlayer& p = play(remote, true);
    EXPECT_TRUE(remote.isPlaying());
    EXPECT_FLOAT_EQ(p.gain, 0.4f);
    EXPECT_EQ(p.manager(), &manager);
    EXPECT_EQ(p.buffer(), buffer);
    // A started sound carries no handle-owned pause.
    EXPECT_FALSE(p.pauseOwner());
}

TEST_F(ManagerTest, UnstartedSoundWaitsForItsHandle) {
    Remote remote;
    FakePlayer& p = play(remote, false);
    EXPECT_FALSE(remote.isPlaying());
    // An unstarted sound is paused as if by its handle, so the manager's resume below leaves it
    // paused.
    EXPECT_TRUE(p.pauseOwner());
    manager.resume();
    EXPECT_EQ(p.state, FakePlayer::PAUSED);
    remote.resume();
    EXPECT_TRUE(remote.isPlaying());
    EXPECT_FALSE(p.pauseOwner());
}

TEST_F(ManagerTest, HandlePauseOutlastsAManagerResume) {
    Remote remote;
    FakePlayer& p = play(remote, true);
    remote.pause();
    manager.resume();
    EXPECT_EQ(p.state, FakePlayer::PAUSED);
    remote.resume();
    EXPECT_EQ(p.state, FakePlayer::PLAYING);
}

TEST_F(ManagerTest, HandleResumeNeedsAHandlePause) {
    Remote remote;
    FakePlayer& p = play(remote, true);
    // A pause by the manager, which a handle resume does not undo.
    p.pauseBy(false);
    remote.resume();
    EXPECT_EQ(p.state, FakePlayer::PAUSED);
    // The manager's own resume starts it again.
    manager.resume();
    EXPECT_EQ(p.state, FakePlayer::PLAYING);
}

TEST_F(ManagerTest, PauseOwnerRule) {
    Remote remote;
    FakePlayer& p = play(remote, true);
    p.pauseBy(true);
    EXPECT_TRUE(p.pauseOwner());
    p.pauseBy(false);
    // A later non-handle pause does not clear the handle's ownership.
    EXPECT_TRUE(p.pauseOwner());
    p.resumeBy(false);
    EXPECT_EQ(p.state, FakePlayer::PAUSED);
    p.resumeBy(true);
    EXPECT_EQ(p.state, FakePlayer::PLAYING);
    EXPECT_FALSE(p.pauseOwner());
}

TEST_F(ManagerTest, EndedPlayersCountUntilCollected) {
    Remote ended, playing;
    play(ended, true);
    play(playing, true, true);
    ended.stop();
    // Stopping an ended player a second time does nothing.
    ended.stop();
    EXPECT_EQ(manager.playerCount(), 2);
    manager.collect();
    EXPECT_EQ(manager.playerCount(), 1);
    // The ended player leaves the held count at collect but is still counted as made.
    EXPECT_EQ(manager.madeCount(), 2) << "an ended player still counts as made";
    EXPECT_FALSE(ended.alive());
    EXPECT_TRUE(playing.alive());
    // A collected sound's handle does nothing.
    ended.pause();
    ended.resume();
    ended.stop();
    EXPECT_FALSE(ended.isPlaying());
}

TEST_F(ManagerTest, ClearDropsEveryPlayerIncludingHandlePausedOnes) {
    Remote a, b;
    play(a, true);
    play(b, false);
    manager.clear();
    EXPECT_EQ(manager.playerCount(), 0);
    EXPECT_FALSE(a.alive());
    EXPECT_FALSE(b.alive());
    // Only the fixture still holds the buffer: every dropped player released its reference.
    EXPECT_EQ(buffer.use_count(), 1);
}

TEST_F(ManagerTest, VolumeReachesPausedPlayersAndResumeRestoresIt) {
    Remote a, b;
    FakePlayer& paused = play(a, false);
    FakePlayer& other = play(b, true);
    manager.setVolume(0.9f);
    EXPECT_FLOAT_EQ(paused.gain, 0.9f);
    EXPECT_FLOAT_EQ(other.gain, 0.9f);
    // Setting the gain directly stands for a volume the player picked up elsewhere.
    other.gain = 0.1f;
    manager.resume();
    EXPECT_FLOAT_EQ(other.gain, 0.9f);
}

TEST_F(ManagerTest, NoBufferOrNoPlayerGivesAnEmptyHandle) {
    Remote none = manager.play(nullptr, false, true);
    EXPECT_FALSE(none.alive());
    // A file maker of another kind (one that only keeps the bytes) made it.
    Remote unplayable = manager.play(std::make_shared<Buffer>(res::Id(1, 3)), false, true);
    EXPECT_FALSE(unplayable.alive());
    buffer->refuse = true;
    Remote refused = manager.play(buffer, false, true);
    EXPECT_FALSE(refused.alive());
    EXPECT_FALSE(refused.isPlaying());
    EXPECT_EQ(manager.playerCount(), 0);
    EXPECT_EQ(manager.madeCount(), 0);
}

TEST_F(ManagerTest, HandlesDoNotKeepPlayersAlive) {
    Remote remote;
    {
        Manager local(1.0f);
        remote = local.play(buffer, true, true);
        EXPECT_TRUE(remote.isPlaying());
    }
    // Destroying the manager destroyed the player; the handle sees it gone.
    EXPECT_FALSE(remote.alive());
}

}  // namespace
}  // namespace vosk::snd
