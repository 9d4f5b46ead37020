#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/rgba.h"

namespace vosk {

class AnimationTrack;
class KeyframeTrack;
class Node;
struct Placement;

namespace res {
class ByteReader;
}

// Kind codes of element records; also the slots of the element creator table.
enum ElementKind : int {
    ELEMENT_IMAGE = 0,
    ELEMENT_COMPOSITION = 1,
    ELEMENT_ANIMATION = 2,
    ELEMENT_COLOR = 3,
    ELEMENT_INT = 4,
    ELEMENT_FLOAT = 5,
    ELEMENT_STEPPED = 6,
    ELEMENT_POLYGON = 7,
    ELEMENT_KIND_COUNT = 8,
};

// Flag bits of an element record: each set bit marks an optional field as absent.
enum ElementFlag : uint32_t {
    ELEMENT_NO_POSITION = 1,
    ELEMENT_NO_ROTATION = 2,
    ELEMENT_NO_SCALE = 4,
    ELEMENT_NO_COLOR = 8,     // kinds 0, 3, 7; kind 2: no start time
    ELEMENT_NO_BLEND = 0x10,  // kinds 0, 3: the blend follows from the texture or the alpha
};

// One typed value of a scene layout or of an animation key: a picture, a nested layout or
// animation, a solid colour, a polygon or a bare number. Values of one kind blend towards each
// other, which is how animation tracks sample between their keys.
class KeyValue {
  public:
    virtual ~KeyValue() = default;

    // A new value of this kind with the default transform and the kind's neutral content.
    virtual std::unique_ptr<KeyValue> neutral() const = 0;
    // A full copy; shared resources stay shared.
    virtual std::unique_ptr<KeyValue> clone() const = 0;
    virtual int kind() const = 0;
    // Moves this value towards to, a value of the same kind (others are ignored). With smooth
    // non-zero the numbers blend linearly by fraction, else they step at fraction 1.
    virtual void interpolate(const KeyValue& to, int smooth, float fraction);
    // The node that shows this value, or null. A bare node carries the transform only.
    virtual std::unique_ptr<Node> makeNode(const Placement& placement, bool bare) const;
    // The keyframe track that plays track on node, or null.
    virtual std::unique_ptr<KeyframeTrack> makeTrack(Node* node, const AnimationTrack& track,
                                                     const Placement& placement, bool bare) const;

  protected:
    KeyValue() = default;
    KeyValue(const KeyValue&) = default;
    KeyValue& operator=(const KeyValue&) = default;
};

// Position, rotation in degrees and scale of the node a value makes, relative to the node the
// value's node is added under.
class TransformValue : public KeyValue {
  public:
    void interpolate(const KeyValue& to, int smooth, float fraction) override;
    std::unique_ptr<Node> makeNode(const Placement& placement, bool bare) const override;

    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;

  protected:
    TransformValue() = default;
    // Reads the fields the flags leave present, in record order.
    void readTransform(res::ByteReader& data, uint32_t flags);
    // The transform part alone, for subclasses that blend their own fields after it.
    void interpolateTransform(const TransformValue& to, int smooth, float fraction);
};

// The colour of the kinds that have one: four components from 0 to 1.
struct ColorFields {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    // The four floats unless the flags mark the colour absent.
    void readColor(res::ByteReader& data, uint32_t flags);
    void interpolateColor(const ColorFields& to, int smooth, float fraction);
    Rgba colorBytes() const;
};

// A resource colour component (0 to 1) as a byte: times 255, truncated towards zero. Values
// outside 0..1 and non-finite ones are clamped first, so no float-to-integer conversion ever
// sees a number out of range.
uint8_t colorByte(float component);
Rgba colorBytes(float r, float g, float b, float a);

// v + fraction × (to − v) when smooth, else v until fraction reaches 1, then to.
float blendNumber(float v, float to, int smooth, float fraction);

}  // namespace vosk
