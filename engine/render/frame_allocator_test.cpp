#include "engine/render/frame_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace vosk::vre {
namespace {

constexpr size_t A = FrameAllocator::kAlignment;

TEST(FrameAllocatorTest, HandsOutAdjacentAlignedBlocksAndRestartsAtReset) {
    FrameAllocator alloc(1024);
    auto* first = static_cast<std::byte*>(alloc.allocate(32));
    auto* second = static_cast<std::byte*>(alloc.allocate(28));
    auto* third = static_cast<std::byte*>(alloc.allocate(8));
    EXPECT_EQ(second, first + 32);
    // 28 bytes are rounded up so the next object is aligned for any type.
    EXPECT_EQ(third, second + ((28 + A - 1) / A) * A);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(third) % A, 0u);

    frameFree(second);
    auto* fourth = static_cast<std::byte*>(alloc.allocate(16));
    EXPECT_GT(fourth, third);  // freeing does not make memory reusable within the frame

    alloc.reset();
    EXPECT_EQ(alloc.allocate(16), first);
}

TEST(FrameAllocatorTest, ZeroBytesReturnTheCurrentPositionWithoutMoving) {
    FrameAllocator alloc(1024);
    alloc.allocate(48);
    void* zero = alloc.allocate(0);
    EXPECT_EQ(alloc.allocate(16), zero);
}

TEST(FrameAllocatorTest, FullBlockChainsAnotherWithoutMovingWhatWasHandedOut) {
    FrameAllocator alloc(64);
    auto* a = static_cast<unsigned char*>(alloc.allocate(48));
    std::memset(a, 0xAB, 48);
    auto* b = static_cast<unsigned char*>(alloc.allocate(32));  // does not fit in the rest
    EXPECT_EQ(alloc.blockCount(), 2u);
    std::memset(b, 0xCD, 32);
    // A request larger than a whole block gets a block of its own size.
    auto* big = static_cast<unsigned char*>(alloc.allocate(200));
    std::memset(big, 0xEF, 200);
    EXPECT_EQ(alloc.blockCount(), 3u);
    for (int i = 0; i < 48; ++i)
        ASSERT_EQ(a[i], 0xAB);
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(b[i], 0xCD);

    alloc.reset();
    EXPECT_EQ(alloc.blockCount(), 1u);
    EXPECT_EQ(alloc.peak(), 48u + 32u + 208u);
}

TEST(FrameAllocatorTest, FirstBlockGrowsToThePeakSoTheSameFrameFitsInOneBlock) {
    FrameAllocator alloc(64);
    auto frame = [&alloc] {
        for (int i = 0; i < 10; ++i)
            std::memset(alloc.allocate(40), i, 40);  // 48 bytes each, aligned
        return alloc.blockCount();
    };
    EXPECT_EQ(frame(), 10u);  // one per 64-byte block
    alloc.reset();
    EXPECT_EQ(alloc.capacity(), 480u);
    EXPECT_EQ(frame(), 1u);
    alloc.reset();
    // A smaller frame keeps the grown block.
    alloc.allocate(16);
    alloc.reset();
    EXPECT_EQ(alloc.capacity(), 480u);
    EXPECT_EQ(frame(), 1u);
}

TEST(FrameAllocatorTest, ProcessInstanceHasEightMebibytes) {
    EXPECT_EQ(FrameAllocator::instance().capacity(), 8u * 1024 * 1024);
}

}  // namespace
}  // namespace vosk::vre
