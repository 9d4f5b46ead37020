#pragma once

#include <GLES/gl.h>

#include "engine/core/rgba.h"

namespace vosk::vre {

// One glBlendFunc pair, shared by address: every pair lives once in a static table, so
// render contexts compare blend states as pointers. One record is the opaque state, which
// switches GL blending off.
struct BlendMode {
    GLenum src;
    GLenum dst;

    // Source index 0..8 and destination index 0..7 into GL_ZERO, GL_ONE, GL_DST_COLOR,
    // GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA,
    // GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE; (0, 8) is the opaque state.
    static const BlendMode* get(int src, int dst);
    static const BlendMode* opaque();
    static const BlendMode* alphaBlend();
    // A stored blend index: 0 is opaque, n from 1 to 73 is record n - 1.
    static const BlendMode* byIndex(int index);
    // Opaque for alpha 255, alpha blending otherwise.
    static const BlendMode* forColor(const Rgba& color);

    static constexpr int kRecords = 73;
    static constexpr int kOpaque = 72;

    bool isOpaque() const { return this == opaque(); }

    void apply() const;
    void applyAfter(const BlendMode* previous) const;
};

}  // namespace vosk::vre
