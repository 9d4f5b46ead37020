#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/shared_buffer.h"
#include "engine/scene/resource_id.h"

namespace vosk::res {

// The one cursor every resource loader reads its data through. Reads never pass the end: a
// read that does not fit gives zeros, moves the cursor to the end and marks the reader failed
// with the first reason, so a loader may read on and check ok() once at the end.
class ByteReader {
  public:
    ByteReader() = default;
    ByteReader(const uint8_t* begin, const uint8_t* end) : pos_(begin), end_(end) {}
    explicit ByteReader(const SharedBuffer& bytes) : pos_(bytes.begin()), end_(bytes.end()) {}

    bool ok() const { return error_ == nullptr; }
    // The first failure's reason; null while ok.
    const char* error() const { return error_; }
    // Marks the reader failed (the first reason is kept) and stops all further reads.
    void fail(const char* reason);

    const uint8_t* position() const { return pos_; }
    const uint8_t* end() const { return end_; }
    size_t left() const { return static_cast<size_t>(end_ - pos_); }
    bool atEnd() const { return pos_ == end_; }

    uint8_t u8();
    uint16_t u16();
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32();
    Id id() { return Id(u32()); }

    // Copies n bytes into out (zero-filled when they are not there).
    bool bytes(void* out, size_t n);
    // The next n bytes in place, or null when fewer are left.
    const uint8_t* take(size_t n);
    bool skip(size_t n) { return take(n) != nullptr || n == 0; }

    // Reads a u32 count of items, each at least minItemSize bytes; a count the bytes left
    // cannot hold fails the reader and gives 0, so callers never size memory from it.
    uint32_t count(size_t minItemSize);
    // Whether count items of itemSize bytes are left; fails the reader when not.
    bool fits(uint64_t count, size_t itemSize);

    static constexpr const char* kEndsEarly = "Resource data ends early";
    static constexpr const char* kCountTooLarge = "Resource count larger than its data";

  private:
    const uint8_t* pos_ = nullptr;
    const uint8_t* end_ = nullptr;
    const char* error_ = nullptr;
};

}  // namespace vosk::res
