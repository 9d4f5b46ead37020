/*
 * Writes resources in the pack format. RecordBuilder gathers little-endian record bytes, and each
 * add method turns a resource into an Entry: a fixed-size head, plus a payload for some types.
 * build lays out the header, then the whole entry table, then the payloads in entry order. Payload
 * offsets and stored sizes are filled in only by build, and add hands out indices in call order.
 * zlib compression happens when an entry is added.
 */
#include "tools/packwriter/pack_writer.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "engine/render/pixel_format.h"

namespace vosk::tools {

namespace {

// Writes the bytes low first on every host, unlike a memcpy of the value.
void put16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// compressBound gives a worst-case size; the buffer is then cut to the real length. Failure throws
// instead of returning a partial entry.
std::vector<uint8_t> deflate(const std::vector<uint8_t>& data) {
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(length);
    if (compress2(out.data(), &length, data.data(), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("zlib could not compress an entry");
    }
    out.resize(length);
    return out;
}

uint8_t luminance(const uint8_t* p) {
    // The weights sum to 256, so white maps to (255 * 256) >> 8 = 255 and black to 0.
    return static_cast<uint8_t>((p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8);
}

}  // namespace

RecordBuilder& RecordBuilder::u8(uint8_t v) {
    data_.push_back(v);
    return *this;
}

RecordBuilder& RecordBuilder::u16(uint16_t v) {
    uint8_t b[2];
    put16(b, v);
    return bytes(b, 2);
}

RecordBuilder& RecordBuilder::u32(uint32_t v) {
    uint8_t b[4];
    put32(b, v);
    return bytes(b, 4);
}

RecordBuilder& RecordBuilder::f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
}

RecordBuilder& RecordBuilder::bytes(const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    data_.insert(data_.end(), p, p + n);
    return *this;
}

void RecordBuilder::patchU32(size_t at, uint32_t v) {
    // at() checks that byte at + 3 exists, so all four bytes must already be there, or
    // std::out_of_range is thrown. Writing then starts 3 bytes back, at `at`.
    put32(&data_.at(at + 3) - 3, v);
}

// Layout: the glyph count, then 16 bytes per glyph (code, width, height, the two offsets, advance
// and a zero pad), then the page id and each glyph's page x and y in the same order. For kind 1,
// the second page id and the second positions follow.
RecordBuilder fontData(int kind, const std::vector<FontGlyph>& glyphs, res::Id page,
                       res::Id secondPage) {
    RecordBuilder r;
    r.u32(static_cast<uint32_t>(glyphs.size()));
    for (const FontGlyph& g : glyphs) {
        r.u32(g.code).u16(g.width).u16(g.height).i16(g.xOffset).i16(g.yOffset).i16(g.advance);
        r.u16(0);
    }
    r.id(page);
    for (const FontGlyph& g : glyphs) {
        r.u16(g.pageX).u16(g.pageY);
    }
    if (kind == 1) {
        r.id(secondPage);
        for (const FontGlyph& g : glyphs) {
            r.u16(g.secondX).u16(g.secondY);
        }
    }
    return r;
}

// Input is 4 bytes per texel, RGBA; a trailing partial texel is dropped. Example for 565: (255, 0,
// 0) packs to 0xF800 and is written low byte first as 00 F8. Unknown formats copy the RGBA
// unchanged.
std::vector<uint8_t> convertPixels(const std::vector<uint8_t>& rgba, int formatCode) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 4 <= rgba.size(); i += 4) {
        const uint8_t* p = &rgba[i];
        uint16_t packed;
        switch (formatCode) {
            case vre::PixelFormat::kRgb888:
                out.insert(out.end(), p, p + 3);
                break;
            case vre::PixelFormat::kRgb565:
                packed = static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3);
                out.push_back(static_cast<uint8_t>(packed));
                out.push_back(static_cast<uint8_t>(packed >> 8));
                break;
            case vre::PixelFormat::kRgba5551:
                // Only the top bit of alpha survives: alpha 128 and above gives 1.
                packed = static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 3) << 6 |
                                               (p[2] >> 3) << 1 | p[3] >> 7);
                out.push_back(static_cast<uint8_t>(packed));
                out.push_back(static_cast<uint8_t>(packed >> 8));
                break;
            case vre::PixelFormat::kAlpha8:
                out.push_back(p[3]);
                break;
            case vre::PixelFormat::kLuminance8:
                out.push_back(luminance(p));
                break;
            case vre::PixelFormat::kLuminanceAlpha88:
                out.push_back(luminance(p));
                out.push_back(p[3]);
                break;
            default:
                out.insert(out.end(), p, p + 4);
                break;
        }
    }
    return out;
}

PackWriter::Entry PackWriter::withData(uint16_t type, uint16_t flags, uint32_t tag,
                                       const std::vector<uint8_t>& data, Storage storage) {
    Entry e;
    e.hasData = true;
    // Only compressed entries get their unpacked size here. build writes the stored size and
    // offset of every payload, and the unpacked size of plain ones.
    if (storage == Storage::Compressed) {
        flags |= res::FLAG_COMPRESSED;
        put32(e.head.bytes + 4, static_cast<uint32_t>(data.size()));
        e.data = deflate(data);
    } else {
        e.data = data;
    }
    put16(e.head.bytes, type);
    put16(e.head.bytes + 2, flags);
    put32(e.head.bytes + 16, tag);
    return e;
}

uint16_t PackWriter::add(Entry entry) {
    // The check comes before the push, so the 65536th entry still gets index 65535, and any entry
    // after it throws.
    if (entries_.size() > 0xFFFF) {
        throw std::length_error("a pack holds at most 65536 entries");
    }
    entries_.push_back(std::move(entry));
    return static_cast<uint16_t>(entries_.size() - 1);
}

uint16_t PackWriter::addFile(const std::string& extension, const std::vector<uint8_t>& bytes,
                             Storage storage) {
    char ext[4] = {0, 0, 0, 0};
    // At most 4 characters are used; shorter extensions are padded with zero bytes before the tag
    // is made.
    std::memcpy(ext, extension.data(), extension.size() < 4 ? extension.size() : 4);
    const uint32_t tag = extension.size() >= 4 ? res::makeTag4(ext) : res::makeTag3(ext);
    return add(withData(res::ENTRY_FILE, 0, tag, bytes, storage));
}

uint16_t PackWriter::addText(const std::string& utf8, Storage storage, bool allowInline) {
    // Empty text becomes an entry with no payload and tag 0.
    if (utf8.empty()) {
        return addRawNoData(res::ENTRY_USTRING, 0, 0, 0, 0, 0);
    }
    // Inline only for plain storage and text that fits. The length goes into the flags and the
    // text from byte 4.
    if (allowInline && storage == Storage::Plain && utf8.size() <= res::kMaxInlineText) {
        Entry e;
        put16(e.head.bytes, res::ENTRY_USTRING);
        put16(e.head.bytes + 2, static_cast<uint16_t>(utf8.size()));
        std::memcpy(e.head.bytes + 4, utf8.data(), utf8.size());
        return add(std::move(e));
    }
    // Tag 1 marks stored text, which is what the lister checks for.
    return add(withData(res::ENTRY_USTRING, 0, 1, std::vector<uint8_t>(utf8.begin(), utf8.end()),
                        storage));
}

uint16_t PackWriter::addImage(res::Id texture, uint16_t x, uint16_t y, uint16_t width,
                              uint16_t height) {
    // Word 4 holds width and height, word 8 the texture id, and word 12 x and y, each pair with
    // the low half first.
    return addRawNoData(res::ENTRY_IMAGE, 0, width | static_cast<uint32_t>(height) << 16,
                        texture.value(), x | static_cast<uint32_t>(y) << 16, 0);
}

uint16_t PackWriter::addTexture(int formatCode, uint16_t width, uint16_t height,
                                const std::vector<uint8_t>& pixels, Storage storage,
                                bool topRowFirst) {
    // Rows are padded to a multiple of 4 bytes: a 3-texel row of 1-byte texels takes 4 bytes. With
    // topRowFirst the rows are reversed, so stored row 0 is the bottom one.
    const size_t row = static_cast<size_t>(width) * res::texturePixelBytes(formatCode);
    const size_t stride = (row + 3) & ~size_t{3};
    if (pixels.size() < row * height) {
        throw std::invalid_argument("texture pixels shorter than width x height");
    }
    std::vector<uint8_t> data(stride * height, 0);
    for (size_t r = 0; r < height; ++r) {
        const size_t from = topRowFirst ? height - 1 - r : r;
        std::memcpy(&data[r * stride], &pixels[from * row], row);
    }
    // The format code goes into the low byte of the flags, and the size into the tag word.
    return add(withData(res::ENTRY_TEXTURE, static_cast<uint16_t>(formatCode & 0xFF),
                        width | static_cast<uint32_t>(height) << 16, data, storage));
}

uint16_t PackWriter::addComposition(uint16_t width, uint16_t height, const RecordBuilder& data,
                                    Storage storage) {
    return add(withData(res::ENTRY_COMPOSITION, 0, width | static_cast<uint32_t>(height) << 16,
                        data.data(), storage));
}

uint16_t PackWriter::addAnimation(uint16_t width, uint16_t height, bool loop,
                                  const RecordBuilder& data, Storage storage) {
    return add(withData(res::ENTRY_ANIMATION, loop ? res::FLAG_LOOP : 0,
                        width | static_cast<uint32_t>(height) << 16, data.data(), storage));
}

uint16_t PackWriter::addFont(int kind, uint16_t lineHeight, uint16_t secondMetric,
                             const RecordBuilder& data, Storage storage) {
    // The kind is kept in the low byte of the flags; the line height and the second metric share
    // the tag word.
    return add(withData(res::ENTRY_FONT, static_cast<uint16_t>(kind & 0xFF),
                        lineHeight | static_cast<uint32_t>(secondMetric) << 16, data.data(),
                        storage));
}

uint16_t PackWriter::addRaw(uint16_t type, uint16_t flags, uint32_t tag,
                            const std::vector<uint8_t>& data, Storage storage) {
    return add(withData(type, flags, tag, data, storage));
}

uint16_t PackWriter::addRawNoData(uint16_t type, uint16_t flags, uint32_t word4, uint32_t word8,
                                  uint32_t word12, uint32_t tag) {
    Entry e;
    put16(e.head.bytes, type);
    put16(e.head.bytes + 2, flags);
    put32(e.head.bytes + 4, word4);
    put32(e.head.bytes + 8, word8);
    put32(e.head.bytes + 12, word12);
    put32(e.head.bytes + 16, tag);
    return add(std::move(e));
}

std::vector<uint8_t> PackWriter::build() const {
    // The header and the full table are sized up front, so each payload's offset is simply
    // out.size() at the moment it is appended.
    std::vector<uint8_t> out(res::kPackHeaderSize + res::kPackEntrySize * entries_.size());
    put32(&out[0], kMagic);
    put32(&out[4], kVersion);
    put32(&out[8], static_cast<uint32_t>(entries_.size()));
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        uint8_t* head = &out[res::kPackHeaderSize + res::kPackEntrySize * i];
        std::memcpy(head, e.head.bytes, res::kPackEntrySize);
        if (e.hasData) {
            put32(head + 8, static_cast<uint32_t>(e.data.size()));
            put32(head + 12, static_cast<uint32_t>(out.size()));
            // Compressed entries keep the unpacked size that withData wrote at byte 4.
            if (!e.head.compressed()) {
                put32(head + 4, static_cast<uint32_t>(e.data.size()));
            }
            out.insert(out.end(), e.data.begin(), e.data.end());
        }
    }
    return out;
}

// Returns the stream state after flushing. A file that could not be opened leaves the stream
// failed, so that also returns false.
bool PackWriter::write(const std::string& path) const {
    const std::vector<uint8_t> bytes = build();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file.flush());
}

}  // namespace vosk::tools
