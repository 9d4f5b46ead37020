#pragma once

#include <boost/intrusive/list.hpp>
#include <memory>

#include "engine/core/vec2.h"
#include "engine/render/drawable.h"
#include "engine/render/transform.h"
#include "engine/scene/animator.h"

namespace vosk {

struct NodeSiblingTag;
struct NodeAnimatedTag;

// An element of the scene graph: a key, a placement relative to the parent, exactly one owned
// drawable, owned children and owned animators. Next to the child list each node keeps the
// list of its children whose subtree holds an animator, so the per-frame update walks only the
// animated parts of a mostly static scene.
class Node : public boost::intrusive::list_base_hook<boost::intrusive::tag<NodeSiblingTag>>,
             public boost::intrusive::list_base_hook<boost::intrusive::tag<NodeAnimatedTag>> {
    using SiblingHook = boost::intrusive::list_base_hook<boost::intrusive::tag<NodeSiblingTag>>;
    using AnimatedHook = boost::intrusive::list_base_hook<boost::intrusive::tag<NodeAnimatedTag>>;

  public:
    using ChildList = boost::intrusive::list<Node, boost::intrusive::base_hook<SiblingHook>,
                                             boost::intrusive::constant_time_size<true>>;
    using AnimatedList = boost::intrusive::list<Node, boost::intrusive::base_hook<AnimatedHook>,
                                                boost::intrusive::constant_time_size<true>>;
    using AnimatorList =
        boost::intrusive::list<Animator, boost::intrusive::constant_time_size<true>>;

    // Takes the drawable; key -1.
    explicit Node(std::unique_ptr<Drawable> drawable);
    // With an empty drawable of its own.
    explicit Node(int key);
    // Destroys the animators, then the children, then the drawable. A node is destroyed only
    // while it has no parent.
    ~Node();

    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Children: each add takes ownership and sets the child's parent.
    void addChild(std::unique_ptr<Node> child);
    void addChildFront(std::unique_ptr<Node> child);
    // Right after (before) the first child with that key; at the end when none has it.
    void addChildAfter(std::unique_ptr<Node> child, int key);
    void addChildBefore(std::unique_ptr<Node> child, int key);
    // The first direct child with that key, or null.
    Node* findChild(int key);
    // Detaches the first child with that key (or the given child) and hands it over; empty
    // when there is none.
    std::unique_ptr<Node> removeChild(int key);
    std::unique_ptr<Node> removeChild(Node* child);
    void removeChildren();

    // Animators.
    void addAnimation(std::unique_ptr<Animator> animator);
    Animator* findAnimation(int key);
    std::unique_ptr<Animator> removeAnimation(int key);
    std::unique_ptr<Animator> removeAnimation(Animator* animator);
    void removeAnimations();
    // True when the node has animators or animated children.
    bool isAnimated() const { return !animators_.empty() || !animated_.empty(); }
    // Advances the animations of the subtree, children before their parent.
    void update(float dt);

    // Installs the drawable (never empty) and hands the previous one back.
    std::unique_ptr<Drawable> setDrawable(std::unique_ptr<Drawable> drawable);
    // Draws the subtree under the parent's transform.
    void draw(Transform parentTransform);
    // As draw, with offset added to this node's own position for this call only.
    void drawAt(Transform parentTransform, const Vec2<float>& offset);
    // The transform drawAt hands this node's drawable.
    Transform transformAt(Transform parentTransform, const Vec2<float>& offset) const;
    // Sets the visible flag of this node's drawable and of every descendant's.
    void setVisible(bool visible);

    Node* parent() const { return parent_; }
    const ChildList& children() const { return children_; }
    ChildList& children() { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // The animated children, in child-list order.
    const AnimatedList& animatedChildren() const { return animated_; }
    int animatedChildCount() const { return static_cast<int>(animated_.size()); }
    const AnimatorList& animators() const { return animators_; }
    int animatorCount() const { return static_cast<int>(animators_.size()); }

    // Caller-chosen, not unique; children are found by it.
    int key = -1;
    // Relative to the parent; rotation in degrees.
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
    // Owned; never null while the node is drawn.
    std::unique_ptr<Drawable> drawable;

  private:
    void insertChild(ChildList::iterator where, std::unique_ptr<Node> child);
    ChildList::iterator findChildIt(int key);
    // Links an animated child into this node's animated list, making this node animated in
    // its own parent first when it was not.
    void linkAnimated(Node& child);
    // Takes this node out of its parent's animated list, and each ancestor that stops being
    // animated out of its own parent's.
    void unlinkUpward();
    void drawFrom(Transform m, float px, float py);
    // The parent's transform moved to (px, py), turned and scaled by this node.
    Transform transformFrom(Transform m, float px, float py) const;

    Node* parent_ = nullptr;
    AnimatorList animators_;
    ChildList children_;
    AnimatedList animated_;
};

}  // namespace vosk
