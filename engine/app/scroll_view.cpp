#include "engine/app/scroll_view.h"

#include <cmath>

#include "engine/render/engine.h"

namespace vosk {

namespace {

// Start of content of length `length` along one axis of a view spanning [lo, lo + span]:
// `align` places short content (0 leaves it), long content is kept over the whole span.
float clampAxis(float start, float length, float lo, float span, int align) {
    if (length < span) {
        switch (align) {
            case 1:
                return lo;
            case 2:
                return lo + span * 0.5f - length * 0.5f;
            case 3:
                return lo + span - length;
            default:
                return start;
        }
    }
    if (start > lo)
        return lo;
    if (start + length < lo + span)
        return lo + span - length;
    return start;
}

}  // namespace

ScrollView::ScrollView(const Rect<float>& rect, const Rect<float>& content, int flags,
                       int alignment, View* parent)
    : View(rect, parent, true, true),
      content_(content),
      flags_(flags),
      target_(this),
      alignment_(alignment) {}

ScrollView::~ScrollView() = default;

void ScrollView::update(float dt, bool focused) {
    View::update(dt, focused);
}

void ScrollView::setRect(const Rect<float>& rect) {
    View::setRect(rect);
    clampContent();
}

void ScrollView::setContentRect(const Rect<float>& content) {
    content_ = content;
    clampContent();
}

void ScrollView::clampContent() {
    const Rect<float>& r = rect();
    // Bits 2-3 give 1 left, 2 centre, 3 right; bits 0-1 count from the far (top) edge, so
    // they are turned around onto the same near-to-far scale.
    static const int kVertical[4] = {0, 3, 2, 1};
    const int h = (alignment_ >> 2) & 3;
    const int v = kVertical[alignment_ & 3];
    const float x0 =
        clampAxis(r.origin.x + content_.origin.x, content_.size.x, r.origin.x, r.size.x, h);
    const float y0 =
        clampAxis(r.origin.y + content_.origin.y, content_.size.y, r.origin.y, r.size.y, v);
    content_.origin.x = x0 - r.origin.x;
    content_.origin.y = y0 - r.origin.y;
}

Vec2<float> ScrollView::toParent(float x, float y) {
    const Rect<float>& r = rect();
    return Vec2<float>(x + content_.origin.x + r.origin.x, y + content_.origin.y + r.origin.y);
}

Vec2<float> ScrollView::toLocal(float x, float y) {
    const Rect<float>& r = rect();
    return Vec2<float>(x - r.origin.x - content_.origin.x, y - r.origin.y - content_.origin.y);
}

View* ScrollView::hitTest(float x, float y) {
    View* hit = View::hitTest(x, y);
    if (hit && (flags_ & kPassTouches) && !touch_.active()) {
        target_ = hit;
        return this;
    }
    return hit;
}

void ScrollView::touchBegan(int id, float x, float y) {
    if (!touch_.take(id, x, y))
        return;
    dragging_ = true;
    if (target_ != this) {
        const Vec2<float> p = target_->toLocalFrom(this, x, y);
        dragging_ = false;
        target_->touchBegan(id, p.x, p.y);
    }
}

void ScrollView::touchMoved(int id, float x, float y) {
    if (!touch_.is(id))
        return;
    // A finger that has not left its first point has not moved (the desktop's taps and some
    // touch screens report such moves): the tap still belongs to the child under it.
    if (!dragging_ && x == touch_.x && y == touch_.y)
        return;
    if (!dragging_) {
        dragging_ = true;
        if (target_ != this) {
            const Vec2<float> p = target_->toLocalFrom(this, touch_.x, touch_.y);
            target_->touchCancelled(id, p.x, p.y);
        }
    }
    // The start point is in content coordinates, which move with the content, so moving by
    // the difference puts the start point back under the finger.
    content_.origin.x += x - touch_.x;
    content_.origin.y += y - touch_.y;
    clampContent();
}

void ScrollView::touchEnded(int id, float x, float y) {
    finishTouch(id, x, y, false);
}

void ScrollView::touchCancelled(int id, float x, float y) {
    finishTouch(id, x, y, true);
}

void ScrollView::finishTouch(int id, float x, float y, bool cancelled) {
    if (!touch_.is(id))
        return;
    View* target = target_;
    const bool passOn = !dragging_ && target != this;
    // Cleared first: the target's handler may change the list or destroy this view's children.
    clearTouch();
    if (passOn) {
        const Vec2<float> p = target->toLocalFrom(this, x, y);
        if (cancelled) {
            target->touchCancelled(id, p.x, p.y);
        } else {
            target->touchEnded(id, p.x, p.y);
        }
    }
}

void ScrollView::clearTouch() {
    target_ = this;
    touch_.clear();
}

void ScrollView::draw(Rect<float> clip, Transform& t) {
    const Rect<float>& r = rect();
    vre::Engine* engine = vre::Engine::current();
    if (clip_ && engine)
        engine->pushClip(Rect<float>(absolutePosition(), r.size));
    // Content lands on whole units so that scrolled pictures stay sharp.
    const float u = std::floor(r.origin.x + content_.origin.x) - r.origin.x;
    const float v = std::floor(r.origin.y + content_.origin.y) - r.origin.y;
    t.tx += t.a * u + t.b * v;
    t.ty += t.c * u + t.d * v;
    View::draw(clip, t);
    if (clip_ && engine)
        engine->popClip();
}

}  // namespace vosk
