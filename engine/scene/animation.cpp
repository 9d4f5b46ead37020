/*
 * Reads animations from pack data and turns them into scene nodes at a given time. An Animation
 * reads a length and its tracks; each AnimationTrack reads time-ordered keys and a smooth value,
 * and samples a time by interpolating between the keys around it, wrapping to the first key when
 * the track loops. applyAt wraps or clamps the time, makes one child node per track, each carrying
 * a keyframe track when the sampled value makes one, and adds the children to the front of the
 * given node.
 */
#include "engine/scene/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/element_creator_table.h"
#include "engine/scene/keyframe_track.h"
#include "engine/scene/load_mark.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/node_build_scope.h"

namespace vosk {

namespace {

// u16 ignored, u16 smooth, u32 key count.
constexpr size_t kTrackHeadSize = 8;
// f32 time and an element record's 8-byte head.
constexpr size_t kMinKeySize = 12;

}  // namespace

AnimationTrack::AnimationTrack(const AnimationTrack& other)
    : length_(other.length_), loop_(other.loop_), smooth_(other.smooth_) {
    keys_.reserve(other.keys_.size());
    for (const AnimationKey& key : other.keys_) {
        // Each key value is cloned, so the copy owns its own values.
        addKey(key.time, key.value->clone());
    }
}

AnimationTrack& AnimationTrack::operator=(const AnimationTrack& other) {
    if (this != &other) {
        // Building a full copy before the move leaves this track untouched if cloning throws.
        AnimationTrack copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool AnimationTrack::addKey(float time, std::unique_ptr<KeyValue> value) {
    if (!value) {
        return false;
    }
    // insertKeyByTime keeps keys_ in time order, which the search in sample depends on.
    return insertKeyByTime(keys_, AnimationKey{time, std::move(value)});
}

void AnimationTrack::read(res::ByteReader& data) {
    // The first u16 of the track head is read and dropped.
    data.u16();
    smooth_ = data.u16();
    const uint32_t count = data.count(kMinKeySize);
    keys_.reserve(count);
    // The loop also stops as soon as the reader is no longer ok.
    for (uint32_t i = 0; i < count && data.ok(); ++i) {
        const float time = data.f32();
        std::unique_ptr<KeyValue> value = readElement(data);
        // A value that fails to read ends the track, and the keys read before it are kept.
        if (!value) {
            return;
        }
        addKey(time, std::move(value));
    }
}

std::unique_ptr<KeyValue> AnimationTrack::sample(float t) const {
    if (keys_.empty()) {
        return nullptr;
    }
    // Time zero gives the first key, whatever that key's own time is.
    if (t == 0) {
        return keys_.front().value->clone();
    }
    const size_t next = firstKeyAfter(keys_, t);
    // No key lies before t, so the first key is shown unchanged.
    if (next == 0) {
        return keys_.front().value->clone();
    }
    const AnimationKey& earlier = keys_[next - 1];
    const KeyValue* later;
    float laterTime;
    // Past the last key, a track that does not wrap holds the last value, while a wrapping one
    // interpolates toward the first key placed at length_. With keys at 0 and 3, length 4 and t =
    // 3.5, the weight is (3.5 - 3) / (4 - 3) = 0.5.
    if (next == keys_.size()) {
        if (!wraps()) {
            return keys_.back().value->clone();
        }
        later = keys_.front().value.get();
        laterTime = length_;
    } else {
        later = keys_[next].value.get();
        laterTime = keys_[next].time;
    }
    std::unique_ptr<KeyValue> v = earlier.value->clone();
    // A last key lying at the very end of a looping track leaves no span: show the first key,
    // as the wrap does.
    const float span = laterTime - earlier.time;
    v->interpolate(*later, smooth_, span > 0 ? (t - earlier.time) / span : 1.0f);
    return v;
}

std::unique_ptr<Node> AnimationTrack::instantiate(float t, bool bare,
                                                  const Placement& placement) const {
    std::unique_ptr<KeyValue> v = sample(t);
    if (!v) {
        return nullptr;
    }
    std::unique_ptr<Node> node = v->makeNode(placement, bare);
    if (!node) {
        return nullptr;
    }
    // The keyframe track starts at t, so playback goes on from the sampled moment.
    if (std::unique_ptr<KeyframeTrack> track = v->makeTrack(node.get(), *this, placement, bare)) {
        track->time = t;
        node->addAnimation(std::move(track));
    }
    return node;
}

Animation::Animation(const res::PackEntry& entry, res::ByteReader& data)
    : width(entry.width()), height(entry.height()), loop((entry.flags() & res::FLAG_LOOP) != 0) {
    // Width, height and the loop flag come from the pack entry; the length and the tracks come
    // from the data.
    length = data.f32();
    const uint32_t count = data.count(kTrackHeadSize);
    tracks.reserve(count);
    for (uint32_t i = 0; i < count && data.ok(); ++i) {
        // Each track gets the animation's length and loop flag, which sample uses to wrap.
        tracks.emplace_back(length, loop);
        tracks.back().read(data);
        for (const AnimationKey& key : tracks.back().keys()) {
            // nesting ends as the largest 1 + nestingOf over every key of every track, or keeps
            // its starting value when that is larger.
            nesting = std::max(nesting, 1 + nestingOf(*key.value));
        }
    }
}

Animation::Animation(float width, float height, float length, bool loop)
    : width(width), height(height), length(length), loop(loop) {}

Animation::Animation(const Animation& other)
    : PartedContent(other),
      width(other.width),
      height(other.height),
      length(other.length),
      loop(other.loop),
      tracks(other.tracks),
      nesting(other.nesting) {}

float Animation::wrapTime(float time) const {
    // A zero length never wraps, which also keeps fmodf away from a zero divisor.
    const bool wraps = loop && length > 0;
    if (time > length) {
        // With loop on and length 2, time 5 gives 1, and time -0.5 gives 2 + (-0.5) = 1.5; without
        // loop, time is clamped to 0 or to length.
        time = wraps ? fmodf(time, length) : length;
    } else if (time < 0) {
        time = wraps ? length + fmodf(time, length) : 0;
    }
    // Not a number, the wrap of an infinity, or a negative length.
    return time >= 0 ? time : 0;
}

void Animation::applyAt(Node& node, float time, const std::vector<bool>& bare,
                        const Placement& placement) const {
    time = wrapTime(time);
    NodeBuildScope build(id);
    std::vector<std::unique_ptr<Node>> children;
    // Tracks are walked from last to first, and the walk stops as soon as build.take() returns
    // false; each child's key is its track index.
    for (size_t i = tracks.size(); i-- > 0 && build.take();) {
        std::unique_ptr<Node> child = tracks[i].instantiate(time, isBarePart(bare, i), placement);
        if (child) {
            child->key = static_cast<int>(i);
            children.push_back(std::move(child));
        }
    }
    addChildrenFront(node, children, build);
}

void Animation::apply(Node& node, const std::vector<bool>& bare, const Placement& placement) const {
    // apply shows the animation at time 0.
    applyAt(node, 0, bare, placement);
}

bool Animation::isLoading(res::Id id) {
    return LoadMark::isLoading(id);
}

std::shared_ptr<Animation> getAnimation(res::Id id) {
    return res::Manager::instance().loadAnimation(id, true);
}

std::shared_ptr<Animation> makeAnimation(const res::PackEntry& entry, res::ByteReader& data,
                                         res::Id id) {
    return makeMarked<Animation>(entry, data, id, "Animation contains itself");
}

}  // namespace vosk
