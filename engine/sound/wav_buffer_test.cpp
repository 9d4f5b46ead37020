/*
 * Tests the sound resource makers. It checks which tags are registered to createWavBuffer and
 * createMp3Buffer, and that mono and stereo WAVE entries decode once into an OpenAL buffer of the
 * right format. It also covers how durations follow from byte counts and format, which log lines
 * refused entries leave, and how decodeWave handles truncated bytes and an MPEG header claiming
 * too many frames. Fixture tests write a generated pack as folder 5 and read its entries back
 * through res::getFile.
 */
#include "engine/sound/wav_buffer.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/file_creator.h"
#include "engine/sound/mp3_buffer.h"
#include "engine/sound/openal_player.h"
#include "engine/sound/pcm.h"
#include "engine/sound/playable_buffer.h"
#include "tests/support/log_capture.h"
#include "tests/support/sound_test_support.h"

namespace vosk::snd {
namespace {

using test::makeMp3;
using test::makeWave;
using vosk::test::LogCapture;

TEST(SoundFileCreators, RegisteredForTheThreeExtensionsInTagOrder) {
    std::vector<std::pair<unsigned, res::FileCreator>> sound;
    for (const auto& pair : res::fileCreators()) {
        // Only the sound makers are kept, in the registry's own order, so the comparison checks
        // that order too.
        if (pair.second == &createWavBuffer || pair.second == &createMp3Buffer) {
            sound.push_back(pair);
        }
    }
    // Both WAVE spellings share one maker; "wave" is the only four-letter tag.
    const std::vector<std::pair<unsigned, res::FileCreator>> expected = {
        {res::makeTag3("mp3"), &createMp3Buffer},
        {res::makeTag3("wav"), &createWavBuffer},
        {res::makeTag4("wave"), &createWavBuffer},
    };
    EXPECT_EQ(sound, expected);
}

struct WaveCase {
    const char* extension;
    int channels;
    int rate;
    size_t frames;
};

struct WavBufferTest : test::SoundFixture {};

TEST_F(WavBufferTest, DecodesMonoAndStereoIntoOneSharedBuffer) {
    const WaveCase cases[] = {
        {"wav", 1, 22050, 300},
        {"wave", 2, 44100, 4410},
        {"wav", 2, 8000, 1},
    };
    tools::PackWriter pack;
    for (const WaveCase& c : cases) {
        pack.addFile(c.extension, makeWave(c.channels, c.rate, c.frames));
    }
    writePack(5, pack);
    // Entry i of folder 5 is the i-th file added, so cases[i] describes res::Id(5, i).
    for (uint16_t i = 0; i < std::size(cases); ++i) {
        const WaveCase& c = cases[i];
        SCOPED_TRACE(i);
        std::shared_ptr<Buffer> buffer = res::getFile(res::Id(5, i));
        ASSERT_TRUE(buffer);
        // The second lookup must give the same object while the first shared_ptr is still held.
        EXPECT_EQ(buffer, res::getFile(res::Id(5, i)));  // decoded once while held
        // The cast relies on these short entries being decoded whole, not streamed.
        const unsigned name = static_cast<WavBuffer&>(*buffer).buffer();
        ASSERT_NE(name, 0u);
        ALint channels = 0, bits = 0, frequency = 0, size = 0;
        alGetBufferi(name, AL_CHANNELS, &channels);
        alGetBufferi(name, AL_BITS, &bits);
        alGetBufferi(name, AL_FREQUENCY, &frequency);
        alGetBufferi(name, AL_SIZE, &size);
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(bits, 16);
        EXPECT_EQ(frequency, c.rate);
        // AL_SIZE is in bytes, for example 4410 stereo frames × 2 channels × 2 bytes = 17 640.
        EXPECT_EQ(size, static_cast<ALint>(c.frames * c.channels * 2));
    }
}

TEST_F(WavBufferTest, DurationComesFromTheBufferFormat) {
    // 17 640 bytes of 16-bit stereo at 44.1 kHz.
    tools::PackWriter pack;
    pack.addFile("wav", makeWave(2, 44100, 4410));
    writePack(5, pack);
    std::shared_ptr<Buffer> buffer = res::getFile(res::Id(5, 0));
    ASSERT_TRUE(buffer);
    std::unique_ptr<Player> player(createPlayer(nullptr, buffer, false));
    ASSERT_TRUE(player);
    // 17 640 bytes / (2 channels × 2 bytes × 44 100 Hz) = 0.1 s.
    EXPECT_FLOAT_EQ(player->duration(), 0.1f);

    // 88 200 bytes of 16-bit stereo are 22 050 frames, half a second at 44.1 kHz; as mono they are
    // 44 100 frames, one second.
    EXPECT_FLOAT_EQ(pcmDuration(88200, 16, 2, 44100), 0.5f);
    EXPECT_FLOAT_EQ(pcmDuration(88200, 16, 1, 44100), 1.0f);
    // Seven bytes hold one whole 4-byte stereo frame, and the three left over count nothing, so
    // one frame at 1 Hz lasts one second.
    EXPECT_FLOAT_EQ(pcmDuration(7, 16, 2, 1), 1.0f);  // whole frames only
    // A zero format yields 0 rather than a division by zero.
    EXPECT_FLOAT_EQ(pcmDuration(100, 0, 0, 0), 0.0f);
}

TEST_F(WavBufferTest, RefusedWavesGiveNoBufferAndAnErrorLine) {
    std::vector<uint8_t> truncatedHeader = makeWave(1, 44100, 10);
    truncatedHeader.resize(20);
    tools::PackWriter pack;
    pack.addFile("wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'});
    pack.addFile("wave", truncatedHeader);
    pack.addFile("wav", makeWave(6, 48000, 100));
    pack.addFile("wav", {});
    writePack(5, pack);
    // Only the six-channel entry opens far enough to be refused with a reason, so it alone logs a
    // WARNING; the others log an ERROR.
    const std::pair<const char*, const char*> lines[] = {
        {"ERROR", "Could not decode WAVE sound 5/0"},
        {"ERROR", "Could not decode WAVE sound 5/1"},
        {"WARNING", "WAVE sound 5/2 has 6 channels; only mono and stereo play"},
        {"ERROR", "Could not decode WAVE sound 5/3"},
    };
    for (uint16_t i = 0; i < std::size(lines); ++i) {
        LogCapture log;
        EXPECT_FALSE(res::getFile(res::Id(5, i)));
        EXPECT_TRUE(log.has(lines[i].first, lines[i].second)) << log.text();
        // Whenever the maker returns null, the lookup also logs its own line naming the folder's
        // file.
        EXPECT_TRUE(log.has(
            "ERROR",
            "Tried to load sound file of unknown type id.folder: 5 id.res: " + std::to_string(i) +
                " in " + res::Manager::instance().folder(5).fileName()));
    }
}

TEST(DecodeWave, ShortReadsStopAtTheEndOfTheBytes) {
    // The header declares 100 frames; only 40 follow. What is there is decoded, untouched.
    std::vector<uint8_t> bytes =
        makeWave(1, 11025, 100, [](size_t f, int) { return static_cast<int16_t>(f + 1); });
    // 44 header bytes plus 40 mono 16-bit samples.
    bytes.resize(44 + 40 * 2);
    Pcm pcm;
    ASSERT_TRUE(decodeWave(bytes.data(), bytes.size(), pcm));
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.rate, 11025);
    // The samples may be sized from the header's claim, so any past the 40 read must be zero.
    ASSERT_GE(pcm.samples.size(), 40u);
    for (size_t i = 0; i < 40; ++i) {
        EXPECT_EQ(pcm.samples[i], static_cast<int16_t>(i + 1));
    }
    for (size_t i = 40; i < pcm.samples.size(); ++i) {
        EXPECT_EQ(pcm.samples[i], 0);
    }
}

TEST(DecodeWave, AFrameCountInTheHeaderSizesNothing) {
    // The decoder reads MPEG too; its Xing header's frame count (big-endian, after the tag and
    // the flags) is made to claim billions of frames.
    std::vector<uint8_t> bytes = makeMp3(1, 8000, 1152 * 4);
    const uint8_t tag[] = {'X', 'i', 'n', 'g'};
    auto xing = std::search(bytes.begin(), bytes.end(), std::begin(tag), std::end(tag));
    // The frame count sits after the four tag bytes and four flag bytes, so twelve bytes past the
    // tag must exist.
    ASSERT_LT(xing + 12, bytes.end());
    ASSERT_EQ(xing[7] & 1, 1);  // the frame count is there
    // Setting the count's high byte to 0x7F makes the header claim billions of frames.
    xing[8] = 0x7F;
    Pcm pcm;
    decodeWave(bytes.data(), bytes.size(), pcm);
    // The bound is twice the 4608 frames really encoded, so any size taken from the header's count
    // would fail it.
    EXPECT_LE(pcm.samples.size(), 1152u * 8);
}

TEST_F(WavBufferTest, Mp3BytesLoadWhateverTheyHold) {
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
    tools::PackWriter pack;
    pack.addFile("mp3", bytes);
    writePack(5, pack);
    std::shared_ptr<Buffer> buffer = res::getFile(res::Id(5, 0));
    ASSERT_TRUE(buffer);
    // Five arbitrary bytes still give an Mp3Buffer whose sound() is null: this maker does not
    // refuse bytes as the WAVE maker does.
    EXPECT_EQ(static_cast<Mp3Buffer&>(*buffer).sound(), nullptr);
    EXPECT_EQ(buffer->id(), res::Id(5, 0));
}

}  // namespace
}  // namespace vosk::snd
