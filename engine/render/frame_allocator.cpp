#include "engine/render/frame_allocator.h"

#include <algorithm>

namespace vosk::vre {

namespace {
FrameAllocator gFrameAllocator;
}

FrameAllocator& FrameAllocator::instance() {
    return gFrameAllocator;
}

FrameAllocator::FrameAllocator(size_t capacity)
    : first_(new std::byte[capacity]),
      block_(first_.get()),
      capacity_(capacity),
      firstCapacity_(capacity) {}

FrameAllocator::~FrameAllocator() = default;

void* FrameAllocator::allocateInNewBlock(size_t n) {
    size_t size = std::max(n, firstCapacity_);
    overflow_.emplace_back(new std::byte[size]);
    block_ = overflow_.back().get();
    capacity_ = size;
    offset_ = n;
    return block_;
}

void FrameAllocator::reset() {
    overflow_.clear();
    block_ = first_.get();
    capacity_ = firstCapacity_;
    offset_ = 0;
}

}  // namespace vosk::vre
