/*
 * Builds and animates the scene value for a nested composition. create reads a transform, the
 * nested composition's id and then a list of overrides. A composition that is still being loaded
 * is refused, and the nesting depth is checked before and after the lookup. Overrides are written
 * into a copy of the loaded composition, so the shared one is left as it was. interpolate blends
 * the transform and swaps the composition only at the end of a step, and makeNode applies the
 * composition to the node built for the transform.
 */
#include "engine/scene/composition_value.h"

#include <vector>

#include "engine/scene/byte_reader.h"
#include "engine/scene/composition.h"
#include "engine/scene/keyframe_track.h"
#include "engine/scene/load_mark.h"
#include "engine/scene/node.h"
#include "engine/scene/scalar_value.h"

namespace vosk {

namespace {

// {u16 ignored; u16 element index; the scalar value}: at least 8 bytes each.
constexpr size_t kMinOverrideSize = 8;

}  // namespace

std::unique_ptr<KeyValue> CompositionValue::create(res::ByteReader& data, uint16_t,
                                                   uint32_t flags) {
    auto v = std::make_unique<CompositionValue>();
    v->readTransform(data, flags);
    const res::Id id = data.id();
    if (!data.ok()) {
        return nullptr;
    }
    // Composition::isLoading(id) holds while that same id is still being read further up the
    // stack, so meeting it again here means the composition contains itself.
    if (Composition::isLoading(id)) {
        data.fail("Composition contains itself");
        return nullptr;
    }
    if (!checkNesting(data, 1)) {
        return nullptr;
    }
    v->composition = getComposition(id);
    // When the nested composition cannot be had, leaveOutNested decides whether reading goes on
    // without it; if it does, the value keeps a null composition and any overrides are skipped
    // below.
    if (!v->composition && !leaveOutNested(data, id, "Nested composition could not be loaded")) {
        return nullptr;
    }
    if (v->composition && !checkNesting(data, v->composition->nesting)) {
        return nullptr;
    }
    // n is the override count, sized by the least bytes one override takes (kMinOverrideSize, 8).
    const uint32_t n = data.count(kMinOverrideSize);
    if (n == 0) {
        return v;
    }
    if (!v->composition) {
        // Nothing to override: each override's index pair and 4-byte value are passed over.
        if (!data.skip(static_cast<size_t>(n) * kMinOverrideSize)) {
            return nullptr;
        }
        return v;
    }
    // Overrides go into this copy and never into the composition getComposition returned, which
    // other values may still point to.
    auto copy = std::make_shared<Composition>(*v->composition);
    // The loop also ends as soon as the reader fails, for example on a record cut short; the
    // partly overridden copy is still stored, and the caller's check of the reader then discards
    // the value.
    for (uint32_t i = 0; i < n && data.ok(); ++i) {
        // The first u16 of each override is read only to step past it.
        data.u16();
        const uint16_t index = data.u16();
        // index is a position in the copy's element list: with 3 elements, 0 to 2 are accepted and
        // 3 fails the reader.
        if (index >= copy->elements.size()) {
            data.fail("Override names a missing element");
            return nullptr;
        }
        KeyValue& target = *copy->elements[index];
        if (!isScalarKind(target.kind())) {
            data.fail("Override names a non-scalar element");
            return nullptr;
        }
        // The element reads its own new value from the record, in the form its kind uses,
        // replacing it in the copy.
        static_cast<ScalarValue&>(target).readValue(data);
    }
    v->composition = std::move(copy);
    return v;
}

// The neutral value shares the same composition but has a default-constructed transform.
std::unique_ptr<KeyValue> CompositionValue::neutral() const {
    auto v = std::make_unique<CompositionValue>();
    v->composition = composition;
    return v;
}

std::unique_ptr<KeyValue> CompositionValue::clone() const {
    return std::make_unique<CompositionValue>(*this);
}

void CompositionValue::interpolate(const KeyValue& to, int smooth, float fraction) {
    if (to.kind() != kind()) {
        return;
    }
    const auto& other = static_cast<const CompositionValue&>(to);
    interpolateTransform(other, smooth, fraction);
    // A composition cannot be blended, so the target's is taken only when fraction is exactly 1;
    // at 0.5 the current one stays.
    if (fraction == 1) {
        composition = other.composition;
    }
}

std::unique_ptr<Node> CompositionValue::makeNode(const Placement& placement, bool bare) const {
    std::unique_ptr<Node> node = TransformValue::makeNode(placement, bare);
    if (composition) {
        std::vector<bool> mask;
        // A bare node gets one true per element (three elements give three trues); otherwise apply
        // receives an empty mask.
        if (bare) {
            mask.assign(composition->elements.size(), true);
        }
        composition->apply(*node, mask, placement);
    }
    return node;
}

std::unique_ptr<KeyframeTrack> CompositionValue::makeTrack(Node* node, const AnimationTrack& track,
                                                           const Placement& placement,
                                                           bool bare) const {
    return buildCompositionTrack(node, track, bare, placement);
}

}  // namespace vosk
