#pragma once

#include <memory>

#include "engine/app/tracked_touch.h"
#include "engine/app/view.h"

namespace vosk {

// Turns a fraction of a slider's width into the slider's value; the game supplies the curves.
class SliderMapping {
  public:
    virtual ~SliderMapping() = default;
    virtual std::unique_ptr<SliderMapping> clone() const = 0;
    // fraction in [0, 1].
    virtual int map(float fraction) const = 0;
};

// One touch's horizontal position inside the rectangle, mapped to an integer value. Concrete
// sliders draw the knob and follow the value in valueChanged.
class Slider : public View {
  public:
    // Enabled and visible; keeps its own copy of the mapping.
    Slider(const Rect<float>& rect, const SliderMapping& mapping, int value, View* parent);
    ~Slider() override;

    // A second touch is ignored until the tracked one ends; x is in the slider's coordinates.
    void touchBegan(int id, float x, float y) override;
    void touchMoved(int id, float x, float y) override;
    // The value stays where the last move put it.
    void touchEnded(int id, float x, float y) override;
    void touchCancelled(int id, float x, float y) override;

    // A touch starts on the slider; called before the value follows it.
    virtual void dragStarted() = 0;
    // Left for subclasses' own use: the slider itself never calls it.
    virtual void spare() {}
    // After every change of the value.
    virtual void valueChanged() = 0;

    int value() const { return value_; }
    // f is clamped to [0, 1] and mapped.
    void setFraction(float f);
    int trackedTouch() const { return touch_.id; }

  private:
    void follow(float x);

    std::unique_ptr<SliderMapping> mapping_;
    int value_;
    TrackedTouch touch_;
};

}  // namespace vosk
