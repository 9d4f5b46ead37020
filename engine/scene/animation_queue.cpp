/*
 * Plays queued animations on one node by counting seconds down. The QueueAnimator on the node
 * forwards each node update to AnimationQueue::update. That update takes dt off remaining_ and,
 * while remaining_ is at or below 0, starts waiting entries by replacing the node's children.
 */
#include "engine/scene/animation_queue.h"

#include <limits>

#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/keyframe_track.h"
#include "engine/scene/node.h"

namespace vosk {

void QueueAnimator::update(Node&, float dt) {
    queue_->update(dt);
}

AnimationQueue::AnimationQueue(Node* node) : node_(node) {
    auto animator = std::make_unique<QueueAnimator>(this);
    animator_ = animator.get();
    node_->addAnimation(std::move(animator));
}

AnimationQueue::~AnimationQueue() {
    node_->removeAnimation(animator_);
}

void AnimationQueue::clear() {
    queue_.clear();
    remaining_ = 0;
}

void AnimationQueue::push(std::shared_ptr<Animation> animation, float repeats, float speed) {
    pushMasked(std::move(animation), std::vector<bool>(), repeats, speed);
}

void AnimationQueue::pushLooped(std::shared_ptr<Animation> animation, float speed) {
    push(std::move(animation), std::numeric_limits<float>::infinity(), speed);
}

void AnimationQueue::pushMasked(std::shared_ptr<Animation> animation, std::vector<bool> bareTracks,
                                float repeats, float speed) {
    queue_.push_back(QueueEntry{std::move(animation), std::move(bareTracks), repeats, speed});
    // Starts at once only when this is the sole entry and the queue is idle; otherwise the entry
    // waits for update.
    if (queue_.size() == 1 && remaining_ == 0) {
        const QueueEntry entry = std::move(queue_.front());
        queue_.pop_front();
        startNext(entry);
    }
}

void AnimationQueue::update(float dt) {
    remaining_ -= dt;
    // Each turn takes an entry off, so the loop ends however far the count has overshot.
    while (remaining_ <= 0) {
        if (queue_.empty()) {
            remaining_ = 0;
            return;
        }
        const QueueEntry entry = std::move(queue_.front());
        queue_.pop_front();
        startNext(entry);
    }
}

void AnimationQueue::startNext(const QueueEntry& entry) {
    // The node's own key-0 track would otherwise keep posing it over the new children.
    node_->removeAnimation(KeyframeTrack::kKey);
    node_->removeChildren();
    Placement placement;
    if (entry.animation) {
        entry.animation->applyAt(*node_, 0, entry.bareTracks, placement);
    }
    AnimationControl control(node_);
    control.setSpeed(entry.speed);
    // Adds rather than sets, so an overshoot carries over. For example, at -0.5 an entry of length
    // 2 at speed 2 played once gives -0.5 + 1 = 0.5. An animation with no tracks has length 0 and
    // adds nothing, so update goes straight on to the next entry.
    remaining_ += control.length() / entry.speed * entry.repeats;
}

}  // namespace vosk
