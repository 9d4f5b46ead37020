/*
 * Keeps a tree of views in intrusive lists. A child links into its parent's children when built
 * and unlinks when destroyed, and a parent's destructor unlinks the children left without
 * destroying them. update, transition, draw and hitTest recurse into the children. Timed calls and
 * animated nodes advance only on focused updates, but on every transition step. Each rectangle's
 * origin is relative to the parent's origin.
 */
#include "engine/app/view.h"

#include "engine/app/app.h"

namespace vosk {

View::View(const Rect<float>& rect, View* parent, bool enabled, bool visible)
    : rect_(rect), parent_(parent), enabled_(enabled), visible_(visible) {
    if (parent_)
        parent_->children_.push_back(*this);
}

View::~View() {
    if (parent_) {
        // The children list keeps a count, so the view is taken out through the list, not by its
        // hook.
        parent_->children_.erase(parent_->children_.iterator_to(*this));
        parent_ = nullptr;
    }
    // A view outliving its App has no touch mapping left to clear.
    if (App* app = App::instance())
        app->forgetView(this);
    // In the base destructor, a FIRE_ON_CLEAR call fires after the subclass part is already gone.
    timedCalls_.clear();
    while (!children_.empty()) {
        View& child = children_.front();
        children_.pop_front();
        // Cleared so the child's own destructor does not reach back into this view.
        child.parent_ = nullptr;
    }
}

void View::update(float dt, bool focused) {
    if (focused)
        timedCalls_.advance(dt);
    // Children update whether or not the view is focused, and receive the same flag.
    for (View& child : children_) {
        if (child.active())
            child.update(dt, focused);
    }
    if (focused)
        updateAnimatedNodes(dt);
}

void View::updateAnimatedNodes(float dt) {
    for (const std::unique_ptr<Node>& node : nodes_) {
        if (node->isAnimated())
            node->update(dt);
    }
}

void View::addNode(std::unique_ptr<Node> node) {
    if (node)
        nodes_.push_back(std::move(node));
}

std::unique_ptr<Node> View::removeNode(Node* node) {
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
        if (it->get() == node) {
            std::unique_ptr<Node> taken = std::move(*it);
            nodes_.erase(it);
            return taken;
        }
    }
    return nullptr;
}

bool View::transition(float dt, bool focused) {
    timedCalls_.advance(dt);
    bool done = true;
    for (View& child : children_) {
        if (child.active()) {
            if (!child.transition(dt, focused))
                done = false;
        } else if (child.paused_) {
            done = false;
        }
    }
    updateAnimatedNodes(dt);
    return done;
}

void View::draw(Rect<float> clip, Transform& t) {
    clip.origin = toLocal(clip.origin.x, clip.origin.y);
    const float ox = rect_.origin.x;
    const float oy = rect_.origin.y;
    // Moves the translation through t's linear part: with a = d = 1 and b = c = 0, an origin (10,
    // 20) adds 10 to tx and 20 to ty.
    t.tx += t.a * ox + t.b * oy;
    t.ty += t.c * ox + t.d * oy;
    for (const std::unique_ptr<Node>& node : nodes_)
        node->draw(t);
    for (View& child : children_) {
        if (child.visible_ && !child.paused_) {
            // Each child gets its own copy, so one child's origin is not added to its siblings'.
            Transform copy = t;
            child.draw(clip, copy);
        }
    }
}

bool View::drawOffscreen(Rect<float>, Transform&) {
    return false;
}

View* View::hitTest(float x, float y) {
    if (!enabled_)
        return nullptr;
    // The left and bottom edges (origin side) belong to the view, the far edges do not.
    if (!(x >= rect_.origin.x && y >= rect_.origin.y && x - rect_.origin.x < rect_.size.x &&
          y - rect_.origin.y < rect_.size.y)) {
        return nullptr;
    }
    const Vec2<float> local = toLocal(x, y);
    // Back to front, so the child drawn last, on top, gets the point first.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (View* hit = it->hitTest(local.x, local.y))
            return hit;
    }
    return this;
}

void View::touchBegan(int, float, float) {}
void View::touchMoved(int, float, float) {}
void View::touchEnded(int, float, float) {}
void View::touchCancelled(int, float, float) {}
bool View::accelerate(float, float, float, float) {
    return false;
}
void View::enable() {
    enabled_ = true;
}
void View::disable() {
    enabled_ = false;
}
void View::show() {
    visible_ = true;
}
void View::hide() {
    visible_ = false;
}
void View::soundVolumeChanged(float) {}
void View::pause() {
    paused_ = true;
}
void View::resume() {
    paused_ = false;
}
void View::onQuit() {}
void View::setRect(const Rect<float>& rect) {
    rect_ = rect;
}
void View::setPosition(float x, float y) {
    rect_.origin = Vec2<float>(x, y);
}

Vec2<float> View::toParent(float x, float y) {
    return Vec2<float>(x + rect_.origin.x, y + rect_.origin.y);
}

Vec2<float> View::toLocal(float x, float y) {
    return Vec2<float>(x - rect_.origin.x, y - rect_.origin.y);
}

void View::updateIfActive(float dt, bool focused) {
    if (active())
        update(dt, focused);
}

bool View::transitionIfActive(float dt, bool focused) {
    if (paused_)
        return false;
    if (!enabled_)
        return true;
    return transition(dt, focused);
}

void View::drawIfVisible(const Rect<float>& clip, const Transform& t) {
    if (visible_ && !paused_) {
        Transform copy = t;
        draw(clip, copy);
    }
}

bool View::drawOffscreenIfVisible(const Rect<float>& clip, const Transform& t) {
    if (!visible_ || paused_)
        return false;
    Transform copy = t;
    return drawOffscreen(clip, copy);
}

Vec2<float> View::absolutePosition() {
    Vec2<float> p = rect_.origin;
    // Each ancestor adds its origin: a view at (5, 5) in a parent at (100, 0) on the stack is at
    // (105, 5).
    for (View* a = parent_; a; a = a->parent_)
        p = a->toParent(p.x, p.y);
    return p;
}

Vec2<float> View::toLocalFrom(View* ancestor, float x, float y) {
    const Vec2<float> p =
        (parent_ && parent_ != ancestor) ? parent_->toLocalFrom(ancestor, x, y) : Vec2<float>(x, y);
    return toLocal(p.x, p.y);
}

void View::callAfter(float delay, Function<void()> call, int flags) {
    timedCalls_.append(std::make_unique<FunctionTimedCall>(delay, flags, std::move(call)));
}

}  // namespace vosk
