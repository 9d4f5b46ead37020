/*
 * Turns one animation track into a player that poses a node each frame. Each builder takes the
 * track's keys of one value kind and skips the rest. It copies the transform and the kind's own
 * fields into typed keys, inserted by time, and wraps them in a track class. Each frame, the
 * header's update asks advance for the pose time and calls the class's write with the keys around
 * it and a fraction. write blends the transform into the target node and colour into the node's
 * drawable. Layout and nested animation tracks rebuild the node's children only when the chosen
 * key's content differs from the recorded current one.
 */
#include "engine/scene/keyframe_track.h"

#include <cmath>

#include "engine/render/color_quad_drawable.h"
#include "engine/render/engine.h"
#include "engine/render/polygon_drawable.h"
#include "engine/scene/animation_value.h"
#include "engine/scene/color_value.h"
#include "engine/scene/composition.h"
#include "engine/scene/composition_value.h"
#include "engine/scene/image_value.h"
#include "engine/scene/node.h"
#include "engine/scene/polygon_value.h"
#include "engine/scene/sprite_drawable.h"

namespace vosk {

// length, loop and smooth are copied from the track; time starts at 0 and speed at 1 from their
// initializers.
KeyframeTrack::KeyframeTrack(Node* target, const AnimationTrack& track)
    : Animator(kKey),
      length(track.length()),
      loop(track.loop()),
      target(target),
      smooth(track.smooth()) {}

float KeyframeTrack::advance(float dt) {
    // speed may be zero or negative, so the clock can stand still or run backwards.
    time += dt * speed;
    if (!wraps()) {
        // The stored clock runs on past the end; the pose holds it.
        if (time < 0) {
            // A negative clock poses at 0 but is stored as is: start 0.25 at speed -1 for 0.5
            // stores -0.25 and poses the first key.
            return 0;
        }
        return time > length ? length : time;
    }
    // fmodf rather than repeated subtraction: past 2^24 lengths a subtraction no longer
    // changes the float and the wrap would never end. A multiple of the length wraps to the
    // end, not the start, as a subtraction would.
    if (time > length) {
        // Example with length 1: a clock of 2 gives fmodf 0, which becomes 1, the end; a clock of
        // 1.3 gives 0.3.
        time = fmodf(time, length);
        if (time == 0) {
            time = length;
        }
    }
    if (time < 0) {
        // fmodf keeps the sign of its first argument, so a negative clock lands in (-length, 0]
        // and is shifted up: with length 1, 0.25 - 0.5 = -0.25 becomes 0.75.
        time = fmodf(time, length);
        if (time < 0) {
            time += length;
        }
    }
    return time;
}

void KeyframeTrack::writeTransform(const TransformKey& prev, const TransformKey& next, float f) {
    // Each of the five fields is blended on its own; with smooth non-zero, x from 0 to 10 at f 0.5
    // gives 5.
    target->x = blendNumber(prev.x, next.x, smooth, f);
    target->y = blendNumber(prev.y, next.y, smooth, f);
    target->rotation = blendNumber(prev.rotation, next.rotation, smooth, f);
    target->scaleX = blendNumber(prev.scaleX, next.scaleX, smooth, f);
    target->scaleY = blendNumber(prev.scaleY, next.scaleY, smooth, f);
}

void TransformKey::takeTransform(float keyTime, const TransformValue& v) {
    // Only the time and the five transform fields are set here; the builders add each kind's own
    // fields afterwards.
    time = keyTime;
    x = v.x;
    y = v.y;
    rotation = v.rotation;
    scaleX = v.scaleX;
    scaleY = v.scaleY;
}

namespace {

// The target's drawable as the class a track writes into, or null when something else has
// been installed on the node since it was built.
template <typename D>
D* drawableOf(Node* target) {
    // The kind check comes before the static_cast, so a drawable of another class on the node is
    // skipped, not written as the wrong type.
    Drawable* d = target->drawable.get();
    return d && d->isKindOf(D::classTypeId) ? static_cast<D*>(d) : nullptr;
}

Rgba blendedColor(const ColorFields& prev, const ColorFields& next, int smooth, float f) {
    // The four channels are blended as floats and only then turned into bytes; an alpha of 0.5 at
    // f 1 shows as 127.
    return colorBytes(
        blendNumber(prev.r, next.r, smooth, f), blendNumber(prev.g, next.g, smooth, f),
        blendNumber(prev.b, next.b, smooth, f), blendNumber(prev.a, next.a, smooth, f));
}

void takeColor(ColorFields& key, const ColorFields& v) {
    // Assigns the whole ColorFields part, so a colour or polygon value's channels are copied in
    // one step.
    key = v;
}

bool isTransformKind(int kind) {
    // These kinds are read as TransformValue by buildTransformTrack; a key of any other kind is
    // left out of that track.
    return kind == ELEMENT_IMAGE || kind == ELEMENT_COMPOSITION || kind == ELEMENT_ANIMATION ||
           kind == ELEMENT_COLOR || kind == ELEMENT_POLYGON;
}

// The keys of track whose values are of Value's kind, each made by makeKey.
template <typename Value, typename Key, typename MakeKey>
std::vector<Key> buildKeys(const AnimationTrack& track, int kind, MakeKey makeKey) {
    std::vector<Key> keys;
    keys.reserve(track.keys().size());
    for (const AnimationKey& k : track.keys()) {
        // Skipping other kinds means the static_cast below only ever sees values of Value's kind.
        if (k.value->kind() != kind) {
            continue;
        }
        Key key;
        const auto& v = static_cast<const Value&>(*k.value);
        key.takeTransform(k.time, v);
        makeKey(key, v);
        // insertKeyByTime places each key by its time, whatever order the track lists them in.
        insertKeyByTime(keys, std::move(key));
    }
    return keys;
}

// The placement nested content is applied with: in place, with the outer content's filter.
Placement nestedPlacement(const Placement& outer) {
    Placement p;
    p.filter = outer.filter;
    // nearest is set only when the outer filter is 1 and is 0 for every other filter.
    p.nearest = outer.filter == 1 ? 1 : 0;
    return p;
}

std::vector<bool> bareMask(bool bare, size_t parts) {
    // An empty mask when not bare; otherwise one true per element or track.
    return bare ? std::vector<bool>(parts, true) : std::vector<bool>();
}

// Destroys the target's children keyed 0 to n - 1.
void removeKeyedChildren(Node& target, size_t n) {
    for (size_t k = 0; k < n; ++k) {
        // Children are removed by key, so keys 0 to n - 1 go and any higher keys stay.
        target.removeChild(static_cast<int>(k));
    }
}

}  // namespace

void ColorKeyframeTrack::write(const ColorKey& prev, const ColorKey& next, float f) {
    writeTransform(prev, next, f);
    ColorQuadDrawable* quad = drawableOf<ColorQuadDrawable>(target);
    if (!quad) {
        return;
    }
    // Discrete fields come from prev until f is exactly 1, which update passes when holding an end
    // key or when two keys share a time.
    const ColorKey& k = f == 1 ? next : prev;
    quad->color = blendedColor(prev, next, smooth, f);
    quad->setContext(k.context);
    quad->setIndexed(k.indexed);
}

void PolygonKeyframeTrack::write(const PolygonKey& prev, const PolygonKey& next, float f) {
    writeTransform(prev, next, f);
    PolygonDrawable* polygon = drawableOf<PolygonDrawable>(target);
    if (!polygon) {
        return;
    }
    polygon->color = blendedColor(prev, next, smooth, f);
    // Points never blend: halfway between a three-point and a two-point key the three points still
    // show.
    polygon->points = (f == 1 ? next : prev).points;
}

void ImageKeyframeTrack::write(const ImageKey& prev, const ImageKey& next, float f) {
    writeTransform(prev, next, f);
    SpriteDrawable* sprite = drawableOf<SpriteDrawable>(target);
    if (!sprite) {
        return;
    }
    const ImageKey& k = f == 1 ? next : prev;
    sprite->color = blendedColor(prev, next, smooth, f);
    sprite->setImage(k.image);
    sprite->setContext(k.context);
}

CompositionKeyframeTrack::CompositionKeyframeTrack(Node* target, const AnimationTrack& track,
                                                   std::vector<CompositionKey> keys, bool bare)
    : KeyframeTrackOf(target, track, std::move(keys)), bare(bare) {
    if (!keys_.empty()) {
        // Starting from the first key's layout means that writing the first key returns early
        // instead of rebuilding the children.
        current = keys_.front().composition;
    }
}

void CompositionKeyframeTrack::write(const CompositionKey& prev, const CompositionKey& next,
                                     float f) {
    writeTransform(prev, next, f);
    const CompositionKey& k = f == 1 ? next : prev;
    // The shared pointers are compared, not their contents, so a distinct but equal layout object
    // still rebuilds.
    if (k.composition == current) {
        return;
    }
    const size_t n = k.composition ? k.composition->elements.size() : 0;
    // Only the new layout's keys are cleared: three children replaced by a one-element layout lose
    // child 0 only. A null layout removes and applies nothing, but current still becomes null.
    removeKeyedChildren(*target, n);
    if (k.composition) {
        k.composition->apply(*target, bareMask(bare, n), k.placement);
    }
    current = k.composition;
}

AnimationKeyframeTrack::AnimationKeyframeTrack(Node* target, const AnimationTrack& track,
                                               std::vector<NestedAnimationKey> keys, bool bare)
    : KeyframeTrackOf(target, track, std::move(keys)), bare(bare) {
    if (!keys_.empty()) {
        current = keys_.front().animation;
        currentStart = keys_.front().start;
    }
}

void AnimationKeyframeTrack::write(const NestedAnimationKey& prev, const NestedAnimationKey& next,
                                   float f) {
    writeTransform(prev, next, f);
    const NestedAnimationKey& k = f == 1 ? next : prev;
    // Both fields are compared, so the same animation keyed at a new start is applied again from
    // that start.
    if (k.animation == current && k.start == currentStart) {
        return;
    }
    const size_t n = k.animation ? k.animation->tracks.size() : 0;
    removeKeyedChildren(*target, n);
    if (k.animation) {
        k.animation->applyAt(*target, k.start, bareMask(bare, n), k.placement);
    }
    current = k.animation;
    currentStart = k.start;
}

std::unique_ptr<KeyframeTrack> buildTransformTrack(Node* target, const AnimationTrack& track) {
    std::vector<TransformKey> keys;
    keys.reserve(track.keys().size());
    for (const AnimationKey& k : track.keys()) {
        // Only the transform of each key is kept, whatever its kind adds.
        if (isTransformKind(k.value->kind())) {
            TransformKey key;
            key.takeTransform(k.time, static_cast<const TransformValue&>(*k.value));
            insertKeyByTime(keys, std::move(key));
        }
    }
    return std::make_unique<TransformKeyframeTrack>(target, track, std::move(keys));
}

std::unique_ptr<KeyframeTrack> buildColorTrack(Node* target, const AnimationTrack& track) {
    // Contexts are fetched once per key here, so write only swaps pointers and never asks the
    // engine.
    vre::Engine* engine = vre::Engine::current();
    auto keys = buildKeys<ColorValue, ColorKey>(
        track, ELEMENT_COLOR, [engine](ColorKey& key, const ColorValue& v) {
            takeColor(key, v);
            key.indexed = v.indexed;
            key.context =
                engine->getContext(ColorQuadDrawable::makeContextDesc(v.indexed, v.blend));
        });
    return std::make_unique<ColorKeyframeTrack>(target, track, std::move(keys));
}

std::unique_ptr<KeyframeTrack> buildPolygonTrack(Node* target, const AnimationTrack& track) {
    auto keys = buildKeys<PolygonValue, PolygonKey>(track, ELEMENT_POLYGON,
                                                    [](PolygonKey& key, const PolygonValue& v) {
                                                        takeColor(key, v);
                                                        key.points = v.points;
                                                    });
    return std::make_unique<PolygonKeyframeTrack>(target, track, std::move(keys));
}

std::unique_ptr<KeyframeTrack> buildImageTrack(Node* target, const AnimationTrack& track,
                                               const Placement& placement) {
    auto keys = buildKeys<ImageValue, ImageKey>(
        track, ELEMENT_IMAGE, [&placement](ImageKey& key, const ImageValue& v) {
            key.image = v.image;
            takeColor(key, v);
            // placement is captured by reference; this is sound because buildKeys runs the lambda
            // before this builder returns.
            key.context =
                placedContext(SpriteDrawable::makeContextDesc(v.image, v.blend), placement);
        });
    return std::make_unique<ImageKeyframeTrack>(target, track, std::move(keys));
}

std::unique_ptr<KeyframeTrack> buildCompositionTrack(Node* target, const AnimationTrack& track,
                                                     bool bare, const Placement& placement) {
    // Computed once and copied into every key.
    const Placement nested = nestedPlacement(placement);
    auto keys = buildKeys<CompositionValue, CompositionKey>(
        track, ELEMENT_COMPOSITION, [&nested](CompositionKey& key, const CompositionValue& v) {
            key.composition = v.composition;
            key.placement = nested;
        });
    return std::make_unique<CompositionKeyframeTrack>(target, track, std::move(keys), bare);
}

std::unique_ptr<KeyframeTrack> buildAnimationTrack(Node* target, const AnimationTrack& track,
                                                   bool bare, const Placement& placement) {
    const Placement nested = nestedPlacement(placement);
    auto keys = buildKeys<AnimationValue, NestedAnimationKey>(
        track, ELEMENT_ANIMATION, [&nested](NestedAnimationKey& key, const AnimationValue& v) {
            key.animation = v.animation;
            // The value's startTime becomes the key's start, which write compares to decide
            // whether to apply the nested animation again.
            key.start = v.startTime;
            key.placement = nested;
        });
    return std::make_unique<AnimationKeyframeTrack>(target, track, std::move(keys), bare);
}

}  // namespace vosk
