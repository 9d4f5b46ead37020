// Sound files as a broken copy or a player's own folder gives them: headers that declare what
// cannot be played, MP3 frames whose data is damaged, and the tags a file names itself with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/scene/file_creator.h"
#include "engine/sound/pcm.h"
#include "engine/sound/playable_buffer.h"
#include "engine/sound/stream_buffer.h"
#include "engine/sound/stream_player.h"
#include "tests/support/log_capture.h"
#include "tests/support/sound_test_support.h"
#include "tests/support/temp_dir.h"

namespace vosk::snd {
namespace {

using test::makeMp3;
using test::makeWave;
using vosk::test::LogCapture;

void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Offsets into the canonical header makeWave writes.
constexpr size_t kChannelsAt = 22, kRateAt = 24, kByteRateAt = 28, kBlockAlignAt = 32;

// A stereo 16-bit WAVE whose header is then changed; otherwise well formed.
std::vector<uint8_t> waveWith(const std::function<void(std::vector<uint8_t>&)>& change) {
    std::vector<uint8_t> bytes = makeWave(2, 22050, 2205);
    change(bytes);
    return bytes;
}

struct HeaderCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* refusal;  // empty: no sound at all
};

std::vector<HeaderCase> headerCases() {
    return {
        {"a rate of 2^31 - 1 Hz", waveWith([](auto& b) { put32(b, kRateAt, 2147483647u); }),
         "declares a sample rate of 2147483647 Hz; 1000 to 192000 Hz play"},
        {"a rate of 500 Hz", waveWith([](auto& b) {
             put32(b, kRateAt, 500);
             put32(b, kByteRateAt, 2000);
         }),
         "declares a sample rate of 500 Hz; 1000 to 192000 Hz play"},
        {"a rate of 384 kHz", waveWith([](auto& b) {
             put32(b, kRateAt, 384000);
             put32(b, kByteRateAt, 384000 * 4);
         }),
         "declares a sample rate of 384000 Hz; 1000 to 192000 Hz play"},
        {"six channels", makeWave(6, 8000, 100), "has 6 channels; only mono and stereo play"},
        {"no channels", waveWith([](auto& b) {
             put16(b, kChannelsAt, 0);
             put16(b, kBlockAlignAt, 0);
         }),
         ""},
        {"a rate of 0 Hz", waveWith([](auto& b) { put32(b, kRateAt, 0); }), ""},
        {"a format code no decoder knows", waveWith([](auto& b) { put16(b, 20, 0x7777); }), ""},
        {"an empty file", {}, ""},
        {"the header cut short", waveWith([](auto& b) { b.resize(30); }), ""},
    };
}

TEST(SampleStream, HeadersOutOfBoundsAreRefusedBeforeAnythingIsSized) {
    for (const HeaderCase& c : headerCases()) {
        std::string refusal = "unchanged";
        EXPECT_FALSE(SampleStream::open(c.bytes.data(), c.bytes.size(), &refusal)) << c.name;
        EXPECT_EQ(refusal, c.refusal) << c.name;
        Pcm pcm;
        EXPECT_FALSE(decodeWave(c.bytes.data(), c.bytes.size(), pcm)) << c.name;
    }
    // The bounds themselves play, and a data chunk that claims gigabytes plays what is there.
    for (const int rate : {kMinSoundRate, kMaxSoundRate}) {
        const std::vector<uint8_t> bytes = makeWave(2, rate, 100);
        std::string refusal;
        const auto stream = SampleStream::open(bytes.data(), bytes.size(), &refusal);
        ASSERT_TRUE(stream) << rate;
        EXPECT_EQ(stream->rate(), rate);
        EXPECT_EQ(refusal, "");
    }
    const std::vector<uint8_t> huge = waveWith([](auto& b) { put32(b, 40, 0xFFFFFFF0u); });
    const auto stream = SampleStream::open(huge.data(), huge.size());
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->declaredFrames(), 2205);
}

struct DamagedPackTest : test::SoundFixture {};

// As the stream's ring would be sized from it: a long sound at an absurd rate is refused at
// load, with one WARNING naming the entry, and nothing is made.
TEST_F(DamagedPackTest, SoundsInPacksKeepTheSameBounds) {
    tools::PackWriter pack;
    for (const HeaderCase& c : headerCases())
        pack.addFile("wav", c.bytes);
    writePack(6, pack);
    const std::vector<HeaderCase> cases = headerCases();
    for (uint16_t i = 0; i < cases.size(); ++i) {
        LogCapture log;
        EXPECT_FALSE(res::getFile(res::Id(6, i))) << cases[i].name;
        const std::string id = "6/" + std::to_string(i);
        if (*cases[i].refusal) {
            EXPECT_TRUE(log.has("WARNING", "WAVE sound " + id + " " + cases[i].refusal))
                << log.text();
            EXPECT_EQ(log.count("WARNING", "WAVE sound"), 1) << log.text();
        } else {
            EXPECT_TRUE(log.has("ERROR", "Could not decode WAVE sound " + id)) << log.text();
        }
    }
    // The game plays on: a good sound of the same pack folder still loads and plays.
    tools::PackWriter good;
    good.addFile("wav", makeWave(1, 22050, 2205));
    writePack(7, good);
    std::shared_ptr<Buffer> sound = res::getFile(res::Id(7, 0));
    ASSERT_TRUE(sound);
    std::unique_ptr<Player> player(createPlayer(nullptr, sound, false));
    ASSERT_TRUE(player);
}

// An MP3 whose frames 10 to 19 ask for more bits than they hold, as a damaged copy does.
std::vector<uint8_t> damagedMp3(size_t& damaged) {
    std::vector<uint8_t> bytes = makeMp3(1, 22050, 1152 * 40);
    const std::vector<test::MpegFrame> frames = test::mpegFrames(bytes);
    damaged = 0;
    for (size_t i = 10; i < 20 && i < frames.size(); ++i, ++damaged)
        test::overstatePart2_3Length(bytes, frames[i]);
    return bytes;
}

TEST(SampleStream, DamagedMp3FramesAreCountedQuietlyAndTheRestPlays) {
    const std::vector<uint8_t> whole = makeMp3(1, 22050, 1152 * 40);
    size_t damaged = 0;
    const std::vector<uint8_t> bytes = damagedMp3(damaged);
    ASSERT_EQ(damaged, 10u);
    Pcm clean, broken;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(decodeWave(whole.data(), whole.size(), clean));
    ASSERT_TRUE(decodeWave(bytes.data(), bytes.size(), broken));
    // The decoder's own complaints stay off the console.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(clean.damagedFrames, 0);
    EXPECT_EQ(broken.damagedFrames, 10);
    // It plays on: as long as the sound undamaged, and as loud after the damaged frames.
    ASSERT_EQ(broken.samples.size(), clean.samples.size());
    auto energy = [](const Pcm& pcm) {
        double sum = 0;
        for (size_t i = pcm.samples.size() / 2; i < pcm.samples.size(); ++i)
            sum += std::abs(static_cast<double>(pcm.samples[i]));
        return sum;
    };
    EXPECT_GT(energy(clean), 0.0);
    EXPECT_NEAR(energy(broken) / energy(clean), 1.0, 0.1);
    // A cut-off last frame and bytes between frames that are no frame count too; tags do not.
    std::vector<uint8_t> cut = bytes;
    cut.resize(cut.size() - 7);
    std::vector<uint8_t> junk = whole;
    const std::vector<test::MpegFrame> frames = test::mpegFrames(whole);
    junk.insert(junk.begin() + static_cast<ptrdiff_t>(frames[5].at), 40, 0x55);
    std::vector<uint8_t> tagged = test::id3Tag({{"TIT2", "t"}});
    tagged.insert(tagged.end(), whole.begin(), whole.end());
    const std::pair<const std::vector<uint8_t>*, int64_t> counts[] = {
        {&cut, 11}, {&junk, 1}, {&tagged, 0}};
    for (const auto& [file, count] : counts) {
        const auto stream = SampleStream::open(file->data(), file->size());
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->damagedFrames(), count);
    }
}

TEST_F(DamagedPackTest, APackSoundWithDamagedFramesSaysSoOnceAndLoads) {
    size_t damaged = 0;
    tools::PackWriter pack;
    pack.addFile("wav", damagedMp3(damaged));
    pack.addFile("mp3", damagedMp3(damaged));
    writePack(8, pack);
    const char* lines[] = {"WAVE sound 8/0 has 10 damaged frames; they play as silence",
                           "MP3 sound 8/1 has 10 damaged frames; they play as silence"};
    for (uint16_t i = 0; i < 2; ++i) {
        LogCapture log;
        ::testing::internal::CaptureStderr();
        std::shared_ptr<Buffer> sound = res::getFile(res::Id(8, i));
        ASSERT_TRUE(sound);
        std::unique_ptr<Player> player(createPlayer(nullptr, sound, false));
        EXPECT_TRUE(player);
        player.reset();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(log.has("WARNING", lines[i])) << log.text();
        EXPECT_EQ(log.count("WARNING", "damaged"), 1) << log.text();
    }
}

TEST(SampleStream, TitleAndArtistComeFromTheFilesTags) {
    std::vector<uint8_t> id3v2 = test::id3Tag({{"TIT2", "Night Rain"}, {"TPE1", "Kaede Ono"}});
    const std::vector<uint8_t> mp3 = makeMp3(1, 22050, 1152 * 4);
    id3v2.insert(id3v2.end(), mp3.begin(), mp3.end());
    // An ID3v1 tag: 128 bytes at the end, fixed fields padded with zeros.
    std::vector<uint8_t> id3v1 = mp3;
    std::vector<uint8_t> v1(128, 0);
    std::memcpy(v1.data(), "TAG", 3);
    std::memcpy(v1.data() + 3, "Old Pond", 8);
    std::memcpy(v1.data() + 33, "Basho Band", 10);
    id3v1.insert(id3v1.end(), v1.begin(), v1.end());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* title;
        const char* artist;
    } cases[] = {
        {"ID3v2", id3v2, "Night Rain", "Kaede Ono"},
        {"ID3v1", id3v1, "Old Pond", "Basho Band"},
        {"WAVE INFO", test::makeTaggedWave(2, 22050, 500, "Paper Cranes", "Ink & Brush"),
         "Paper Cranes", "Ink & Brush"},
        {"untagged MP3", mp3, "", ""},
        {"untagged WAVE", makeWave(1, 8000, 100), "", ""},
    };
    for (const Case& c : cases) {
        const auto stream = SampleStream::open(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(stream) << c.name;
        EXPECT_EQ(stream->title(), c.title) << c.name;
        EXPECT_EQ(stream->artist(), c.artist) << c.name;
        std::vector<int16_t> piece(4096 * 2);
        EXPECT_GT(stream->read(piece.data(), 4096), 0u) << c.name;
    }
}

// The fuzzer starts from these files; each still is the case it is named for.
TEST(SampleStream, TheDecoderFuzzersDamagedSeedsAreWhatTheyAreNamedFor) {
    struct Case {
        const char* file;
        bool opens;
        const char* refusal;
        int64_t damaged;
        const char* title;
        const char* artist;
    } cases[] = {
        {"rate_2147483647.wav", false,
         "declares a sample rate of 2147483647 Hz; 1000 to 192000 Hz play", 0, "", ""},
        {"rate_500.wav", false, "declares a sample rate of 500 Hz; 1000 to 192000 Hz play", 0, "",
         ""},
        {"six_channels.wav", false, "has 6 channels; only mono and stereo play", 0, "", ""},
        {"zero_channels.wav", false, "", 0, "", ""},
        {"format_code_7777.wav", false, "", 0, "", ""},
        {"empty.wav", false, "", 0, "", ""},
        {"data_claims_4gb.wav", true, "", 0, "", ""},
        {"info_tagged.wav", true, "", 0, "Paper Cranes", "Ink & Brush"},
        {"damaged_frames.mp3", true, "", 1, "", ""},
        {"cut_short.mp3", true, "", 1, "", ""},
        {"junk_between_frames.mp3", true, "", 1, "", ""},
        {"id3v2_tagged.mp3", true, "", 0, "Night Rain", "Kaede Ono"},
        {"id3v1_tagged.mp3", true, "", 0, "Old Pond", "Basho Band"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(VOSK_SOUND_SEEDS) + "/" + c.file;
        ASSERT_TRUE(std::ifstream(path).good());
        const std::vector<uint8_t> bytes = vosk::test::readFileBytes(path);
        std::string refusal;
        ::testing::internal::CaptureStderr();
        const auto stream = SampleStream::open(bytes.data(), bytes.size(), &refusal);
        Pcm pcm;
        decodeWave(bytes.data(), bytes.size(), pcm);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        ASSERT_EQ(stream != nullptr, c.opens);
        EXPECT_EQ(refusal, c.refusal);
        if (!stream)
            continue;
        EXPECT_EQ(stream->damagedFrames(), c.damaged);
        EXPECT_EQ(stream->title(), c.title);
        EXPECT_EQ(stream->artist(), c.artist);
        EXPECT_GT(pcm.frames(), 0u);
    }
}

}  // namespace
}  // namespace vosk::snd
