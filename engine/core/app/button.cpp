/*
 * A clickable view that tracks one touch at a time and reports its course to an optional
 * ButtonController. It reports entered or left as the tracked point crosses the button's rect, and
 * clicked when the touch ends with its last tracked point inside. It reports cancelled when the
 * touch ends outside or is cancelled. Containment is tested in the parent's coordinates against
 * rect(), whose far edges are excluded.
 */
#include "engine/core/app/button.h"

#include "engine/core/app/button_controller.h"

namespace vosk {

Button::Button(View* parent, const Rect<float>& rect, std::unique_ptr<ButtonController> controller)
    : View(rect, parent, true, true), controller_(std::move(controller)) {
    if (controller_)
        controller_->setButton(this);
}

Button::~Button() {
    // The controller is destroyed before the View base.
    controller_.reset();
}

View* Button::hitTest(float x, float y) {
    View* hit = View::hitTest(x, y);
    if (hit != this)
        return hit;
    const Vec2<float> local = toLocal(x, y);
    // A hit on the button itself must also pass contains; children found by View::hitTest are
    // returned unchecked.
    return contains(local.x, local.y) ? this : nullptr;
}

void Button::touchBegan(int id, float x, float y) {
    // A second touch is ignored while one is held.
    if (touchId_ != -1)
        return;
    touchId_ = id;
    touchX_ = x;
    touchY_ = y;
    if (controller_)
        controller_->began();
}

void Button::touchMoved(int id, float x, float y) {
    if (id != touchId_ || touchId_ == -1)
        return;
    const bool was = contains(touchX_, touchY_);
    const bool now = contains(x, y);
    touchX_ = x;
    touchY_ = y;
    if (!controller_)
        return;
    if (was && !now) {
        controller_->left();
    } else if (!was && now) {
        controller_->entered();
    }
}

void Button::touchEnded(int id, float, float) {
    if (id != touchId_ || touchId_ == -1)
        return;
    // Uses the last began or moved point; the end coordinates are ignored.
    const bool inside = contains(touchX_, touchY_);
    clearTouch();
    if (!controller_)
        return;
    if (inside) {
        controller_->clicked();
    } else {
        controller_->cancelled();
    }
}

void Button::touchCancelled(int id, float, float) {
    if (id != touchId_ || touchId_ == -1)
        return;
    clearTouch();
    if (controller_)
        controller_->cancelled();
}

void Button::clearTouch() {
    touchId_ = -1;
    touchX_ = 0;
    touchY_ = 0;
}

void Button::press() {
    up_ = false;
}

void Button::release() {
    up_ = true;
}

void Button::refresh() {}

bool Button::contains(float x, float y) {
    const Vec2<float> p = toParent(x, y);
    const Rect<float>& r = rect();
    return r.origin.x <= p.x && r.origin.y <= p.y && p.x - r.origin.x < r.size.x &&
           p.y - r.origin.y < r.size.y;
}

}  // namespace vosk
