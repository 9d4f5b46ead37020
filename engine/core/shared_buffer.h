#pragma once

#include <cstddef>
#include <cstdint>

namespace vosk {

// The bytes of one pack entry: a view into a mapped pack file, or an owned block shared by
// reference count among copies. An owned block keeps its count in the four bytes in front of
// begin. Copies are used on one thread; the count is not atomic.
class SharedBuffer {
  public:
    SharedBuffer() = default;
    // An owning buffer of size bytes (contents uninitialised), count 1.
    explicit SharedBuffer(size_t size);
    SharedBuffer(const SharedBuffer& other);
    SharedBuffer& operator=(const SharedBuffer& other);
    ~SharedBuffer();

    // A non-owning view of [data, data + length); the memory must outlive every copy.
    static SharedBuffer wrap(const uint8_t* data, size_t length);

    // Drops this buffer's share of an owned block (the same as destruction, early).
    void release();

    const uint8_t* begin() const { return begin_; }
    const uint8_t* end() const { return end_; }
    uint8_t* data() { return begin_; }
    size_t size() const { return static_cast<size_t>(end_ - begin_); }
    bool empty() const { return begin_ == end_; }
    bool owning() const { return count_ != nullptr; }
    // The shared count of an owned block; 0 for a view.
    int32_t useCount() const { return count_ ? *count_ : 0; }
    // Bytes of every owned block alive (inflated pack entries among them), for memory reports.
    static size_t ownedBytes();

  private:
    void drop();

    uint8_t* begin_ = nullptr;
    uint8_t* end_ = nullptr;
    int32_t* count_ = nullptr;
};

}  // namespace vosk
