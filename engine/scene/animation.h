#pragma once

#include <memory>
#include <vector>

#include "engine/scene/byte_reader.h"
#include "engine/scene/key_value.h"
#include "engine/scene/pack_entry.h"
#include "engine/scene/parted_content.h"
#include "engine/scene/resource_id.h"

namespace vosk {

// One key of a track: the element it shows from its time on.
struct AnimationKey {
    float time = 0;
    std::unique_ptr<KeyValue> value;
};

// Inserts key into keys, kept sorted by time with unique times: appended when it is the latest,
// dropped when a key of the same time is already there (the first one read wins).
template <typename Key>
bool insertKeyByTime(std::vector<Key>& keys, Key&& key) {
    if (keys.empty() || keys.back().time < key.time) {
        keys.push_back(std::move(key));
        return true;
    }
    auto it = keys.begin();
    for (size_t n = keys.size(); n > 0;) {
        const size_t half = n / 2;
        if (it[half].time < key.time) {
            it += half + 1;
            n -= half + 1;
        } else {
            n = half;
        }
    }
    if (it != keys.end() && !(key.time < it->time)) {
        return false;
    }
    keys.insert(it, std::move(key));
    return true;
}

// The index of the first key later than t (keys.size() when none is), by halving.
template <typename Key>
size_t firstKeyAfter(const std::vector<Key>& keys, float t) {
    size_t lo = 0;
    size_t n = keys.size();
    while (n > 0) {
        const size_t half = n / 2;
        if (!(t < keys[lo + half].time)) {
            lo += half + 1;
            n -= half + 1;
        } else {
            n = half;
        }
    }
    return lo;
}

// One track of an animation: elements keyed by time, shown on one child of the node the
// animation is applied to.
class AnimationTrack {
  public:
    AnimationTrack(float length, bool loop) : length_(length), loop_(loop) {}
    AnimationTrack(const AnimationTrack& other);
    AnimationTrack& operator=(const AnimationTrack& other);
    AnimationTrack(AnimationTrack&&) = default;
    AnimationTrack& operator=(AnimationTrack&&) = default;

    // Reads a track record: u16 ignored, u16 smooth, u32 key count, the keys.
    void read(res::ByteReader& data);
    // Adds a key in time order; false (and the value dropped) when its time is taken.
    bool addKey(float time, std::unique_ptr<KeyValue> value);

    // The value at time t, owned by the caller; empty for a track without keys. Before the
    // first key the first key holds.
    std::unique_ptr<KeyValue> sample(float t) const;
    // The node that shows the track at time t with its keyframe track running from t; empty
    // when the sampled kind makes no node.
    std::unique_ptr<Node> instantiate(float t, bool bare, const Placement& placement) const;

    const std::vector<AnimationKey>& keys() const { return keys_; }
    int smooth() const { return smooth_; }
    void setSmooth(int smooth) { smooth_ = smooth; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    // Whether times wrap round: a looping track with a length above 0. Others hold their
    // ends, so a length that is not positive can never make a wrap run for ever.
    bool wraps() const { return loop_ && length_ > 0; }

  private:
    float length_;
    bool loop_;
    std::vector<AnimationKey> keys_;
    int smooth_ = 1;
};

// The value of an ANIMATION resource: tracks over one length of time. Applied to a node it adds
// one child per track, keyed by track index, each animated from then on by its keyframe track.
class Animation : public PartedContent {
  public:
    // Width and height from the entry, the loop flag from its flags, then f32 length, u32 track
    // count and the track records. On bad data the reader fails.
    Animation(const res::PackEntry& entry, res::ByteReader& data);
    // An empty animation, for animations built in code.
    Animation(float width, float height, float length, bool loop);
    // Same size, length and loop flag, every track copied with cloned values; the id of no
    // resource.
    Animation(const Animation& other);
    Animation& operator=(const Animation&) = delete;

    // The tracks posed at time, brought into 0..length first (wrapped when looping, else
    // held at the ends).
    void applyAt(Node& node, float time, const std::vector<bool>& bare,
                 const Placement& placement) const;
    using PartedContent::apply;
    // At time 0.
    void apply(Node& node, const std::vector<bool>& bare,
               const Placement& placement) const override;

    // time brought into 0..length as applyAt does.
    float wrapTime(float time) const;

    // Whether the animation of this id is being read (content naming it would contain itself).
    static bool isLoading(res::Id id);

    float width = 0;
    float height = 0;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    res::Id id;
    // Levels of animations and layouts this one holds, itself included (1: nothing nested).
    int nesting = 1;
};

// The cached animation of an id, read on first use; empty when it cannot be read.
std::shared_ptr<Animation> getAnimation(res::Id id);

// The manager's ANIMATION maker.
std::shared_ptr<Animation> makeAnimation(const res::PackEntry& entry, res::ByteReader& data,
                                         res::Id id);

}  // namespace vosk
