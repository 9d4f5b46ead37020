#pragma once

#include <memory>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/scene/animation.h"
#include "engine/scene/animator.h"
#include "engine/scene/image.h"
#include "engine/scene/key_value.h"
#include "engine/scene/node_content.h"

namespace vosk {

class Composition;
struct TransformKey;

namespace vre {
class Context;
}

// Plays one track of an animation on the node built for it: every frame the track advances its
// own clock, finds the keys around it and writes the blended key into its target. Tracks sit
// on their target's animator list under key 0, the key the animation controls look for.
class KeyframeTrack : public Animator {
  public:
    static constexpr int kKey = 0;

    // Seconds; a looping track keeps it within 0..length, others let it grow past the end.
    float time = 0;
    float speed = 1;
    float length;
    bool loop;
    // The node written into: the one whose animator list holds the track.
    Node* target;
    // Non-zero: keys blend linearly; 0: each key holds until the next one's time.
    int smooth;

  protected:
    KeyframeTrack(Node* target, const AnimationTrack& track);

    // The blended transform into the target. Discrete fields come from next only at f = 1.
    void writeTransform(const TransformKey& prev, const TransformKey& next, float f);

    // Advances the clock by dt and answers the time to pose at, within 0..length.
    float advance(float dt);
    bool wraps() const { return loop && length > 0; }
};

// The transform every key carries.
struct TransformKey {
    float time = 0;
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;

    void takeTransform(float keyTime, const TransformValue& v);
};

// What the six classes share: keys sorted by time with unique times, and the search for the
// two keys around the clock. Self writes a pose with write(prev, next, fraction).
template <typename Self, typename Key>
class KeyframeTrackOf : public KeyframeTrack {
  public:
    void update(Node&, float dt) override {
        const float t = advance(dt);
        if (keys_.empty()) {
            return;
        }
        size_t next = firstKeyAfter(keys_, t);
        if (next == 0) {
            // Before the first key (or no time at all): hold the first.
            self().write(keys_.front(), keys_.front(), 1);
            return;
        }
        size_t prev = next - 1;
        float prevTime = keys_[prev].time;
        float nextTime;
        if (next == keys_.size()) {
            if (!wraps()) {
                self().write(keys_.back(), keys_.back(), 1);
                return;
            }
            next = 0;
            nextTime = length;
            if (length == prevTime) {
                prev = 0;
                prevTime = 0;
            }
        } else {
            nextTime = keys_[next].time;
        }
        const float span = nextTime - prevTime;
        self().write(keys_[prev], keys_[next], span > 0 ? (t - prevTime) / span : 1.0f);
    }

    const std::vector<Key>& keys() const { return keys_; }

  protected:
    KeyframeTrackOf(Node* target, const AnimationTrack& track, std::vector<Key> keys)
        : KeyframeTrack(target, track), keys_(std::move(keys)) {}

    std::vector<Key> keys_;

  private:
    Self& self() { return static_cast<Self&>(*this); }
};

// Bare pictures, colours and polygons: the node's transform only.
class TransformKeyframeTrack : public KeyframeTrackOf<TransformKeyframeTrack, TransformKey> {
  public:
    TransformKeyframeTrack(Node* target, const AnimationTrack& track,
                           std::vector<TransformKey> keys)
        : KeyframeTrackOf(target, track, std::move(keys)) {}
    void write(const TransformKey& prev, const TransformKey& next, float f) {
        writeTransform(prev, next, f);
    }
};

struct ColorKey : TransformKey, ColorFields {
    bool indexed = false;
    vre::Context* context = nullptr;
};

// Colour quads: transform, colour, render context and the indexed flag.
class ColorKeyframeTrack : public KeyframeTrackOf<ColorKeyframeTrack, ColorKey> {
  public:
    ColorKeyframeTrack(Node* target, const AnimationTrack& track, std::vector<ColorKey> keys)
        : KeyframeTrackOf(target, track, std::move(keys)) {}
    void write(const ColorKey& prev, const ColorKey& next, float f);
};

struct PolygonKey : TransformKey, ColorFields {
    std::vector<Vec2<float>> points;
};

// Polygon outlines: transform, colour and points.
class PolygonKeyframeTrack : public KeyframeTrackOf<PolygonKeyframeTrack, PolygonKey> {
  public:
    PolygonKeyframeTrack(Node* target, const AnimationTrack& track, std::vector<PolygonKey> keys)
        : KeyframeTrackOf(target, track, std::move(keys)) {}
    void write(const PolygonKey& prev, const PolygonKey& next, float f);
};

struct ImageKey : TransformKey, ColorFields {
    Image image;
    vre::Context* context = nullptr;
};

// Sprites: transform, colour, picture and render context.
class ImageKeyframeTrack : public KeyframeTrackOf<ImageKeyframeTrack, ImageKey> {
  public:
    ImageKeyframeTrack(Node* target, const AnimationTrack& track, std::vector<ImageKey> keys)
        : KeyframeTrackOf(target, track, std::move(keys)) {}
    void write(const ImageKey& prev, const ImageKey& next, float f);
};

struct CompositionKey : TransformKey {
    std::shared_ptr<Composition> composition;
    Placement placement;
};

// Nested layouts: transform; the children are rebuilt when the key's layout changes. Only the
// children keyed by the new layout's element indexes are replaced, so children of a longer
// earlier layout stay.
class CompositionKeyframeTrack : public KeyframeTrackOf<CompositionKeyframeTrack, CompositionKey> {
  public:
    CompositionKeyframeTrack(Node* target, const AnimationTrack& track,
                             std::vector<CompositionKey> keys, bool bare);
    void write(const CompositionKey& prev, const CompositionKey& next, float f);

    // The layout the target's children show now.
    std::shared_ptr<Composition> current;
    bool bare;
};

struct NestedAnimationKey : TransformKey {
    std::shared_ptr<Animation> animation;
    float start = 0;
    Placement placement;
};

// Nested animations: transform; the nested animation is applied again when the key's
// animation or start time changes, and otherwise runs on its own children's tracks.
class AnimationKeyframeTrack : public KeyframeTrackOf<AnimationKeyframeTrack, NestedAnimationKey> {
  public:
    AnimationKeyframeTrack(Node* target, const AnimationTrack& track,
                           std::vector<NestedAnimationKey> keys, bool bare);
    void write(const NestedAnimationKey& prev, const NestedAnimationKey& next, float f);

    std::shared_ptr<Animation> current;
    float currentStart = 0;
    bool bare;
};

// The builders the element kinds answer makeTrack with. Keys of a kind the track cannot write
// (bad data mixing kinds in one track) are left out.
std::unique_ptr<KeyframeTrack> buildTransformTrack(Node* target, const AnimationTrack& track);
std::unique_ptr<KeyframeTrack> buildColorTrack(Node* target, const AnimationTrack& track);
std::unique_ptr<KeyframeTrack> buildPolygonTrack(Node* target, const AnimationTrack& track);
std::unique_ptr<KeyframeTrack> buildImageTrack(Node* target, const AnimationTrack& track,
                                               const Placement& placement);
std::unique_ptr<KeyframeTrack> buildCompositionTrack(Node* target, const AnimationTrack& track,
                                                     bool bare, const Placement& placement);
std::unique_ptr<KeyframeTrack> buildAnimationTrack(Node* target, const AnimationTrack& track,
                                                   bool bare, const Placement& placement);

}  // namespace vosk
