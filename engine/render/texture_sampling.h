#pragma once

#include <GLES/gl.h>

namespace vosk::vre {

// Filter and wrap parameters of a texture. Sixteen static records, one per combination;
// two samplings are equal exactly when they are the same record.
struct TextureSampling {
    GLenum minFilter;
    GLenum magFilter;
    GLenum wrapS;
    GLenum wrapT;

    // Filter selectors: 0 linear, 1 nearest. Clamp selectors: 0 repeat, 1 clamp to edge.
    // Each must be 0 or 1.
    static const TextureSampling* get(int minSel, int magSel, int clampS, int clampT);
    // Linear filters, repeating in both directions.
    static const TextureSampling* defaults();

    static constexpr int kCount = 16;

    bool isNearest() const { return minFilter != GL_LINEAR; }
    bool clampsS() const { return wrapS != GL_REPEAT; }
    bool clampsT() const { return wrapT != GL_REPEAT; }

    // All four parameters, on the texture bound to GL_TEXTURE_2D of the active unit.
    void apply() const;
    // Only the parameters that differ from previous (null: all of them).
    void applyAfter(const TextureSampling* previous) const;
};

}  // namespace vosk::vre
