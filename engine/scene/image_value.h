#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/image.h"
#include "engine/scene/key_value.h"

namespace vosk {

namespace vre {
struct BlendMode;
}

// Kind 0: a picture shown as a sprite, tinted by its colour.
class ImageValue : public TransformValue, public ColorFields {
  public:
    static std::unique_ptr<KeyValue> create(res::ByteReader& data, uint16_t extra, uint32_t flags);

    std::unique_ptr<KeyValue> neutral() const override;
    std::unique_ptr<KeyValue> clone() const override;
    int kind() const override { return ELEMENT_IMAGE; }
    void interpolate(const KeyValue& to, int smooth, float fraction) override;
    std::unique_ptr<Node> makeNode(const Placement& placement, bool bare) const override;
    std::unique_ptr<KeyframeTrack> makeTrack(Node* node, const AnimationTrack& track,
                                             const Placement& placement, bool bare) const override;

    // Alpha blending when the image's texture has alpha bits, else opaque.
    static const vre::BlendMode* blendFor(const Image& image);

    Image image;
    const vre::BlendMode* blend = nullptr;
};

}  // namespace vosk
