/*
 * Implements the picture kind of animation key. create reads its record in order: transform, image
 * id, colour, blend. The image is fetched from the resource manager. The sprite's blend defaults
 * to alpha or opaque depending on the texture's pixel format. Interpolation blends the transform
 * and colour numbers but swaps the image and blend only when fraction reaches exactly 1. makeNode
 * and makeTrack build on TransformValue's node and track and add sprite content unless bare.
 */
#include "engine/scene/image_value.h"

#include "engine/render/blend_mode.h"
#include "engine/render/engine.h"
#include "engine/render/texture.h"
#include "engine/scene/byte_reader.h"
#include "engine/scene/color_value.h"
#include "engine/scene/keyframe_track.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "engine/scene/sprite_drawable.h"

namespace vosk {

const vre::BlendMode* ImageValue::blendFor(const Image& image) {
    // A missing texture counts as having no alpha, so it gets the opaque blend.
    const bool alpha = image.texture && image.texture->pixelFormat()->hasAlpha();
    return alpha ? vre::BlendMode::alphaBlend() : vre::BlendMode::opaque();
}

// The extra value of the record is unused by this kind.
std::unique_ptr<KeyValue> ImageValue::create(res::ByteReader& data, uint16_t, uint32_t flags) {
    auto v = std::make_unique<ImageValue>();
    v->readTransform(data, flags);
    const res::Id id = data.id();
    // The reader is checked before loading, so a record cut short in the transform or id gives
    // null and triggers no resource load.
    if (!data.ok()) {
        return nullptr;
    }
    v->image = res::Manager::instance().loadImage(id, true);
    v->readColor(data, flags);
    // blendFor is passed as the default that readBlend falls back on. The header says this happens
    // when the no-blend flag is set.
    v->blend = readBlend(data, flags, blendFor(v->image));
    return v;
}

// Keeps the picture but resets the transform and colour to their defaults. The blend is recomputed
// from the texture, dropping any blend the record named.
std::unique_ptr<KeyValue> ImageValue::neutral() const {
    auto v = std::make_unique<ImageValue>();
    v->image = image;
    v->blend = blendFor(image);
    return v;
}

std::unique_ptr<KeyValue> ImageValue::clone() const {
    return std::make_unique<ImageValue>(*this);
}

void ImageValue::interpolate(const KeyValue& to, int smooth, float fraction) {
    // A key of another kind leaves this value unchanged.
    if (to.kind() != kind()) {
        return;
    }
    const auto& other = static_cast<const ImageValue&>(to);
    interpolateTransform(other, smooth, fraction);
    interpolateColor(other, smooth, fraction);
    // The image and blend switch only at fraction exactly 1, even when smooth. At 0.99 the old
    // picture still shows with the blended colour and transform.
    if (fraction == 1) {
        image = other.image;
        blend = other.blend;
    }
}

std::unique_ptr<Node> ImageValue::makeNode(const Placement& placement, bool bare) const {
    // The base node carries the transform with key -1. A bare node stops there with no drawable.
    std::unique_ptr<Node> node = TransformValue::makeNode(placement, bare);
    if (!bare) {
        // The sprite is tinted by this key's colour as bytes and uses this key's blend rather than
        // the texture's default.
        node->setDrawable(makePlacedSprite(
            image, colorBytes(), SpriteDrawable::makeContextDesc(image, blend), placement));
    }
    return node;
}

std::unique_ptr<KeyframeTrack> ImageValue::makeTrack(Node* node, const AnimationTrack& track,
                                                     const Placement& placement, bool bare) const {
    // Bare values animate only their transform. Otherwise the track also drives the image content
    // under the placement.
    return bare ? buildTransformTrack(node, track) : buildImageTrack(node, track, placement);
}

}  // namespace vosk
