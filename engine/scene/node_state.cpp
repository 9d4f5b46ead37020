/*
 * Writes animation key values onto existing scene nodes. NodeState writes the transform parts
 * chosen by the flags, and each subclass calls it first. The subclass then checks the value's kind
 * and the drawable's class before writing colour, blend, picture, indexed flag or nested content.
 * The four standard kinds register their creators with a function-local singleton factory during
 * static initialization. The factory maps a type code to a function that builds a state holding a
 * copy of the track.
 */
#include "engine/scene/node_state.h"

#include "engine/render/color_quad_drawable.h"
#include "engine/scene/animation_value.h"
#include "engine/scene/color_value.h"
#include "engine/scene/composition.h"
#include "engine/scene/composition_value.h"
#include "engine/scene/image_value.h"
#include "engine/scene/node.h"
#include "engine/scene/scalar_value.h"
#include "engine/scene/sprite_drawable.h"

namespace vosk {

namespace {

template <typename State>
std::unique_ptr<NodeStateBase> makeState(const AnimationTrack& track) {
    return std::make_unique<State>(track);
}

// Colour and blend of the kinds that have them, onto a coloured drawable.
template <typename Value>
void applyColorAndBlend(Node& node, const Value& v, unsigned flags) {
    Drawable* d = node.drawable.get();
    // Colour and blend go only onto ColoredDrawable kinds, and any other drawable is left
    // unchanged.
    if (!d || !d->isKindOf(ColoredDrawable::classTypeId)) {
        return;
    }
    auto* colored = static_cast<ColoredDrawable*>(d);
    if (flags & NODE_STATE_COLOR) {
        colored->color = v.colorBytes();
    }
    if (flags & NODE_STATE_BLEND) {
        colored->setBlend(v.blend);
    }
}

const NodeContent* contentOf(const CompositionValue& v) {
    return v.composition.get();
}

const NodeContent* contentOf(const AnimationValue& v) {
    return v.animation.get();
}

// With the content flag, all the node's children replaced by the nested content of a value of
// that kind, shown in place (an animation at time 0).
template <typename Value>
void replaceContent(Node& node, const KeyValue& value, int kind, unsigned flags) {
    // Both conditions are needed: a value of the expected kind and the content flag.
    if (value.kind() != kind || !(flags & NODE_STATE_CONTENT)) {
        return;
    }
    // Children are removed even when the value holds no content, which leaves the node empty.
    node.removeChildren();
    if (const NodeContent* content = contentOf(static_cast<const Value&>(value))) {
        // Nested content gets a default placement: no offset, filter 0 and no pixel snapping.
        content->apply(node, Placement());
    }
}

// Runs during static initialization. A later registerType for the same code replaces these
// creators.
const bool kStandardTypes =
    NodeStateFactory::registerType(ELEMENT_IMAGE, &makeState<ImageNodeState>) &&
    NodeStateFactory::registerType(ELEMENT_COMPOSITION, &makeState<CompositionNodeState>) &&
    NodeStateFactory::registerType(ELEMENT_ANIMATION, &makeState<AnimationNodeState>) &&
    NodeStateFactory::registerType(ELEMENT_COLOR, &makeState<ColorNodeState>);

}  // namespace

std::unique_ptr<NodeStateBase> NodeState::clone() const {
    return makeState<NodeState>(track);
}

void NodeState::apply(Node& node, const KeyValue& value, unsigned flags) const {
    // Scalar kinds carry no transform and are ignored. Only other kinds reach the cast to
    // TransformValue.
    if (isScalarKind(value.kind())) {
        return;
    }
    const auto& v = static_cast<const TransformValue&>(value);
    if (flags & NODE_STATE_POSITION) {
        node.x = v.x;
        node.y = v.y;
    }
    if (flags & NODE_STATE_ROTATION) {
        node.rotation = v.rotation;
    }
    if (flags & NODE_STATE_SCALE) {
        node.scaleX = v.scaleX;
        node.scaleY = v.scaleY;
    }
}

std::unique_ptr<NodeStateBase> ImageNodeState::clone() const {
    return makeState<ImageNodeState>(track);
}

void ImageNodeState::apply(Node& node, const KeyValue& value, unsigned flags) const {
    NodeState::apply(node, value, flags);
    // The transform is already written, so a value of another kind still moves the node.
    if (value.kind() != ELEMENT_IMAGE) {
        return;
    }
    const auto& v = static_cast<const ImageValue&>(value);
    applyColorAndBlend(node, v, flags);
    Drawable* d = node.drawable.get();
    // The picture goes only onto a SpriteDrawable, and only with the content flag.
    if ((flags & NODE_STATE_CONTENT) && d && d->isKindOf(SpriteDrawable::classTypeId)) {
        static_cast<SpriteDrawable*>(d)->setImage(v.image);
    }
}

std::unique_ptr<NodeStateBase> CompositionNodeState::clone() const {
    return makeState<CompositionNodeState>(track);
}

void CompositionNodeState::apply(Node& node, const KeyValue& value, unsigned flags) const {
    NodeState::apply(node, value, flags);
    replaceContent<CompositionValue>(node, value, ELEMENT_COMPOSITION, flags);
}

std::unique_ptr<NodeStateBase> AnimationNodeState::clone() const {
    return makeState<AnimationNodeState>(track);
}

void AnimationNodeState::apply(Node& node, const KeyValue& value, unsigned flags) const {
    NodeState::apply(node, value, flags);
    replaceContent<AnimationValue>(node, value, ELEMENT_ANIMATION, flags);
}

std::unique_ptr<NodeStateBase> ColorNodeState::clone() const {
    return makeState<ColorNodeState>(track);
}

void ColorNodeState::apply(Node& node, const KeyValue& value, unsigned flags) const {
    NodeState::apply(node, value, flags);
    if (value.kind() != ELEMENT_COLOR) {
        return;
    }
    const auto& v = static_cast<const ColorValue&>(value);
    applyColorAndBlend(node, v, flags);
    Drawable* d = node.drawable.get();
    if ((flags & NODE_STATE_CONTENT) && d && d->isKindOf(ColorQuadDrawable::classTypeId)) {
        static_cast<ColorQuadDrawable*>(d)->setIndexed(v.indexed);
    }
}

NodeStateFactory& NodeStateFactory::instance() {
    // The factory is created on first use, so registerType works from static initializers in any
    // file.
    static NodeStateFactory factory;
    return factory;
}

bool NodeStateFactory::registerType(int type, Creator creator) {
    // operator[] inserts the creator or replaces an earlier one under the same type.
    instance().creators_[type] = creator;
    return true;
}

std::unique_ptr<NodeStateBase> NodeStateFactory::create(int type,
                                                        const AnimationTrack& track) const {
    (void)kStandardTypes;
    auto it = creators_.find(type);
    // A stored null creator also yields an empty result.
    return it == creators_.end() || !it->second ? nullptr : it->second(track);
}

}  // namespace vosk
