/*
 * Reads, interpolates and makes nodes for the solid-colour key value. create reads the transform,
 * then the colour, then the blend, and takes the indexed flag from bit 0 of extra. makeNode adds a
 * colour quad drawable only for non-bare values. makeTrack gives bare values a transform-only
 * track.
 */
#include "engine/scene/color_value.h"

#include "engine/render/blend_mode.h"
#include "engine/render/color_quad_drawable.h"
#include "engine/scene/byte_reader.h"
#include "engine/scene/keyframe_track.h"
#include "engine/scene/node.h"

namespace vosk {

const vre::BlendMode* readBlend(res::ByteReader& data, uint32_t flags,
                                const vre::BlendMode* chosen) {
    // No bytes are read when the flags mark the blend absent.
    if (flags & ELEMENT_NO_BLEND) {
        return chosen;
    }
    const uint32_t index = data.u32();
    // Indices up to and including kRecords go to byIndex. A larger one, such as 200, fails the
    // reader and gives the fallback.
    if (index > static_cast<uint32_t>(vre::BlendMode::kRecords)) {
        data.fail("Unknown blend index");
        return chosen;
    }
    return vre::BlendMode::byIndex(static_cast<int>(index));
}

std::unique_ptr<KeyValue> ColorValue::create(res::ByteReader& data, uint16_t extra,
                                             uint32_t flags) {
    auto v = std::make_unique<ColorValue>();
    v->readTransform(data, flags);
    v->readColor(data, flags);
    v->blend =
        readBlend(data, flags, v->a < 1 ? vre::BlendMode::alphaBlend() : vre::BlendMode::opaque());
    v->indexed = (extra & 1) != 0;
    return v;
}

std::unique_ptr<KeyValue> ColorValue::neutral() const {
    auto v = std::make_unique<ColorValue>();
    // The neutral value keeps the default transform and colour, but is opaque and indexed.
    v->blend = vre::BlendMode::opaque();
    v->indexed = true;
    return v;
}

std::unique_ptr<KeyValue> ColorValue::clone() const {
    return std::make_unique<ColorValue>(*this);
}

void ColorValue::interpolate(const KeyValue& to, int smooth, float fraction) {
    if (to.kind() != kind()) {
        return;
    }
    const auto& other = static_cast<const ColorValue&>(to);
    interpolateTransform(other, smooth, fraction);
    interpolateColor(other, smooth, fraction);
    // Transform and colour blend smoothly, while blend and indexed jump to the target's only at
    // fraction 1.
    if (fraction == 1) {
        blend = other.blend;
        indexed = other.indexed;
    }
}

std::unique_ptr<Node> ColorValue::makeNode(const Placement& placement, bool bare) const {
    std::unique_ptr<Node> node = TransformValue::makeNode(placement, bare);
    // A bare node keeps only its transform.
    if (!bare) {
        node->setDrawable(std::make_unique<ColorQuadDrawable>(indexed, colorBytes(), blend));
    }
    return node;
}

std::unique_ptr<KeyframeTrack> ColorValue::makeTrack(Node* node, const AnimationTrack& track,
                                                     const Placement&, bool bare) const {
    return bare ? buildTransformTrack(node, track) : buildColorTrack(node, track);
}

}  // namespace vosk
