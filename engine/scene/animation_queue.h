#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/scene/animator.h"

namespace vosk {

class Animation;
class AnimationQueue;
class Node;

// One animation waiting in a queue.
struct QueueEntry {
    std::shared_ptr<Animation> animation;
    // Track i is applied bare when entry i is set; tracks past the end are not.
    std::vector<bool> bareTracks;
    // Lengths of the animation the entry lasts; infinity lasts until the queue is cleared.
    float repeats = 1;
    float speed = 1;
};

// The queue's animator on its node (key -1): counts the queue down with the node's update.
class QueueAnimator : public Animator {
  public:
    static constexpr int kKey = -1;

    explicit QueueAnimator(AnimationQueue* queue) : Animator(kKey), queue_(queue) {}
    void update(Node& node, float dt) override;

  private:
    AnimationQueue* queue_;
};

// Plays animations on one node one after another: each entry replaces the node's children by
// its animation and lasts a number of lengths at its speed, or for ever until clear. To switch
// at once, clear and push: a push onto an idle queue starts straight away. The queue must be
// destroyed before its node.
class AnimationQueue {
  public:
    // Puts the queue's animator on node.
    explicit AnimationQueue(Node* node);
    // Takes the animator back; what plays on the node stays there and runs on.
    ~AnimationQueue();
    AnimationQueue(const AnimationQueue&) = delete;
    AnimationQueue& operator=(const AnimationQueue&) = delete;

    // Drops the waiting entries and turns idle; the playing animation runs on.
    void clear();
    void push(std::shared_ptr<Animation> animation, float repeats, float speed);
    // Plays until the queue is cleared.
    void pushLooped(std::shared_ptr<Animation> animation, float speed);
    void pushMasked(std::shared_ptr<Animation> animation, std::vector<bool> bareTracks,
                    float repeats, float speed);

    // Counts down dt seconds and starts the entries whose turn has come.
    void update(float dt);

    // Seconds until the next entry starts; exactly 0 while idle.
    float remaining() const { return remaining_; }
    size_t waiting() const { return queue_.size(); }
    Node* node() const { return node_; }

  private:
    void startNext(const QueueEntry& entry);

    Node* node_;
    std::deque<QueueEntry> queue_;
    float remaining_ = 0;
    QueueAnimator* animator_;
};

}  // namespace vosk
