/*
 * Holds an animation key for a filled outline: a transform, a colour and a counted list of float
 * pairs read from resource data. It builds a node that draws the outline unless the node is bare.
 * Between keys the transform and colour blend, while the outline jumps to the target only at
 * fraction 1. Bare values build only a transform track.
 */
#include "engine/scene/polygon_value.h"

#include "engine/render/polygon_drawable.h"
#include "engine/scene/byte_reader.h"
#include "engine/scene/keyframe_track.h"
#include "engine/scene/node.h"

namespace vosk {

std::unique_ptr<KeyValue> PolygonValue::create(res::ByteReader& data, uint16_t, uint32_t flags) {
    auto v = std::make_unique<PolygonValue>();
    v->readTransform(data, flags);
    v->readColor(data, flags);
    // count(8) asks for eight bytes per point, two floats each; a count too large for the bytes
    // left comes back as 0.
    const uint32_t n = data.count(8);
    v->points.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        const float x = data.f32();
        const float y = data.f32();
        v->points.emplace_back(x, y);
    }
    return v;
}

// Keeps the outline but leaves the transform and colour as a newly made value has them.
std::unique_ptr<KeyValue> PolygonValue::neutral() const {
    auto v = std::make_unique<PolygonValue>();
    v->points = points;
    return v;
}

std::unique_ptr<KeyValue> PolygonValue::clone() const {
    return std::make_unique<PolygonValue>(*this);
}

void PolygonValue::interpolate(const KeyValue& to, int smooth, float fraction) {
    // A value of another kind is ignored and leaves this one unchanged.
    if (to.kind() != kind()) {
        return;
    }
    const auto& other = static_cast<const PolygonValue&>(to);
    interpolateTransform(other, smooth, fraction);
    interpolateColor(other, smooth, fraction);
    if (fraction == 1) {
        points = other.points;
    }
}

std::unique_ptr<Node> PolygonValue::makeNode(const Placement& placement, bool bare) const {
    std::unique_ptr<Node> node = TransformValue::makeNode(placement, bare);
    // A bare node gets no drawable.
    if (!bare) {
        node->setDrawable(std::make_unique<PolygonDrawable>(points, colorBytes()));
    }
    return node;
}

std::unique_ptr<KeyframeTrack> PolygonValue::makeTrack(Node* node, const AnimationTrack& track,
                                                       const Placement&, bool bare) const {
    return bare ? buildTransformTrack(node, track) : buildPolygonTrack(node, track);
}

}  // namespace vosk
