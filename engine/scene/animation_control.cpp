/*
 * Reads and drives the keyframe tracks on the children of a node that holds a placed animation.
 * Length and time come only from the first child's key-0 track. setTime and setSpeed go over every
 * child and skip any that has none. A null node makes every call return early.
 */
#include "engine/scene/animation_control.h"

#include "engine/scene/keyframe_track.h"
#include "engine/scene/node.h"

namespace vosk {

KeyframeTrack* keyframeTrackOf(Node& node) {
    // Key 0 is kept for keyframe tracks.
    return static_cast<KeyframeTrack*>(node.findAnimation(KeyframeTrack::kKey));
}

// Null for a null node or one without children, so length() and time() answer 0 in both cases.
const KeyframeTrack* AnimationControl::firstTrack() const {
    if (!node || node->children().empty()) {
        return nullptr;
    }
    return keyframeTrackOf(node->children().front());
}

float AnimationControl::length() const {
    const KeyframeTrack* track = firstTrack();
    return track ? track->length : 0;
}

float AnimationControl::time() const {
    const KeyframeTrack* track = firstTrack();
    return track ? track->time : 0;
}

void AnimationControl::setTime(float t) {
    if (!node) {
        return;
    }
    for (Node& child : node->children()) {
        if (KeyframeTrack* track = keyframeTrackOf(child)) {
            track->time = t;
            // An update of zero seconds poses the child at the new time without moving its clock,
            // so the jump shows before the next frame.
            track->update(child, 0);
        }
    }
}

void AnimationControl::setSpeed(float s) {
    if (!node) {
        return;
    }
    for (Node& child : node->children()) {
        if (KeyframeTrack* track = keyframeTrackOf(child)) {
            track->speed = s;
        }
    }
}

}  // namespace vosk
