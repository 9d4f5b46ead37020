/*
 * Checks FreeSlots at capacities around word boundaries. take() counts up from 0, a full pool
 * answers -1, freed slots come back lowest first, take() skips slots taken by index, lowest()
 * changes nothing, and reset() frees every slot.
 */
#include "engine/core/free_slots.h"

#include <gtest/gtest.h>

#include <set>

namespace vosk::test {
namespace {

TEST(FreeSlotsTest, HandsOutTheLowestFreeIndexAndRefusesWhenFull) {
    // These sizes cover an empty pool, a partial single word, exactly one word, a spill into a
    // second word, and the largest pool.
    for (int capacity : {0, 1, 63, 64, 65, 1000, FreeSlots::kMaxCapacity}) {
        FreeSlots slots(capacity);
        for (int i = 0; i < capacity; ++i)
            ASSERT_EQ(slots.take(), i) << capacity;
        EXPECT_TRUE(slots.full()) << capacity;
        EXPECT_EQ(slots.take(), -1) << capacity;
        EXPECT_EQ(slots.used(), capacity);
        if (capacity == 0)
            continue;
        // Freed slots come back lowest first, across words, whatever order they were freed in.
        const std::set<int> freed = {capacity - 1, capacity / 2, 0};
        // For capacity 65 the set is {0, 32, 64}. Releasing from highest to lowest shows that
        // take() ignores the release order.
        for (auto it = freed.rbegin(); it != freed.rend(); ++it)
            slots.release(*it);
        EXPECT_FALSE(slots.inUse(0));
        EXPECT_EQ(slots.used(), capacity - static_cast<int>(freed.size()));
        for (int i : freed)
            EXPECT_EQ(slots.take(), i) << capacity;
        EXPECT_TRUE(slots.full());
    }
}

TEST(FreeSlotsTest, ASlotTakenByIndexIsSkippedAndLowestOnlyLooks) {
    FreeSlots slots(130);
    EXPECT_EQ(slots.lowest(), 0);
    EXPECT_EQ(slots.lowest(), 0);
    for (int i : {0, 1, 2, 64, 129})
        slots.take(i);
    EXPECT_EQ(slots.used(), 5);
    EXPECT_TRUE(slots.inUse(64));
    EXPECT_EQ(slots.lowest(), 3);
    EXPECT_EQ(slots.take(), 3);
    // Filling a whole word by index clears its summary bit: the next free is in the next word.
    for (int i = 4; i < 64; ++i)
        slots.take(i);
    // Word 0 is now full, so its summary bit is clear. Slot 64 is in use, so lowest() lands on 65.
    EXPECT_EQ(slots.lowest(), 65);
    for (int i = 65; i < 129; ++i)
        slots.take(i);
    EXPECT_TRUE(slots.full());
    EXPECT_EQ(slots.lowest(), -1);
    slots.release(64);
    EXPECT_EQ(slots.lowest(), 64);
}

TEST(FreeSlotsTest, ResetFreesEverySlot) {
    FreeSlots slots(130);
    for (int i = 0; i < 100; ++i)
        slots.take();
    slots.reset();
    EXPECT_EQ(slots.used(), 0);
    EXPECT_FALSE(slots.inUse(5));
    // 130 is past the end, so inUse answers false from the range check before any bit is read.
    EXPECT_FALSE(slots.inUse(130));
    EXPECT_EQ(slots.take(), 0);
}

}  // namespace
}  // namespace vosk::test
