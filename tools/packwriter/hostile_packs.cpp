/*
 * Builds packs whose entries refer to one another in long chains, for tests of depth and node
 * blow-up in the readers. Each generator adds entries in order so that entry i names entry i + 1
 * in folder 0. The last entry ends the chain with a plain colour quad. The record bytes are
 * assembled with RecordBuilder element headers and flag words.
 */
#include "tools/packwriter/hostile_packs.h"

namespace vosk::tools {

namespace {

constexpr uint32_t kNoTransform = 1 | 2 | 4;
// Colour and blend absent too: a white, opaque colour quad.
constexpr uint32_t kPlainColor = kNoTransform | 8 | 0x10;

// The element count 1, then the single quad element.
RecordBuilder colorQuad() {
    return RecordBuilder().u32(1).element(3, 0, kPlainColor);
}

// A layout element nesting layout res without overrides.
RecordBuilder& nestedLayout(RecordBuilder& r, uint16_t res) {
    return r.element(1, 0, kNoTransform).id(res::Id(0, res)).u32(0);
}

}  // namespace

PackWriter nestedLayouts(int levels) {
    PackWriter p;
    // levels - 1 linking entries plus the final quad make levels entries in all. A levels value of
    // 1 or less yields only the quad.
    for (int i = 0; i + 1 < levels; ++i) {
        RecordBuilder r;
        r.u32(1);
        p.addComposition(1, 1, nestedLayout(r, static_cast<uint16_t>(i + 1)));
    }
    p.addComposition(1, 1, colorQuad());
    return p;
}

PackWriter nestedAnimations(int levels) {
    PackWriter p;
    for (int i = 0; i + 1 < levels; ++i) {
        RecordBuilder r;
        r.f32(1).u32(1).u16(0).u16(1).u32(1).f32(0);
        r.element(2, 0, kNoTransform | 8).id(res::Id(0, static_cast<uint16_t>(i + 1)));
        p.addAnimation(1, 1, false, r);
    }
    RecordBuilder last;
    last.f32(1).u32(1).u16(0).u16(1).u32(1).f32(0).element(3, 0, kPlainColor);
    p.addAnimation(1, 1, false, last);
    return p;
}

PackWriter doublingLayouts(int levels) {
    PackWriter p;
    // Each layout names the next twice, so expanding from entry 0 reaches 2^(levels - 1) quads.
    // For example, levels 4 gives 8 quads from a pack of only 4 entries.
    for (int i = 0; i + 1 < levels; ++i) {
        RecordBuilder r;
        r.u32(2);
        nestedLayout(r, static_cast<uint16_t>(i + 1));
        nestedLayout(r, static_cast<uint16_t>(i + 1));
        p.addComposition(1, 1, r);
    }
    p.addComposition(1, 1, colorQuad());
    return p;
}

}  // namespace vosk::tools
