#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/scene/pack_entry.h"
#include "engine/scene/resource_id.h"

namespace vosk::tools {

// Little-endian, packed bytes of a record the caller composes: the data of COMPOSITION,
// ANIMATION and FONT entries, or any raw entry data.
class RecordBuilder {
  public:
    RecordBuilder& u8(uint8_t v);
    RecordBuilder& u16(uint16_t v);
    RecordBuilder& i16(int16_t v) { return u16(static_cast<uint16_t>(v)); }
    RecordBuilder& u32(uint32_t v);
    RecordBuilder& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    RecordBuilder& f32(float v);
    // Several f32 in a row (a transform, a colour, points).
    RecordBuilder& f32s(std::initializer_list<float> values) {
        for (float v : values) {
            f32(v);
        }
        return *this;
    }
    RecordBuilder& id(res::Id v) { return u32(v.value()); }
    RecordBuilder& bytes(const void* data, size_t n);
    RecordBuilder& append(const RecordBuilder& other) {
        return bytes(other.data_.data(), other.size());
    }
    // The head of an element record: kind, extra field, flags of absent fields.
    RecordBuilder& element(uint16_t kind, uint16_t extra, uint32_t flags) {
        return u16(kind).u16(extra).u32(flags);
    }
    // Overwrites the u32 at a byte position (a count known only afterwards).
    void patchU32(size_t at, uint32_t v);

    const std::vector<uint8_t>& data() const { return data_; }
    size_t size() const { return data_.size(); }

  private:
    std::vector<uint8_t> data_;
};

// One glyph of a font: its record and where its picture lies in the page(s).
struct FontGlyph {
    uint32_t code = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t advance = 0;
    uint16_t pageX = 0;
    uint16_t pageY = 0;
    uint16_t secondX = 0;  // kind 1 only
    uint16_t secondY = 0;
};

// FONT data: glyph count, glyph records (give them in increasing code order), page id and
// positions, and for kind 1 the second page and its positions.
RecordBuilder fontData(int kind, const std::vector<FontGlyph>& glyphs, res::Id page,
                       res::Id secondPage = res::Id());

// Pixels of a pixel-format code from 8-bit RGBA pixels (tight rows).
std::vector<uint8_t> convertPixels(const std::vector<uint8_t>& rgba, int formatCode);

enum class Storage { Plain, Compressed };

// Builds a pack file. Each add returns the new entry's index, its res within the pack.
// The 12 header bytes carry a magic, a version and the entry count; the engine refuses a pack
// file whose magic is wrong or whose count is more than the file holds.
class PackWriter {
  public:
    static constexpr uint32_t kMagic = 0x4B415056;  // "VPAK"
    static constexpr uint32_t kVersion = 1;

    // A whole file; the extension ("mp3", "wav", "wave", ...) gives the tag of 3 or 4 letters.
    uint16_t addFile(const std::string& extension, const std::vector<uint8_t>& bytes,
                     Storage storage = Storage::Plain);
    // A text: kept inside the entry when it has 1 to 16 bytes and inlining is allowed,
    // otherwise as data; the empty text is an entry with neither.
    uint16_t addText(const std::string& utf8, Storage storage = Storage::Plain,
                     bool allowInline = true);
    uint16_t addImage(res::Id texture, uint16_t x, uint16_t y, uint16_t width, uint16_t height);
    // Pixels in the format's layout, tight rows of width pixels; the writer pads every row to
    // four bytes and stores row 0 (t = 0, the bottom of the picture) first. Give topRowFirst
    // for pixels in picture order, top row first.
    uint16_t addTexture(int formatCode, uint16_t width, uint16_t height,
                        const std::vector<uint8_t>& pixels, Storage storage = Storage::Plain,
                        bool topRowFirst = false);
    uint16_t addComposition(uint16_t width, uint16_t height, const RecordBuilder& data,
                            Storage storage = Storage::Plain);
    uint16_t addAnimation(uint16_t width, uint16_t height, bool loop, const RecordBuilder& data,
                          Storage storage = Storage::Plain);
    uint16_t addFont(int kind, uint16_t lineHeight, uint16_t secondMetric,
                     const RecordBuilder& data, Storage storage = Storage::Plain);

    // Any entry: type, flags and the tag word as given. With data, the size and offset words
    // are filled in at build time (and the unpacked size and flag bit 15 when compressed);
    // without, the words at +4, +8 and +12 are stored as given.
    uint16_t addRaw(uint16_t type, uint16_t flags, uint32_t tag, const std::vector<uint8_t>& data,
                    Storage storage = Storage::Plain);
    uint16_t addRawNoData(uint16_t type, uint16_t flags, uint32_t word4, uint32_t word8,
                          uint32_t word12, uint32_t tag);

    size_t entryCount() const { return entries_.size(); }
    std::vector<uint8_t> build() const;
    // Writes build() to path; false when the file could not be written.
    bool write(const std::string& path) const;

  private:
    struct Entry {
        res::PackEntry head{};
        std::vector<uint8_t> data;
        bool hasData = false;
    };
    uint16_t add(Entry entry);
    static Entry withData(uint16_t type, uint16_t flags, uint32_t tag,
                          const std::vector<uint8_t>& data, Storage storage);

    std::vector<Entry> entries_;
};

}  // namespace vosk::tools
