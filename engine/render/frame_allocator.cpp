/*
 * Holds the process-wide frame allocator and its slow paths: chaining a new block when a request
 * does not fit, and the per-frame reset that frees chained blocks and grows the first block to the
 * peak.
 */
#include "engine/render/frame_allocator.h"

#include <algorithm>

namespace vosk::vre {

FrameAllocator FrameAllocator::instance_;

FrameAllocator::FrameAllocator(size_t capacity)
    : first_(new std::byte[capacity]),
      block_(first_.get()),
      capacity_(capacity),
      firstCapacity_(capacity),
      reservedAtReset_(capacity) {}

FrameAllocator::~FrameAllocator() = default;

void* FrameAllocator::allocateInNewBlock(size_t n) {
    // Adds up the bytes used so far, so spilled_ plus offset_ stays the frame's total; the unused
    // tail of the full block is not counted.
    spilled_ += offset_;
    size_t size = std::max(n, firstCapacity_);
    overflow_.emplace_back(new std::byte[size]);
    block_ = overflow_.back().get();
    capacity_ = size;
    offset_ = n;
    return block_;
}

void FrameAllocator::reset() {
    const size_t used = spilled_ + offset_;
    peak_ = std::max(peak_, used);
    if (!overflow_.empty()) {
        overflow_.clear();
        // Everything was handed out by now and is no longer in use.
        firstCapacity_ = std::max(firstCapacity_, peak_);
        // The old first block's contents are dropped; this only happens after a frame overflowed.
        first_.reset(new std::byte[firstCapacity_]);
    }
    spilled_ = 0;
    block_ = first_.get();
    capacity_ = firstCapacity_;
    offset_ = 0;
    reservedAtReset_.store(firstCapacity_, std::memory_order_relaxed);
    peakAtReset_.store(peak_, std::memory_order_relaxed);
}

}  // namespace vosk::vre
