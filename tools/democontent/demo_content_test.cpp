/*
 * Tests for the demo content tool, checked against the engine's own readers. The registered
 * content parts are checked first: their names must be unique, and no two parts may write the same
 * file. Then each picture, pack and sound is drawn or built and read back: card landmarks and
 * sizes at both scales, byte-for-byte repeat builds, and pack entries loaded through res::Manager
 * or res::Folder with their texels and headers decoded by hand. The last group checks the "@2x"
 * copies, both in a scratch folder and in the data folder the build actually wrote.
 */
#include "tools/democontent/demo_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/config.h"
#include "engine/scene/byte_reader.h"
#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "game/config/pack_numbers.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tools/democontent/actor_content.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/frontend_content.h"
#include "tools/democontent/level_content.h"
#include "tools/democontent/picture_pack.h"

namespace vosk::tools::democontent {
namespace {

// Only red, green and blue are compared, each within the landmark's own tolerance; alpha is not
// checked.
void expectNear(const Rgba& got, const Landmark& want) {
    EXPECT_NEAR(got.r, want.colour.r, want.tolerance);
    EXPECT_NEAR(got.g, want.colour.g, want.tolerance);
    EXPECT_NEAR(got.b, want.colour.b, want.tolerance);
}

// Passes the picture's buffer and size through, so the colour is the mean of the 5 x 5 block
// around the landmark, not one pixel.
Rgba landmark(const Picture& p, const Landmark& l) {
    return sampleLandmark(p.rgba, p.width, p.height, l);
}

// Every scaled test runs once at the plain size and once at the high-resolution scale.
constexpr int kScales[] = {1, kHighResolutionScale};

// Names come back in the order partsByName yields them, and the exact lists compared in the next
// test depend on that order.
template <typename Fn>
std::vector<std::string> partNames() {
    std::vector<std::string> names;
    for (const auto& part : partsByName<Fn>())
        names.push_back(part.name);
    return names;
}

template <typename Fn>
void expectUniqueNames() {
    const std::vector<std::string> names = partNames<Fn>();
    // A set drops repeats, so the sizes differ exactly when a name is registered twice: {"hero",
    // "hud", "hero"} gives a set of 2 against 3 names.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

// Parts register from files nothing else calls into: each must still be linked in, once.
TEST(ContentPartsTest, EveryPartIsRegisteredOnceUnderItsOwnName) {
    expectUniqueNames<WriteFiles>();
    expectUniqueNames<AddPictures>();
    expectUniqueNames<AddLayouts>();
    expectUniqueNames<AddSounds>();
    // Writers are only required to include these six; other writer parts may exist beside them.
    const std::vector<std::string> writers = partNames<WriteFiles>();
    for (const char* name : {"engine", "shared packs", "config", "tables", "music", "ship"})
        EXPECT_NE(std::find(writers.begin(), writers.end(), name), writers.end()) << name;
    // Exact equality, so an added, dropped or renamed picture or sound part fails here until the
    // list is updated.
    EXPECT_EQ(partNames<AddPictures>(), (std::vector<std::string>{"actors", "effects", "hero"}));
    EXPECT_EQ(partNames<AddSounds>(),
              (std::vector<std::string>{"dojo", "front end", "hero", "hud", "level"}));
}

// Parts run one after another into one folder, so a file two parts write keeps only the later
// part's bytes and the earlier part's entries are lost.
TEST(ContentPartsTest, EachFileIsWrittenByOnePart) {
    // Maps each written file, as a path relative to the folder, to the first part that wrote it.
    std::map<std::string, std::string> writer;
    for (const auto& part : partsByName<WriteFiles>()) {
        // Each part writes into a fresh folder, so files left by earlier parts are not counted as
        // its own.
        test::TempDir folder;
        ASSERT_TRUE(part.run(folder.path())) << part.name;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
            if (!entry.is_regular_file())
                continue;
            const std::string name =
                std::filesystem::relative(entry.path(), folder.path()).string();
            // When the path is already present, emplace inserts nothing and at points at the
            // earlier writer, whose name goes into the failure message.
            const auto [at, added] = writer.emplace(name, part.name);
            EXPECT_TRUE(added) << name << " is written by " << at->second << " and by "
                               << part.name;
        }
    }
    // Keeps the test from passing with nothing checked, for example if every part wrote an empty
    // folder.
    EXPECT_GT(writer.size(), 100u);
}

TEST(DemoContentTest, TitleCardShowsPaperInkAndSealAtEveryScale) {
    for (int scale : kScales) {
        SCOPED_TRACE(scale);
        const Picture card = drawTitleCard(scale);
        // Stops this scale before sampling if the card came out at the wrong size.
        ASSERT_EQ(card.width, kCardWidth * scale);
        ASSERT_EQ(card.height, kCardHeight * scale);
        expectNear(landmark(card, kTitlePaper), kTitlePaper);
        expectNear(landmark(card, kTitleInk), kTitleInk);
        expectNear(landmark(card, kTitleSeal), kTitleSeal);
        // The second card is a different picture: dark where the first is paper.
        const Rgba night = landmark(drawSecondCard(scale), kTitlePaper);
        // Only red is checked: the second card must be dark at the spot where the title card shows
        // paper.
        EXPECT_LT(night.r, 80);
    }
}

TEST(DemoContentTest, LargerScaleDrawsTheSamePicture) {
    // Every pixel of the small card against the mean of the block it became: the strokes land in
    // the same places, only their edges and the speckle differ.
    for (const auto draw : {&drawTitleCard, &drawSecondCard}) {
        // Pixel (x, y) of the small card became the s x s block starting at (x * s, y * s) of the
        // large one. With s = 2, pixel (10, 4) is compared with large pixels (20..21, 8..9).
        const Picture small = draw(1), large = draw(kHighResolutionScale);
        const int s = kHighResolutionScale;
        int far = 0;
        for (int y = 0; y < small.height; ++y) {
            for (int x = 0; x < small.width; ++x) {
                int sum = 0;
                for (int v = 0; v < s; ++v)
                    for (int u = 0; u < s; ++u)
                        sum += large.at(x * s + u, y * s + v).r;
                // The block's mean red uses integer division, and a pixel counts as far only when
                // it differs by more than 60 of 255.
                if (std::abs(sum / (s * s) - small.at(x, y).r) > 60)
                    ++far;
            }
        }
        // At 480 x 320 that allows 153600 / 50 = 3072 far pixels, 2% of the card.
        EXPECT_LT(far, small.width * small.height / 50);
    }
}

TEST(DemoContentTest, PackIsTheSameEveryRun) {
    // Two separate builds must give identical bytes, so nothing random or time-based may enter the
    // pack.
    for (int scale : kScales)
        EXPECT_EQ(openingPack(scale), openingPack(scale)) << scale;
}

TEST(DemoContentTest, PicturesLoadAsImagesOverTheirPages) {
    for (int scale : kScales) {
        SCOPED_TRACE(scale);
        // Captures engine log output so the end of the loop can require that loading printed
        // nothing.
        test::LogCapture log;
        const std::vector<uint8_t> bytes = openingPack(scale);
        res::Manager manager;
        // The pack is installed as folder 1, matching the folder number of the card ids.
        manager.installFolder(std::make_unique<res::Folder>(1, bytes.data(), bytes.size()));
        const int width = kCardWidth * scale, height = kCardHeight * scale;
        const int pageSize = kPageSize * scale;
        for (res::Id id : {kTitleCard, kSecondCard}) {
            SCOPED_TRACE(id.res);
            const res::ImageSource image = manager.loadImageSource(id, false);
            EXPECT_EQ(image.width, width);
            EXPECT_EQ(image.height, height);
            EXPECT_EQ(image.x, 0);
            EXPECT_EQ(image.y, 0);
            // Card n's texture page is entry n + 2, so the title card's page is 2 and the second
            // card's is 3.
            const res::Id pageId(1, static_cast<uint16_t>(id.res + 2));
            const res::PackEntry& page = manager.entry(pageId);
            EXPECT_EQ(page.type(), res::ENTRY_TEXTURE);
            // Stored packed, to keep the packs small.
            EXPECT_TRUE(page.compressed());
            EXPECT_LT(page.storedSize(), page.unpackedSize());
            // Unpacked page: the card's top left pixel sits in the page's row height - 1.
            const SharedBuffer texels = manager.data(pageId);
            // A page is pageSize x pageSize RGBA texels: 512 * 512 * 4 = 1048576 bytes at scale 1.
            ASSERT_EQ(texels.size(), size_t(pageSize) * pageSize * 4);
            const Picture card = id == kTitleCard ? drawTitleCard(scale) : drawSecondCard(scale);
            // Page rows run bottom up from the image's y of 0, so the card's top row is page row
            // height - 1. At scale 1 that is row 319, at byte 319 * 512 * 4 = 653312.
            const uint8_t* topLeft = texels.begin() + size_t(height - 1) * pageSize * 4;
            EXPECT_EQ(Rgba(topLeft[0], topLeft[1], topLeft[2], topLeft[3]), card.at(0, 0));
        }
        EXPECT_TRUE(log.messages().empty());
    }
}

// Each outlined font keeps both layers on one page, the outlines' above the glyphs', so a
// label's outline and glyphs draw in one batch; the plain font has a page of its own.
TEST(DemoContentTest, EachFontHasOnePageAndOutlinesLieAboveTheGlyphs) {
    // Fonts 0 to 3 are read; the first three are outlined (low flags 1) and font i keeps its page
    // at entry 4 + i.
    for (int scale : kScales) {
        SCOPED_TRACE(scale);
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(fontPack(scale, bytes, error)) << error;
        res::Manager manager;
        manager.installFolder(
            std::make_unique<res::Folder>(pack::kFontFolder, bytes.data(), bytes.size()));
        std::set<uint32_t> pages;
        for (uint16_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const res::PackEntry& font = manager.entry(res::Id(pack::kFontFolder, i));
            ASSERT_EQ(font.type(), res::ENTRY_FONT);
            const bool outlined = font.lowFlags() == 1;
            EXPECT_EQ(outlined, i < 3);
            const SharedBuffer data = manager.data(res::Id(pack::kFontFolder, i));
            res::ByteReader r(data);
            // Font record: glyph count, then per glyph a u32, a u16, the glyph height and four
            // more u16s. After that comes the page id and one (x, y) per glyph; outlined fonts add
            // a second page id and a second (x, y) list for the outlines.
            const uint32_t n = r.u32();
            ASSERT_GT(n, 0u);
            std::vector<uint16_t> heights;
            for (uint32_t g = 0; g < n; ++g) {
                r.u32();
                r.u16();
                heights.push_back(r.u16());
                for (int k = 0; k < 4; ++k)
                    r.u16();
            }
            const res::Id page = r.id();
            EXPECT_EQ(page.folder, pack::kFontFolder);
            EXPECT_EQ(page.res, 4 + i);
            pages.insert(page.value());
            const res::PackEntry& texture = manager.entry(page);
            ASSERT_EQ(texture.type(), res::ENTRY_TEXTURE);
            std::vector<std::pair<uint16_t, uint16_t>> first(n);
            for (auto& at : first)
                at = {r.u16(), r.u16()};
            if (!outlined)
                continue;
            EXPECT_EQ(r.id(), page);
            // With a 256-texel-high page, half is 128: a glyph at y 10 and 20 high must end by
            // 128, and its outline must sit at y 138.
            const int half = texture.height() / 2;
            for (uint32_t g = 0; g < n; ++g) {
                const uint16_t x = r.u16(), y = r.u16();
                EXPECT_EQ(x, first[g].first);
                EXPECT_EQ(y, first[g].second + half);
                EXPECT_LE(first[g].second + heights[g], half);
            }
            EXPECT_TRUE(r.ok());
        }
        // Four distinct page ids show that no two fonts share a page.
        EXPECT_EQ(pages.size(), 4u);
    }
}

TEST(DemoContentTest, ConfigSetsTheFrameLimit) {
    test::LogCapture log;
    Config fps("fps", "");
    // The field defaults to 30, so reading 60 after the load can only come from the text of
    // conf.xml.
    ConfigField<float> limit("limit", fps, "Limit", false, 30.0f);
    std::istringstream in(engineConfig());
    ConfigRegistry::instance().load(in);
    EXPECT_EQ(limit.value(), 60.0f);
    EXPECT_TRUE(log.messages().empty());
}

// Pictures are added at 5 and 2 only, so entries 0, 1, 3 and 4 must become 1 x 1 images.
TEST(PicturePackTest, PicturesLandAtTheirNumbersAndLowerOnesAreOneTexel) {
    test::LogCapture log;
    Picture wide;
    wide.width = 300;
    wide.height = 2;
    wide.rgba.assign(300 * 2 * 4, 0);
    wide.rgba[0] = 7;  // top left red
    PicturePack pack;
    pack.add(5, wide);
    pack.add(2, drawShadow());
    const std::vector<uint8_t> bytes = pack.build(40);
    res::Manager manager;
    manager.installFolder(std::make_unique<res::Folder>(40, bytes.data(), bytes.size()));
    struct Case {
        uint16_t res;
        int width, height;
    } cases[] = {{0, 1, 1}, {1, 1, 1}, {2, kShadowWidth, kShadowHeight},
                 {3, 1, 1}, {4, 1, 1}, {5, 300, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.res);
        const res::ImageSource image = manager.loadImageSource(res::Id(40, c.res), false);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
    }
    // One page after the last picture, wide enough for the widest, its pixels where the image
    // says: the picture's top row in the highest page row it covers.
    const res::Id page(40, 6);
    EXPECT_EQ(manager.entry(page).type(), res::ENTRY_TEXTURE);
    const res::ImageSource image = manager.loadImageSource(res::Id(40, 5), false);
    const SharedBuffer texels = manager.data(page);
    const size_t pageWidth = 512;
    // The page's size must be a whole number of 512-texel rows, the width the offsets below
    // assume.
    ASSERT_EQ(texels.size() % (pageWidth * 4), 0u);
    // The picture is 2 rows high, so its top row is the higher page row, image.y + 1. The test
    // pixel's red of 7 must appear there.
    const uint8_t* topLeft = texels.begin() + ((image.y + 1) * pageWidth + image.x) * 4;
    EXPECT_EQ(topLeft[0], 7);
    // The stand-in texel is opaque white.
    const res::ImageSource standIn = manager.loadImageSource(res::Id(40, 0), false);
    const uint8_t* white = texels.begin() + (standIn.y * pageWidth + standIn.x) * 4;
    EXPECT_EQ(Rgba(white[0], white[1], white[2], white[3]), Rgba(255, 255, 255, 255));
    EXPECT_TRUE(log.messages().empty());
}

TEST(PicturePackTest, TheShadowIsWhiteWithItsShadeInTheAlpha) {
    // Middle: full white with visible alpha. Top-left corner: fully clear. Top centre: fainter
    // than the middle.
    const Picture shadow = drawShadow();
    const Rgba middle = shadow.at(kShadowWidth / 2, kShadowHeight / 2);
    EXPECT_EQ(middle.r, 255);
    EXPECT_GT(middle.a, 120);
    EXPECT_EQ(shadow.at(0, 0).a, 0);
    EXPECT_LT(shadow.at(kShadowWidth / 2, 0).a, middle.a);
}

}  // namespace
}  // namespace vosk::tools::democontent

namespace vosk::tools::democontent {
namespace {

uint32_t le32(const uint8_t* p) {
    // p[3] is cast before the shift, so moving the top byte into bits 24 to 31 is done on an
    // unsigned value instead of a promoted int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

TEST(DemoContentTest, InterfaceSoundsAreShortPcmWavesUpToTheClick) {
    // Two builds must match byte for byte, just as the opening pack must.
    EXPECT_EQ(interfaceSoundPack(), interfaceSoundPack());
    const std::vector<uint8_t> bytes = interfaceSoundPack();
    // Read through a bare res::Folder, with no manager, under the click's folder number.
    res::Folder folder(kButtonClick.folder, bytes.data(), bytes.size());
    // The level's time warning follows the click.
    for (uint16_t i = 0; i <= kTimeWarningSound.res; ++i) {
        SCOPED_TRACE(i);
        const res::PackEntry* entry = folder.entry(i);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->type(), res::ENTRY_FILE);
        EXPECT_EQ(entry->tag(), res::makeTag3("wav"));
        const SharedBuffer data = folder.read(i);
        // Offsets are those of the plain 44-byte WAVE header: format at 20, channels at 22, rate
        // at 24, bits at 34 and the data length in bytes at 40.
        ASSERT_GE(data.size(), 44u);
        const uint8_t* w = data.begin();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(w), 4), "RIFF");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(w + 8), 4), "WAVE");
        EXPECT_EQ(le16(w + 20), 1);  // PCM
        EXPECT_EQ(le16(w + 22), 1);  // mono
        EXPECT_EQ(le32(w + 24), static_cast<uint32_t>(kSoundRate));
        EXPECT_EQ(le16(w + 34), 16);  // bits
        // Sixteen-bit mono uses two bytes per sample: a 0.1 s clip at 22050 Hz has 2205 samples,
        // 4410 data bytes and a 4454-byte file.
        const uint32_t samples = le32(w + 40) / 2;
        ASSERT_EQ(data.size(), 44u + samples * 2);
        // Short (but for the game-over and chapter tunes and the time warning), and audible.
        if (i == kTimeWarningSound.res) {
            // The time warning may run up to half a second (11025 samples), entries 3 and 4 are
            // not limited, and every other clip must fit in a tenth of a second (2205 samples).
            EXPECT_LE(samples, static_cast<uint32_t>(kSoundRate / 2));
        } else if (i != 4 && i != 3) {
            EXPECT_LE(samples, static_cast<uint32_t>(kSoundRate / 10));
        }
        int peak = 0;
        for (uint32_t s = 0; s < samples; ++s)
            peak = std::max(peak, std::abs(static_cast<int16_t>(le16(w + 44 + 2 * s))));
        EXPECT_GT(peak, 4000);
    }
}

}  // namespace
}  // namespace vosk::tools::democontent

namespace vosk::tools::democontent {
namespace {

// The high displays ask for "N@2x.mp" first: a pack drawn at twice the size keeps its own, any
// other pack gets a hard link to itself (no bytes copied), and files that are not numbered packs
// are left alone.
TEST(HighDisplayPacksTest, EveryNumberedPackGetsAnAt2xCopyUnlessItHasOne) {
    test::TempDir folder;
    folder.write("7.mp", "plain seven");
    folder.write("8.mp", "plain eight");
    folder.write("8@2x.mp", "drawn twice as large");
    folder.write("conf.xml", "<conf/>");
    folder.write("music/1.mp", "not in the data folder itself");
    ASSERT_TRUE(writeHighDisplayCopies(folder.path()));
    EXPECT_EQ(test::TempDir::read(folder / "7@2x.mp"), "plain seven");
    // Both names resolve to one file, which is the hard link the test's comment asks for.
    EXPECT_TRUE(std::filesystem::equivalent(folder / "7.mp", folder / "7@2x.mp"));
    EXPECT_EQ(test::TempDir::read(folder / "8@2x.mp"), "drawn twice as large");
    EXPECT_FALSE(std::filesystem::equivalent(folder / "8.mp", folder / "8@2x.mp"));
    // A pack written later under either name leaves the other alone.
    ASSERT_TRUE(writeFile(folder / "7@2x.mp", "drawn seven"));
    EXPECT_EQ(test::TempDir::read(folder / "7.mp"), "plain seven");
    EXPECT_EQ(test::TempDir::read(folder / "7@2x.mp"), "drawn seven");
    EXPECT_FALSE(std::filesystem::exists(folder / "conf@2x.xml"));
    EXPECT_FALSE(std::filesystem::exists(folder / "music/1@2x.mp"));
    // A folder that does not exist must give false.
    EXPECT_FALSE(writeHighDisplayCopies(folder / "missing"));
}

// What the build wrote: no pack the game opens on a high display is missing its "@2x" name.
TEST(HighDisplayPacksTest, TheBuiltDataHasAnAt2xPackForEveryPack) {
    int packs = 0;
    // Reads the folder the build produced, so this test needs the data to have been written first.
    for (const auto& entry : std::filesystem::directory_iterator(VOSK_BUILT_DATA_DIR)) {
        const std::filesystem::path& file = entry.path();
        const std::string stem = file.stem().string();
        // Only plain numbered packs are counted: other files, and names that already carry '@',
        // are skipped.
        if (file.extension() != ".mp" || stem.find('@') != std::string::npos)
            continue;
        ++packs;
        EXPECT_TRUE(std::filesystem::exists(file.parent_path() / (stem + "@2x.mp"))) << file;
    }
    // Keeps the test from passing on a folder with few or no packs.
    EXPECT_GT(packs, 50);
}

}  // namespace
}  // namespace vosk::tools::democontent
