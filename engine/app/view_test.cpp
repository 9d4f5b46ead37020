/*
 * Exercises View alone and with LogView children. It checks where hit testing draws its edges and
 * which child wins, and conversion through chains of ancestors. It checks which children update
 * and transition according to their enabled and paused flags, and when timed calls and node
 * animations advance. It also checks how TimedCallList fires and frees entries, how parent and
 * child unlink when either dies first, and how drawing moves the transform.
 */
#include "engine/app/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_test_fixture.h"
#include "engine/scene/animator.h"
#include "engine/scene/node.h"

namespace vosk {
namespace {

using test::LogView;
using test::ViewLog;

TEST(ViewTest, HitTestOwnsTheOriginEdgesOnly) {
    View view(Rect<float>(10, 20, 30, 40), nullptr, true, true);
    struct Case {
        float x, y;
        bool hit;
    } cases[] = {
        {10, 20, true},      // bottom left corner
        {10, 59.9f, true},   // just below the top edge
        {39.9f, 20, true},   // just left of the right edge
        {40, 30, false},     // right edge
        {20, 60, false},     // top edge
        {9.9f, 30, false},   // left of the view
        {20, 19.9f, false},  // below the view
    };
    // The rect at (10, 20) of size 30 x 40 takes x in [10, 40) and y in [20, 60): the origin edges
    // belong to it and the far edges do not.
    for (const Case& c : cases) {
        EXPECT_EQ(view.hitTest(c.x, c.y) == &view, c.hit) << c.x << ", " << c.y;
    }
}

TEST(ViewTest, HitTestPrefersLastChildAndSkipsDisabled) {
    View parent(Rect<float>(100, 100, 200, 200), nullptr, true, true);
    View first(Rect<float>(0, 0, 50, 50), &parent, true, true);
    View second(Rect<float>(25, 25, 50, 50), &parent, true, true);
    // (130, 130) is (30, 30) locally: inside both children.
    EXPECT_EQ(parent.hitTest(130, 130), &second);
    // Second, added last, won above; disabling it hands the point to first, then to the parent. A
    // disabled parent returns null even though the point is inside it.
    second.disable();
    EXPECT_EQ(parent.hitTest(130, 130), &first);
    first.disable();
    EXPECT_EQ(parent.hitTest(130, 130), &parent);
    parent.disable();
    EXPECT_EQ(parent.hitTest(130, 130), nullptr);
}

TEST(ViewTest, CoordinatesThroughAncestors) {
    View root(Rect<float>(100, 50, 400, 300), nullptr, true, true);
    View mid(Rect<float>(10, 20, 100, 100), &root, true, true);
    View leaf(Rect<float>(1, 2, 10, 10), &mid, true, true);
    // The absolute position sums the origins: 100 + 10 + 1 and 50 + 20 + 2.
    EXPECT_EQ(leaf.absolutePosition(), Vec2<float>(111, 72));
    EXPECT_EQ(leaf.screenToLocal(111, 72), Vec2<float>(0, 0));
    // From root's frame, (11, 22) loses mid's (10, 20) and leaf's (1, 2); from mid's frame, (5, 5)
    // loses only leaf's (1, 2), giving (4, 3).
    EXPECT_EQ(leaf.toLocalFrom(&root, 11, 22), Vec2<float>(0, 0));
    EXPECT_EQ(leaf.toLocalFrom(&mid, 5, 5), Vec2<float>(4, 3));
}

TEST(ViewTest, UpdateAndTransitionFlags) {
    ViewLog parentLog, activeLog, pausedLog, disabledLog;
    LogView parent("parent", parentLog);
    LogView active("active", activeLog, {0, 0, 10, 10}, &parent);
    LogView paused("paused", pausedLog, {0, 0, 10, 10}, &parent);
    // The final false makes this child disabled; paused is enabled but paused.
    LogView disabled("disabled", disabledLog, {0, 0, 10, 10}, &parent, false);
    paused.pause();

    // Only the active child updates; the paused and disabled ones are skipped.
    parent.updateIfActive(0.1f, false);
    EXPECT_EQ(activeLog.updates, 1);
    EXPECT_EQ(activeLog.focusedUpdates, 0);  // focus passes down unchanged
    EXPECT_EQ(pausedLog.updates, 0);
    EXPECT_EQ(disabledLog.updates, 0);

    // The parent itself is done, but a paused child holds it back; a disabled one does not.
    EXPECT_FALSE(parent.View::transition(0.1f, true));
    paused.resume();
    EXPECT_TRUE(parent.View::transition(0.1f, true));
    active.transitionDone = false;
    EXPECT_FALSE(parent.View::transition(0.1f, true));

    // A disabled child that is not paused reports its transition done; once paused, it does not.
    EXPECT_TRUE(disabled.transitionIfActive(0.1f, true));
    disabled.pause();
    EXPECT_FALSE(disabled.transitionIfActive(0.1f, true));
}

TEST(ViewTest, TimedCallsAdvanceOnlyWhenFocusedOrTransitioning) {
    View view(Rect<float>(0, 0, 10, 10), nullptr, true, true);
    int fired = 0;
    view.callAfter(0.25f, makeFunction<void()>([&] { ++fired; }));
    view.update(0.2f, false);
    view.update(0.2f, false);
    EXPECT_EQ(fired, 0);
    // The two unfocused updates leave the 0.25 untouched; this transition uses 0.2 of it, leaving
    // 0.05, which the focused 0.1 then runs past.
    view.transition(0.2f, false);
    EXPECT_EQ(fired, 0);
    view.update(0.1f, true);
    EXPECT_EQ(fired, 1);
    // A call that has fired is removed from the list.
    EXPECT_TRUE(view.timedCalls().empty());
}

// A timed call that notes its firing and its destruction.
class NoteCall : public TimedCall {
  public:
    NoteCall(const std::string& name, float delay, int flags, std::vector<std::string>& log)
        : TimedCall(delay, flags), name_(name), log_(log) {}
    ~NoteCall() override { log_.push_back(name_ + " destroyed"); }
    // Puts remaining() in the fire line so tests can see how much time was left when the call
    // fired.
    void fire() override { log_.push_back(name_ + " fired at " + std::to_string(remaining())); }

  private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(TimedCallListTest, AdvanceFiresExpiredInListOrder) {
    std::vector<std::string> log;
    TimedCallList list;
    // The list owns a and b; kept is appended by reference and stays owned by the test.
    list.append(std::make_unique<NoteCall>("a", 0.3f, 0, log));
    NoteCall kept("kept", 1.0f, 0, log);
    list.append(kept);
    list.append(std::make_unique<NoteCall>("b", 0.2f, 0, log));
    list.advance(0.1f);
    EXPECT_TRUE(log.empty());
    // After 0.1 and then 0.25, a is at -0.05 and b at -0.15. Both fire in list order, each
    // destroyed right after it fires, while kept drops from 1.0 to 0.65 and stays in the list.
    list.advance(0.25f);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].rfind("a fired", 0), 0u);
    EXPECT_EQ(log[1], "a destroyed");
    EXPECT_EQ(log[2].rfind("b fired", 0), 0u);
    EXPECT_EQ(log[3], "b destroyed");
    EXPECT_NEAR(kept.remaining(), 0.65f, 1e-6f);
    EXPECT_EQ(list.size(), 1u);
}

TEST(TimedCallListTest, ClearFiresOnlyOwnedFireOnClearItems) {
    std::vector<std::string> log;
    {
        TimedCallList list;
        list.append(std::make_unique<NoteCall>("owned", 5, 0, log));
        list.append(std::make_unique<NoteCall>("last", 5, TimedCall::FIRE_ON_CLEAR, log));
        NoteCall kept("kept", 5, TimedCall::FIRE_ON_CLEAR, log);
        list.append(kept);
        // Clear destroys the owned calls, firing first only those flagged FIRE_ON_CLEAR; the
        // unowned kept is neither fired nor destroyed.
        list.clear();
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(log, (std::vector<std::string>{"owned destroyed", "last fired at 0.000000",
                                                 "last destroyed"}));
    }
    EXPECT_EQ(log.back(), "kept destroyed");  // only when its owner let it go
}

TEST(ViewTest, DestroyingParentOrChildFirst) {
    auto parent = std::make_unique<View>(Rect<float>(0, 0, 10, 10), nullptr, true, true);
    auto a = std::make_unique<View>(Rect<float>(0, 0, 1, 1), parent.get(), true, true);
    auto b = std::make_unique<View>(Rect<float>(0, 0, 1, 1), parent.get(), true, true);
    EXPECT_EQ(parent->children().size(), 2u);
    // Destroying a child removes it from its parent's children.
    a.reset();
    EXPECT_EQ(parent->children().size(), 1u);
    EXPECT_EQ(&parent->children().front(), b.get());
    // Destroying the parent first leaves b with no parent and unlinked.
    parent.reset();
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_FALSE(b->linked());
}

TEST(ViewTest, DrawMovesTheTransformAndDrawsVisibleChildrenInOrder) {
    vre::gl::Recording rec;
    ViewLog rootLog, aLog, bLog, hiddenLog;
    LogView root("root", rootLog, {10, 20, 100, 100});
    LogView a("a", aLog, {1, 1, 5, 5}, &root);
    LogView hidden("hidden", hiddenLog, {1, 1, 5, 5}, &root);
    LogView b("b", bLog, {1, 1, 5, 5}, &root);
    hidden.hide();
    Transform t;
    t.a = 2;
    t.d = 3;
    // Hidden is skipped, and a and b draw after root in the order they were added.
    root.drawIfVisible(Rect<float>(0, 0, 480, 320), t);
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"root draw", "a draw", "b draw"}));
    EXPECT_EQ(t.tx, 0);  // the caller's transform is left alone

    Transform direct;
    direct.a = 2;
    direct.d = 3;
    root.View::draw(Rect<float>(0, 0, 480, 320), direct);
    // View::draw moves the transform by the view's origin through its scale: 2 * 10 and 3 * 20.
    EXPECT_EQ(direct.tx, 20);
    EXPECT_EQ(direct.ty, 60);
}

// Counts the time it was given and moves its node, so drawing shows the update happened.
struct StepAnimator : Animator {
    explicit StepAnimator(float* total) : Animator(0), total(total) {}
    void update(Node& node, float dt) override {
        *total += dt;
        node.x += 1;
    }
    float* total;
};

TEST(ViewTest, NodesAnimateOnlyWhenFocusedButAlwaysInTransitions) {
    View view(Rect<float>(0, 0, 100, 100), nullptr, true, true);
    float animated = 0;
    auto node = std::make_unique<Node>(-1);
    node->addAnimation(std::make_unique<StepAnimator>(&animated));
    Node* raw = node.get();
    view.addNode(std::move(node));
    // A null node is ignored, leaving one node.
    view.addNode(nullptr);  // nothing to take over
    ASSERT_EQ(1u, view.nodes().size());

    // An unfocused update leaves the animator idle; a focused 0.5 runs it; a 0.25 transition runs
    // it even unfocused. That makes 0.75 in all and two steps of x.
    view.update(0.5f, false);
    EXPECT_EQ(0.0f, animated);
    view.update(0.5f, true);
    EXPECT_EQ(0.5f, animated);
    view.transition(0.25f, false);
    EXPECT_EQ(0.75f, animated);
    EXPECT_EQ(2.0f, raw->x);
}

}  // namespace
}  // namespace vosk
