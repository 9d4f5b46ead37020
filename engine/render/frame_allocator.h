#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace vosk::vre {

// Scratch memory for everything the render engine makes for one frame (draw elements and
// batches): a bump pointer, reclaimed all at once when the next frame begins. Nothing handed
// out moves before the next reset, because batches read their elements at flush; when the
// first block is full another is chained on. At reset the extra blocks are freed and, when
// there were any, the first block grows to the frame's whole use, so that a steady run of
// large frames allocates nothing after the first of them.
class FrameAllocator {
  public:
    static constexpr size_t kCapacity = 8u << 20;
    static constexpr size_t kAlignment = alignof(std::max_align_t);

    explicit FrameAllocator(size_t capacity = kCapacity);
    ~FrameAllocator();

    FrameAllocator(const FrameAllocator&) = delete;
    FrameAllocator& operator=(const FrameAllocator&) = delete;

    // The process-wide instance, made before main runs.
    static FrameAllocator& instance() { return instance_; }

    void* allocate(size_t n) {
        n = (n + kAlignment - 1) & ~(kAlignment - 1);
        if (n <= capacity_ - offset_) {
            void* p = block_ + offset_;
            offset_ += n;
            return p;
        }
        return allocateInNewBlock(n);
    }

    // Frees the chained blocks (growing the first block to the bytes the frame used when there
    // were any) and starts again from the start of the first one.
    void reset();

    size_t capacity() const { return capacity_; }
    // Bytes handed out from the current block since it was started.
    size_t offset() const { return offset_; }
    // Blocks in use: 1 until a frame overflows the first.
    size_t blockCount() const { return 1 + overflow_.size(); }
    // The most bytes one frame has used so far.
    size_t peak() const { return peak_; }
    // The first block's size and the peak as of the last reset: what a report on another
    // thread may read while frames run.
    size_t reservedAtReset() const { return reservedAtReset_.load(std::memory_order_relaxed); }
    size_t peakAtReset() const { return peakAtReset_.load(std::memory_order_relaxed); }

  private:
    static FrameAllocator instance_;

    void* allocateInNewBlock(size_t n);

    std::unique_ptr<std::byte[]> first_;
    std::vector<std::unique_ptr<std::byte[]>> overflow_;
    std::byte* block_;
    size_t capacity_;  // of the current block
    size_t firstCapacity_;
    size_t offset_ = 0;
    size_t spilled_ = 0;  // bytes used in the blocks before the current one
    size_t peak_ = 0;
    std::atomic<size_t> reservedAtReset_{0};
    std::atomic<size_t> peakAtReset_{0};
};

inline void* frameAlloc(size_t n) {
    return FrameAllocator::instance().allocate(n);
}

// Frame memory is reclaimed by the next reset only.
inline void frameFree(void*) {}

// Base for objects that live in frame memory: new takes frame memory, delete only destroys.
struct FrameObject {
    static void* operator new(size_t n) { return frameAlloc(n); }
    static void operator delete(void* p) { frameFree(p); }
};

}  // namespace vosk::vre
