#pragma once

#include <cstdint>

namespace vosk {

// Reads a received two-player message, little endian, never past its length. Each read gives
// false, reads nothing and leaves the reader failed when its field would run past the end;
// every later read then fails too. Signed fields are sign-extended.
class MessageReader {
  public:
    MessageReader(const uint8_t* bytes, int length)
        : bytes_(bytes), length_(bytes != nullptr && length > 0 ? length : 0) {}

    bool u8(int& out);
    bool i8(int& out);
    bool i16(int& out);
    bool i16(float& out);
    bool i32(int& out);

    int offset() const { return offset_; }
    bool atEnd() const { return offset_ >= length_; }
    // No read has run past the end.
    bool ok() const { return ok_; }

  private:
    // The next `bytes` bytes as an unsigned little-endian number.
    bool take(int bytes, uint32_t& out);

    const uint8_t* bytes_;
    int length_;
    int offset_ = 0;
    bool ok_ = true;
};

}  // namespace vosk
