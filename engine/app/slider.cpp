/*
 * Follows one tracked touch, dividing its x by the slider's width and passing the clamped fraction
 * through its own copy of the mapping to get an integer value. dragStarted is called before the
 * first value and valueChanged after each one.
 */
#include "engine/app/slider.h"

namespace vosk {

namespace {

// NaN (a slider of no width) counts as the left end.
float clampFraction(float f) {
    if (!(f > 0))
        return 0;
    return f > 1 ? 1 : f;
}

}  // namespace

Slider::Slider(const Rect<float>& rect, const SliderMapping& mapping, int value, View* parent)
    : View(rect, parent, true, true), mapping_(mapping.clone()), value_(value) {}

Slider::~Slider() {
    mapping_.reset();
}

void Slider::setFraction(float f) {
    value_ = mapping_->map(clampFraction(f));
    valueChanged();
}

void Slider::follow(float x) {
    setFraction(x / rect().size.x);
}

void Slider::touchBegan(int id, float x, float y) {
    if (!touch_.take(id, x, y))
        return;
    // Runs before follow, so a subclass still sees the old value.
    dragStarted();
    follow(x);
}

void Slider::touchMoved(int id, float x, float y) {
    if (!touch_.is(id))
        return;
    touch_.x = x;
    touch_.y = y;
    follow(x);
}

void Slider::touchEnded(int id, float, float) {
    if (touch_.is(id))
        touch_.clear();
}

void Slider::touchCancelled(int id, float x, float y) {
    touchEnded(id, x, y);
}

}  // namespace vosk
