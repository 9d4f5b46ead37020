/*
 * Checks SampleStream's piecewise and looped decoding against a whole decode of the same wave,
 * then drives StreamPlayer through the player factory and a Manager on an open device. The fixture
 * keeps the bytes a StreamBuffer is wrapped from and reads the source's OpenAL state directly, so
 * tests see what the worker thread did rather than the player's own flags. Timings rest on the
 * worker's piece size: at 8000 Hz a piece is 2000 frames, so a ring of kRing pieces covers one
 * second.
 */
#include "engine/sound/stream_player.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/scene/file_creator.h"
#include "engine/sound/manager.h"
#include "engine/sound/mp3_buffer.h"
#include "engine/sound/pcm.h"
#include "engine/sound/playable_buffer.h"
#include "engine/sound/stream_buffer.h"
#include "engine/sound/wav_buffer.h"
#include "tests/support/sound_test_support.h"

namespace vosk::snd {
namespace {

using test::makeWave;

// Every frame distinct over a few seconds, so a misplaced piece shows.
int16_t ramp(size_t frame, int channel) {
    // The sum modulo 65521 lies in 0..65520; subtracting 32760 wraps in unsigned arithmetic for
    // small sums, and narrowing to int16_t keeps the low 16 bits, so the result lies in
    // -32760..32760. Example: frame 0 gives -32760 on channel 0 and -32757 on channel 1, and frame
    // 1 gives -32753 on channel 0.
    return static_cast<int16_t>((frame * 7 + static_cast<size_t>(channel) * 3) % 65521 - 32760);
}

// Reference decode of the whole sound in one call, which every piecewise read is compared against.
std::vector<int16_t> wholeDecoded(const std::vector<uint8_t>& bytes) {
    Pcm pcm;
    EXPECT_TRUE(decodeWave(bytes.data(), bytes.size(), pcm));
    return pcm.samples;
}

TEST(SampleStream, PiecesJoinToTheWholeDecodedSoundAndALoopJoinsItsEnds) {
    struct Case {
        int channels;
        size_t frames;
        size_t piece;
    };
    // The cases cover a piece that is smaller than the sound, a piece that divides it unevenly, a
    // piece longer than the whole sound (999 frames read in 1000-frame pieces), and a one-frame
    // sound.
    for (const Case& c :
         {Case{1, 10000, 4096}, Case{2, 4410, 1000}, Case{2, 999, 1000}, Case{1, 1, 7}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.frames << " frames");
        const std::vector<uint8_t> bytes = makeWave(c.channels, 8000, c.frames, &ramp);
        const std::vector<int16_t> whole = wholeDecoded(bytes);
        ASSERT_EQ(whole.size(), c.frames * c.channels);
        for (bool loop : {false, true}) {
            auto stream = SampleStream::open(bytes.data(), bytes.size());
            ASSERT_TRUE(stream);
            EXPECT_EQ(stream->declaredFrames(), static_cast<int64_t>(c.frames));
            // Two laps and a bit: the looped stream runs on, the other stops after one.
            std::vector<int16_t> out, piece(c.piece * c.channels);
            // Asks for 2 * frames + 3 frames in total. Unlooped, readLooped returns 0 after one
            // lap and the break ends the loop; looped, it keeps wrapping until want reaches 0.
            for (size_t want = 2 * c.frames + 3; want > 0;) {
                const size_t n = stream->readLooped(piece.data(), std::min(want, c.piece), loop);
                if (n == 0)
                    break;
                out.insert(out.end(), piece.begin(), piece.begin() + n * c.channels);
                want -= n;
            }
            std::vector<int16_t> expected = whole;
            // Builds the looped expectation by repeating the whole decode sample by sample.
            // Example: the 1-frame mono case wants 5 frames, so the expectation is five copies of
            // whole[0].
            for (size_t i = whole.size(); loop && i < (2 * c.frames + 3) * c.channels; ++i)
                expected.push_back(whole[i % whole.size()]);
            EXPECT_EQ(out, expected) << (loop ? "looped" : "once");
        }
    }
}

TEST(SampleStream, RefusesBytesThatAreNoSoundAndASoundOfNoFramesEndsEvenLooped) {
    // Six bytes that stop right after the container tag must not open.
    const uint8_t junk[] = {'R', 'I', 'F', 'F', 0, 0};
    EXPECT_FALSE(SampleStream::open(junk, sizeof junk));
    const std::vector<uint8_t> empty = makeWave(1, 8000, 0);
    auto stream = SampleStream::open(empty.data(), empty.size());
    ASSERT_TRUE(stream);
    int16_t out[16];
    // A zero-frame sound returns 0 even when looping, instead of wrapping forever. In
    // StreamPlayer, a 0 from decodePiece sets endOfStream_, so such a stream finishes.
    EXPECT_EQ(stream->readLooped(out, 16, true), 0u);
}

struct StreamPlayerTest : test::SoundFixture {
    void SetUp() override { ASSERT_TRUE(device->isOpen()); }

    // A streamed sound straight from the bytes, whatever its length.
    std::shared_ptr<Buffer> streamed(const std::vector<uint8_t>& bytes) {
        // The bytes are copied into kept_ and wrapped from there, so the wrapped storage lives as
        // long as the fixture. A second call in one test would replace it.
        kept_ = bytes;
        SharedBuffer view = SharedBuffer::wrap(kept_.data(), kept_.size());
        return std::make_shared<StreamBuffer>(res::Id(7, 0), view, 0.0f);
    }
    std::unique_ptr<StreamPlayer> start(const std::shared_ptr<Buffer>& sound, bool loop) {
        // The tests expect the factory to give a StreamPlayer for a StreamBuffer, and null when
        // the bytes do not open (see BytesThatDoNotOpenMakeNoPlayer).
        auto* player = static_cast<StreamPlayer*>(createPlayer(nullptr, sound, loop));
        return std::unique_ptr<StreamPlayer>(player);
    }
    static ALint sourceState(StreamPlayer& player) {
        ALint state = 0;
        alGetSourcei(player.source(), AL_SOURCE_STATE, &state);
        return state;
    }

    std::vector<uint8_t> kept_;
};

TEST_F(StreamPlayerTest, SoundsLongerThanTenSecondsStreamAndShorterOnesDecodeWhole) {
    tools::PackWriter pack;
    // 8000 * 11 frames at 8000 Hz is 11 s and 8000 * 9 is 9 s, so resources 0 and 2 fall on the
    // streaming side and 1 and 3 on the whole-decode side.
    pack.addFile("wav", makeWave(1, 8000, 8000 * 11));
    pack.addFile("wav", makeWave(2, 8000, 8000 * 9));
    pack.addFile("mp3", test::makeMp3(1, 8000, 8000 * 11));
    pack.addFile("mp3", test::makeMp3(1, 8000, 8000 * 9));
    writePack(5, pack);
    for (uint16_t i : {0, 2}) {
        const std::shared_ptr<Buffer> longer = res::getFile(res::Id(5, i));
        ASSERT_TRUE(dynamic_cast<StreamBuffer*>(longer.get())) << i;
        // The 0.2 s tolerance leaves room for the MP3 resource's decoder padding.
        EXPECT_NEAR(static_cast<StreamBuffer&>(*longer).duration(), 11.0f, 0.2f) << i;
        std::unique_ptr<StreamPlayer> player = start(longer, true);
        ASSERT_TRUE(player) << i;
        player->play();
        // The source reaches AL_PLAYING only after the worker has queued the first pieces and
        // service calls alSourcePlay, so this waits instead of checking at once.
        EXPECT_TRUE(test::eventually([&] { return sourceState(*player) == AL_PLAYING; })) << i;
    }
    EXPECT_TRUE(dynamic_cast<WavBuffer*>(res::getFile(res::Id(5, 1)).get()));
    EXPECT_TRUE(dynamic_cast<Mp3Buffer*>(res::getFile(res::Id(5, 3)).get()));
}

TEST_F(StreamPlayerTest, PlaysPausesResumesAndStopsOnARingOfQueuedPieces) {
    const std::shared_ptr<Buffer> sound = streamed(makeWave(2, 8000, 8000 * 12));
    std::unique_ptr<StreamPlayer> player = start(sound, true);
    ASSERT_TRUE(player);
    player->setVolume(0.5f);
    player->play();
    EXPECT_TRUE(player->isPlaying()) << "playing from the start, while the first pieces come";
    EXPECT_FLOAT_EQ(player->volume(), 0.5f);
    EXPECT_FLOAT_EQ(player->duration(), 12.0f);
    ASSERT_TRUE(test::eventually([&] { return sourceState(*player) == AL_PLAYING; }));
    ALint queued = 0;
    alGetSourcei(player->source(), AL_BUFFERS_QUEUED, &queued);
    EXPECT_GE(queued, 1);
    EXPECT_LE(queued, StreamPlayer::kRing);
    // The ring holds 4 pieces of 2000 frames, which is 1 s at 8000 Hz. Passing 1.2 s therefore
    // needs at least one played piece unqueued, refilled and queued again.
    ASSERT_TRUE(test::eventually([&] { return player->currentTime() > 1.2f; }))
        << "the worker refills the ring beyond its first second";

    player->pause();
    EXPECT_FALSE(player->isPlaying());
    // pause sets wanted_ to Paused, so service never calls alSourcePlay on the paused source.
    EXPECT_EQ(sourceState(*player), AL_PAUSED);
    const float pausedAt = player->currentTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // While paused, no buffers are processed and the sample offset holds, so playedFrames_ plus
    // the offset stays the same.
    EXPECT_FLOAT_EQ(player->currentTime(), pausedAt);
    EXPECT_EQ(sourceState(*player), AL_PAUSED) << "the worker leaves a paused source";

    player->play();
    EXPECT_TRUE(player->isPlaying());
    ASSERT_TRUE(test::eventually([&] { return player->currentTime() > pausedAt + 0.1f; }));

    player->stop();
    EXPECT_TRUE(player->isStopped());
    EXPECT_FALSE(player->isPlaying());
    // stop sets stopped_, which makes ended() true; play returns early from then on.
    player->play();
    EXPECT_FALSE(player->isPlaying()) << "stopped for good";
    EXPECT_NE(sourceState(*player), AL_PLAYING);
}

// The host takes the sound's context away and gives it back at once when the music library
// starts playing. A worker's pass caught in between loses none of the pieces it queues: after
// many such switches while the first pieces go in, the stream sounds.
TEST_F(StreamPlayerTest, ContextSwitchesWhileThePiecesGoInLoseNone) {
    const std::shared_ptr<Buffer> sound = streamed(makeWave(1, 8000, 8000 * 12));
    for (int round = 0; round < 10; ++round) {
        // Each round makes a fresh player, so the first pieces are queued while detach and attach
        // alternate every 100 microseconds, 200 times.
        std::unique_ptr<StreamPlayer> player = start(sound, true);
        ASSERT_TRUE(player);
        player->play();
        for (int i = 0; i < 200; ++i) {
            device->detach();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            device->attach();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        EXPECT_TRUE(test::eventually([&] { return sourceState(*player) == AL_PLAYING; }))
            << "round " << round;
    }
}

TEST_F(StreamPlayerTest, ALoopedStreamRunsOnAndAnUnloopedOneEnds) {
    // 2400 frames is less than one 2000-frame piece plus a second piece, so the unlooped stream
    // reaches its end within two pieces.
    const std::shared_ptr<Buffer> sound = streamed(makeWave(1, 8000, 2400));  // 0.3 s
    std::unique_ptr<StreamPlayer> looped = start(sound, true), once = start(sound, false);
    ASSERT_TRUE(looped && once);
    looped->play();
    once->play();
    // Unlooped, decodePiece returns 0 and sets endOfStream_; once the last queued piece has played
    // and queuedFrames_ is empty, finished_ makes isStopped true.
    ASSERT_TRUE(test::eventually([&] { return once->isStopped(); })) << "plays out";
    EXPECT_FALSE(once->isPlaying());
    const auto begun = std::chrono::steady_clock::now();
    ASSERT_TRUE(test::eventually(
        [&] { return std::chrono::steady_clock::now() - begun > std::chrono::milliseconds(700); }));
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_FALSE(looped->isStopped());
    EXPECT_EQ(sourceState(*looped), AL_PLAYING);
    // currentTime takes the frame modulo length_. Example: at 0.75 s the frame is 6000, 6000 %
    // 2400 = 1200, and 1200 / 8000 gives 0.15 s.
    EXPECT_LT(looped->currentTime(), 0.3f) << "the time wraps with the sound";
}

TEST_F(StreamPlayerTest, AManagerCollectsAStoppedStream) {
    const std::shared_ptr<Buffer> sound = streamed(makeWave(1, 8000, 8000 * 11));
    Manager manager(1.0f);
    Remote remote = manager.play(sound, true, true);
    ASSERT_TRUE(remote.alive());
    EXPECT_TRUE(remote.isPlaying());
    remote.stop();
    manager.collect();
    EXPECT_EQ(manager.playerCount(), 0);
    EXPECT_FALSE(remote.alive());
}

TEST_F(StreamPlayerTest, ANewTimeIsTakenUpByTheWorker) {
    const std::shared_ptr<Buffer> sound = streamed(makeWave(1, 8000, 8000 * 20));
    std::unique_ptr<StreamPlayer> player = start(sound, true);
    ASSERT_TRUE(player);
    // No play() has been called, yet the worker fills all kRing buffers; service queues pieces
    // regardless and only starts the source when playing is wanted.
    ASSERT_TRUE(test::eventually([&] {
        ALint queued = 0;
        alGetSourcei(player->source(), AL_BUFFERS_QUEUED, &queued);
        return queued == StreamPlayer::kRing;
    }));
    player->setCurrentTime(15.0f);
    // While a seek is pending, currentTime returns seekTo_ itself: 15 s * 8000 = 120000 frames,
    // 120000 % 160000 = 120000, and 120000 / 8000 = 15.0.
    EXPECT_FLOAT_EQ(player->currentTime(), 15.0f);
    // The worker moves the stream and fills the ring again, and then waits: nothing plays.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // After the worker moves the stream, playedFrames_ is 120000 and the rewound source sits at
    // offset 0, so the time still reads 15 s.
    EXPECT_NEAR(player->currentTime(), 15.0f, 0.01f);
    // The rewound source is AL_INITIAL with pieces queued, so play starts it directly.
    player->play();
    ASSERT_TRUE(test::eventually([&] { return player->currentTime() > 15.1f; }));
    EXPECT_LT(player->currentTime(), 17.0f);
    // A seek while playing stops and rewinds the source; since wanted_ is still Playing, the
    // worker starts it again once the new pieces are queued.
    player->setCurrentTime(2.0f);  // back, while playing
    ASSERT_TRUE(test::eventually([&] { return player->currentTime() > 2.1f; }));
    EXPECT_LT(player->currentTime(), 4.0f);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(StreamPlayerTest, SoundsCountTheSamplesTheyHoldAndAStreamOnlyItsRing) {
    tools::PackWriter pack;
    pack.addFile("wav", makeWave(2, 8000, 8000 * 11));
    pack.addFile("wav", makeWave(2, 8000, 8000 * 9));
    pack.addFile("mp3", test::makeMp3(1, 8000, 8000 * 9));
    writePack(6, pack);
    // This mirrors the amount the constructor reserves in held_: (4 + 1) pieces * 2000 frames * 2
    // channels * 2 bytes = 40000 bytes.
    constexpr size_t kRingBytes = (StreamPlayer::kRing + 1) * 2000 * 2 * sizeof(int16_t);
    struct Case {
        uint16_t res;
        size_t loaded;   // held once the sound is loaded
        size_t playing;  // held besides while one player plays it
        size_t slack;    // an MP3 decoder's padding frames
    };
    // Sound 0 streams, so it holds nothing once loaded and 40000 bytes while playing. Sound 1
    // decodes whole: 8000 * 9 frames * 2 channels * 2 bytes = 288000 bytes, and nothing more while
    // playing. Sound 2 is mono, 144000 bytes, with 8000 bytes of tolerance.
    for (const Case& c : {Case{0, 0, kRingBytes, 0}, Case{1, 8000 * 9 * 2 * 2, 0, 0},
                          Case{2, 8000 * 9 * 2, 0, 8000}}) {
        SCOPED_TRACE(testing::Message() << "sound " << c.res);
        const size_t before = HeldSamples::total();
        {
            std::shared_ptr<Buffer> sound = res::getFile(res::Id(6, c.res));
            ASSERT_TRUE(sound);
            EXPECT_NEAR(static_cast<double>(HeldSamples::total() - before),
                        static_cast<double>(c.loaded), static_cast<double>(c.slack));
            Manager manager(1.0f);
            Remote remote = manager.play(sound, true, true);
            ASSERT_TRUE(remote.isPlaying());
            EXPECT_NEAR(static_cast<double>(HeldSamples::total() - before),
                        static_cast<double>(c.loaded + c.playing), static_cast<double>(c.slack));
            remote.stop();
            manager.collect();
            EXPECT_NEAR(static_cast<double>(HeldSamples::total() - before),
                        static_cast<double>(c.loaded), static_cast<double>(c.slack));
        }
        // Leaving the scope drops the manager and the last shared_ptr, so the total must come back
        // exactly.
        EXPECT_EQ(HeldSamples::total(), before) << "let go with the last user";
    }
}

TEST_F(StreamPlayerTest, BytesThatDoNotOpenMakeNoPlayer) {
    // Four bytes fail SampleStream::open, so the constructor returns before creating any OpenAL
    // buffers, source or worker.
    const std::shared_ptr<Buffer> sound = streamed({'R', 'I', 'F', 'F'});
    EXPECT_FALSE(start(sound, true));
}

}  // namespace
}  // namespace vosk::snd
