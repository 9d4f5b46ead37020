/*
 * Tracks free slots in a two-level bitmap: a set bit in words_ means free, and summary_ marks the
 * words that still hold one. take() reaches the lowest free index with two count-trailing-zeros
 * steps. take(index) and release() flip single bits and keep summary_ and used_ in step.
 */
#include "engine/core/free_slots.h"

#include <cassert>
#include <cstddef>

namespace vosk {

namespace {

constexpr uint64_t bit(int i) {
    return uint64_t{1} << i;
}

}  // namespace

FreeSlots::FreeSlots(int capacity) : capacity_(capacity) {
    assert(capacity >= 0 && capacity <= kMaxCapacity);
    reset();
}

void FreeSlots::reset() {
    words_.fill(0);
    summary_ = 0;
    used_ = 0;
    // For capacity 130, words 0 and 1 become all ones, word 2 gets bit(2) - 1 = 0b11, and summary_
    // = 0b111. Bits past the capacity stay 0, so take() never hands them out.
    for (int w = 0; w * 64 < capacity_; ++w) {
        const int n = capacity_ - w * 64;
        // The n >= 64 branch avoids shifting by 64, which bit(64) would need for a full word.
        words_[static_cast<size_t>(w)] = n >= 64 ? ~uint64_t{0} : bit(n) - 1;
        summary_ |= bit(w);
    }
}

int FreeSlots::take() {
    // The check also keeps __builtin_ctzll away from 0, where its result is undefined.
    if (summary_ == 0)
        return -1;
    const int w = __builtin_ctzll(summary_);
    uint64_t& word = words_[static_cast<size_t>(w)];
    const int b = __builtin_ctzll(word);
    // Clears only the lowest set bit, the slot b just handed out.
    word &= word - 1;
    if (word == 0)
        summary_ &= ~bit(w);
    ++used_;
    return w * 64 + b;
}

int FreeSlots::lowest() const {
    if (summary_ == 0)
        return -1;
    const int w = __builtin_ctzll(summary_);
    return w * 64 + __builtin_ctzll(words_[static_cast<size_t>(w)]);
}

void FreeSlots::take(int index) {
    assert(index >= 0 && index < capacity_ && !inUse(index));
    const int w = index / 64;
    uint64_t& word = words_[static_cast<size_t>(w)];
    word &= ~bit(index % 64);
    if (word == 0)
        summary_ &= ~bit(w);
    ++used_;
}

void FreeSlots::release(int index) {
    assert(inUse(index));
    const int w = index / 64;
    words_[static_cast<size_t>(w)] |= bit(index % 64);
    summary_ |= bit(w);
    --used_;
}

bool FreeSlots::inUse(int index) const {
    if (index < 0 || index >= capacity_)
        return false;
    return (words_[static_cast<size_t>(index / 64)] & bit(index % 64)) == 0;
}

}  // namespace vosk
