#include "engine/scene/folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "tests/support/file_permissions_checked.h"
#include "tests/support/log_capture.h"
#include "tests/support/pack_test_support.h"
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
    // The "@2x" file is the one read, so a line about its entries names it, not the plain one.
    EXPECT_EQ(Folder(7, 1).fileName(), bundle.pathOf("7@2x", "mp"));
    EXPECT_EQ(Folder(7, 0).fileName(), bundle.pathOf("7", "mp"));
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
    EXPECT_EQ(bundle.pathOf("8", "mp"), f.fileName());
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
    // Lines about its entries name the file that is not there.
    EXPECT_EQ(bundle.pathOf("9", "mp"), f.fileName());

    // A pack that exists but does not open names the plain path too.
    const std::string locked = bundle.writeFile("10", "mp", {1, 2, 3});
    ::chmod(locked.c_str(), 0);
    if (::access(locked.c_str(), R_OK) != 0) {  // root reads everything
        vosk::test::LogCapture log2;
        Folder g(10, 0);
        EXPECT_TRUE(log2.has("ERROR", "Could not open file: " + locked));
    }
}

// A missing pack is a damaged install; a pack that is there but cannot be opened (here for want
// of permission, as also for want of descriptors) keeps the system's reason, so that it is not
// taken for damaged data.
TEST_F(FolderTest, APackThatCannotBeOpenedKeepsTheReason) {
    PackWriter pack;
    pack.addFile("wav", bytesOf("data"));
    bundle.writePack("11", pack);
    EXPECT_EQ(Folder(11, 0).openFailure(), "");
    EXPECT_EQ(Folder(12, 0).openFailure(), "");
    ::chmod(bundle.pathOf("11", "mp").c_str(), 0);
    const vosk::test::FilePermissionsChecked asAnyone;
    const Folder locked(11, 0);
    EXPECT_TRUE(locked.empty());
    EXPECT_EQ(locked.openFailure(), std::strerror(EACCES));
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
        {stream,
         10,
         {"Size after decompression is incorrect id.folder: 6 id.res: 0 in " +
          bundle.pathOf("6", "mp")},
         "abcd"},
        {stream, 2, {"Z_BUF_ERROR id.folder: 6 id.res: 0 in " + bundle.pathOf("6", "mp")}, "ab"},
        {corrupt,
         8,
         {"Z_DATA_ERROR id.folder: 6 id.res: 0 in " + bundle.pathOf("6", "mp"),
          "Size after decompression is incorrect id.folder: 6 id.res: 0 in " +
              bundle.pathOf("6", "mp")},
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
        {1, "Pack entry data lies outside its pack id.folder: 11 id.res: 1 in " +
                bundle.pathOf("11", "mp")},
        {2, "Pack entry data lies outside its pack id.folder: 11 id.res: 2 in " +
                bundle.pathOf("11", "mp")},
        {3,
         "Unpacked size cannot be right id.folder: 11 id.res: 3 in " + bundle.pathOf("11", "mp")},
        {4, "Missing pack entry id.folder: 11 id.res: 4 in " + bundle.pathOf("11", "mp")},
        {60000, "Missing pack entry id.folder: 11 id.res: 60000 in " + bundle.pathOf("11", "mp")},
    };
    for (const Case& c : cases) {
        vosk::test::LogCapture log;
        EXPECT_TRUE(f.read(c.res).empty()) << c.res;
        EXPECT_TRUE(log.has("ERROR", c.line)) << c.line;
    }
}

// A damaged or foreign file is said once and then counts as a missing pack, so nothing reads
// entries through a table that is not there.
TEST_F(FolderTest, PackWithABadHeaderIsOneWarningAndStaysEmpty) {
    PackWriter pack;
    pack.addFile("wav", bytesOf("sound"));
    pack.addText("hi");
    const std::vector<uint8_t> good = pack.build();
    const auto withWord = [&](size_t at, uint32_t word) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(word >> (8 * i));
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;  // null: the pack is sound
    };
    const Case cases[] = {
        {"sound", good, nullptr},
        {"flipped magic", withWord(0, PackWriter::kMagic ^ 0x00100000u), "magic 0x4b515056"},
        {"zero magic", withWord(0, 0), "magic 0x00000000"},
        {"count of 0xffffffff", withWord(8, 0xffffffffu),
         "4294967295 entries, where the file has room for "},
        {"one entry more than the table", withWord(8, 3), "3 entries, where the file has room"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = bundle.writeFile("13", "mp", c.bytes);
        vosk::test::LogCapture log;
        Folder f(13, 0);
        if (c.says == nullptr) {
            EXPECT_FALSE(f.empty());
            EXPECT_EQ("sound", textOf(f.read(0)));
            EXPECT_TRUE(log.messages().empty());
            continue;
        }
        EXPECT_TRUE(f.empty());
        EXPECT_EQ(nullptr, f.entry(0));
        const std::vector<std::string> lines = log.lines();
        ASSERT_EQ(1u, lines.size()) << log.text();
        EXPECT_EQ(0u, lines[0].rfind("[WARNING]", 0)) << lines[0];
        EXPECT_NE(std::string::npos, lines[0].find(c.says)) << lines[0];
        EXPECT_NE(std::string::npos, lines[0].find(": " + path)) << lines[0];
        // Asking again reads nothing and says only that the entry is missing.
        vosk::test::LogCapture again;
        EXPECT_TRUE(f.read(1).empty());
    }
}

// The count bounds the table: what lies after it is data, never read as entries.
TEST_F(FolderTest, EntriesPastTheCountAreMissing) {
    PackWriter pack;
    pack.addFile("wav", std::vector<uint8_t>(200, 1));
    bundle.writePack("14", pack);
    Folder f(14, 0);
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(1u, f.entryCapacity());
    EXPECT_NE(nullptr, f.entry(0));
    EXPECT_EQ(nullptr, f.entry(1));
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
