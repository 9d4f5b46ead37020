/*
 * Reads, interpolates and builds nodes for the nested-animation key value. create reads the
 * transform, an id and an optional start time, refuses an id that is still loading, and checks
 * nesting before and after the lookup. A lookup that finds nothing can still leave a value with an
 * empty animation. makeNode applies the animation at startTime below the transform node.
 */
#include "engine/scene/animation_value.h"

#include <vector>

#include "engine/scene/animation.h"
#include "engine/scene/byte_reader.h"
#include "engine/scene/keyframe_track.h"
#include "engine/scene/load_mark.h"
#include "engine/scene/node.h"

namespace vosk {

std::unique_ptr<KeyValue> AnimationValue::create(res::ByteReader& data, uint16_t, uint32_t flags) {
    auto v = std::make_unique<AnimationValue>();
    v->readTransform(data, flags);
    const res::Id id = data.id();
    // The start time is read only when ELEMENT_NO_COLOR is clear; otherwise it stays 0.
    if (!(flags & ELEMENT_NO_COLOR)) {
        v->startTime = data.f32();
    }
    // A failed read of the transform, id or start time ends here, before the id is used.
    if (!data.ok()) {
        return nullptr;
    }
    // This check comes before getAnimation is asked for the id.
    if (Animation::isLoading(id)) {
        data.fail("Animation contains itself");
        return nullptr;
    }
    if (!checkNesting(data, 1)) {
        return nullptr;
    }
    v->animation = getAnimation(id);
    // leaveOutNested decides whether a value with no animation survives; such a value makes a
    // plain transform node.
    if (!v->animation && !leaveOutNested(data, id, "Nested animation could not be loaded")) {
        return nullptr;
    }
    // The depth is checked again with the loaded animation's own nesting.
    if (v->animation && !checkNesting(data, v->animation->nesting)) {
        return nullptr;
    }
    return v;
}

std::unique_ptr<KeyValue> AnimationValue::neutral() const {
    auto v = std::make_unique<AnimationValue>();
    v->animation = animation;
    return v;
}

std::unique_ptr<KeyValue> AnimationValue::clone() const {
    return std::make_unique<AnimationValue>(*this);
}

void AnimationValue::interpolate(const KeyValue& to, int smooth, float fraction) {
    if (to.kind() != kind()) {
        return;
    }
    const auto& other = static_cast<const AnimationValue&>(to);
    interpolateTransform(other, smooth, fraction);
    // Only the transform blends; the animation switches to the target's at fraction 1.
    if (fraction == 1) {
        animation = other.animation;
    }
}

std::unique_ptr<Node> AnimationValue::makeNode(const Placement& placement, bool bare) const {
    std::unique_ptr<Node> node = TransformValue::makeNode(placement, bare);
    if (animation) {
        std::vector<bool> mask;
        // A bare value marks every track true in the mask; otherwise the mask stays empty.
        if (bare) {
            mask.assign(animation->tracks.size(), true);
        }
        animation->applyAt(*node, startTime, mask, placement);
    }
    return node;
}

std::unique_ptr<KeyframeTrack> AnimationValue::makeTrack(Node* node, const AnimationTrack& track,
                                                         const Placement& placement,
                                                         bool bare) const {
    return buildAnimationTrack(node, track, bare, placement);
}

}  // namespace vosk
