#pragma once

namespace vosk {

class KeyframeTrack;
class Node;

// A handle on a node that holds a placed animation (children built by Animation::applyAt, each
// driven by its key-0 keyframe track), so that the animation can be timed, reset and sped up
// as one thing. On a node without children, or whose first child has no track, the readers
// answer 0 and the setters pass over the children without one.
class AnimationControl {
  public:
    explicit AnimationControl(Node* node) : node(node) {}

    // The length of the first child's track.
    float length() const;
    // The clock of the first child's track; past length for a non-looping animation that has
    // run out.
    float time() const;
    // Every track jumps to t and shows it at once (a looping one stores t wrapped).
    void setTime(float t);
    void setSpeed(float s);

    Node* node;

  private:
    const KeyframeTrack* firstTrack() const;
};

// The key-0 keyframe track of a node, or null.
KeyframeTrack* keyframeTrackOf(Node& node);

}  // namespace vosk
