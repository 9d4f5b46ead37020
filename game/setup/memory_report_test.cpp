#include "game/setup/memory_report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/shared_buffer.h"
#include "engine/render/texture.h"
#include "engine/sound/audio_device.h"
#include "engine/sound/pcm.h"
#include "engine/sound/wav_buffer.h"
#include "tests/support/gl_context.h"

namespace vosk {
namespace {

// What the owners say they hold follows what is made and let go, and the heap holds it: Mesa
// keeps a texture's storage, OpenAL Soft a buffer's samples and the packs their inflated
// entries in malloc's blocks, so the owners' figures add up to part of the heap, and the rest
// is what they leave.
TEST(MemoryReportTest, TheOwnersFollowWhatIsMadeAndAddUpToPartOfTheHeap) {
    test::GlContext gl(64, 64);
    ASSERT_TRUE(gl.ok());
    snd::AudioDevice device;
    ASSERT_TRUE(device.isOpen());
    constexpr size_t kInflated = 4u << 20;
    constexpr size_t kTexture = 512u * 512 * 4;
    constexpr size_t kSound = 8000u * 30 * 2 * sizeof(int16_t);  // 30 s of stereo
    const MemoryFigures before = measureMemory();
    {
        SharedBuffer inflated(kInflated);
        std::memset(inflated.data(), 1, inflated.size());
        std::shared_ptr<vre::Texture> texture;
        std::unique_ptr<snd::WavBuffer> sound;
        {
            const std::vector<uint8_t> pixels(kTexture, 7);
            texture = vre::Texture::create(1, 512, 512, pixels.data(), pixels.size());
            snd::Pcm pcm;
            pcm.channels = 2;
            pcm.rate = 8000;
            pcm.samples.assign(kSound / sizeof(int16_t), 5);
            sound = std::make_unique<snd::WavBuffer>(res::Id(1, 0), pcm);
        }
        ASSERT_TRUE(texture);
        ASSERT_NE(sound->buffer(), 0u);
        const MemoryFigures during = measureMemory();
        EXPECT_EQ(during.inflatedBytes - before.inflatedBytes, kInflated);
        EXPECT_EQ(during.textureBytes - before.textureBytes, kTexture);
        EXPECT_EQ(during.soundBytes - before.soundBytes, kSound);
        EXPECT_EQ(during.ownersOnHeap() - before.ownersOnHeap(), kInflated + kTexture + kSound);
        EXPECT_GE(during.heapBytes - before.heapBytes, kInflated + kTexture + kSound);
        EXPECT_EQ(during.heapRest() + during.ownersOnHeap(), during.heapBytes);
        EXPECT_GE(during.privateBytes - before.privateBytes, kInflated) << "touched pages";
    }
    const MemoryFigures after = measureMemory();
    EXPECT_EQ(after.inflatedBytes, before.inflatedBytes);
    EXPECT_EQ(after.textureBytes, before.textureBytes);
    EXPECT_EQ(after.soundBytes, before.soundBytes);
    EXPECT_LT(after.heapBytes, before.heapBytes + kInflated) << "given back";
}

}  // namespace
}  // namespace vosk
