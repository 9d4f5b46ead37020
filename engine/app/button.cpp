/*
 * Routes one tracked touch into controller events: began when the touch is taken, left or entered
 * only when a move crosses the edge, and clicked or cancelled on end, decided from the last stored
 * position. Look changes stay with the controller, which works through press, release and refresh.
 */
#include "engine/app/button.h"

#include "engine/app/button_controller.h"

namespace vosk {

Button::Button(View* parent, const Rect<float>& rect, std::unique_ptr<ButtonController> controller)
    : View(rect, parent, true, true), controller_(std::move(controller)) {
    if (controller_)
        controller_->setButton(this);
}

Button::~Button() {
    controller_.reset();
}

View* Button::hitTest(float x, float y) {
    View* hit = View::hitTest(x, y);
    // A child or a miss passes straight through; only a hit on the button itself is checked
    // against its rectangle.
    if (hit != this)
        return hit;
    const Vec2<float> local = toLocal(x, y);
    return contains(local.x, local.y) ? this : nullptr;
}

void Button::touchBegan(int id, float x, float y) {
    if (!touch_.take(id, x, y))
        return;
    if (controller_)
        controller_->began();
}

void Button::touchMoved(int id, float x, float y) {
    if (!touch_.is(id))
        return;
    // was uses the stored position before it is overwritten, so a move that stays inside or stays
    // outside reports nothing.
    const bool was = contains(touch_.x, touch_.y);
    const bool now = contains(x, y);
    // Stored even without a controller, so touchEnded sees the last move.
    touch_.x = x;
    touch_.y = y;
    if (!controller_)
        return;
    if (was && !now) {
        controller_->left();
    } else if (!was && now) {
        controller_->entered();
    }
}

void Button::touchEnded(int id, float, float) {
    if (!touch_.is(id))
        return;
    // Read before clear, from the last began or moved position.
    const bool inside = contains(touch_.x, touch_.y);
    // Cleared before the controller runs: a callback may destroy the button.
    touch_.clear();
    if (!controller_)
        return;
    if (inside) {
        controller_->clicked();
    } else {
        controller_->cancelled();
    }
}

void Button::touchCancelled(int id, float, float) {
    if (!touch_.is(id))
        return;
    touch_.clear();
    if (controller_)
        controller_->cancelled();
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
    // Half-open in parent coordinates: with rect (10, 10, 20, 20), local (0, 0) maps to (10, 10)
    // and is inside, while local (20, 0) maps to (30, 10) and is not.
    return r.origin.x <= p.x && r.origin.y <= p.y && p.x - r.origin.x < r.size.x &&
           p.y - r.origin.y < r.size.y;
}

}  // namespace vosk
