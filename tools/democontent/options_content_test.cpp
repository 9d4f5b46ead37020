/*
 * Checks that the built music files match musicTrack's output and the WAVE layout the game reads,
 * and that the credits text runs over many lines.
 */
#include "tools/democontent/options_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/support/temp_dir.h"

namespace vosk::tools::democontent {
namespace {

// Reads four bytes little-endian. The top byte is widened to uint32_t before its shift, so it
// cannot overflow int.
uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t u16At(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// The music folder the build wrote holds the two tracks as 16-bit PCM WAVE files, seconds
// long, whose first and last samples are silent so that they loop without a click.
TEST(OptionsContentTest, TheMusicFolderHoldsTwoLoopablePcmTracks) {
    for (const char* name : kMusicTracks) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes =
            test::readFileBytes(std::string(VOSK_BUILT_DATA_DIR) + "/" + kMusicFolder + "/" + name);
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
        EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVE", 4), 0);
        EXPECT_EQ(u16At(bytes, 20), 1);   // PCM
        EXPECT_EQ(u16At(bytes, 34), 16);  // bits per sample
        // The name pointer comes straight from kMusicTracks, so comparing pointers is enough to
        // pick the track's index.
        EXPECT_EQ(bytes, musicTrack(name == kMusicTracks[0] ? 0 : 1));
        const uint32_t rate = u32At(bytes, 24);
        const uint16_t channels = u16At(bytes, 22);
        // Assumes the plain 44-byte header with the samples right after it; samples counts the
        // values of every channel.
        const size_t data = 44, samples = (bytes.size() - data) / 2;
        // musicTrack makes 16 beats of 0.5 s (8 s) or 0.375 s (6 s), both past the four seconds
        // asked here.
        EXPECT_GT(samples / channels, 4u * rate);
        const auto sample = [&](size_t i) {
            return static_cast<int16_t>(u16At(bytes, data + 2 * i));
        };
        // pluck's attack rises from zero and every note fades out by its end, so both ends stay
        // close to silence.
        EXPECT_LT(std::abs(sample(0)), 300);
        EXPECT_LT(std::abs(sample(samples - 1)), 300);
        int loudest = 0;
        for (size_t i = 0; i < samples; i += 97)
            loudest = std::max(loudest, std::abs(static_cast<int>(sample(i))));
        EXPECT_GT(loudest, 3000) << "the track is audible";
    }
}

TEST(OptionsContentTest, TheCreditsTextIsLongerThanItsArea) {
    const std::map<int, std::string> texts = creditsMessages();
    ASSERT_EQ(texts.count(kCreditsTitle.res), 1u);
    ASSERT_EQ(texts.count(kCreditsText.res), 1u);
    const std::string& credits = texts.at(kCreditsText.res);
    // creditsText adds three line breaks per credits line plus two more: with five lines that is
    // 17.
    EXPECT_GT(std::count(credits.begin(), credits.end(), '\n'), 8);
}

}  // namespace
}  // namespace vosk::tools::democontent
