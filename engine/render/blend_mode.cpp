/*
 * Builds one static table of glBlendFunc pairs, hands out pointers into it, and moves GL from one
 * record to another with as few calls as the shown logic allows. Lookups only compute an index.
 * The opaque record is the one entry that changes: applyAfter stores in it the pair GL still holds
 * while blending is off, so a later switch away from opaque can skip glBlendFunc when that pair
 * already matches.
 */
#include "engine/render/blend_mode.h"

#include <array>

#include "engine/render/gl.h"

namespace vosk::vre {

namespace {

constexpr GLenum kFactors[9] = {GL_ZERO,
                                GL_ONE,
                                GL_DST_COLOR,
                                GL_ONE_MINUS_DST_COLOR,
                                GL_SRC_ALPHA,
                                GL_ONE_MINUS_SRC_ALPHA,
                                GL_DST_ALPHA,
                                GL_ONE_MINUS_DST_ALPHA,
                                GL_SRC_ALPHA_SATURATE};

// Record src + 9 * dst for every source 0..8 and destination 0..7 fills slots 0..71; e.g. (4, 5)
// lands at 4 + 45 = 49, the slot alphaBlend returns. Slot 72 is left for the opaque record, which
// get(0, 8) also reaches.
constexpr std::array<BlendMode, BlendMode::kRecords> makeTable() {
    std::array<BlendMode, BlendMode::kRecords> t{};
    for (int dst = 0; dst < 8; ++dst) {
        for (int src = 0; src < 9; ++src) {
            t[src + 9 * dst] = BlendMode{kFactors[src], kFactors[dst]};
        }
    }
    // Opaque starts as (GL_ONE, GL_ZERO), GL's initial blend function; get(1, 0) holds the same
    // pair but is a separate record and keeps blending on.
    t[BlendMode::kOpaque] = BlendMode{GL_ONE, GL_ZERO};
    return t;
}

// Not const: the opaque record follows the blend function GL holds while blending is off.
std::array<BlendMode, BlendMode::kRecords> gTable = makeTable();

}  // namespace

const BlendMode* BlendMode::get(int src, int dst) {
    return &gTable[src + 9 * dst];
}
const BlendMode* BlendMode::opaque() {
    return &gTable[kOpaque];
}
const BlendMode* BlendMode::alphaBlend() {
    return &gTable[49];
}

// Stored indices are shifted by one so that 0 can mean opaque: byIndex(50) is record 49, alpha
// blending, and byIndex(73) is record 72, opaque too.
const BlendMode* BlendMode::byIndex(int index) {
    return index == 0 ? opaque() : &gTable[index - 1];
}

const BlendMode* BlendMode::forColor(const Rgba& color) {
    return color.a == 255 ? opaque() : alphaBlend();
}

void BlendMode::apply() const {
    if (isOpaque()) {
        gl::disable(GL_BLEND);
    } else {
        gl::enable(GL_BLEND);
    }
    // Also issued for the opaque record, so the pair it last remembered is set in GL and GL
    // matches the record again.
    gl::blendFunc(src, dst);
}

void BlendMode::applyAfter(const BlendMode* previous) const {
    if (previous == this)
        return;
    if (!previous) {
        apply();
        return;
    }
    BlendMode& opaqueRecord = gTable[kOpaque];
    // Only blending goes off; the pair copied from previous is what GL still holds, for the check
    // taken when leaving opaque.
    if (isOpaque()) {
        // GL keeps the previous function while blending is off; remember which it is.
        opaqueRecord.src = previous->src;
        opaqueRecord.dst = previous->dst;
        gl::disable(GL_BLEND);
        return;
    }
    // Coming back from opaque, GL still holds the pair kept in the opaque record, so glBlendFunc
    // is skipped when it equals this one: alpha, opaque, alpha issues only glDisable and glEnable.
    if (previous->isOpaque()) {
        if (src != opaqueRecord.src || dst != opaqueRecord.dst)
            gl::blendFunc(src, dst);
        gl::enable(GL_BLEND);
        return;
    }
    gl::blendFunc(src, dst);
}

}  // namespace vosk::vre
