/*
 * Encodes integer and float fields little endian into a caller's fixed buffer. Each typed write
 * reduces its value to the field's low bits and hands them to put. The static wire helpers compute
 * the same reduction, so a sender can predict what the receiver decodes.
 */
#include "game/app/message_writer.h"

#include <cmath>

namespace vosk {

namespace {

// The low `bits` bits of value truncated toward zero, as an unsigned number. fmod is exact, so
// this holds for every finite float, however large.
uint32_t lowBits(double value, int bits) {
    if (!std::isfinite(value))
        return 0;
    // For example, -1.5 into 16 bits: trunc gives -1, fmod keeps -1, adding 65536 gives 65535,
    // which wire16 reads back as -1.
    const double modulus = std::ldexp(1.0, bits);
    double rest = std::fmod(std::trunc(value), modulus);
    if (rest < 0)
        rest += modulus;
    return static_cast<uint32_t>(rest);
}

}  // namespace

void MessageWriter::u8(int value) {
    put(static_cast<uint32_t>(value) & 0xFFu, 1);
}

void MessageWriter::i16(int value) {
    put(static_cast<uint32_t>(value) & 0xFFFFu, 2);
}

void MessageWriter::i16(float value) {
    put(lowBits(value, 16), 2);
}

void MessageWriter::i32(int value) {
    put(static_cast<uint32_t>(value), 4);
}

void MessageWriter::i32(float value) {
    put(lowBits(value, 32), 4);
}

int16_t MessageWriter::wire16(int value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}

int16_t MessageWriter::wire16(float value) {
    return static_cast<int16_t>(static_cast<uint16_t>(lowBits(value, 16)));
}

int32_t MessageWriter::wire32(float value) {
    return static_cast<int32_t>(lowBits(value, 32));
}

void MessageWriter::put(uint32_t bits, int bytes) {
    // A rejected write sets the flag, and every later write is dropped too, so fields after the
    // first failure never land after a gap.
    if (overflowed_ || length_ + bytes > capacity_) {
        overflowed_ = true;
        return;
    }
    for (int i = 0; i < bytes; ++i)
        buffer_[length_++] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace vosk
