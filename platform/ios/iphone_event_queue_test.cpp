/*
 * Tests IPhoneEventQueue through its public calls. Touches are fed as lists of handles made from
 * distinct addresses, and drain empties the queue into flat Seen records so whole sequences of
 * ids, types and positions can be compared. The fixture puts a 960 x 640 canvas in orientation 1
 * behind a 320 x 480 view; the mapping test builds its own canvas for each case.
 */
#include "platform/ios/iphone_event_queue.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/render/stub_canvas.h"

namespace vosk {
namespace {

// Only the logical size and the orientation matter to the queue.
using SizeCanvas = test::StubCanvas;

struct Seen {
    int type;
    int id;
    float x;
    float y;
};

// Takes the events under the queue's mutex; accelerometer events get id -1 and carry their
// interval in the y slot.
std::vector<Seen> drain(IPhoneEventQueue& queue) {
    std::vector<Seen> seen;
    MutexLock lock(queue.mutex());
    for (const auto& e : queue.takeAll()) {
        if (e->isTouch()) {
            const auto& t = static_cast<const TouchEvent&>(*e);
            seen.push_back({t.type, t.touchId, t.x, t.y});
        } else {
            const auto& a = static_cast<const AccelerometerEvent&>(*e);
            seen.push_back({a.type, -1, a.x, a.interval});
        }
    }
    return seen;
}

std::vector<int> ids(const std::vector<Seen>& seen) {
    std::vector<int> out;
    for (const Seen& s : seen)
        out.push_back(s.id);
    return out;
}

// Distinct addresses stand for the platform's touch objects.
int touchObjects[8];
IPhoneEventQueue::Touch touch(int n, float x = 0, float y = 0) {
    return {&touchObjects[n], x, y};
}

class IPhoneEventQueueTest : public ::testing::Test {
  protected:
    SizeCanvas canvas{960, 640, 1};
    IPhoneEventQueue queue{&canvas, 320, 480};
};

TEST_F(IPhoneEventQueueTest, NewTouchesTakeTheLowestFreeIds) {
    queue.touchesBegan({touch(0), touch(1)});
    EXPECT_EQ(ids(drain(queue)), (std::vector<int>{0, 1}));
    queue.touchesEnded({touch(0)});
    queue.touchesBegan({touch(2)});
    queue.touchesMoved({touch(1), touch(2)});
    // Ending touch 0 frees id 0 and touch 2 takes it, so the ended and began events both report 0;
    // then the moves report 1 for touch 1 and 0 for touch 2.
    EXPECT_EQ(ids(drain(queue)), (std::vector<int>{0, 0, 1, 0}));

    // Three down (0, 1, 2), id 1 lifted, two new ones in one call: ids 1 and 3.
    queue.touchesBegan({touch(3)});
    queue.touchesEnded({touch(1)});
    // Discards the began of touch 3 (id 2) and the ended of touch 1, so only the new pair is
    // checked.
    drain(queue);
    queue.touchesBegan({touch(4), touch(5)});
    EXPECT_EQ(ids(drain(queue)), (std::vector<int>{1, 3}));
}

TEST_F(IPhoneEventQueueTest, CancelledTouchReportsItsLastPositionAndFreesItsId) {
    queue.touchesBegan({touch(0, 10, 10)});
    queue.touchesCancelled({touch(0, 320, 0)});
    queue.touchesCancelled({touch(0, 1, 1)});  // no longer known: nothing
    queue.touchesMoved({touch(6, 1, 1)});      // never began: nothing
    std::vector<Seen> seen = drain(queue);
    // Only the began and the first cancel produce events.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].type, Event::TOUCH_CANCELLED);
    EXPECT_EQ(seen[1].id, 0);
    // In orientation 1, view (320, 0) maps to x = 960 * 0 / 480 = 0 and y = 640 * 320 / 320 = 640.
    EXPECT_EQ(seen[1].x, 0);
    EXPECT_EQ(seen[1].y, 640);
    queue.touchesBegan({touch(1)});
    // The cancelled touch's id 0 is free again.
    EXPECT_EQ(drain(queue)[0].id, 0);
}

TEST(IPhoneEventQueueMapping, EveryOrientation) {
    struct Case {
        int orientation;
        float lx, ly;
        float x, y;
    } cases[] = {
        // A 320 x 480 view; logical size 960 x 640 in landscape, 640 x 960 upright.
        {1, 320, 0, 0, 640},   {1, 0, 480, 960, 0}, {0, 0, 0, 0, 960},
        {0, 160, 480, 320, 0}, {2, 0, 0, 640, 0},   {2, 320, 240, 0, 480},
        {3, 0, 0, 960, 640},   {3, 320, 480, 0, 0}, {5, 100, 100, 0, 0},
    };
    // Orientations 1 and 3 get a landscape logical size; orientation 5 matches no case and maps to
    // (0, 0).
    for (const Case& c : cases) {
        const bool landscape = c.orientation == 1 || c.orientation == 3;
        SizeCanvas canvas(landscape ? 960 : 640, landscape ? 640 : 960, c.orientation);
        IPhoneEventQueue queue(&canvas, 320, 480);
        const Vec2<float> p = queue.logicalPosition(c.lx, c.ly);
        EXPECT_EQ(p, Vec2<float>(c.x, c.y)) << c.orientation << " " << c.lx << "," << c.ly;
    }
}

TEST_F(IPhoneEventQueueTest, AccelerometerSamplesOnlyWhileOn) {
    const float off = std::numeric_limits<float>::infinity();
    // A new queue starts with the accelerometer off.
    EXPECT_EQ(queue.accelerometerInterval(), off);
    queue.pushAcceleration(1.0, 1, 2, 3);
    EXPECT_TRUE(drain(queue).empty());

    queue.setAccelerometerInterval(0.1f);
    queue.pushAcceleration(5.0, 1, 2, 3);
    queue.pushAcceleration(5.25, 4, 5, 6);
    // Switching on again only changes the interval; the sample time runs on.
    queue.setAccelerometerInterval(0.2f);
    EXPECT_EQ(queue.accelerometerInterval(), 0.2f);
    queue.pushAcceleration(5.5, 7, 8, 9);
    std::vector<Seen> seen = drain(queue);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, Event::ACCELEROMETER);
    EXPECT_EQ(seen[0].y, 0.0f);  // first sample: no interval
    EXPECT_EQ(seen[1].y, 0.25f);
    // 5.5 - 5.25 = 0.25: changing the interval kept the previous sample time.
    EXPECT_EQ(seen[2].y, 0.25f);

    queue.setAccelerometerInterval(off);
    EXPECT_EQ(queue.accelerometerInterval(), off);
    queue.pushAcceleration(6.0, 1, 1, 1);
    EXPECT_TRUE(drain(queue).empty());
    queue.setAccelerometerInterval(0.1f);
    queue.pushAcceleration(9.0, 1, 1, 1);
    EXPECT_EQ(drain(queue)[0].y, 0.0f);  // off and on again: a fresh first sample
}

}  // namespace
}  // namespace vosk
