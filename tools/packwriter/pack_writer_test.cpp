/*
 * Builds packs with PackWriter and reads them back through the engine's Folder and ByteReader to
 * check the header, the 20-byte entry table and the data that follows it. It also checks
 * convertPixels and the pack lister's output. Each test follows the same order: add entries, call
 * build(), wrap the bytes as folder 0, then look entries up by the index that each add returned.
 * The lister tests also feed in bytes with the header zeroed, cut short or not a pack at all.
 */
#include "tools/packwriter/pack_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/scene/byte_reader.h"
#include "engine/scene/folder.h"
#include "tools/packwriter/pack_lister.h"

namespace vosk::tools {
namespace {

using res::ByteReader;
using res::Folder;
using res::Id;

// Copies what Folder::read returns into a vector so tests can index it and take its size; for a
// compressed entry the tests expect the unpacked bytes here.
std::vector<uint8_t> entryData(const Folder& f, uint16_t res) {
    const SharedBuffer b = f.read(res);
    return {b.begin(), b.end()};
}

// Layout traced: 12 header bytes, then 3 × 20 table bytes, so the mp3 data starts at 72; the image
// and the inline text carry no data, so the file ends at 72 + 3 = 75.
TEST(PackWriterTest, HeaderTableAndDataLayout) {
    PackWriter w;
    w.addFile("mp3", {1, 2, 3});
    w.addImage(Id(2, 5), 7, 8, 30, 40);
    w.addText("0123456789abcdef");  // 16 bytes: the longest inline text
    const std::vector<uint8_t> bytes = w.build();
    Folder f(0, bytes.data(), bytes.size());
    EXPECT_EQ(PackWriter::kMagic, f.header(0));
    EXPECT_EQ(PackWriter::kVersion, f.header(1));
    EXPECT_EQ(3u, f.header(2));

    const res::PackEntry& file = *f.entry(0);
    EXPECT_EQ(res::ENTRY_FILE, file.type());
    EXPECT_EQ(12u + 3 * 20, file.dataOffset());
    EXPECT_EQ(3u, file.storedSize());
    EXPECT_EQ(res::makeTag3("mp3"), file.tag());

    const res::PackEntry& image = *f.entry(1);
    EXPECT_EQ(res::ENTRY_IMAGE, image.type());
    EXPECT_EQ(30, image.imageWidth());
    EXPECT_EQ(40, image.imageHeight());
    // The texture Id is stored as one u32 at +8 and also reads back split into folder and res.
    EXPECT_EQ(Id(2, 5), Id(image.u32(8)));
    EXPECT_EQ(Id(2, 5), Id(image.imageTextureFolder(), image.imageTextureRes()));
    EXPECT_EQ(7, image.imageX());
    EXPECT_EQ(8, image.imageY());

    const res::PackEntry& text = *f.entry(2);
    // An inline text's flags hold its length, and its bytes start at +4 of the entry.
    EXPECT_EQ(16, text.flags());
    EXPECT_EQ("0123456789abcdef", std::string(reinterpret_cast<const char*>(text.bytes + 4), 16));
    EXPECT_EQ(bytes.size(), 12u + 3 * 20 + 3);
}

// Rows are padded to four bytes: format 0 gives 3 pixels × 3 bytes = 9, padded to 12; format 2
// gives 3 × 2 = 6, padded to 8.
TEST(PackWriterTest, TexturesPadRowsAndStoreTheBottomRowFirst) {
    // Every format, 3 pixels wide and 2 high: padded row lengths 12, 12, 8, 8, 4, 4, 8.
    const size_t stride[7] = {12, 12, 8, 8, 4, 4, 8};
    for (int format = 0; format < 7; ++format) {
        const size_t row = 3 * static_cast<size_t>(res::texturePixelBytes(format));
        std::vector<uint8_t> pixels(row * 2);
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<uint8_t>(i < row ? 0xAA : 0xBB);  // top row, then bottom
        }
        PackWriter w;
        // The pixels are given top row first (0xAA), so the stored data must start with the bottom
        // row (0xBB).
        w.addTexture(format, 3, 2, pixels, Storage::Compressed, true);
        const std::vector<uint8_t> bytes = w.build();
        Folder f(0, bytes.data(), bytes.size());
        const res::PackEntry& e = *f.entry(0);
        EXPECT_EQ(format, e.lowFlags());
        EXPECT_TRUE(e.compressed());
        EXPECT_EQ(3, e.width());
        EXPECT_EQ(2, e.height());
        const std::vector<uint8_t> data = entryData(f, 0);
        ASSERT_EQ(stride[format] * 2, data.size()) << format;
        // The padded size must be at least what the engine computes for a 3×2 texture in this
        // format.
        EXPECT_GE(data.size(), res::textureDataSize(3, 2, format));
        EXPECT_EQ(0xBB, data[0]);
        EXPECT_EQ(0xBB, data[row - 1]);
        EXPECT_EQ(0xAA, data[stride[format]]);
        // Only formats whose row is shorter than the stride have padding to check; for format 2
        // that is byte 6 of 8, which must be 0.
        if (stride[format] > row) {
            EXPECT_EQ(0, data[row]);  // padding
        }
    }
}

// RGBA (255, 128, 0, 128) traced through each format: format 0 drops alpha, format 1 copies the
// pixel, and the 16-bit formats come out low byte first.
TEST(PackWriterTest, ConvertsRgbaToEveryFormat) {
    const std::vector<uint8_t> rgba = {0xFF, 0x80, 0x00, 0x80};
    EXPECT_EQ(std::vector<uint8_t>({0xFF, 0x80, 0x00}), convertPixels(rgba, 0));
    EXPECT_EQ(rgba, convertPixels(rgba, 1));
    EXPECT_EQ(std::vector<uint8_t>({0x00, 0xFC}), convertPixels(rgba, 2));  // 11111 100000 00000
    EXPECT_EQ(std::vector<uint8_t>({0x01, 0xFC}), convertPixels(rgba, 3));  // 11111 10000 00000 1
    EXPECT_EQ(std::vector<uint8_t>({0x80}), convertPixels(rgba, 4));
    EXPECT_EQ(2u, convertPixels(rgba, 6).size());
}

// Checks that each record reads back exactly as composed, and atEnd proves nothing extra was
// written.
TEST(PackWriterTest, RecordsOfCompositionsAnimationsAndFonts) {
    PackWriter w;
    RecordBuilder comp;
    comp.u32(1).element(5, 0, 0).f32(2.5f);
    w.addComposition(320, 480, comp);
    RecordBuilder anim;
    anim.f32(1).u32(0);
    w.addAnimation(64, 32, true, anim, Storage::Compressed);
    std::vector<FontGlyph> glyphs(1);
    glyphs[0].code = 63;
    glyphs[0].advance = -3;
    glyphs[0].pageX = 9;
    glyphs[0].secondY = 4;
    w.addFont(1, 16, 12, fontData(1, glyphs, Id(1, 2), Id(1, 3)));
    const std::vector<uint8_t> bytes = w.build();
    Folder f(0, bytes.data(), bytes.size());

    EXPECT_EQ(320, f.entry(0)->width());
    EXPECT_EQ(480, f.entry(0)->height());
    const std::vector<uint8_t> c = entryData(f, 0);
    ByteReader rc(c.data(), c.data() + c.size());
    EXPECT_EQ(1u, rc.u32());
    EXPECT_EQ(5, rc.u16());
    rc.u16();
    EXPECT_EQ(0u, rc.u32());
    EXPECT_EQ(2.5f, rc.f32());
    EXPECT_TRUE(rc.atEnd());

    // Looping sets FLAG_LOOP, compressed storage adds FLAG_COMPRESSED, and the data read back is
    // the unpacked 8 bytes (f32 + u32).
    EXPECT_EQ(res::FLAG_LOOP | res::FLAG_COMPRESSED, f.entry(1)->flags());
    EXPECT_EQ(8u, entryData(f, 1).size());

    const res::PackEntry& font = *f.entry(2);
    // addFont keeps the kind in the low flags, and lineHeight and secondMetric in the width and
    // height fields.
    EXPECT_EQ(1, font.lowFlags());
    EXPECT_EQ(16, font.width());
    EXPECT_EQ(12, font.height());
    const std::vector<uint8_t> d = entryData(f, 2);
    // 4 bytes of count, a 16-byte glyph record, then page id, page position, second page id and
    // second position at 4 bytes each, giving 36 bytes.
    ASSERT_EQ(4u + 16 + 4 + 4 + 4 + 4, d.size());
    ByteReader rf(d.data(), d.data() + d.size());
    EXPECT_EQ(1u, rf.u32());
    EXPECT_EQ(63u, rf.u32());
    rf.skip(8);
    EXPECT_EQ(-3, rf.i16());
    // Skips the two bytes after advance that close the 16-byte glyph record.
    rf.skip(2);
    EXPECT_EQ(Id(1, 2), rf.id());
    EXPECT_EQ(9, rf.u16());
    rf.u16();
    EXPECT_EQ(Id(1, 3), rf.id());
    rf.u16();
    EXPECT_EQ(4, rf.u16());
}

// The first half checks the listing of a pack as written; the second half zeroes the header.
TEST(PackListerTest, ListsEveryEntry) {
    PackWriter w;
    w.addFile("wave", {1});
    w.addText("hi");
    w.addTexture(3, 2, 1, {0, 0, 0, 0});
    const std::vector<uint8_t> bytes = w.build();
    std::ostringstream out;
    EXPECT_TRUE(listPack(bytes.data(), bytes.size(), out));
    const std::string text = out.str();
    EXPECT_NE(std::string::npos, text.find("3 entries"));
    EXPECT_NE(std::string::npos, text.find("ext wave"));
    EXPECT_NE(std::string::npos, text.find("inline \"hi\""));
    EXPECT_NE(std::string::npos, text.find("2x1 format 3"));

    // Without the writer's header the table ends where the first data starts.
    std::vector<uint8_t> foreign = bytes;
    // The first data (the wave file) starts at 72, so the lister infers (72 − 12) / 20 = 3
    // entries, indices 0 to 2.
    std::fill(foreign.begin(), foreign.begin() + 12, 0);
    std::ostringstream out2;
    EXPECT_TRUE(listPack(foreign.data(), foreign.size(), out2));
    EXPECT_NE(std::string::npos, out2.str().find("ext wave"));
    EXPECT_NE(std::string::npos, out2.str().find("\n    2  TEXTURE"));
    EXPECT_EQ(std::string::npos, out2.str().find("\n    3  "));
}

// Every malformed input must fail and say why in a single line, before any table is printed.
TEST(PackListerTest, WhatIsNotAWholePackGetsOneLine) {
    PackWriter w;
    w.addFile("wave", std::vector<uint8_t>(64, 7));
    w.addText("hi");
    const std::vector<uint8_t> pack = w.build();
    PackWriter past;
    // A 32-byte pack (12 + 20) whose size and offset words are stored as given (50 and 1000) and
    // so point past its end.
    past.addRawNoData(res::ENTRY_FILE, 0, 0, 50, 1000, 0);
    const std::string text = "just some text, long enough to fill a header and an entry or two";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    for (const Case& c : {
             Case{"empty", {}, "not a pack: 0 bytes"},
             Case{"text", std::vector<uint8_t>(text.begin(), text.end()), "not a pack"},
             Case{"table cut", std::vector<uint8_t>(pack.begin(), pack.begin() + 20),
                  "truncated pack: the header names 2 entries"},
             Case{"data cut", std::vector<uint8_t>(pack.begin(), pack.end() - 10),
                  "truncated pack: entry 0's data"},
             Case{"data past the end", past.build(), "truncated pack: entry 0's data"},
         }) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        EXPECT_FALSE(listPack(c.bytes.data(), c.bytes.size(), out));
        const std::string said = out.str();
        // rfind with position 0 only matches at the start, so this checks that the message begins
        // with the expected text.
        EXPECT_EQ(said.rfind(c.says, 0), 0u) << said;
        // One line, no table.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

}  // namespace
}  // namespace vosk::tools
