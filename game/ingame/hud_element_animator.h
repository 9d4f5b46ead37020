#pragma once

#include "engine/scene/animator.h"

namespace vosk {

// The key of every HUD widget's animator.
constexpr int kHudElementKey = 1;

// Forwards a node's animation tick to a HUD widget: the widget updates exactly when the node
// it was added to is updated. It holds a plain pointer, so the widget must outlive the node's
// updates (the screen deletes its widgets only while it is itself being destroyed).
template <typename Element>
class HudElementAnimator : public Animator {
  public:
    explicit HudElementAnimator(Element* element) : Animator(kHudElementKey), element_(element) {}

    void update(Node&, float dt) override { element_->update(dt); }

  private:
    Element* element_;
};

}  // namespace vosk
