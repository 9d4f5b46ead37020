#pragma once

#include <cstddef>
#include <cstdint>

namespace vosk::res {

// Entry types of a pack's table.
enum EntryType : uint16_t {
    ENTRY_FILE = 0,
    ENTRY_USTRING = 1,
    ENTRY_IMAGE = 2,
    ENTRY_TEXTURE = 3,
    ENTRY_COMPOSITION = 4,
    ENTRY_ANIMATION = 5,
    ENTRY_FONT = 6,
};

constexpr int kEntryTypeCount = 7;

// "FILE", "USTRING", ... by entry type; null above 6.
const char* typeName(unsigned type);

// Entry flag bits.
constexpr uint16_t FLAG_COMPRESSED = 0x8000;  // data is a zlib stream
constexpr uint16_t FLAG_LOOP = 0x4000;        // ANIMATION: the animation repeats
constexpr uint16_t INLINE_TEXT_MASK = 0x1F;   // USTRING: length of a text kept in the entry
constexpr size_t kMaxInlineText = 16;         // bytes 4..19 of the entry

constexpr size_t kPackHeaderSize = 12;
constexpr size_t kPackEntrySize = 20;

// One 20-byte record of a pack's entry table, read in place from the mapped file. It is a plain
// byte array so that it may sit at any address; the fields are decoded little-endian.
struct PackEntry {
    uint8_t bytes[kPackEntrySize];

    uint16_t u16(size_t offset) const {
        return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
    }
    uint32_t u32(size_t offset) const {
        return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
               static_cast<uint32_t>(bytes[offset + 3]) << 24;
    }

    uint16_t type() const { return u16(0); }
    uint16_t flags() const { return u16(2); }
    uint8_t lowFlags() const { return bytes[2]; }
    bool compressed() const { return (flags() & FLAG_COMPRESSED) != 0; }
    uint32_t unpackedSize() const { return u32(4); }
    uint32_t storedSize() const { return u32(8); }
    uint32_t dataOffset() const { return u32(12); }
    uint32_t tag() const { return u32(16); }
    // IMAGE: the picture's size, the TEXTURE entry it lies in, and its place there.
    uint16_t imageWidth() const { return u16(4); }
    uint16_t imageHeight() const { return u16(6); }
    uint16_t imageTextureFolder() const { return u16(8); }
    uint16_t imageTextureRes() const { return u16(10); }
    uint16_t imageX() const { return u16(12); }
    uint16_t imageY() const { return u16(14); }
    // TEXTURE pixel size, COMPOSITION / ANIMATION layout size, FONT metrics.
    uint16_t width() const { return u16(16); }
    uint16_t height() const { return u16(18); }
};
static_assert(sizeof(PackEntry) == kPackEntrySize, "entries are read in place");
static_assert(alignof(PackEntry) == 1, "entries may sit at any address");

// Bytes per pixel of a TEXTURE pixel-format code; unknown codes mean 8-bit RGBA.
int texturePixelBytes(int formatCode);
// Bytes of pixel data the upload of a TEXTURE of that size and format reads: rows padded to
// four bytes, the last row without its padding.
uint64_t textureDataSize(unsigned width, unsigned height, int formatCode);

}  // namespace vosk::res
