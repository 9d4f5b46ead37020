/*
 * Tests the scene node: keyed insertion and lookup among children, ownership passed in and out as
 * unique pointers, and the animated-children list each parent keeps so that update reaches only
 * branches holding an animator. Recording drawables and animators append to a shared Journal, so
 * the tests can check call order, the transforms that draw hands down, and how many objects were
 * destroyed. The draw tests trace transform composition with concrete numbers, including a
 * one-call offset and the visibility of drawables and subtrees.
 */
#include "engine/scene/node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vosk {
namespace {

// What the drawables and animators of one test did, in order.
struct Journal {
    // Names in call order; an animator entry reads name@key:milliseconds.
    std::vector<std::string> events;
    // Transforms passed to emit, one per drawable event.
    std::vector<Transform> transforms;
    // Incremented by RecordingDrawable and RecordingAnimator destructors; OneShotAnimator does not
    // count.
    int destroyed = 0;
};

class RecordingDrawable : public Drawable {
  public:
    RecordingDrawable(Journal& j, std::string name) : journal_(j), name_(std::move(name)) {}
    ~RecordingDrawable() override { ++journal_.destroyed; }
    // The SetDrawable test tells the new drawable from the old EmptyDrawable by this id.
    int typeId() const override { return 100; }
    Polygon outline(const Transform&) const override { return Polygon(); }
    void emit(const Transform& t) override {
        journal_.events.push_back(name_);
        journal_.transforms.push_back(t);
    }

  private:
    Journal& journal_;
    std::string name_;
};

class RecordingAnimator : public Animator {
  public:
    RecordingAnimator(Journal& j, std::string name, int key = 0)
        : Animator(key), journal_(j), name_(std::move(name)) {}
    ~RecordingAnimator() override { ++journal_.destroyed; }
    void update(Node& node, float dt) override {
        // dt is logged as truncated whole milliseconds: 0.016 gives 16.
        journal_.events.push_back(name_ + "@" + std::to_string(node.key) + ":" +
                                  std::to_string(static_cast<int>(dt * 1000)));
    }

  private:
    Journal& journal_;
    std::string name_;
};

// Removes and deletes itself on its first update.
class OneShotAnimator : public Animator {
  public:
    explicit OneShotAnimator(Journal& j) : Animator(7), journal_(j) {}
    void update(Node& node, float) override {
        journal_.events.push_back("once");
        // Once this returns, the discarded pointer has deleted the animator, so nothing after this
        // call may touch its members.
        node.removeAnimation(this);  // hands ownership back; dropping it deletes this
    }

  private:
    Journal& journal_;
};

std::unique_ptr<Node> node(int key) {
    return std::make_unique<Node>(key);
}

// Keys in list order, so a test can compare a whole ordering with one vector.
std::vector<int> keys(const Node::ChildList& list) {
    std::vector<int> out;
    for (const Node& n : list)
        out.push_back(n.key);
    return out;
}
std::vector<int> keys(const Node::AnimatedList& list) {
    std::vector<int> out;
    for (const Node& n : list)
        out.push_back(n.key);
    return out;
}

using Keys = std::vector<int>;
using Events = std::vector<std::string>;

// Both constructors leave drawable non-null: a key gives an EmptyDrawable with default placement,
// and a drawable gives key -1.
TEST(NodeTest, ConstructorsGiveADrawable) {
    Node keyed(5);
    EXPECT_EQ(keyed.key, 5);
    ASSERT_TRUE(keyed.drawable);
    EXPECT_EQ(keyed.drawable->typeId(), EmptyDrawable::classTypeId);
    EXPECT_EQ(keyed.x, 0);
    EXPECT_EQ(keyed.scaleY, 1);
    EXPECT_EQ(keyed.parent(), nullptr);

    Journal j;
    auto d = std::make_unique<RecordingDrawable>(j, "d");
    Drawable* raw = d.get();
    Node holding(std::move(d));
    EXPECT_EQ(holding.key, -1);
    EXPECT_EQ(holding.drawable.get(), raw);
}

// Worked order: 1, 2, then 0 at the front, 11 after key 1 and 19 before key 2 gives 0 1 11 19 2. A
// key that is not found, here 42, appends at the end for both before and after.
TEST(NodeTest, InsertionPlacesAndMissingKeysAppend) {
    Node root(0);
    root.addChild(node(1));
    root.addChild(node(2));
    root.addChildFront(node(0));
    root.addChildAfter(node(11), 1);
    root.addChildBefore(node(19), 2);
    EXPECT_EQ(keys(root.children()), (Keys{0, 1, 11, 19, 2}));
    root.addChildBefore(node(90), 42);
    root.addChildAfter(node(91), 42);
    EXPECT_EQ(keys(root.children()), (Keys{0, 1, 11, 19, 2, 90, 91}));
    EXPECT_EQ(root.childCount(), 7);
    for (const Node& c : root.children())
        EXPECT_EQ(c.parent(), &root);
}

// With two children keyed 3, findChild and removeChild(key) both take the earlier one. The removed
// node comes back with no parent, and removing a missing key, a former child or null returns empty
// without changing the list.
TEST(NodeTest, LookupAndRemovalUseTheFirstMatch) {
    Node root(0);
    auto first = node(3);
    Node* firstRaw = first.get();
    root.addChild(std::move(first));
    root.addChild(node(3));
    EXPECT_EQ(root.findChild(3), firstRaw);
    EXPECT_EQ(root.findChild(4), nullptr);

    std::unique_ptr<Node> taken = root.removeChild(3);
    EXPECT_EQ(taken.get(), firstRaw);
    EXPECT_EQ(taken->parent(), nullptr);
    EXPECT_EQ(root.childCount(), 1);
    EXPECT_NE(root.findChild(3), firstRaw);

    EXPECT_FALSE(root.removeChild(99));
    EXPECT_FALSE(root.removeChild(taken.get()));  // not a child any more
    EXPECT_FALSE(root.removeChild(nullptr));
    EXPECT_EQ(root.childCount(), 1);
}

// An animator three levels down enters each link of the chain into its parent's animated list, so
// root becomes animated; taking the animator back by key returns ownership and clears every level
// again.
TEST(NodeTest, AnimatorOnADeepLeafAnimatesTheChainAndRemovalUndoesIt) {
    Journal j;
    Node root(0);
    root.addChild(node(1));
    Node* a = root.findChild(1);
    a->addChild(node(2));
    Node* b = a->findChild(2);
    b->addChild(node(3));
    Node* leaf = b->findChild(3);
    EXPECT_FALSE(root.isAnimated());

    leaf->addAnimation(std::make_unique<RecordingAnimator>(j, "t", 4));
    EXPECT_EQ(leaf->animatorCount(), 1);
    EXPECT_EQ(keys(b->animatedChildren()), (Keys{3}));
    EXPECT_EQ(keys(a->animatedChildren()), (Keys{2}));
    EXPECT_EQ(keys(root.animatedChildren()), (Keys{1}));
    EXPECT_TRUE(root.isAnimated());

    EXPECT_EQ(leaf->findAnimation(4), &leaf->animators().front());
    EXPECT_EQ(leaf->findAnimation(5), nullptr);
    EXPECT_FALSE(leaf->removeAnimation(5));
    std::unique_ptr<Animator> back = leaf->removeAnimation(4);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->key, 4);
    EXPECT_EQ(b->animatedChildCount(), 0);
    EXPECT_EQ(a->animatedChildCount(), 0);
    EXPECT_EQ(root.animatedChildCount(), 0);
    EXPECT_FALSE(root.isAnimated());
}

// Animated children keep the same relative order as in the child list, whichever insertion call
// placed them: children 1 2 3 5 4 give animated 1 2 5 4 while 3 has no animator.
TEST(NodeTest, AnimatedChildrenKeepChildListOrder) {
    Journal j;
    Node root(0);
    auto animated = [&](int key) {
        auto n = node(key);
        n->addAnimation(std::make_unique<RecordingAnimator>(j, "a"));
        return n;
    };
    root.addChild(animated(2));
    root.addChild(node(3));
    root.addChild(animated(4));
    root.addChildFront(animated(1));
    root.addChildAfter(animated(5), 3);
    EXPECT_EQ(keys(root.children()), (Keys{1, 2, 3, 5, 4}));
    EXPECT_EQ(keys(root.animatedChildren()), (Keys{1, 2, 5, 4}));
    // A static child that gains an animator slots in at its place.
    root.findChild(3)->addAnimation(std::make_unique<RecordingAnimator>(j, "a"));
    EXPECT_EQ(keys(root.animatedChildren()), (Keys{1, 2, 3, 5, 4}));
}

// Attaching a subtree that already holds an animator marks every ancestor; detaching it unmarks
// them while the subtree keeps its own marks.
TEST(NodeTest, AddingAndRemovingAnimatedSubtreesUpdatesTheAncestors) {
    Journal j;
    Node root(0);
    root.addChild(node(1));
    Node* mid = root.findChild(1);

    auto sub = node(2);
    sub->addChild(node(3));
    sub->findChild(3)->addAnimation(std::make_unique<RecordingAnimator>(j, "a"));
    mid->addChild(std::move(sub));
    EXPECT_EQ(keys(root.animatedChildren()), (Keys{1}));
    EXPECT_EQ(keys(mid->animatedChildren()), (Keys{2}));

    std::unique_ptr<Node> out = mid->removeChild(2);
    EXPECT_FALSE(mid->isAnimated());
    EXPECT_FALSE(root.isAnimated());
    EXPECT_TRUE(out->isAnimated());

    mid->addChild(std::move(out));
    mid->addAnimation(std::make_unique<RecordingAnimator>(j, "m"));
    mid->removeChildren();
    EXPECT_EQ(keys(root.animatedChildren()), (Keys{1}));  // mid's own animator keeps it
    mid->removeAnimations();
    EXPECT_FALSE(root.isAnimated());
    // Two deletions: the sub's animator through removeChildren and mid's own through
    // removeAnimations; no recording drawable exists in this test.
    EXPECT_EQ(j.destroyed, 2);

    mid->addChild(node(4));
    mid->findChild(4)->addAnimation(std::make_unique<RecordingAnimator>(j, "a"));
    mid->removeChildren();
    EXPECT_FALSE(root.isAnimated());
}

// update walks animated children first, depth-first (leaf 21 before its parent 2), then this
// node's animators in insertion order; child 1 holds none and is never visited.
TEST(NodeTest, UpdateVisitsAnimatedChildrenFirstThenOwnAnimators) {
    Journal j;
    Node root(0);
    root.addAnimation(std::make_unique<RecordingAnimator>(j, "r1"));
    root.addAnimation(std::make_unique<RecordingAnimator>(j, "r2"));
    root.addChild(node(1));
    root.addChild(node(2));
    root.findChild(2)->addChild(node(21));
    root.findChild(2)->findChild(21)->addAnimation(std::make_unique<RecordingAnimator>(j, "leaf"));
    root.findChild(2)->addAnimation(std::make_unique<RecordingAnimator>(j, "mid"));
    root.addChild(node(3));
    root.findChild(3)->addAnimation(std::make_unique<OneShotAnimator>(j));

    root.update(0.016f);
    EXPECT_EQ(j.events, (Events{"leaf@21:16", "mid@2:16", "once", "r1@0:16", "r2@0:16"}));
    // The one-shot animator removed itself, so child 3 left the animated list and only 2 remains.
    EXPECT_EQ(keys(root.animatedChildren()), (Keys{2}));

    j.events.clear();
    Node still(0);
    still.addChild(node(1));
    still.update(1);
    EXPECT_TRUE(j.events.empty());
}

TEST(NodeTest, DrawComposesParentTranslationRotationAndScale) {
    Journal j;
    Node root(std::make_unique<RecordingDrawable>(j, "root"));
    root.x = 10;
    root.y = 20;
    root.scaleX = 2;
    root.scaleY = 3;
    auto child = std::make_unique<Node>(std::make_unique<RecordingDrawable>(j, "child"));
    child->x = 1;
    child->y = 1;
    child->rotation = 90;
    root.addChild(std::move(child));

    // M is the identity plus a translation of (5, 7), with fields given as a, b, tx, c, d, ty.
    root.draw(Transform{1, 0, 5, 0, 1, 7});
    ASSERT_EQ(j.events, (Events{"root", "child"}));
    const Transform& r = j.transforms[0];
    // A rotation of 0 gives exactly M x T x S.
    EXPECT_EQ(r.a, 2);
    EXPECT_EQ(r.b, 0);
    // tx is 5 + 10 and ty is 7 + 20; the scales 2 and 3 land on a and d.
    EXPECT_EQ(r.tx, 15);
    EXPECT_EQ(r.c, 0);
    EXPECT_EQ(r.d, 3);
    EXPECT_EQ(r.ty, 27);

    const float sn = sinf(1.5707963f);
    const float cs = cosf(1.5707963f);
    const Transform& c = j.transforms[1];
    // The parent scales the child's offset of (1, 1): tx is 15 + 2 = 17 and ty is 27 + 3 = 30.
    EXPECT_FLOAT_EQ(c.tx, 17);
    EXPECT_FLOAT_EQ(c.ty, 30);
    // The exact comparison expects the same single-precision sine and cosine of this angle,
    // multiplied by the parent scales.
    EXPECT_EQ(c.a, 2 * cs);
    EXPECT_EQ(c.b, 2 * sn);
    EXPECT_EQ(c.c, -3 * sn);
    EXPECT_EQ(c.d, 3 * cs);
    // (1, 0) in the child's frame turns to (0, -1) before the parent's scale.
    EXPECT_NEAR(c.a * 1 + c.tx, 17, 1e-5);
    EXPECT_NEAR(c.c * 1 + c.ty, 27, 1e-5);
}

// The offset joins this node's translation for one call: tx is 1 + 10 = 11 and the child inherits
// it at 111, while root.x and the next plain draw are unchanged.
TEST(NodeTest, DrawAtOffsetsOnlyThisNodeForThisCall) {
    Journal j;
    Node root(std::make_unique<RecordingDrawable>(j, "root"));
    root.x = 1;
    root.addChild(std::make_unique<Node>(std::make_unique<RecordingDrawable>(j, "child")));
    // A node built from a drawable has key -1, so this finds the only child.
    root.findChild(-1)->x = 100;
    root.drawAt(Transform(), Vec2<float>(10, 20));
    EXPECT_EQ(j.transforms[0].tx, 11);
    EXPECT_EQ(j.transforms[0].ty, 20);
    EXPECT_EQ(j.transforms[1].tx, 111);
    EXPECT_EQ(root.x, 1);
    root.draw(Transform());
    EXPECT_EQ(j.transforms[2].tx, 1);
}

// Hiding a node's drawable skips only its own emit, and its children still draw depth-first. The
// later steps show that setVisible reaches the whole subtree: turning a back on draws a and a1
// while b stays hidden.
TEST(NodeTest, HiddenDrawablesStillDrawTheirChildren) {
    Journal j;
    Node root(std::make_unique<RecordingDrawable>(j, "root"));
    root.addChild(std::make_unique<Node>(std::make_unique<RecordingDrawable>(j, "a")));
    root.addChild(std::make_unique<Node>(std::make_unique<RecordingDrawable>(j, "b")));
    root.children().front().addChild(
        std::make_unique<Node>(std::make_unique<RecordingDrawable>(j, "a1")));

    root.drawable->visible = false;
    root.draw(Transform());
    EXPECT_EQ(j.events, (Events{"a", "a1", "b"}));

    j.events.clear();
    root.setVisible(false);
    root.draw(Transform());
    EXPECT_TRUE(j.events.empty());
    root.children().front().setVisible(true);
    root.draw(Transform());
    EXPECT_EQ(j.events, (Events{"a", "a1"}));
}

TEST(NodeTest, SetDrawableHandsBackThePreviousOne) {
    Journal j;
    Node n(1);
    std::unique_ptr<Drawable> old = n.setDrawable(std::make_unique<RecordingDrawable>(j, "d"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->typeId(), EmptyDrawable::classTypeId);
    EXPECT_EQ(n.drawable->typeId(), 100);
}

// Leaving the scope must delete two animators and three drawables across both levels, 5 in all.
TEST(NodeTest, DestructionDeletesAnimatorsChildrenAndDrawables) {
    Journal j;
    {
        Node root(std::make_unique<RecordingDrawable>(j, "root"));
        root.addAnimation(std::make_unique<RecordingAnimator>(j, "a"));
        auto child = std::make_unique<Node>(std::make_unique<RecordingDrawable>(j, "c"));
        child->addAnimation(std::make_unique<RecordingAnimator>(j, "b"));
        child->addChild(std::make_unique<Node>(std::make_unique<RecordingDrawable>(j, "g")));
        root.addChild(std::move(child));
    }
    EXPECT_EQ(j.destroyed, 5);
}

}  // namespace
}  // namespace vosk
