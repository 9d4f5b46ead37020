#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/key_value.h"

namespace vosk {

namespace vre {
struct BlendMode;
}

// Kind 3: a solid colour shown as a colour quad (the node's scale gives it its size). An
// indexed one draws nothing and marks an area that game code measures by its outline.
class ColorValue : public TransformValue, public ColorFields {
  public:
    static std::unique_ptr<KeyValue> create(res::ByteReader& data, uint16_t extra, uint32_t flags);

    std::unique_ptr<KeyValue> neutral() const override;
    std::unique_ptr<KeyValue> clone() const override;
    int kind() const override { return ELEMENT_COLOR; }
    void interpolate(const KeyValue& to, int smooth, float fraction) override;
    std::unique_ptr<Node> makeNode(const Placement& placement, bool bare) const override;
    std::unique_ptr<KeyframeTrack> makeTrack(Node* node, const AnimationTrack& track,
                                             const Placement& placement, bool bare) const override;

    const vre::BlendMode* blend = nullptr;
    bool indexed = false;
};

// The blend of kinds 0 and 3: the stored index (BlendMode::byIndex) unless the flags mark it
// absent, then chosen. An index past the table fails the reader and gives chosen.
const vre::BlendMode* readBlend(res::ByteReader& data, uint32_t flags,
                                const vre::BlendMode* chosen);

}  // namespace vosk
