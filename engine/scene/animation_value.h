#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/key_value.h"

namespace vosk {

class Animation;

// Kind 2: a nested animation, shown from startTime on. Its node carries the element's transform
// and the animation's children, each with its own keyframe track.
class AnimationValue : public TransformValue {
  public:
    // A nested animation that cannot be loaded (missing, unreadable, or one that contains
    // itself) fails the reader.
    static std::unique_ptr<KeyValue> create(res::ByteReader& data, uint16_t extra, uint32_t flags);

    std::unique_ptr<KeyValue> neutral() const override;
    std::unique_ptr<KeyValue> clone() const override;
    int kind() const override { return ELEMENT_ANIMATION; }
    // The start time stays this value's.
    void interpolate(const KeyValue& to, int smooth, float fraction) override;
    std::unique_ptr<Node> makeNode(const Placement& placement, bool bare) const override;
    std::unique_ptr<KeyframeTrack> makeTrack(Node* node, const AnimationTrack& track,
                                             const Placement& placement, bool bare) const override;

    std::shared_ptr<Animation> animation;
    float startTime = 0;
};

}  // namespace vosk
