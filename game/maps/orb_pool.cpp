/*
 * Keeps a fixed pool of orbs, each a scene node with an animation queue on it, whose slots are
 * handed out and taken back through FreeSlots. spawn takes a slot, marks it appearing with a
 * random rise and plays the float clip. updateOrb moves it from appearing to floating to free, or,
 * after collect, from collected to free once the collect clip ends. count_ only grows, to one past
 * the highest slot ever taken, so the loops also visit freed slots, which they skip by state.
 */
#include "game/maps/orb_pool.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/app/world_context.h"

namespace vosk {

namespace {

// A private copy of a clip, or empty when the pack lacks it.
std::shared_ptr<Animation> copyOf(int folder, int res) {
    // A separate Animation is copy-constructed from the loaded one for the pool, or null when the
    // pack has none.
    const auto shared =
        getAnimation(res::Id(static_cast<uint16_t>(folder), static_cast<uint16_t>(res)));
    return shared ? std::make_shared<Animation>(*shared) : nullptr;
}

bool clipEnded(Node* node) {
    const AnimationControl control(node);
    // Time at or past the length counts as ended, so a zero-length clip ends on its first update.
    return control.time() >= control.length();
}

}  // namespace

// The queue is built on the node, so the node must exist first; the destructor resets them in the
// reverse order.
Orb::Orb() : node(std::make_unique<Node>(-1)), queue(std::make_unique<AnimationQueue>(node.get())) {
    queue->clear();
}

Orb::~Orb() {
    queue.reset();
    node.reset();
}

OrbPool::OrbPool(WorldContext& context, int folder, int floatRes, int collectRes)
    : context_(&context),
      floatAnimation_(copyOf(folder, floatRes)),
      collectAnimation_(copyOf(folder, collectRes)) {}

OrbPool::~OrbPool() = default;

void OrbPool::play(Orb& orb, const std::shared_ptr<Animation>& animation) {
    orb.queue->clear();
    if (animation)
        orb.queue->push(animation, 1, 1);
    else
        orb.node->removeChildren();
}

bool OrbPool::spawn(const Vec2<float>& position, int kind) {
    const int index = slots_.take();
    // take gives a negative index when every slot is in use.
    if (index < 0)
        return false;
    count_ = std::max(count_, index + 1);
    Orb* slot = &orbs_[static_cast<size_t>(index)];
    slot->state = Orb::kAppearing;
    slot->time = 0;
    slot->x = position.x;
    slot->y = position.y;
    // Health orbs rise at (50 to 60) × 0.66, so a draw of 4 gives 54 × 0.66 = 35.64 per second; XP
    // orbs rise at 50 to 60.
    if (kind == kHealth)
        slot->rise = static_cast<float>((context_->random().next() % 11 + 50) * 0.66);
    else if (kind == kXp)
        slot->rise = static_cast<float>(context_->random().next() % 11 + 50);
    play(*slot, floatAnimation_);
    return true;
}

void OrbPool::update(float dt) {
    updateBelow(dt, std::numeric_limits<float>::infinity());
}

void OrbPool::updateBelow(float dt, float stopLine) {
    for (int i = 0; i < count_; ++i)
        updateOrb(i, dt, stopLine);
}

void OrbPool::updateOrb(int index, float dt, float stopLine) {
    Orb& orb = orbs_[static_cast<size_t>(index)];
    switch (orb.state) {
        case Orb::kAppearing:
            orb.node->update(dt);
            orb.time += dt;
            if (orb.y < stopLine)
                orb.y = std::min(orb.y + orb.rise * dt, stopLine);
            // An appearing orb rises but cannot be collected until 0.5 s have passed.
            if (orb.time >= kAppearTime)
                orb.state = Orb::kFloating;
            break;
        case Orb::kFloating:
            orb.node->update(dt);
            // At the stop line, time does not advance, so the 10 s lifetime is held until the orb
            // is taken.
            if (orb.y >= stopLine)
                break;
            orb.time += dt;
            orb.y = std::min(orb.y + orb.rise * dt, stopLine);
            if (orb.time >= kLifetime || orb.y > kTopY) {
                orb.state = Orb::kFree;
                slots_.release(index);
            }
            break;
        case Orb::kCollected:
            orb.node->update(dt);
            orb.time += dt;
            if (clipEnded(orb.node.get())) {
                orb.state = Orb::kFree;
                slots_.release(index);
            }
            break;
        default:
            break;
    }
}

int OrbPool::collect(const Vec2<float>& heroPosition) {
    int taken = 0;
    for (int i = 0; i < count_; ++i) {
        Orb& orb = orbs_[static_cast<size_t>(i)];
        if (orb.state != Orb::kFloating)
            continue;
        // The hero's box is centred 40 above heroPosition, so an orb is taken when it is less than
        // 35 away in x and less than 50 away in y from that centre.
        if (std::fabs(orb.x - heroPosition.x) < (kSize + 50) / 2 &&
            std::fabs(orb.y - (heroPosition.y + 40)) < (kSize + 80) / 2) {
            orb.state = Orb::kCollected;
            orb.time = 0;
            play(orb, collectAnimation_);
            ++taken;
        }
    }
    return taken;
}

void OrbPool::draw(const Vec2<float>& offset, const Transform& transform) {
    context_->overrideSpriteColour() = false;
    // Two passes draw collected orbs after, and so above, the others.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count_; ++i) {
            Orb& orb = orbs_[static_cast<size_t>(i)];
            const bool drawn = pass == 0
                                   ? orb.state == Orb::kAppearing || orb.state == Orb::kFloating
                                   : orb.state == Orb::kCollected;
            if (drawn)
                orb.node->drawAt(transform, {orb.x + offset.x, orb.y + offset.y});
        }
}

Vec2<float> OrbPool::firstFloatingPosition() const {
    for (int i = 0; i < count_; ++i) {
        const Orb& orb = orbs_[static_cast<size_t>(i)];
        if (orb.state == Orb::kFloating)
            return {orb.x, orb.y};
    }
    return {0, -100000.0f};
}

}  // namespace vosk
