#include "engine/core/shared_buffer.h"

#include <atomic>
#include <cstring>

namespace vosk {

namespace {

// Blocks are made and let go on the loading thread as well as on the frame thread.
std::atomic<size_t> liveOwnedBytes{0};

}  // namespace

SharedBuffer::SharedBuffer(size_t size) {
    // Count and bytes in one block; begin sits right behind the four-byte count.
    uint8_t* block = new uint8_t[size + 4];
    count_ = reinterpret_cast<int32_t*>(block);
    *count_ = 1;
    begin_ = block + 4;
    end_ = begin_ + size;
    liveOwnedBytes += size;
}

SharedBuffer::SharedBuffer(const SharedBuffer& other)
    : begin_(other.begin_), end_(other.end_), count_(other.count_) {
    if (count_) {
        ++*count_;
    }
}

SharedBuffer& SharedBuffer::operator=(const SharedBuffer& other) {
    if (this != &other) {
        if (other.count_) {
            ++*other.count_;
        }
        drop();
        begin_ = other.begin_;
        end_ = other.end_;
        count_ = other.count_;
    }
    return *this;
}

SharedBuffer::~SharedBuffer() {
    drop();
}

SharedBuffer SharedBuffer::wrap(const uint8_t* data, size_t length) {
    SharedBuffer b;
    b.begin_ = const_cast<uint8_t*>(data);
    b.end_ = b.begin_ + length;
    return b;
}

void SharedBuffer::release() {
    drop();
    begin_ = end_ = nullptr;
}

size_t SharedBuffer::ownedBytes() {
    return liveOwnedBytes;
}

void SharedBuffer::drop() {
    if (count_ && --*count_ == 0) {
        liveOwnedBytes -= size();
        delete[] reinterpret_cast<uint8_t*>(count_);
    }
    count_ = nullptr;
}

}  // namespace vosk
