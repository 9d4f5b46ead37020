/*
 * Unit tests for the packing and ordering of resource ids, the extension tags, UTF-8 character
 * counting, and the byte reader. The byte reader tests cover its little-endian reads, its failure
 * rules and its count limits. A failed reader returns zeros and keeps its first error message.
 */
#include "engine/scene/resource_id.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/scene/byte_reader.h"
#include "engine/scene/ustring.h"

namespace vosk::res {
namespace {

TEST(ResourceIdTest, FolderIsTheLowHalf) {
    // 3 + 22×65536 is 0x00160003: the low 16 bits give folder 3 and the high 16 bits give res 22.
    const Id id(3 + 22u * 65536u);
    EXPECT_EQ(3, id.folder);
    EXPECT_EQ(22, id.res);
    EXPECT_EQ(3 + 22u * 65536u, Id(3, 22).value());
    EXPECT_EQ(Id(0xFFFF, 0), Id());
}

TEST(ResourceIdTest, OrderedByFolderThenRes) {
    // The map orders Id(1,1), then Id(1,9), then Id(2,0), so the values come out as 1, 2, 3.
    std::map<Id, int> m = {{Id(2, 0), 3}, {Id(1, 9), 2}, {Id(1, 1), 1}};
    int expected = 1;
    for (const auto& [id, n] : m) {
        EXPECT_EQ(expected++, n);
    }
}

TEST(ResourceIdTest, ExtensionTags) {
    const uint8_t wav[4] = {'w', 'a', 'v', 0};
    const uint8_t wave[4] = {'w', 'a', 'v', 'e'};
    EXPECT_EQ(ByteReader(wav, wav + 4).u32(), makeTag3("wav"));
    EXPECT_EQ(ByteReader(wave, wave + 4).u32(), makeTag4("wave"));
    EXPECT_NE(makeTag3("wav"), makeTag4("wave"));
    // The low three bytes agree; only the fourth byte tells the four-letter tag from the
    // three-letter one.
    EXPECT_EQ(makeTag3("wav") & 0xFFFFFF, makeTag4("wave") & 0xFFFFFF);
}

TEST(UStringTest, CountsCharactersNotBytes) {
    struct Case {
        std::string bytes;
        unsigned count;
    } cases[] = {
        {"abc", 3},       {"\xC3\xA9", 1}, {"\x80", 1}, {"\xF0\x9F\x98\x80", 1},
        {"a\xF0\x9F", 2},  // cut short by the end: still one character
        {"\xFF\xFE", 2},  {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.count, UString(c.bytes).count()) << c.bytes;
    }
}

TEST(ByteReaderTest, ReadsLittleEndianAndStopsAtTheEnd) {
    const uint8_t data[] = {0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x80, 0x3F, 0xAA};
    ByteReader r(data, data + sizeof data);
    // The bytes 0x01 then 0x02, read little-endian, give 0x0201.
    EXPECT_EQ(0x0201, r.u16());
    EXPECT_EQ(0x0403u, r.u16());
    EXPECT_EQ(1.0f, r.f32());
    EXPECT_TRUE(r.ok());
    // Only one byte is left, so the 4-byte read fails, returns 0 and marks the reader.
    EXPECT_EQ(0u, r.u32());  // one byte left
    EXPECT_FALSE(r.ok());
    EXPECT_STREQ(ByteReader::kEndsEarly, r.error());
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(0u, r.u8());  // failed readers read nothing more
    uint8_t out[3] = {1, 1, 1};
    // A failed bytes call also zeroes its output.
    EXPECT_FALSE(r.bytes(out, 3));
    EXPECT_EQ(0, out[0] | out[1] | out[2]);
}

TEST(ByteReaderTest, CountsMustFitTheBytesLeft) {
    const uint8_t data[] = {3, 0, 0, 0, 1, 2, 3, 4, 5, 6};
    ByteReader ok(data, data + sizeof data);
    // A count of 3 at 2 bytes each needs 6 bytes, exactly the 6 left after the count.
    EXPECT_EQ(3u, ok.count(2));
    ByteReader tooMany(data, data + sizeof data);
    // 3×3 is 9, more than the 6 bytes left, so the count reads as 0 and sets kCountTooLarge.
    EXPECT_EQ(0u, tooMany.count(3));
    EXPECT_STREQ(ByteReader::kCountTooLarge, tooMany.error());
    ByteReader huge(data, data + sizeof data);
    // 2^62 × 16 is past 64 bits, and fits must still refuse it.
    EXPECT_FALSE(huge.fits(uint64_t{1} << 62, 16));
    ByteReader first(data, data + sizeof data);
    first.fail("first");
    first.fail("second");
    // Only the first failure's message is kept.
    EXPECT_STREQ("first", first.error());
}

}  // namespace
}  // namespace vosk::res
