/*
 * Decodes fixed-width integer fields from a received buffer one after another. Each read goes
 * through take, which assembles the little-endian bytes, advances the offset, and trips a sticky
 * failure flag when the buffer is too short.
 */
#include "game/app/message_reader.h"

namespace vosk {

bool MessageReader::u8(int& out) {
    uint32_t bits = 0;
    if (!take(1, bits))
        return false;
    out = static_cast<int>(bits);
    return true;
}

bool MessageReader::i8(int& out) {
    uint32_t bits = 0;
    if (!take(1, bits))
        return false;
    // Narrowing through uint8_t and then int8_t sign-extends: byte 0xFF gives -1 here but 255
    // through u8.
    out = static_cast<int8_t>(static_cast<uint8_t>(bits));
    return true;
}

bool MessageReader::i16(int& out) {
    uint32_t bits = 0;
    if (!take(2, bits))
        return false;
    out = static_cast<int16_t>(static_cast<uint16_t>(bits));
    return true;
}

bool MessageReader::i16(float& out) {
    int value = 0;
    if (!i16(value))
        return false;
    out = static_cast<float>(value);
    return true;
}

bool MessageReader::i32(int& out) {
    uint32_t bits = 0;
    if (!take(4, bits))
        return false;
    out = static_cast<int32_t>(bits);
    return true;
}

bool MessageReader::take(int bytes, uint32_t& out) {
    // Written as bytes > length_ - offset_ so no sum can overflow. Once the flag is down, every
    // later read fails without touching the buffer.
    if (!ok_ || bytes > length_ - offset_) {
        ok_ = false;
        return false;
    }
    out = 0;
    for (int i = 0; i < bytes; ++i)
        out |= static_cast<uint32_t>(bytes_[offset_ + i]) << (8 * i);
    offset_ += bytes;
    return true;
}

}  // namespace vosk
