#pragma once

#include <array>
#include <cstdint>

namespace vosk {

// The free slots of a fixed pool of up to 4096 entries, all free at first. take() hands out the
// lowest free index (so a pool fills and draws in the same order as a scan from the start
// would) in constant time: one bit per slot, and one summary bit per word of 64 slots that
// still has a free one. A full pool refuses at once.
class FreeSlots {
  public:
    static constexpr int kMaxCapacity = 64 * 64;

    explicit FreeSlots(int capacity);

    // The lowest free index, now in use; -1 when every slot is.
    int take();
    // The index take() would hand out, left free; -1 when every slot is in use.
    int lowest() const;
    // Marks a free slot in use (for a pool that fills a slot after deciding on it).
    void take(int index);
    // Gives back a slot in use.
    void release(int index);
    // Every slot free again.
    void reset();

    bool full() const { return summary_ == 0; }
    bool inUse(int index) const;
    int used() const { return used_; }
    int capacity() const { return capacity_; }

  private:
    int capacity_;
    int used_ = 0;
    uint64_t summary_ = 0;  // bit w: words_[w] has a free slot
    std::array<uint64_t, 64> words_{};
};

}  // namespace vosk
