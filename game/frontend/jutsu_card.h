#pragma once

#include <memory>

#include "engine/core/vec2.h"
#include "engine/scene/animator.h"
#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"

namespace vosk {

class Node;
class NinjutsuPanel;

enum class JutsuCardState { Idle = 0, TurningLeft = 1, TurningRight = 2, IntroSpin = 3 };

// One jutsu's card on the NINJUTSU panel's ring of places 45 degrees apart: angle 0 is the
// front (full size at the front place), ±45 its two smaller neighbours on a circle through the
// front place, and the rest hidden. A swipe turns every resting card one place; the card that
// comes to rest at the front has the panel show its jutsu. The panel opens with one full turn
// of the ring at double speed, which ends where it began. The card owns no view: an animator
// on the panel's root moves its node every frame.
class JutsuCard {
  public:
    static constexpr float kStep = 45;
    static constexpr float kSpeed = 200;  // degrees per second
    static constexpr int kIntroPlaces = 5;
    // Angles at or beyond this are hidden; a card wrapping round the ring jumps there unseen.
    static constexpr float kHiddenAngle = 90;
    static constexpr float kRing = 225;
    // The cards' layouts by jutsu index.
    static constexpr res::Id kLayouts[5] = {{pack::kGaugeFolder, pack::kJutsuCardLayouts[0]},
                                            {pack::kGaugeFolder, pack::kJutsuCardLayouts[1]},
                                            {pack::kGaugeFolder, pack::kJutsuCardLayouts[2]},
                                            {pack::kGaugeFolder, pack::kJutsuCardLayouts[3]},
                                            {pack::kGaugeFolder, pack::kJutsuCardLayouts[4]}};
    // The key each card's node takes in the panel's root.
    static constexpr int kFirstNodeKey = 20;

    // Builds card index into root before the child with key beforeKey, its front place at
    // front. Without its layout (one WARNING) the card has no node but still turns with the
    // ring.
    JutsuCard(NinjutsuPanel* panel, Node& root, int index, Vec2<float> front, int beforeKey);
    JutsuCard(const JutsuCard&) = delete;
    JutsuCard& operator=(const JutsuCard&) = delete;

    void update(float dt);

    // The start angle of a jutsu on the ring.
    static float startAngle(int index);
    // The angle with the overshoot of the last frame taken off: the nearest place within a
    // quarter step, toward zero.
    static float snap(float angle);

    JutsuCardState state() const { return state_; }
    void setState(JutsuCardState state) { state_ = state; }
    float angle() const { return angle_; }
    int index() const { return index_; }
    Node* node() const { return node_; }

  private:
    // Moves the node to its angle's place and size.
    void place();
    // Ends a step on its place; true when that place is the front.
    bool endStep();

    int turns_ = 0;
    JutsuCardState state_ = JutsuCardState::IntroSpin;
    float angle_ = 0;
    float travelled_ = 0;
    float step_ = kStep;
    float speed_ = kSpeed;
    int index_;
    NinjutsuPanel* panel_;
    Vec2<float> basePos_;
    Node* node_ = nullptr;
};

// Runs a card's update with the frame time.
class JutsuCardAnimator : public Animator {
  public:
    static constexpr int kKey = 30;
    explicit JutsuCardAnimator(JutsuCard* card) : Animator(kKey), card_(card) {}
    void update(Node&, float dt) override { card_->update(dt); }

  private:
    JutsuCard* card_;
};

}  // namespace vosk
