#include "game/setup/memory_report.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/shared_buffer.h"
#include "engine/render/texture.h"
#include "engine/sound/audio_device.h"
#include "engine/sound/pcm.h"
#include "engine/sound/wav_buffer.h"
#include "tests/support/gl_context.h"

namespace vosk {
namespace {

constexpr size_t kInflated = 4u << 20;
constexpr size_t kTexture = 512u * 512 * 4;
constexpr size_t kSound = 8000u * 30 * 2 * sizeof(int16_t);  // 30 s of stereo

long long grown(size_t from, size_t to) {
    return static_cast<long long>(to) - static_cast<long long>(from);
}

// One listing of the process's mappings, and the same listing without the block of the mapping
// that holds `address`.
struct Listing {
    std::string whole;
    std::string without;
    bool found = false;
};

Listing listingAround(const void* address) {
    std::ifstream in("/proc/self/smaps");
    std::stringstream text;
    text << in.rdbuf();
    Listing listing;
    listing.whole = text.str();
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::istringstream lines(listing.whole);
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        uintptr_t first = 0, end = 0;
        // A mapping's header opens with its address range; its fields follow until the next.
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " ", &first, &end) == 2 &&
            line.find(':') > line.find(' ')) {
            inside = at >= first && at < end;
            listing.found = listing.found || inside;
        }
        if (!inside)
            listing.without += line + "\n";
    }
    return listing;
}

MemoryFigures mappingFigures(const std::string& listing) {
    MemoryFigures figures;
    std::istringstream in(listing);
    addMappingFigures(in, figures);
    return figures;
}

// Touched pages show in the report as private and anonymous. The figures come from one listing
// of the mappings, read whole and without the block of the buffer's own mapping, so what other
// threads map or give back between two readings (the GL driver's, the audio mixer's, the
// allocator's) cannot cancel them.
TEST(MemoryReportTest, TouchedPagesShowAsPrivateAndAnonymous) {
    SharedBuffer touched(kInflated);
    std::memset(touched.data(), 1, touched.size());
    const Listing listing = listingAround(touched.data());
    ASSERT_TRUE(listing.found) << "no mapping holds the buffer";
    const MemoryFigures whole = mappingFigures(listing.whole);
    const MemoryFigures without = mappingFigures(listing.without);
    EXPECT_GE(grown(without.privateBytes, whole.privateBytes), static_cast<long long>(kInflated));
    EXPECT_GE(grown(without.anonymousBytes, whole.anonymousBytes),
              static_cast<long long>(kInflated));
    const MemoryFigures measured = measureMemory();
    EXPECT_GE(measured.privateBytes, kInflated);
}

// A listing's figures, field by field: pack files' mappings apart, other fields and mappings
// without a path ignored.
TEST(MemoryReportTest, AListingsFieldsAddUpByKindAndPackFilesApart) {
    const std::string listing =
        "00400000-00452000 r-xp 00000000 08:02 173521 /usr/bin/inkblade\n"
        "Rss:                 200 kB\n"
        "Private_Clean:        20 kB\n"
        "Private_Dirty:         4 kB\n"
        "Anonymous:             0 kB\n"
        "VmFlags: rd ex mr mw me dw\n"
        "7f0000000000-7f0000400000 rw-p 00000000 00:00 0 \n"
        "Rss:                4096 kB\n"
        "Private_Dirty:      4096 kB\n"
        "Anonymous:          4096 kB\n"
        "7f1000000000-7f1000100000 r--s 00000000 08:02 42 /data/3.mp\n"
        "Rss:                 512 kB\n"
        "Private_Clean:        64 kB\n"
        "Shared_Clean:        448 kB\n";
    const MemoryFigures f = mappingFigures(listing);
    EXPECT_EQ(f.privateBytes, (20u + 4 + 4096 + 64) * 1024);
    EXPECT_EQ(f.anonymousBytes, 4096u * 1024);
    EXPECT_EQ(f.packResidentBytes, 512u * 1024);
    EXPECT_EQ(f.packPrivateBytes, 64u * 1024);
}

// What the owners say they hold follows what is made and let go, and the heap holds it: Mesa
// keeps a texture's storage, OpenAL Soft a buffer's samples and the packs their inflated
// entries in malloc's blocks, so the owners' figures add up to part of the heap, and the rest
// is what they leave.
class OwnersOnTheHeap : public testing::Test {
  protected:
    struct Readings {
        MemoryFigures before, during, after;
    };

    // Makes the three owners' holdings, reads the figures with them alive and again once they
    // are let go.
    Readings makeAndLetGo() {
        Readings r;
        r.before = measureMemory();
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
            EXPECT_TRUE(texture);
            EXPECT_NE(sound->buffer(), 0u);
            r.during = measureMemory();
        }
        r.after = measureMemory();
        return r;
    }

    test::GlContext gl{64, 64};
    snd::AudioDevice device;
};

TEST_F(OwnersOnTheHeap, TheOwnersFollowWhatIsMadeAndAddUpToPartOfTheHeap) {
    ASSERT_TRUE(gl.ok());
    ASSERT_TRUE(device.isOpen());
    // The owners count their own: exact, whatever else runs.
    const Readings r = makeAndLetGo();
    EXPECT_EQ(r.during.inflatedBytes - r.before.inflatedBytes, kInflated);
    EXPECT_EQ(r.during.textureBytes - r.before.textureBytes, kTexture);
    EXPECT_EQ(r.during.soundBytes - r.before.soundBytes, kSound);
    EXPECT_EQ(r.during.ownersOnHeap() - r.before.ownersOnHeap(), kInflated + kTexture + kSound);
    EXPECT_EQ(r.during.heapRest() + r.during.ownersOnHeap(), r.during.heapBytes);
    EXPECT_GE(r.during.heapBytes, r.during.ownersOnHeap());
    EXPECT_EQ(r.after.inflatedBytes, r.before.inflatedBytes);
    EXPECT_EQ(r.after.textureBytes, r.before.textureBytes);
    EXPECT_EQ(r.after.soundBytes, r.before.soundBytes);

    // The heap figure is the whole process's: the GL driver's and the audio mixer's threads
    // allocate and free beside the test. Its growth by what the owners made, and its fall when
    // they let go, hold of the test's own work in one of a few tries, and in none when the
    // figure stops following the heap.
    const long long owners = static_cast<long long>(kInflated + kTexture + kSound);
    Readings tried = r;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (grown(tried.before.heapBytes, tried.during.heapBytes) >= owners &&
            grown(tried.during.heapBytes, tried.after.heapBytes) <= -owners / 2)
            break;
        tried = makeAndLetGo();
    }
    EXPECT_GE(grown(tried.before.heapBytes, tried.during.heapBytes), owners) << "held";
    EXPECT_LE(grown(tried.during.heapBytes, tried.after.heapBytes), -owners / 2) << "given back";
}

}  // namespace
}  // namespace vosk
