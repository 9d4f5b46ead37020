/*
 * Implements the scene node on intrusive lists: one holds the owned children, one the owned
 * animators, and a second list per node threads through only those children whose subtree holds an
 * animator. Every add or remove of a child or animator keeps that second list right up the
 * ancestor chain. linkAnimated climbs while ancestors were not yet animated, and unlinkUpward
 * climbs while ancestors stop being animated. update walks only those lists, while draw composes
 * each node's transform onto its parent's and recurses through every child. Ownership comes in by
 * releasing a unique_ptr and goes back out by wrapping the raw pointer again.
 */
#include "engine/scene/node.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace vosk {

Node::Node(std::unique_ptr<Drawable> d) : drawable(std::move(d)) {}

Node::Node(int k) : key(k), drawable(std::make_unique<EmptyDrawable>()) {}

// With no parent, neither call unlinks upward. Both only delete the owned animators and children,
// which the intrusive lists never delete themselves.
Node::~Node() {
    removeAnimations();
    removeChildren();
}

void Node::insertChild(ChildList::iterator where, std::unique_ptr<Node> child) {
    // The intrusive list does not own or delete. From here on, removeChild hands the node back,
    // and removeChildren deletes it.
    Node& c = *child.release();
    children_.insert(where, c);
    c.parent_ = this;
    // A child that already has animators or animated children joins this node's animated list,
    // which may in turn link this node into its own parent's list.
    if (c.isAnimated())
        linkAnimated(c);
}

Node::ChildList::iterator Node::findChildIt(int k) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->key == k)
            return it;
    }
    return children_.end();
}

void Node::addChild(std::unique_ptr<Node> child) {
    insertChild(children_.end(), std::move(child));
}

void Node::addChildFront(std::unique_ptr<Node> child) {
    insertChild(children_.begin(), std::move(child));
}

void Node::addChildAfter(std::unique_ptr<Node> child, int k) {
    auto it = findChildIt(k);
    // When no child has the key, the iterator stays at end(), so the child goes last.
    if (it != children_.end())
        ++it;
    insertChild(it, std::move(child));
}

void Node::addChildBefore(std::unique_ptr<Node> child, int k) {
    // findChildIt returns end() for a missing key, which appends the child.
    insertChild(findChildIt(k), std::move(child));
}

Node* Node::findChild(int k) {
    auto it = findChildIt(k);
    return it == children_.end() ? nullptr : &*it;
}

std::unique_ptr<Node> Node::removeChild(int k) {
    auto it = findChildIt(k);
    return it == children_.end() ? nullptr : removeChild(&*it);
}

std::unique_ptr<Node> Node::removeChild(Node* child) {
    if (!child || child->parent_ != this)
        return nullptr;
    if (child->isAnimated()) {
        // If this was the last animated entry and this node has no animators, this node also
        // leaves its parent's animated list, and so on up the chain.
        animated_.erase(animated_.iterator_to(*child));
        if (parent_ && !isAnimated())
            unlinkUpward();
    }
    children_.erase(children_.iterator_to(*child));
    child->parent_ = nullptr;
    return std::unique_ptr<Node>(child);
}

void Node::removeChildren() {
    // Read before clearing. Afterwards isAnimated reflects only the animators, which tells whether
    // this node must leave its parent's list.
    bool wasLinked = parent_ && isAnimated();
    animated_.clear();
    while (!children_.empty()) {
        Node& c = children_.front();
        children_.pop_front();
        c.parent_ = nullptr;
        delete &c;
    }
    // While animators remain, the node stays linked in its parent.
    if (wasLinked && animators_.empty())
        unlinkUpward();
}

void Node::linkAnimated(Node& child) {
    // The parent side is linked first, recursively, up to the first ancestor that was already
    // animated.
    if (parent_ && !isAnimated())
        parent_->linkAnimated(*this);
    // Keep the animated list in child-list order: before the next animated sibling.
    auto it = children_.iterator_to(child);
    // For example, with children A, B (animated) and C, linking A scans forward, finds B and
    // inserts A before it. When no later animated sibling exists, the child is appended.
    for (++it; it != children_.end(); ++it) {
        if (it->isAnimated()) {
            animated_.insert(animated_.iterator_to(*it), child);
            return;
        }
    }
    animated_.push_back(child);
}

void Node::unlinkUpward() {
    Node* node = this;
    Node* p = parent_;
    // This node is always erased from its parent's list. The climb then continues only while the
    // parent has a parent and has just stopped being animated.
    p->animated_.erase(p->animated_.iterator_to(*node));
    while (p->parent_ && !p->isAnimated()) {
        node = p;
        p = p->parent_;
        p->animated_.erase(p->animated_.iterator_to(*node));
    }
}

void Node::addAnimation(std::unique_ptr<Animator> animator) {
    // The check runs before the push, while isAnimated still tells whether this node was already
    // in its parent's list.
    if (parent_ && !isAnimated())
        parent_->linkAnimated(*this);
    animators_.push_back(*animator.release());
}

Animator* Node::findAnimation(int k) {
    for (Animator& a : animators_) {
        if (a.key == k)
            return &a;
    }
    return nullptr;
}

std::unique_ptr<Animator> Node::removeAnimation(int k) {
    return removeAnimation(findAnimation(k));
}

std::unique_ptr<Animator> Node::removeAnimation(Animator* animator) {
    if (!animator)
        return nullptr;
    // Only animators of this node may be unlinked here.
    auto it = animators_.begin();
    // A linear search confirms the animator belongs to this node. A foreign pointer yields null
    // and is left untouched.
    while (it != animators_.end() && &*it != animator)
        ++it;
    if (it == animators_.end())
        return nullptr;
    animators_.erase(it);
    // The animator is erased first, so isAnimated is false only if it was the last animator and no
    // animated children remain.
    if (parent_ && !isAnimated())
        unlinkUpward();
    return std::unique_ptr<Animator>(animator);
}

void Node::removeAnimations() {
    bool wasLinked = parent_ && isAnimated();
    while (!animators_.empty()) {
        Animator& a = animators_.front();
        animators_.pop_front();
        delete &a;
    }
    // The node stays linked when animated children remain.
    if (wasLinked && animated_.empty())
        unlinkUpward();
}

void Node::update(float dt) {
    // The iterator advances before each call, so the current entry may leave the list during its
    // own update without breaking the walk.
    for (auto it = animated_.begin(); it != animated_.end();) {
        Node& child = *it++;
        child.update(dt);
    }
    for (auto it = animators_.begin(); it != animators_.end();) {
        Animator& a = *it++;
        a.update(*this, dt);
    }
}

std::unique_ptr<Drawable> Node::setDrawable(std::unique_ptr<Drawable> d) {
    assert(d && "a node always has a drawable");
    // After the swap, d holds the previous drawable, which goes back to the caller.
    std::swap(drawable, d);
    return d;
}

void Node::draw(Transform parentTransform) {
    drawFrom(parentTransform, x, y);
}

void Node::drawAt(Transform parentTransform, const Vec2<float>& offset) {
    drawFrom(parentTransform, x + offset.x, y + offset.y);
}

Transform Node::transformAt(Transform parentTransform, const Vec2<float>& offset) const {
    return transformFrom(parentTransform, x + offset.x, y + offset.y);
}

Transform Node::transformFrom(Transform m, float px, float py) const {
    // The position is mapped through the parent's linear part. For example, a parent scale of 2 (a
    // = d = 2) with px = 3 adds 6 to tx.
    m.tx += m.a * px + m.b * py;
    m.ty += m.c * px + m.d * py;
    float sn = 0;
    float cs = 1;
    // Zero rotation skips the trigonometry and keeps sin 0 and cos 1.
    if (rotation != 0) {
        // The product is taken in double and rounded once, so 90 degrees is 1.5707963f.
        auto r = static_cast<float>(rotation * 0.017453292);
        sn = sinf(r);
        cs = cosf(r);
    }
    float a = m.a * cs - m.b * sn;
    float b = m.a * sn + m.b * cs;
    float c = m.c * cs - m.d * sn;
    float d = m.c * sn + m.d * cs;
    // Scale comes after rotation, on the node's own axes. scaleX multiplies the first column (a,
    // c), and scaleY the second (b, d).
    m.a = a * scaleX;
    m.c = c * scaleX;
    m.b = b * scaleY;
    m.d = d * scaleY;
    return m;
}

void Node::drawFrom(Transform m, float px, float py) {
    m = transformFrom(m, px, py);
    // A hidden drawable skips only its own emit. The children are still drawn under the composed
    // transform.
    if (drawable->visible)
        drawable->emit(m);
    for (Node& child : children_)
        child.draw(m);
}

void Node::setVisible(bool v) {
    drawable->visible = v;
    for (Node& child : children_)
        child.setVisible(v);
}

}  // namespace vosk
