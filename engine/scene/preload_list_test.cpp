/*
 * Tests the preload list against a small pack written in SetUp: a 2×2 texture, an image on it, a
 * text, files with a registered and an unregistered extension, and an entry of no known type. The
 * tests check that holders keep the manager's resources alive until clear. They check that load
 * false pins nothing not already in memory, that an image keeps its texture page, which entries
 * are skipped, and what gets logged. They also check that one id added twice gives two holders
 * sharing one object. A last test checks that the table of file makers stays sorted with one pair
 * per tag.
 */
#include "engine/scene/preload_list.h"

#include <gtest/gtest.h>

#include "engine/scene/file_creator.h"
#include "tests/support/log_capture.h"
#include "tests/support/pack_test_support.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::res {
namespace {

using packtest::FakeSound;
using tools::PackWriter;

// Members are built in declaration order and destroyed in reverse, so the list goes first and
// drops its holders while the manager still exists.
struct PreloadListTest : ::testing::Test {
    void SetUp() override {
        PackWriter p;
        // Entries get indexes in the order they are added, so the trailing numbers are the res
        // part of each Id(4, n).
        p.addTexture(4, 2, 2, {1, 2, 3, 4});  // 0
        p.addImage(Id(4, 0), 0, 0, 2, 2);     // 1
        p.addText("text");                    // 2
        p.addFile("wav", {1, 2});             // 3
        p.addFile("xyz", {1, 2});             // 4
        p.addRaw(12, 0, 0, {1});              // 5: no such type
        bundle.writePack("4", p);
    }

    packtest::FakeMakers makers;
    packtest::TempBundle bundle;
    Manager manager;
    PreloadList list;
};

TEST_F(PreloadListTest, KeepsResourcesAliveUntilCleared) {
    list.add(Id(4, 0), true);
    EXPECT_EQ(1u, list.size());
    // With load false, loadTexture only returns what is already in memory, so a live result shows
    // the list's holder is what keeps the texture.
    std::weak_ptr<vre::Texture> seen = manager.loadTexture(Id(4, 0), false);
    EXPECT_FALSE(seen.expired());
    EXPECT_EQ(seen.lock(), manager.loadTexture(Id(4, 0), false));
    list.clear();
    EXPECT_EQ(0u, list.size());
    EXPECT_TRUE(seen.expired());
    // After clear nothing holds the texture, and the manager's weak cache returns nothing.
    EXPECT_FALSE(manager.loadTexture(Id(4, 0), false));
}

TEST_F(PreloadListTest, LoadFalsePinsOnlyWhatIsInMemory) {
    list.add(Id(4, 0), false);
    EXPECT_EQ(1u, list.size());
    // Nothing had loaded the texture, so the holder stays empty and the texture is still absent.
    EXPECT_FALSE(manager.loadTexture(Id(4, 0), false));
}

TEST_F(PreloadListTest, AnImageKeepsItsPage) {
    list.add(Id(4, 1), true);
    EXPECT_EQ(1u, list.size());
    // The image's holder keeps texture 4,0 in memory, though the texture itself was never added.
    EXPECT_TRUE(manager.loadTexture(Id(4, 0), false));
}

TEST_F(PreloadListTest, TextsAndUnknownFilesAreNotHeld) {
    vosk::test::LogCapture log;
    list.add(Id(4, 2), true);
    list.add(Id(4, 4), true);
    EXPECT_EQ(0u, list.size());
    // Skipping a text or an extension with no maker writes no log line.
    EXPECT_TRUE(log.messages().empty());
    list.add(Id(4, 3), true);
    EXPECT_EQ(1u, list.size());
    EXPECT_TRUE(manager.loadFile(Id(4, 3), false));
}

// An entry of no known type is damage in the pack: said once, naming pack and entry.
TEST_F(PreloadListTest, UnknownTypesAndMissingEntriesAreSaidOnce) {
    vosk::test::LogCapture log;
    // Each bad id is added three times, yet each message is expected only once.
    for (int i = 0; i < 3; ++i) {
        list.add(Id(4, 5), true);
        list.add(Id(4, 900), true);
    }
    EXPECT_EQ(0u, list.size());
    EXPECT_EQ(std::vector<std::string>(
                  {"Tried to preload unknown type 12 id.folder: 4 id.res: 5" + packtest::inPack(4),
                   "Missing pack entry id.folder: 4 id.res: 900" + packtest::inPack(4)}),
              log.messages());
}

TEST_F(PreloadListTest, SameIdTwiceGivesTwoHolders) {
    list.add(Id(4, 0), true);
    list.add(Id(4, 0), true);
    EXPECT_EQ(2u, list.size());
    const ResourceHolder* h = list.first();
    auto first = static_cast<const SharedHolder<vre::Texture>*>(h)->object();
    auto second = static_cast<const SharedHolder<vre::Texture>*>(PreloadList::next(h))->object();
    EXPECT_EQ(first, second);
    // The test's own copies are dropped before clear, so only the holders were keeping the
    // texture.
    first.reset();
    second.reset();
    list.clear();
    EXPECT_FALSE(manager.loadTexture(Id(4, 0), false));
}

TEST(FileCreatorTest, TableStaysSortedWithOnePairPerTag) {
    packtest::TempBundle bundle;
    PackWriter p;
    p.addFile("qqq", {});
    bundle.writePack("0", p);
    Manager manager;

    auto first = [](Id) -> snd::Buffer* { return nullptr; };
    auto second = [](Id id) -> snd::Buffer* { return new FakeSound(id); };
    EXPECT_TRUE(registerFileCreator(makeTag3("mp3"), first));
    EXPECT_TRUE(registerFileCreator(makeTag3("wav"), first));
    EXPECT_TRUE(registerFileCreator(makeTag4("wave"), first));
    const size_t size = fileCreators().size();
    // Registering mp3 again replaces its maker without adding a row.
    EXPECT_TRUE(registerFileCreator(makeTag3("mp3"), second));
    EXPECT_EQ(size, fileCreators().size());
    for (size_t i = 1; i < fileCreators().size(); ++i) {
        EXPECT_LT(fileCreators()[i - 1].first, fileCreators()[i].first);
    }

    // An unknown tag is entered once, without a maker.
    EXPECT_FALSE(hasFileCreator(Id(0, 0)));
    EXPECT_EQ(size + 1, fileCreators().size());
    EXPECT_FALSE(hasFileCreator(Id(0, 0)));
    // With no maker for the tag, no object is made, and the table does not grow.
    EXPECT_EQ(nullptr, createFileObject(Id(0, 0)));
    EXPECT_EQ(size + 1, fileCreators().size());
}

}  // namespace
}  // namespace vosk::res
