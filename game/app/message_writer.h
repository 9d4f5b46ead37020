#pragma once

#include <cstdint>

namespace vosk {

// Writes a two-player message, little endian, into a buffer of fixed capacity. Values are cut
// to their field: an 8-bit field takes the low byte of an int, a 16-bit or 32-bit field the low
// bits of the value truncated toward zero to a whole number (NaN and infinities give 0). A
// write that does not fit is not made and marks the message as overflowed.
class MessageWriter {
  public:
    MessageWriter(uint8_t* buffer, int capacity) : buffer_(buffer), capacity_(capacity) {}

    void u8(int value);
    void i16(int value);
    void i16(float value);
    void i32(int value);
    void i32(float value);

    int length() const { return length_; }
    // A write did not fit: what was written is not a whole message.
    bool overflowed() const { return overflowed_; }

    // What the other device reads back from a 16-bit field written with the value.
    static int16_t wire16(int value);
    static int16_t wire16(float value);
    static int32_t wire32(float value);

  private:
    void put(uint32_t bits, int bytes);

    uint8_t* buffer_;
    int capacity_;
    int length_ = 0;
    bool overflowed_ = false;
};

}  // namespace vosk
