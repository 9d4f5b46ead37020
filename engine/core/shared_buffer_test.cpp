#include "engine/core/shared_buffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace vosk {
namespace {

TEST(SharedBufferTest, EmptyOwningBufferStillCounts) {
    SharedBuffer b(0);
    EXPECT_TRUE(b.owning());
    EXPECT_EQ(b.begin(), b.end());
    EXPECT_EQ(1, b.useCount());
}

TEST(SharedBufferTest, ViewNeverOwnsOrFrees) {
    const uint8_t bytes[4] = {1, 2, 3, 4};
    {
        SharedBuffer v = SharedBuffer::wrap(bytes, sizeof bytes);
        SharedBuffer c1(v);
        SharedBuffer c2 = c1;
        EXPECT_FALSE(c2.owning());
        EXPECT_EQ(bytes, c2.begin());
        EXPECT_EQ(4u, c2.size());
    }
    EXPECT_EQ(3, bytes[2]);
}

// Copies destroyed in every order free the block exactly once (ASan reports a double free or
// a leak otherwise).
TEST(SharedBufferTest, LastCopyFreesInAnyOrder) {
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders) {
        std::unique_ptr<SharedBuffer> bufs[3];
        bufs[0] = std::make_unique<SharedBuffer>(16);
        bufs[0]->data()[15] = 7;
        bufs[1] = std::make_unique<SharedBuffer>(*bufs[0]);
        bufs[2] = std::make_unique<SharedBuffer>(*bufs[1]);
        EXPECT_EQ(3, bufs[2]->useCount());
        for (int i : order) {
            bufs[i].reset();
        }
    }
}

TEST(SharedBufferTest, AssignmentAndReleaseKeepCountsRight) {
    SharedBuffer a(8);
    SharedBuffer b(4);
    b = a;
    EXPECT_EQ(2, a.useCount());
    b = b;
    EXPECT_EQ(2, a.useCount());
    b.release();
    EXPECT_EQ(1, a.useCount());
    EXPECT_TRUE(b.empty());
}

// Owned blocks count once however many copies share them, until the last copy goes; views
// count nothing.
TEST(SharedBufferTest, OwnedBytesFollowTheBlocksAlive) {
    const size_t before = SharedBuffer::ownedBytes();
    const uint8_t bytes[4] = {};
    {
        SharedBuffer a(1000);
        SharedBuffer copy(a);
        SharedBuffer b(24);
        const SharedBuffer view = SharedBuffer::wrap(bytes, sizeof bytes);
        EXPECT_EQ(SharedBuffer::ownedBytes() - before, 1024u);
        b = a;  // b's own block goes
        EXPECT_EQ(SharedBuffer::ownedBytes() - before, 1000u);
        a.release();
        copy.release();
        EXPECT_EQ(SharedBuffer::ownedBytes() - before, 1000u) << "b still holds it";
    }
    EXPECT_EQ(SharedBuffer::ownedBytes(), before);
}

}  // namespace
}  // namespace vosk
