#include "platform/ios/crc32.h"

#include <zlib.h>

#include <array>

namespace vosk {

namespace {

std::array<uint32_t, 256> tableFor(uint32_t polynomial) {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) != 0 ? polynomial ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

}  // namespace

uint32_t crc32(const void* bytes, size_t size) {
    return crc32WithSeed(bytes, size, kCrc32Seed, kCrc32Polynomial);
}

uint32_t crc32WithSeed(const void* bytes, size_t size, uint32_t seed) {
    return crc32WithSeed(bytes, size, seed, kCrc32Polynomial);
}

uint32_t crc32UsingPolynomial(const void* bytes, size_t size, uint32_t polynomial) {
    return crc32WithSeed(bytes, size, kCrc32Seed, polynomial);
}

uint32_t crc32WithSeed(const void* bytes, size_t size, uint32_t seed, uint32_t polynomial) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    if (size == 0)
        return ~seed;  // zlib answers its own starting value for no bytes, whatever the seed
    if (polynomial == kCrc32Polynomial) {
        // zlib inverts on the way in and out, so its starting value is the inverted seed.
        return static_cast<uint32_t>(::crc32_z(~seed, p, size));
    }
    const std::array<uint32_t, 256> table = tableFor(polynomial);
    uint32_t c = seed;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ p[i]) & 0xFFu] ^ (c >> 8);
    return ~c;
}

}  // namespace vosk
