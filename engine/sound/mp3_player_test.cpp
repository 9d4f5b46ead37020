/*
 * Tests MP3 sound loading and playback, first through decodeMp3 alone and then through players
 * made from MP3 resources in pack 7 by createPlayer or by the Manager. The fixture writes three
 * sounds to the pack, and each test loads one by its index. The tests check length, volume and
 * play state, and how long a one-shot or looping sound lives before collect removes it. They also
 * check that a stopped player ignores play, and that all players share one decoded sound.
 */
#include "engine/sound/mp3_player.h"

#include <gtest/gtest.h>

#include "engine/scene/file_creator.h"
#include "engine/sound/manager.h"
#include "engine/sound/mp3_buffer.h"
#include "engine/sound/pcm.h"
#include "engine/sound/playable_buffer.h"
#include "tests/support/log_capture.h"
#include "tests/support/sound_test_support.h"

namespace vosk::snd {
namespace {

// Indices of the three files in the order SetUp adds them to pack 7, so kGarbage is resource 7/2.
enum : uint16_t { kShortMono, kStereo, kGarbage };

struct Mp3PlayerTest : test::SoundFixture {
    void SetUp() override {
        ASSERT_TRUE(device->isOpen());
        tools::PackWriter pack;
        // 4410 frames at 44100 Hz is 0.1 s; the next file's 11025 frames at 22050 Hz, two
        // channels, is 0.5 s.
        pack.addFile("mp3", test::makeMp3(1, 44100, 4410));   // 0.1 s
        pack.addFile("mp3", test::makeMp3(2, 22050, 11025));  // 0.5 s
        // Six hundred repeated bytes that are no MP3 stream, used to check refusal.
        pack.addFile("mp3", std::vector<uint8_t>(600, 0x5A));
        writePack(7, pack);
    }
    std::shared_ptr<Buffer> load(uint16_t res) { return res::getFile(res::Id(7, res)); }
    Manager manager{0.6f};
};

TEST(DecodeMp3, GivesSixteenBitPcmAtTheStreamsFormat) {
    const std::vector<uint8_t> bytes = test::makeMp3(2, 22050, 11025);
    Pcm pcm;
    ASSERT_TRUE(decodeMp3(bytes.data(), bytes.size(), pcm));
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.rate, 22050);
    // The encoder pads to whole MP3 frames of 576 samples at this rate.
    EXPECT_GE(pcm.frames(), 11025u);
    // Allows at most four padding frames: 11025 + 4 × 576 = 13329 frames is the exclusive ceiling.
    EXPECT_LT(pcm.frames(), 11025u + 4 * 576u);

    const std::vector<uint8_t> garbage(600, 0x5A);
    EXPECT_FALSE(decodeMp3(garbage.data(), garbage.size(), pcm));
    // A null pointer with zero size is refused just as bytes that do not decode are.
    EXPECT_FALSE(decodeMp3(nullptr, 0, pcm));
}

TEST_F(Mp3PlayerTest, PlaysAtTheManagersVolumeAndReportsItsLength) {
    std::shared_ptr<Buffer> buffer = load(kStereo);
    ASSERT_TRUE(buffer);
    std::unique_ptr<Player> player(createPlayer(&manager, buffer, true));
    ASSERT_TRUE(player);
    // The 0.1 s tolerance absorbs the encoder's padding frames.
    EXPECT_NEAR(player->duration(), 0.5f, 0.1f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isStopped());
    player->setVolume(0.3f);
    EXPECT_FLOAT_EQ(player->volume(), 0.3f);
    player->play();
    EXPECT_TRUE(player->isPlaying());
    player->setCurrentTime(0.25f);
    // Seeking to 0.25 s in a 0.5 s sound; the check leaves 0.05 s of slack below the requested
    // point.
    EXPECT_GE(player->currentTime(), 0.2f);
}

TEST_F(Mp3PlayerTest, DecodedOnceAtLoadAndSharedByEveryPlayer) {
    std::shared_ptr<Buffer> buffer = load(kStereo);
    const auto& sound = static_cast<Mp3Buffer&>(*buffer).sound();
    ASSERT_TRUE(sound);
    EXPECT_NEAR(sound->duration(), 0.5f, 0.1f);
    {
        Remote a = manager.play(buffer, true, true);
        Remote b = manager.play(buffer, false, true);
        ASSERT_TRUE(a.alive() && b.alive());
        // Each player holds the one decoded sound; none has samples of its own.
        EXPECT_EQ(sound.use_count(), 3);
        manager.clear();
    }
    // With both players cleared away, one owner of the decoded sound remains.
    EXPECT_EQ(sound.use_count(), 1);
}

TEST_F(Mp3PlayerTest, OneShotEndsOnceAndIsCollected) {
    Remote remote = manager.play(load(kShortMono), false, true);
    ASSERT_TRUE(remote.alive());
    EXPECT_TRUE(test::eventually([&] {
        manager.collect();
        return !remote.alive();
    }));
    EXPECT_EQ(manager.playerCount(), 0);
}

TEST_F(Mp3PlayerTest, LoopingSoundRunsUntilStopped) {
    Remote remote = manager.play(load(kShortMono), true, true);
    usleep(300000);  // three times its length
    manager.collect();
    // A one-shot would have ended after three lengths; still playing means the loop restarted it.
    EXPECT_TRUE(remote.isPlaying());
    remote.stop();
    // Stopping a sound that is already stopped must do no harm.
    remote.stop();
    EXPECT_FALSE(remote.isPlaying());
    manager.collect();
    // A stopped sound is removed by the next collect.
    EXPECT_FALSE(remote.alive());
}

TEST_F(Mp3PlayerTest, StopEndsAPausedSoundAndLaterPlaysAreIgnored) {
    std::shared_ptr<Buffer> buffer = load(kStereo);
    std::unique_ptr<Player> player(createPlayer(&manager, buffer, false));
    ASSERT_TRUE(player);
    player->play();
    player->pause();
    EXPECT_FALSE(player->isStopped());
    player->stop();
    EXPECT_TRUE(player->isStopped());
    // Play after stop is ignored: stopped is final.
    player->play();
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(Mp3PlayerTest, UndecodableBytesLoadButPlayNothing) {
    std::shared_ptr<Buffer> buffer = load(kGarbage);
    ASSERT_TRUE(buffer);  // not looked at when loaded
    vosk::test::LogCapture log;
    Remote remote = manager.play(buffer, true, true);
    // The failure shows when a player is made, so play returns a dead remote and no player is
    // added.
    EXPECT_FALSE(remote.alive());
    EXPECT_EQ(manager.playerCount(), 0);
    EXPECT_TRUE(log.has("ERROR", "Could not play compressed sound 7/2")) << log.text();
}

}  // namespace
}  // namespace vosk::snd
