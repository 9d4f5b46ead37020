#include "engine/scene/folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstring>

#include "engine/scene/pack_test_support.h"
#include "tests/support/log_capture.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::res {
namespace {

using tools::PackWriter;
using tools::Storage;

std::vector<uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

std::string textOf(const SharedBuffer& b) {
    return b.empty() ? std::string()
                     : std::string(reinterpret_cast<const char*>(b.begin()), b.size());
}

struct FolderTest : ::testing::Test {
    packtest::TempBundle bundle;
};

TEST_F(FolderTest, HighResolutionScreensPreferTheDoubleSizePack) {
    PackWriter plain, doubled;
    plain.addFile("wav", bytesOf("plain"));
    doubled.addFile("wav", bytesOf("double"));
    bundle.writePack("7", plain);
    bundle.writePack("7@2x", doubled);
    bundle.writePack("8", plain);

    EXPECT_EQ("double", textOf(Folder(7, 1).read(0)));
    EXPECT_EQ("double", textOf(Folder(7, 2).read(0)));
    {
        vosk::test::LogCapture log;
        EXPECT_EQ("plain", textOf(Folder(7, 0).read(0)));
        // A normal screen never looks for the "@2x" pack (no warning for pack 8's).
        EXPECT_EQ("plain", textOf(Folder(8, 0).read(0)));
        EXPECT_TRUE(log.messages().empty());
    }
    vosk::test::LogCapture log;
    Folder f(8, 1);
    EXPECT_EQ("plain", textOf(f.read(0)));
    EXPECT_EQ(bundle.pathOf("8", "mp"), f.path());
    EXPECT_TRUE(log.has("WARNING", "Did not find resource '8@2x.mp'"));
}

TEST_F(FolderTest, MissingPackLogsThePlainPathAndStaysEmpty) {
    vosk::test::LogCapture log;
    Folder f(9, 1);
    EXPECT_TRUE(f.empty());
    EXPECT_EQ(
        std::vector<std::string>({"Did not find resource '9.mp'", "Did not find resource '9@2x.mp'",
                                  "Could not open file: " + bundle.pathOf("9", "mp")}),
        log.messages());

    // A pack that exists but does not open names the plain path too.
    const std::string locked = bundle.writeFile("10", "mp", {1, 2, 3});
    ::chmod(locked.c_str(), 0);
    if (::access(locked.c_str(), R_OK) != 0) {  // root reads everything
        vosk::test::LogCapture log2;
        Folder g(10, 0);
        EXPECT_TRUE(log2.has("ERROR", "Could not open file: " + locked));
    }
}

TEST_F(FolderTest, EmptyPackIsAnEmptyFolderWithoutALine) {
    bundle.writeFile("3", "mp", {});
    vosk::test::LogCapture log;
    Folder f(3, 0);
    EXPECT_TRUE(f.empty());
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(FolderTest, HeaderAndPlainEntriesAreViewsIntoTheMapping) {
    PackWriter pack;
    pack.addFile("mp3", bytesOf("abc"));
    pack.addFile("wave", {});
    bundle.writePack("4", pack);
    Folder f(4, 0);
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(PackWriter::kMagic, f.header(0));
    EXPECT_EQ(2u, f.header(2));
    const SharedBuffer b = f.read(0);
    EXPECT_FALSE(b.owning());
    EXPECT_GE(b.begin(), f.base());
    EXPECT_LE(b.end(), f.base() + f.length());
    EXPECT_EQ("abc", textOf(b));
    EXPECT_EQ(makeTag3("mp3"), f.entry(0)->tag());
    EXPECT_EQ(makeTag4("wave"), f.entry(1)->tag());
    EXPECT_TRUE(f.read(1).empty());
}

TEST_F(FolderTest, CompressedEntriesInflate) {
    const std::string text(5000, 'x');
    PackWriter pack;
    pack.addText(text, Storage::Compressed);
    bundle.writePack("5", pack);
    Folder f(5, 0);
    EXPECT_TRUE(f.entry(0)->compressed());
    EXPECT_LT(f.entry(0)->storedSize(), 100u);
    vosk::test::LogCapture log;
    const SharedBuffer b = f.read(0);
    EXPECT_TRUE(b.owning());
    EXPECT_EQ(text, textOf(b));
    EXPECT_TRUE(log.messages().empty());
}

// Broken compressed entries: the unpacked size is always handed out, zero where zlib wrote
// nothing.
TEST_F(FolderTest, BrokenCompressedEntriesLogAndKeepTheirSize) {
    std::vector<uint8_t> stream(64);
    uLongf length = stream.size();
    const std::vector<uint8_t> four = bytesOf("abcd");
    ASSERT_EQ(Z_OK, compress(stream.data(), &length, four.data(), four.size()));
    stream.resize(length);
    std::vector<uint8_t> corrupt = stream;
    corrupt[0] = 0x00;  // not a zlib header

    struct Case {
        std::vector<uint8_t> data;
        uint32_t unpacked;
        std::vector<std::string> lines;
        std::string prefix;
    } cases[] = {
        {stream, 10, {"Size after decompression is incorrect id.folder: 6 id.res: 0"}, "abcd"},
        {stream, 2, {"Z_BUF_ERROR id.folder: 6 id.res: 0"}, "ab"},
        {corrupt,
         8,
         {"Z_DATA_ERROR id.folder: 6 id.res: 0",
          "Size after decompression is incorrect id.folder: 6 id.res: 0"},
         ""},
    };
    for (const Case& c : cases) {
        PackWriter pack;
        pack.addRaw(ENTRY_FILE, 0, 0, c.data);
        std::vector<uint8_t> bytes = pack.build();
        bytes[12 + 2 + 1] |= 0x80;  // compressed flag
        bytes[12 + 4] = static_cast<uint8_t>(c.unpacked);
        bundle.writeFile("6", "mp", bytes);
        Folder f(6, 0);
        vosk::test::LogCapture log;
        const SharedBuffer b = f.read(0);
        EXPECT_EQ(c.lines, log.messages());
        ASSERT_EQ(c.unpacked, b.size());
        const std::string got = textOf(b);
        EXPECT_EQ(c.prefix, got.substr(0, c.prefix.size()));
        EXPECT_EQ(std::string(c.unpacked - c.prefix.size(), '\0'), got.substr(c.prefix.size()));
    }
}

TEST_F(FolderTest, OutOfRangeReadsGiveEmptyBuffers) {
    PackWriter pack;
    pack.addFile("wav", bytesOf("0123456789"));
    pack.addRawNoData(ENTRY_FILE, 0, 0, 100, 40, 0);                       // data past the end
    pack.addRawNoData(ENTRY_FILE, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0);        // offset + size wraps
    pack.addRawNoData(ENTRY_FILE, FLAG_COMPRESSED, 0xFFFFFFF0, 4, 12, 0);  // 4 GB from 4 bytes
    bundle.writePack("11", pack);
    Folder f(11, 0);
    EXPECT_EQ(4u, f.entryCapacity());  // the data bytes are too few for a fifth entry

    struct Case {
        uint16_t res;
        std::string line;
    } cases[] = {
        {1, "Pack entry data lies outside its pack id.folder: 11 id.res: 1"},
        {2, "Pack entry data lies outside its pack id.folder: 11 id.res: 2"},
        {3, "Unpacked size cannot be right id.folder: 11 id.res: 3"},
        {4, "Missing pack entry id.folder: 11 id.res: 4"},
        {60000, "Missing pack entry id.folder: 11 id.res: 60000"},
    };
    for (const Case& c : cases) {
        vosk::test::LogCapture log;
        EXPECT_TRUE(f.read(c.res).empty()) << c.res;
        EXPECT_TRUE(log.has("ERROR", c.line)) << c.line;
    }
}

TEST_F(FolderTest, PackShorterThanItsHeaderIsEmpty) {
    const std::string path = bundle.writeFile("12", "mp", {1, 2, 3, 4, 5});
    vosk::test::LogCapture log;
    Folder f(12, 0);
    EXPECT_TRUE(f.empty());
    EXPECT_TRUE(log.has("ERROR", "Pack file too short: " + path));
    EXPECT_TRUE(f.read(0).empty());
}

}  // namespace
}  // namespace vosk::res
