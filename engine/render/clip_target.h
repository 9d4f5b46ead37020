#pragma once

#include "engine/core/rect.h"

namespace vosk::vre {

// What the engine's clip batches push and pop clip rectangles on while a flush draws: the
// GL canvas. The engine only needs these two operations, so it does not depend on the canvas.
class ClipTarget {
  public:
    virtual ~ClipTarget() = default;
    virtual void pushClip(const Rect<float>& r) = 0;
    virtual void popClip() = 0;
};

}  // namespace vosk::vre
