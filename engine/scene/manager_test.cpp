/*
 * Tests the resource manager against a real pack written to a temporary bundle, with fake makers
 * that record what they are given. SetUp writes pack 3 with one entry per case, valid or damaged,
 * at the enum's indices, and resets the fakes' counters. Each test checks the objects a load
 * gives, their sharing through the weak caches, or the exact ERROR lines a bad load writes,
 * including that a repeated line is written once per manager.
 */
#include "engine/scene/manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/scene/file_creator.h"
#include "engine/scene/font.h"
#include "engine/scene/ustring.h"
#include "tests/support/log_capture.h"
#include "tests/support/pack_test_support.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::res {
namespace {

using packtest::fake;
using packtest::FakeComposition;
using packtest::FakeSound;
using packtest::FakeTexture;
using tools::PackWriter;
using tools::RecordBuilder;
using tools::Storage;
using vosk::test::LogCapture;

// Pack 3 holds one entry of every kind the tests need, at fixed indices.
enum : uint16_t {
    // The order must match the add calls in SetUp, since each add takes the next index; the
    // ASSERT_EQ on kCount checks the total.
    kTexture,
    kImage,
    kInlineText,
    kDataText,
    kEmptyText,
    kCompressedText,
    kComposition,
    kSound,
    kUnknownSound,
    kShortTexture,
    kHugeCount,
    kBadKind,
    kOddType,
    kLongInline,
    kCount
};

// A load and the line it must log; load answers whether it gave an object.
struct LoadCase {
    std::function<bool()> load;
    std::string line;
};

struct ManagerTest : ::testing::Test {
    void SetUp() override {
        PackWriter p;
        // 3 x 2 RGB: rows of 9 bytes, padded to 12, bottom row first.
        std::vector<uint8_t> rgb(18);
        // Bytes 1 to 18, so every pixel byte is distinct and padding zeros stand out in the
        // upload.
        for (size_t i = 0; i < rgb.size(); ++i) {
            rgb[i] = static_cast<uint8_t>(i + 1);
        }
        p.addTexture(0, 3, 2, rgb);
        // x 1, y 2, width 30, height 40 on the kTexture page.
        p.addImage(Id(3, kTexture), 1, 2, 30, 40);
        // Six bytes but five characters, since é takes two bytes in UTF-8; short enough to be
        // stored inline.
        p.addText("h\xC3\xA9llo");
        // Too long to be inline, so it is read from the entry's data.
        p.addText("a text that does not fit in its entry");
        p.addText("");
        p.addText(std::string(300, 'z'), Storage::Compressed);
        // Two elements of kinds 4 and 5, which the fake composition records in order.
        p.addComposition(320, 480, RecordBuilder().u32(2).element(4, 0, 0).element(5, 0, 0));
        p.addFile("wav", {9, 8, 7});
        p.addFile("ogg", {1});
        // A texture entry whose declared size needs more pixels than its 64 bytes.
        p.addRaw(ENTRY_TEXTURE, 1, 100 | 100 << 16, std::vector<uint8_t>(64));
        // An element count far beyond the data.
        p.addComposition(1, 1, RecordBuilder().u32(0x40000000).element(4, 0, 0));
        // 12 is not an element kind the reader accepts.
        p.addComposition(1, 1, RecordBuilder().u32(1).element(12, 0, 0));
        // Type 9 has no name, so a mismatch line spells it as a number.
        p.addRaw(9, 0, 0, {});
        // A text entry with 20 as the inline length in its flags and no bytes.
        p.addRawNoData(ENTRY_USTRING, 20, 0, 0, 0, 0);
        ASSERT_EQ(kCount, p.entryCount());
        bundle.writePack("3", p);
        // The counters are static and carry over between tests.
        FakeTexture::made = 0;
        FakeSound::made = 0;
    }

    // Built in this order and destroyed in reverse, so the manager goes before the bundle and the
    // makers.
    packtest::FakeMakers makers{true};
    packtest::TempBundle bundle;
    Manager manager;
};

TEST_F(ManagerTest, FolderTableGrowsToTheNumberAsked) {
    LogCapture log;
    manager.folder(12);
    EXPECT_EQ(13u, manager.folderSlots());
    manager.folder(40);
    EXPECT_EQ(41u, manager.folderSlots());
    EXPECT_EQ(&manager.folder(40), &manager.folder(40));  // made once, never retried
    EXPECT_EQ(&manager, &Manager::instance());
}

TEST_F(ManagerTest, TexturesAreSharedWhileHeldAndMadeAgainAfter) {
    std::shared_ptr<vre::Texture> a = manager.loadTexture(Id(3, kTexture), true);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, manager.loadTexture(Id(3, kTexture), true));
    // load false still finds the live object.
    EXPECT_EQ(a, manager.loadTexture(Id(3, kTexture), false));
    EXPECT_EQ(1, FakeTexture::made);

    const FakeTexture& t = fake(a);
    EXPECT_EQ(3, t.width);
    EXPECT_EQ(2, t.height);
    EXPECT_EQ(0, t.format);
    EXPECT_EQ(Id(3, kTexture), t.id);
    // Row 0 first, each row padded to four bytes; the upload reads no padding after the last.
    const std::vector<uint8_t> rows = {1, 2,  3,  4,  5,  6,  7,  8,  9,  0, 0,
                                       0, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    // 21 bytes: the first row's 9 plus 3 of padding, then the second row's 9.
    EXPECT_EQ(rows, t.pixels);

    // With the only holder gone, load false gives nothing and load true makes a second texture.
    a.reset();
    EXPECT_FALSE(manager.loadTexture(Id(3, kTexture), false));
    EXPECT_TRUE(manager.loadTexture(Id(3, kTexture), true));
    EXPECT_EQ(2, FakeTexture::made);
}

TEST_F(ManagerTest, LoadFalseNeverReadsOrLogs) {
    LogCapture log;
    // Ids of the wrong type log nothing either, because load false returns before the entry is
    // looked up.
    EXPECT_FALSE(manager.loadTexture(Id(3, kSound), false));
    EXPECT_FALSE(manager.loadComposition(Id(3, kTexture), false));
    EXPECT_FALSE(manager.loadFile(Id(3, kTexture), false));
    EXPECT_FALSE(manager.loadFont(Id(3, kTexture), false));
    EXPECT_EQ(0, FakeTexture::made);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(ManagerTest, TypeMismatchesAreLoggedAndReadAnyway) {
    const LoadCase cases[] = {
        {[&] { return !!manager.loadTexture(Id(3, kComposition), true); },
         "Tried to load COMPOSITION as texture id.folder: 3 id.res: 6" + packtest::inPack(3)},
        {[&] { return !!manager.loadComposition(Id(3, kInlineText), true); },
         "Tried to load USTRING as composition id.folder: 3 id.res: 2" + packtest::inPack(3)},
        {[&] { return !!manager.loadFile(Id(3, kComposition), true); },
         "Tried to load COMPOSITION as file id.folder: 3 id.res: 6" + packtest::inPack(3)},
        {[&] { return !!manager.loadFont(Id(3, kSound), true); },
         "Tried to load FILE as font id.folder: 3 id.res: 7" + packtest::inPack(3)},
        {[&] { return !!manager.loadImageSource(Id(3, kTexture), true).texture; },
         "Tried to load TEXTURE as image id.folder: 3 id.res: 0" + packtest::inPack(3)},
        {[&] { return !!manager.loadAnimation(Id(3, kOddType), true); },
         "Tried to load unknown type 9 as animation id.folder: 3 id.res: 12" + packtest::inPack(3)},
    };
    for (const LoadCase& c : cases) {
        // A fresh capture for each case, so at(0) is that case's first line.
        LogCapture log;
        c.load();
        EXPECT_EQ(c.line, log.messages().at(0)) << c.line;
    }

    // Read as the asked type: the composition's data as pixels of its entry's "size".
    LogCapture log;
    manager.loadTexture(Id(3, kImage), true);
    EXPECT_TRUE(log.has(
        "ERROR", "Tried to load IMAGE as texture id.folder: 3 id.res: 1" + packtest::inPack(3)));
}

TEST_F(ManagerTest, ImagesNameARectangleOfTheirPage) {
    // load false still fills the rectangle from the entry and leaves only the texture empty.
    ImageSource none = manager.loadImageSource(Id(3, kImage), false);
    EXPECT_FALSE(none.texture);
    EXPECT_EQ(30, none.width);
    EXPECT_EQ(Id(3, kImage), none.id);

    ImageSource image = manager.loadImageSource(Id(3, kImage), true);
    ASSERT_TRUE(image.texture);
    EXPECT_EQ(Id(3, kTexture), fake(image.texture).id);
    EXPECT_EQ(1, image.x);
    EXPECT_EQ(2, image.y);
    EXPECT_EQ(30, image.width);
    EXPECT_EQ(40, image.height);
    // The page is now live in the texture cache, so load false finds it.
    EXPECT_EQ(image.texture, manager.loadImageSource(Id(3, kImage), false).texture);
}

TEST_F(ManagerTest, TextsInlineInDataCompressedAndEmpty) {
    const UString inlined = manager.loadText(Id(3, kInlineText));
    EXPECT_EQ("h\xC3\xA9llo", inlined.bytes());
    // count is in characters, so the two-byte é counts once.
    EXPECT_EQ(5u, inlined.count());
    EXPECT_EQ("a text that does not fit in its entry", getText(Id(3, kDataText)).bytes());
    EXPECT_EQ(std::string(300, 'z'), manager.loadText(Id(3, kCompressedText)).bytes());
    const UString empty = manager.loadText(Id(3, kEmptyText));
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(0u, empty.count());

    LogCapture log;
    EXPECT_TRUE(manager.loadText(Id(3, kLongInline)).empty());
    EXPECT_TRUE(log.has("ERROR", "Inline text longer than its entry id.folder: 3 id.res: 13" +
                                     packtest::inPack(3)));
}

TEST_F(ManagerTest, CompositionMakersGetTheirDataAndId) {
    std::shared_ptr<Composition> c = manager.loadComposition(Id(3, kComposition), true);
    ASSERT_TRUE(c);
    EXPECT_EQ(std::vector<uint16_t>({4, 5}), fake(c).kinds);
    EXPECT_EQ(Id(3, kComposition), fake(c).id);
}

TEST_F(ManagerTest, BadDataIsLoggedAndGivesNothing) {
    // The cases are a short texture, a bad count, a bad kind, ids past the end of pack 3, and
    // folder 77, for which the bundle has no pack.
    const LoadCase cases[] = {
        {[&] { return !!manager.loadTexture(Id(3, kShortTexture), true); },
         "Texture pixels run past their data id.folder: 3 id.res: 9" + packtest::inPack(3)},
        {[&] { return !!manager.loadComposition(Id(3, kHugeCount), true); },
         "Resource count larger than its data id.folder: 3 id.res: 10" + packtest::inPack(3)},
        {[&] { return !!manager.loadComposition(Id(3, kBadKind), true); },
         "Unknown element kind id.folder: 3 id.res: 11" + packtest::inPack(3)},
        {[&] { return !!manager.loadTexture(Id(3, 5000), true); },
         "Missing pack entry id.folder: 3 id.res: 5000" + packtest::inPack(3)},
        {[&] { return !manager.loadText(Id(3, 5001)).empty(); },
         "Missing pack entry id.folder: 3 id.res: 5001" + packtest::inPack(3)},
        {[&] { return !!manager.loadFile(Id(77, 0), true); },
         "Missing pack entry id.folder: 77 id.res: 0" + packtest::inPack(77)},
    };
    for (const LoadCase& c : cases) {
        LogCapture log;
        EXPECT_FALSE(c.load()) << c.line;
        EXPECT_TRUE(log.has("ERROR", c.line)) << c.line;
    }
    // The short texture is refused before its maker runs, so no fake texture is counted.
    EXPECT_EQ(0, FakeTexture::made);
    LogCapture log;
    // entry() answers a missing id with the all-zero entry rather than null.
    const PackEntry& missing = manager.entry(Id(3, 5002));
    EXPECT_EQ(0u, missing.type());
    EXPECT_EQ(0u, missing.tag());
    EXPECT_TRUE(
        log.has("ERROR", "Missing pack entry id.folder: 3 id.res: 5002" + packtest::inPack(3)));
}

TEST_F(ManagerTest, UnregisteredMakersAreReported) {
    // Makers are static and shared by every manager and test, so the font maker is put back at the
    // end.
    Manager::setFontMaker(nullptr);
    LogCapture log;
    // The type mismatch is logged first, and the missing-maker line follows it.
    EXPECT_FALSE(manager.loadFont(Id(3, kComposition), true));
    EXPECT_TRUE(log.has(
        "ERROR", "No loader for FONT resources id.folder: 3 id.res: 6" + packtest::inPack(3)));
    Manager::setFontMaker(&makeFont);
}

TEST_F(ManagerTest, SoundFilesComeFromTheirExtensionsMaker) {
    // getFile goes through the instance, which is this test's manager.
    std::shared_ptr<snd::Buffer> a = getFile(Id(3, kSound));
    ASSERT_TRUE(a);
    EXPECT_EQ(Id(3, kSound), a->id());
    EXPECT_EQ(std::vector<uint8_t>({9, 8, 7}), static_cast<FakeSound&>(*a).bytes());
    // The second call finds the live buffer, so only one sound is made.
    EXPECT_EQ(a, getFile(Id(3, kSound)));
    EXPECT_EQ(1, FakeSound::made);

    LogCapture log;
    EXPECT_FALSE(getFile(Id(3, kUnknownSound)));
    EXPECT_EQ(std::vector<std::string>(
                  {"Tried to load sound file of unknown type id.folder: 3 id.res: 8" +
                   packtest::inPack(3)}),
              log.messages());
}

// A broken entry asked for on every use is said once per manager; other entries and other
// lines of the same entry are still said.
TEST_F(ManagerTest, ARepeatedLineIsSaidOnce) {
    LogCapture log;
    // 46 rounds of three failing loads; the folder remembers which lines it has already written.
    for (int i = 0; i < 46; ++i) {
        EXPECT_FALSE(getFile(Id(3, kUnknownSound)));
        EXPECT_FALSE(manager.loadTexture(Id(3, kShortTexture), true));
        EXPECT_FALSE(manager.loadFile(Id(3, 7000), true));
    }
    // A different line about an entry already reported is still written.
    manager.loadComposition(Id(3, kUnknownSound), true);
    const std::vector<std::string> lines = log.messages();
    for (const std::string& line :
         {"Tried to load sound file of unknown type id.folder: 3 id.res: 8" + packtest::inPack(3),
          "Texture pixels run past their data id.folder: 3 id.res: 9" + packtest::inPack(3),
          "Missing pack entry id.folder: 3 id.res: 7000" + packtest::inPack(3),
          "Tried to load FILE as composition id.folder: 3 id.res: 8" + packtest::inPack(3)}) {
        EXPECT_EQ(1, std::count(lines.begin(), lines.end(), line)) << line;
    }

    // A new manager (a new start) says them again.
    Manager again;
    LogCapture second;
    // getFile now reaches again, the newest manager, whose freshly opened folders write the line
    // once more.
    EXPECT_FALSE(getFile(Id(3, kUnknownSound)));
    EXPECT_TRUE(second.has(
        "ERROR",
        "Tried to load sound file of unknown type id.folder: 3 id.res: 8" + packtest::inPack(3)));
}

TEST_F(ManagerTest, DoubleSizePacksFollowTheDisplayType) {
    // Both packs are folder 5; which file opens depends on the display type of the manager that
    // first asks.
    PackWriter doubled;
    doubled.addText("big");
    bundle.writePack("5@2x", doubled);
    PackWriter plain;
    plain.addText("small");
    bundle.writePack("5", plain);
    EXPECT_EQ(0, manager.displayType());
    EXPECT_EQ("small", manager.loadText(Id(5, 0)).bytes());

    Manager hires;
    // hires is the instance now, so getText uses it, and it tries 5@2x first.
    hires.setDisplayType(1);
    EXPECT_EQ("big", getText(Id(5, 0)).bytes());
}

}  // namespace
}  // namespace vosk::res
