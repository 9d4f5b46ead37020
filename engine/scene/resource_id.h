#pragma once

#include <cstdint>

namespace vosk::res {

// A resource: the number of its pack (folder) and its index in that pack. As one 32-bit value
// (inside resource data and wherever an id travels as an integer) the folder is the low half.
struct Id {
    uint16_t folder = 0xFFFF;
    uint16_t res = 0;

    // {0xFFFF, 0}: no resource set.
    constexpr Id() = default;
    constexpr Id(uint16_t folderNumber, uint16_t index) : folder(folderNumber), res(index) {}
    constexpr explicit Id(uint32_t value)
        : folder(static_cast<uint16_t>(value & 0xFFFF)), res(static_cast<uint16_t>(value >> 16)) {}

    constexpr uint32_t value() const { return folder + (static_cast<uint32_t>(res) << 16); }

    friend constexpr bool operator==(Id a, Id b) { return a.folder == b.folder && a.res == b.res; }
    friend constexpr bool operator!=(Id a, Id b) { return !(a == b); }
    friend constexpr bool operator<(Id a, Id b) {
        return a.folder != b.folder ? a.folder < b.folder : a.res < b.res;
    }
};

// Extension tags of FILE entries: the letters packed little-endian into one word.
constexpr unsigned makeTag3(const char* ext) {
    return static_cast<unsigned char>(ext[0]) | static_cast<unsigned char>(ext[1]) << 8 |
           static_cast<unsigned>(static_cast<unsigned char>(ext[2])) << 16;
}
constexpr unsigned makeTag4(const char* ext) {
    return makeTag3(ext) | static_cast<unsigned>(static_cast<unsigned char>(ext[3])) << 24;
}

}  // namespace vosk::res
