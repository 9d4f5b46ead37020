#pragma once

#include "engine/core/vec2.h"

namespace vosk {

class CroppedSpriteDrawable;
class Node;

// The DOJO's copy of the power gauge: the in-game gauge's layout {83, 25} at the status panel's
// child 4, always full and still (its two full-charge animations held at their start),
// whatever the hero's charge. A plain object: its owner deletes it, while the panel node can
// no longer be updated.
class FullPowerGauge {
  public:
    static constexpr float kScale = 0.75f;

    // Builds the gauge into panel in place of its child 4 and registers its refresh there.
    explicit FullPowerGauge(Node& panel);
    FullPowerGauge(const FullPowerGauge&) = delete;
    FullPowerGauge& operator=(const FullPowerGauge&) = delete;

    // Places the gauge, shows it full and rewinds the full-charge animations.
    void refresh();
    void update(float) { refresh(); }

    Node* gauge() const { return gauge_; }
    CroppedSpriteDrawable* bar() const { return bar_; }

  private:
    float value_ = 1.0f;
    Vec2<float> place_;
    float scaleX_ = kScale;
    float scaleY_ = kScale;
    Node* gauge_ = nullptr;
    CroppedSpriteDrawable* bar_ = nullptr;
};

}  // namespace vosk
