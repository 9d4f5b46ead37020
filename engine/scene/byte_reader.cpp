/*
 * Implements the reader's little-endian reads. Every read goes through take, which fails the
 * reader and gives null when too few bytes remain, so the typed reads return 0.
 */
#include "engine/scene/byte_reader.h"

#include <cstring>

namespace vosk::res {

void ByteReader::fail(const char* reason) {
    if (!error_) {
        error_ = reason;
    }
    // Moving pos_ to end_ makes left() 0, so every later take fails.
    pos_ = end_;
}

const uint8_t* ByteReader::take(size_t n) {
    if (n > left()) {
        fail(kEndsEarly);
        return nullptr;
    }
    const uint8_t* at = pos_;
    pos_ += n;
    return at;
}

uint8_t ByteReader::u8() {
    const uint8_t* p = take(1);
    return p ? p[0] : 0;
}

uint16_t ByteReader::u16() {
    const uint8_t* p = take(2);
    // Little-endian: bytes 0x34 0x12 give 0x1234.
    return p ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
}

uint32_t ByteReader::u32() {
    const uint8_t* p = take(4);
    return p ? p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24 : 0;
}

float ByteReader::f32() {
    const uint32_t bits = u32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

bool ByteReader::bytes(void* out, size_t n) {
    if (n == 0) {
        return ok();
    }
    const uint8_t* p = take(n);
    if (!p) {
        std::memset(out, 0, n);
        return false;
    }
    std::memcpy(out, p, n);
    return true;
}

bool ByteReader::fits(uint64_t count, size_t itemSize) {
    // Dividing left() rather than multiplying count avoids overflow. For example, with 10 bytes
    // left and size 8, a count of 2 exceeds 1 and fails. A zero itemSize always fits.
    if (itemSize != 0 && count > left() / itemSize) {
        fail(kCountTooLarge);
        return false;
    }
    return true;
}

uint32_t ByteReader::count(size_t minItemSize) {
    const uint32_t n = u32();
    return ok() && fits(n, minItemSize) ? n : 0;
}

}  // namespace vosk::res
