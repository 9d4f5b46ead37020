#pragma once

#include "engine/core/rgba.h"

namespace vosk {

// The colour that replaces the colour of plain sprites while a flag is set. The application
// object owns the flag and the colour; it points this at them when it is made (and clears it
// when it goes), so the drawables below it need not know it.
class SpriteColourOverride {
  public:
    // Both null, or both pointing at storage that outlives every frame drawn with them.
    static void attach(const bool* active, const Rgba* colour) {
        active_ = active;
        colour_ = colour;
    }
    static void detach() { attach(nullptr, nullptr); }

    // The override colour while the flag is set, else null.
    static const Rgba* current() { return active_ && *active_ ? colour_ : nullptr; }

  private:
    // Constant-initialised, so sprites drawn before anything attached see no override.
    static inline const bool* active_ = nullptr;
    static inline const Rgba* colour_ = nullptr;
};

}  // namespace vosk
