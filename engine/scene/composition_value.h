#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/key_value.h"

namespace vosk {

class Composition;

// Kind 1: a nested layout. With overrides it holds a private copy of the layout whose scalar
// elements the overrides changed; the cached layout is never changed.
class CompositionValue : public TransformValue {
  public:
    // A nested layout that cannot be loaded (missing, unreadable, or one that contains
    // itself) and overrides that name no scalar element fail the reader.
    static std::unique_ptr<KeyValue> create(res::ByteReader& data, uint16_t extra, uint32_t flags);

    std::unique_ptr<KeyValue> neutral() const override;
    std::unique_ptr<KeyValue> clone() const override;
    int kind() const override { return ELEMENT_COMPOSITION; }
    void interpolate(const KeyValue& to, int smooth, float fraction) override;
    std::unique_ptr<Node> makeNode(const Placement& placement, bool bare) const override;
    std::unique_ptr<KeyframeTrack> makeTrack(Node* node, const AnimationTrack& track,
                                             const Placement& placement, bool bare) const override;

    std::shared_ptr<Composition> composition;
};

}  // namespace vosk
