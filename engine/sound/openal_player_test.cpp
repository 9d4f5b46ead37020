/*
 * Tests the OpenAL player with a 10 ms mono wave in pack 6. It covers the 32-source cap through
 * both createPlayer and a Manager, and the collection of played-out and stopped sounds. It also
 * checks that a stopped player ignores play and pause. The last tests check that sources are kept
 * while the device is detached from its context and deleted once it is attached again.
 */
#include "engine/sound/openal_player.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include "engine/scene/file_creator.h"
#include "engine/sound/manager.h"
#include "engine/sound/playable_buffer.h"
#include "tests/support/sound_test_support.h"

namespace vosk::snd {
namespace {

struct OpenALPlayerTest : test::SoundFixture {
    void SetUp() override {
        ASSERT_TRUE(device->isOpen());
        tools::PackWriter pack;
        pack.addFile("wav", test::makeWave(1, 44100, 441));  // 10 ms
        writePack(6, pack);
        sound = res::getFile(res::Id(6, 0));
        ASSERT_TRUE(sound);
    }
    std::shared_ptr<Buffer> sound;
};

TEST_F(OpenALPlayerTest, AtMostThirtyTwoSourcesAtOnce) {
    const int freeBefore = OpenALPlayer::freeSources();
    // Every source must be free at the start, so earlier tests must have given theirs back.
    ASSERT_EQ(freeBefore, OpenALPlayer::kMaxSources);
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < OpenALPlayer::kMaxSources; ++i) {
        players.emplace_back(createPlayer(nullptr, sound, true));
        ASSERT_TRUE(players.back()) << i;
    }
    EXPECT_EQ(OpenALPlayer::freeSources(), 0);
    // A 33rd player gets no source, and createPlayer returns null.
    EXPECT_EQ(createPlayer(nullptr, sound, true), nullptr);
    // The refused attempt took no slot, so the count stays at zero.
    EXPECT_EQ(OpenALPlayer::freeSources(), 0);

    players.pop_back();
    // Destroying one player returns its slot at once while the context is current.
    EXPECT_EQ(OpenALPlayer::freeSources(), 1);
    std::unique_ptr<Player> again(createPlayer(nullptr, sound, true));
    EXPECT_TRUE(again);
    again.reset();
    players.clear();
    EXPECT_EQ(OpenALPlayer::freeSources(), freeBefore);
}

TEST_F(OpenALPlayerTest, ManagerRefusesTheThirtyThirdSound) {
    Manager manager(1.0f);
    for (int i = 0; i < OpenALPlayer::kMaxSources; ++i) {
        ASSERT_TRUE(manager.play(sound, true, false).alive());
    }
    // The 33rd play gets a dead remote, and the manager's count stays at 32.
    EXPECT_FALSE(manager.play(sound, true, true).alive());
    EXPECT_EQ(manager.playerCount(), OpenALPlayer::kMaxSources);
}

TEST_F(OpenALPlayerTest, APlayedOutSoundIsStoppedForGoodAndCollected) {
    Manager manager(0.5f);
    Remote remote = manager.play(sound, false, true);
    ASSERT_TRUE(remote.alive());
    // The 10 ms one-shot ends on its own; collect then removes it and its slot returns.
    EXPECT_TRUE(test::eventually([&] { return !remote.isPlaying(); }));
    manager.collect();
    EXPECT_EQ(manager.playerCount(), 0);
    EXPECT_FALSE(remote.alive());
    EXPECT_EQ(OpenALPlayer::freeSources(), OpenALPlayer::kMaxSources);
}

TEST_F(OpenALPlayerTest, StoppedPlayerIgnoresPlayAndPause) {
    std::unique_ptr<Player> player(createPlayer(nullptr, sound, true));
    ASSERT_TRUE(player);
    player->setVolume(0.25f);
    EXPECT_FLOAT_EQ(player->volume(), 0.25f);
    EXPECT_FALSE(player->isStopped());  // made, not yet started
    player->play();
    EXPECT_TRUE(player->isPlaying());
    player->pause();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isStopped());
    player->stop();
    // The second stop finds the player stopped and does nothing.
    player->stop();
    EXPECT_TRUE(player->isStopped());
    // control returns early for a stopped player, so this play is ignored.
    player->play();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->isStopped());
}

TEST_F(OpenALPlayerTest, LoopingSoundOutlastsItsLength) {
    Manager manager(1.0f);
    Remote remote = manager.play(sound, true, true);
    usleep(100000);  // ten times its length
    manager.collect();
    // Still playing after ten lengths shows that the source loops.
    EXPECT_TRUE(remote.isPlaying());
    remote.stop();
    manager.collect();
    EXPECT_FALSE(remote.alive());
}

// While no context is current OpenAL neither plays nor deletes: a source must not be given
// back then, or it would play on beyond reach while a new player took its place.
TEST_F(OpenALPlayerTest, WithoutAContextSourcesAreKeptUntilItIsCurrentAgain) {
    std::unique_ptr<Player> theme(createPlayer(nullptr, sound, true));
    std::unique_ptr<Player> effect(createPlayer(nullptr, sound, true));
    ASSERT_TRUE(theme && effect);
    theme->play();
    effect->play();
    const ALuint source = static_cast<OpenALPlayer&>(*theme).source();
    const int freeWhilePlaying = OpenALPlayer::freeSources();

    device->detach();
    // Pause and play reach no source; the error that says so must not cost the source.
    theme->pauseBy(false);
    theme->resumeBy(false);
    effect->stop();
    // dropSourceOnError keeps the source when no context is current, so the failed calls cost
    // nothing.
    EXPECT_TRUE(static_cast<OpenALPlayer&>(*theme).hasSource());
    // A stop ends the player at once; its source waits to be deleted.
    EXPECT_TRUE(effect->isStopped());
    theme.reset();
    effect.reset();
    // Both sources wait to be deleted: the effect's from its stop, the theme's from its
    // destruction.
    EXPECT_EQ(keptNameCount(), 2);
    // Kept counted sources do not return their slots yet.
    EXPECT_EQ(OpenALPlayer::freeSources(), freeWhilePlaying);

    // Attaching runs deleteKeptNames, which deletes both names and frees their slots.
    device->attach();
    EXPECT_EQ(keptNameCount(), 0);
    EXPECT_EQ(OpenALPlayer::freeSources(), OpenALPlayer::kMaxSources);
    // The theme's old source name no longer names a source.
    EXPECT_FALSE(alIsSource(source));
}

TEST_F(OpenALPlayerTest, PlayersSurviveADetachedPauseAndResume) {
    Manager manager(1.0f);
    Remote remote = manager.play(sound, true, true);
    device->detach();
    // Pausing with no context must not take the source away.
    manager.pause();
    device->attach();
    manager.resume();
    EXPECT_TRUE(remote.isPlaying());
    // The one looping sound still holds its source after the detach and attach.
    EXPECT_EQ(OpenALPlayer::freeSources(), OpenALPlayer::kMaxSources - 1);
}

}  // namespace
}  // namespace vosk::snd
