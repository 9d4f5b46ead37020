/*
 * Holds the shared parts of animation key values. The base KeyValue hooks do nothing.
 * TransformValue reads, blends and places position, rotation and scale. ColorFields does the same
 * for four colour components and turns them into bytes. Every numeric blend goes through
 * blendNumber, so smooth and stepped keys behave alike across the transform and colour fields.
 */
#include "engine/scene/key_value.h"

#include <cmath>

#include "engine/scene/byte_reader.h"
#include "engine/scene/keyframe_track.h"
#include "engine/scene/node.h"

namespace vosk {

// The base value has nothing to blend, so every target is ignored.
void KeyValue::interpolate(const KeyValue&, int, float) {}

std::unique_ptr<Node> KeyValue::makeNode(const Placement&, bool) const {
    return nullptr;
}

std::unique_ptr<KeyframeTrack> KeyValue::makeTrack(Node*, const AnimationTrack&, const Placement&,
                                                   bool) const {
    return nullptr;
}

// Smooth example: v 0, to 8, fraction 0.25 gives 2. Stepped: fraction 0.99 keeps v, and 1 or more
// gives to. A NaN fraction fails fraction < 1, so a stepped blend gives to.
float blendNumber(float v, float to, int smooth, float fraction) {
    if (smooth != 0) {
        return v + fraction * (to - v);
    }
    // In the smooth case, fractions outside 0 to 1 extrapolate past the two ends.
    return fraction < 1 ? v : to;
}

void TransformValue::readTransform(res::ByteReader& data, uint32_t flags) {
    // Fields whose flag is set are not read and keep their defaults: 0 for position and rotation,
    // 1 for scale. The reader then moves on to the next present field.
    if (!(flags & ELEMENT_NO_POSITION)) {
        x = data.f32();
        y = data.f32();
    }
    if (!(flags & ELEMENT_NO_ROTATION)) {
        rotation = data.f32();
    }
    if (!(flags & ELEMENT_NO_SCALE)) {
        scaleX = data.f32();
        scaleY = data.f32();
    }
}

void TransformValue::interpolateTransform(const TransformValue& to, int smooth, float f) {
    // Rotation blends as a plain number: layouts rely on turns of more than half a circle.
    x = blendNumber(x, to.x, smooth, f);
    y = blendNumber(y, to.y, smooth, f);
    rotation = blendNumber(rotation, to.rotation, smooth, f);
    scaleX = blendNumber(scaleX, to.scaleX, smooth, f);
    scaleY = blendNumber(scaleY, to.scaleY, smooth, f);
}

void TransformValue::interpolate(const KeyValue& to, int smooth, float fraction) {
    // A target of another kind is ignored. The static_cast is only reached once the kinds agree.
    if (to.kind() == kind()) {
        interpolateTransform(static_cast<const TransformValue&>(to), smooth, fraction);
    }
}

std::unique_ptr<Node> TransformValue::makeNode(const Placement&, bool) const {
    // Key -1 for each value node. The placement and bare are not used at this level.
    auto node = std::make_unique<Node>(-1);
    node->x = x;
    node->y = y;
    node->rotation = rotation;
    node->scaleX = scaleX;
    node->scaleY = scaleY;
    return node;
}

void ColorFields::readColor(res::ByteReader& data, uint32_t flags) {
    // An absent colour keeps the defaults of 1, so the value stays opaque white.
    if (!(flags & ELEMENT_NO_COLOR)) {
        r = data.f32();
        g = data.f32();
        b = data.f32();
        a = data.f32();
    }
}

void ColorFields::interpolateColor(const ColorFields& to, int smooth, float f) {
    r = blendNumber(r, to.r, smooth, f);
    g = blendNumber(g, to.g, smooth, f);
    b = blendNumber(b, to.b, smooth, f);
    a = blendNumber(a, to.a, smooth, f);
}

Rgba ColorFields::colorBytes() const {
    return vosk::colorBytes(r, g, b, a);
}

uint8_t colorByte(float component) {
    // NaN fails both comparisons and ends as 0.
    if (!(component > 0)) {
        return 0;
    }
    if (component >= 1) {
        return 255;
    }
    // Truncation example: 0.999 × 255 = 254.745 gives 254, and 0.5 gives 127.
    return static_cast<uint8_t>(component * 255);
}

Rgba colorBytes(float r, float g, float b, float a) {
    return Rgba(colorByte(r), colorByte(g), colorByte(b), colorByte(a));
}

}  // namespace vosk
