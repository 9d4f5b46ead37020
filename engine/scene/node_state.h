#pragma once

#include <map>
#include <memory>

#include "engine/scene/animation.h"

namespace vosk {

class KeyValue;
class Node;

// Which parts of an element a node state writes onto a node.
enum NodeStateFlag : unsigned {
    NODE_STATE_POSITION = 1,
    NODE_STATE_ROTATION = 2,
    NODE_STATE_SCALE = 4,
    NODE_STATE_COLOR = 8,
    NODE_STATE_BLEND = 0x10,
    NODE_STATE_CONTENT = 0x20,
};

// Writes one element value onto an existing node, each part only when its flag is given. A
// value of another kind than the state's writes its transform only, and a drawable of another
// class than the state expects is left alone.
class NodeStateBase {
  public:
    explicit NodeStateBase(const AnimationTrack& track) : track(track) {}
    virtual ~NodeStateBase() = default;

    virtual std::unique_ptr<NodeStateBase> clone() const = 0;
    virtual void apply(Node& node, const KeyValue& value, unsigned flags) const = 0;

    AnimationTrack track;
};

// The transform part: position, rotation and scale.
class NodeState : public NodeStateBase {
  public:
    using NodeStateBase::NodeStateBase;
    std::unique_ptr<NodeStateBase> clone() const override;
    void apply(Node& node, const KeyValue& value, unsigned flags) const override;
};

// Type 0: pictures; content installs a copy of the picture on the node's sprite.
class ImageNodeState : public NodeState {
  public:
    using NodeState::NodeState;
    std::unique_ptr<NodeStateBase> clone() const override;
    void apply(Node& node, const KeyValue& value, unsigned flags) const override;
};

// Type 1: nested layouts; content replaces all the node's children by the layout's.
class CompositionNodeState : public NodeState {
  public:
    using NodeState::NodeState;
    std::unique_ptr<NodeStateBase> clone() const override;
    void apply(Node& node, const KeyValue& value, unsigned flags) const override;
};

// Type 2: nested animations; content replaces all the node's children by the animation's,
// shown at time 0.
class AnimationNodeState : public NodeState {
  public:
    using NodeState::NodeState;
    std::unique_ptr<NodeStateBase> clone() const override;
    void apply(Node& node, const KeyValue& value, unsigned flags) const override;
};

// Type 3: solid colours; content sets the indexed flag of the node's colour quad.
class ColorNodeState : public NodeState {
  public:
    using NodeState::NodeState;
    std::unique_ptr<NodeStateBase> clone() const override;
    void apply(Node& node, const KeyValue& value, unsigned flags) const override;
};

// Makes the node state of one type (an element kind code) from a track. Types 0 to 3 are
// registered before main runs.
class NodeStateFactory {
  public:
    using Creator = std::unique_ptr<NodeStateBase> (*)(const AnimationTrack& track);

    static NodeStateFactory& instance();

    // Stores the creator under type, replacing an earlier one; true.
    static bool registerType(int type, Creator creator);
    // A new state of that type holding a copy of track; empty for a type without a creator.
    std::unique_ptr<NodeStateBase> create(int type, const AnimationTrack& track) const;

  private:
    NodeStateFactory() = default;
    std::map<int, Creator> creators_;
};

}  // namespace vosk
