#pragma once

#include <boost/intrusive/list.hpp>

namespace vosk {

class Node;

// Per-node animation: a node owns a list of these and, once per frame from Node::update, calls
// each one's update with itself and the frame step. Only Node links and unlinks the hook; a
// node unlinks an animator before it deletes it.
class Animator : public boost::intrusive::list_base_hook<> {
  public:
    explicit Animator(int key) : key(key) {}
    virtual ~Animator() = default;

    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    // dt in seconds.
    virtual void update(Node& node, float dt) = 0;

    // The node finds and removes its animators by it.
    int key;
};

}  // namespace vosk
