/*
 * Declares the outline key value: an animated transform and colour plus a list of points, read
 * from resource data, that can build its node and its keyframe track.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/scene/key_value.h"

namespace vosk {

// Kind 7: a closed outline in one colour.
class PolygonValue : public TransformValue, public ColorFields {
  public:
    static std::unique_ptr<KeyValue> create(res::ByteReader& data, uint16_t extra, uint32_t flags);

    std::unique_ptr<KeyValue> neutral() const override;
    std::unique_ptr<KeyValue> clone() const override;
    int kind() const override { return ELEMENT_POLYGON; }
    void interpolate(const KeyValue& to, int smooth, float fraction) override;
    std::unique_ptr<Node> makeNode(const Placement& placement, bool bare) const override;
    std::unique_ptr<KeyframeTrack> makeTrack(Node* node, const AnimationTrack& track,
                                             const Placement& placement, bool bare) const override;

    // The outline in the order it was read; it is never blended, only replaced when a step reaches
    // fraction 1.
    std::vector<Vec2<float>> points;
};

}  // namespace vosk
