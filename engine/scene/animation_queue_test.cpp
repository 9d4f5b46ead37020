/*
 * Checks AnimationQueue timing on a bare node: immediate starts, length / speed * repeats, carried
 * overshoot, looped entries that block until cleared, and the replacement of a node's own track
 * and children. It then checks AnimationControl timing and speeding every track. Time moves only
 * through the node's update, which reaches the queue through its animator.
 */
#include "engine/scene/animation_queue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/render_test_fixture.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/animation_test_support.h"
#include "engine/scene/keyframe_track.h"
#include "engine/scene/node.h"

namespace vosk {
namespace {

using test::quadAnimation;

// Each animation moves x from a base to base + 10 over its length, on two tracks.
std::shared_ptr<Animation> moving(float base, float length = 1, bool loop = false) {
    return quadAnimation(length, loop, 1, {{0, base}, {length, base + 10}}, 2);
}

class AnimationQueueTest : public vre::test::RenderTest {
  protected:
    // NaN when there are no children, so any comparison with a number fails instead of passing.
    float x() { return node_.children().empty() ? NAN : node_.children().front().x; }
    float speedOfEveryTrack() {
        float speed = NAN;
        for (Node& c : node_.children()) {
            float s = keyframeTrackOf(c)->speed;
            // Every child's track must share one speed; the first child only seeds the value.
            EXPECT_TRUE(std::isnan(speed) || s == speed);
            speed = s;
        }
        return speed;
    }

    Node node_{-1};
};

TEST_F(AnimationQueueTest, APushOntoAnIdleQueueStartsAtOnceAndLastsItsRepeats) {
    AnimationQueue queue(&node_);
    queue.clear();
    queue.push(moving(0, 2), 1, 2);
    EXPECT_EQ(node_.childCount(), 2);
    EXPECT_EQ(speedOfEveryTrack(), 2);
    // Length 2 at speed 2, played once: 2 / 2 * 1 = 1 second.
    EXPECT_EQ(queue.remaining(), 1);
    queue.push(moving(100), 1, 1);
    EXPECT_EQ(queue.waiting(), 1u);

    node_.update(0.5f);
    EXPECT_EQ(x(), 5) << "two seconds of animation at speed 2 take one second";
    node_.update(0.25f);
    EXPECT_EQ(x(), 7.5f);
    // The next entry starts once the second is up; the frame shows its first pose.
    node_.update(0.25f);
    EXPECT_EQ(x(), 100);
    EXPECT_EQ(queue.waiting(), 0u);
    // The overshoot was exactly 0, so the new entry has its full second.
    EXPECT_EQ(queue.remaining(), 1);
    node_.update(0.5f);
    EXPECT_EQ(x(), 105);
}

TEST_F(AnimationQueueTest, ALoopedEntryBlocksLaterOnesUntilCleared) {
    AnimationQueue queue(&node_);
    queue.pushLooped(moving(0, 1, true), 1);
    queue.push(moving(100), 1, 1);
    for (int i = 0; i < 10; ++i)
        node_.update(0.75f);
    // Ten updates of 0.75 s never use up an infinite count, so moving(100) never starts.
    EXPECT_LT(x(), 100);
    EXPECT_EQ(queue.remaining(), std::numeric_limits<float>::infinity());
    queue.clear();
    EXPECT_EQ(queue.waiting(), 0u);
    EXPECT_EQ(queue.remaining(), 0);
    // What played runs on after the clear.
    const float before = x();
    node_.update(0.1f);
    EXPECT_NE(x(), before);
    queue.push(moving(200), 1, 1);
    EXPECT_EQ(x(), 200);
}

TEST_F(AnimationQueueTest, AnOvershootStartsSeveralEntriesInOneUpdate) {
    AnimationQueue queue(&node_);
    queue.push(moving(0), 1, 1);
    queue.push(moving(100, 0.5f), 1, 1);
    queue.push(moving(200), 1, 1);
    // The first entry's 1 s and the second's 0.5 s are used up, leaving -0.25; the third entry
    // adds 1, which gives 0.75.
    node_.update(1.75f);
    EXPECT_EQ(x(), 200);
    EXPECT_FLOAT_EQ(queue.remaining(), 0.75f);
    node_.update(1);
    // Another second takes remaining_ to -0.25 with nothing waiting, so update sets it back to 0.
    EXPECT_EQ(queue.remaining(), 0) << "idle once the queue has run dry";
    node_.update(1);
    EXPECT_EQ(queue.remaining(), 0);
}

TEST_F(AnimationQueueTest, RepeatsOfANonLoopingAnimationHoldItsLastKey) {
    AnimationQueue queue(&node_);
    queue.push(moving(0), 2, 1);
    queue.push(moving(100), 1, 1);
    node_.update(1.5f);
    // At 1.5 s into two repeats, the non-looping animation is past its length and holds its last
    // key, x = 10.
    EXPECT_EQ(x(), 10);
    node_.update(0.5f);
    EXPECT_EQ(x(), 100);
}

TEST_F(AnimationQueueTest, StartingReplacesTheNodesOwnTrackAndChildren) {
    Placement placement;
    // A node built for a track carries its own key-0 track, added before the queue.
    auto a = moving(0);
    std::unique_ptr<Node> built = a->tracks[0].instantiate(0, false, placement);
    ASSERT_TRUE(built->findAnimation(KeyframeTrack::kKey));
    built->addChild(std::make_unique<Node>(7));
    {
        AnimationQueue queue(built.get());
        queue.push(moving(50), 1, 1);
        // Starting removed the node's own key-0 track and child 7. Only the queue's animator and
        // the two new track children are left.
        EXPECT_FALSE(built->findAnimation(KeyframeTrack::kKey));
        EXPECT_EQ(built->animatorCount(), 1);
        EXPECT_EQ(built->childCount(), 2);
        EXPECT_FALSE(built->findChild(7));
        built->update(0.5f);
    }
    EXPECT_EQ(built->animatorCount(), 0) << "the queue takes its animator back";
    EXPECT_EQ(built->childCount(), 2) << "and leaves the children";
}

TEST_F(AnimationQueueTest, AnAnimationWithoutTracksLeavesAnIdleQueue) {
    AnimationQueue queue(&node_);
    queue.push(std::make_shared<Animation>(1, 1, 1, false), 1, 1);
    EXPECT_EQ(node_.childCount(), 0);
    // With no tracks the length is 0, so nothing is added and the queue stays idle. A null
    // animation below likewise leaves it idle.
    EXPECT_EQ(queue.remaining(), 0);
    queue.push(nullptr, 1, 1);
    node_.update(1);
    queue.push(moving(10), 1, 1);
    EXPECT_EQ(x(), 10);
}

TEST_F(AnimationQueueTest, ControlTimesAndSpeedsEveryTrack) {
    moving(0, 1, true)->applyAt(node_, 0, {}, Placement());
    AnimationControl control(&node_);
    EXPECT_EQ(control.length(), 1);
    control.setTime(2.25f);
    // The looping track of length 1 keeps 2.25 as 0.25, and every child is posed at once at x =
    // 2.5.
    EXPECT_EQ(control.time(), 0.25f);
    for (const Node& c : node_.children())
        EXPECT_EQ(c.x, 2.5f);
    control.setSpeed(0);
    node_.update(5);
    EXPECT_EQ(control.time(), 0.25f);
    EXPECT_EQ(speedOfEveryTrack(), 0);

    Node held(-1);
    moving(0)->applyAt(held, 0, {}, Placement());
    AnimationControl once(&held);
    once.setTime(3);
    // The non-looping track keeps 3 as given and holds its last key.
    EXPECT_EQ(once.time(), 3);
    EXPECT_EQ(held.children().front().x, 10);
}

TEST_F(AnimationQueueTest, ControlOnANodeWithoutAPlacedAnimationDoesNothing) {
    Node empty(-1);
    Node untracked(-1);
    untracked.addChild(std::make_unique<Node>(0));
    // The null node covers the early returns in every call.
    for (Node* n : {&empty, &untracked, static_cast<Node*>(nullptr)}) {
        AnimationControl control(n);
        EXPECT_EQ(control.length(), 0);
        EXPECT_EQ(control.time(), 0);
        control.setTime(1);
        control.setSpeed(2);
    }
}

}  // namespace
}  // namespace vosk
