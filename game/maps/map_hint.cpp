// The map's hint overlay: a small state machine that plays one clip of folder 109 at a time.

#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/node.h"
#include "engine/scene/resource_id.h"
#include "game/app/game_random.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_pool.h"
#include "game/maps/map.h"

namespace vosk {

namespace {

constexpr uint16_t kHintFolder = pack::kTutorialFolder;
// setHintState loads no clip for any state above this, and updateHint has no branch for those
// states.
constexpr int kLastState = 20;
// Seconds a timed tip (state 1 and the odd states 3 to 11) stays before moving to its closing
// state.
constexpr float kTipTime = 6.0f;
constexpr float kTipRise = 150.0f;
// A tip nearer than this to either edge of the 480-wide screen is dropped; for example, an enemy
// at screen x 50 gives 50 - 100 < 0.
constexpr float kTipHalfWidth = 100.0f;
constexpr float kScreenWidth = 480.0f;

// The clip of each state 1 to 20.
constexpr uint16_t kStateClip[kLastState + 1] = {0,  44, 45, 47, 48, 49, 50, 51, 52, 53, 54,
                                                 55, 56, 0,  1,  2,  3,  4,  5,  6,  7};

bool isTip(int state) {
    return state >= 3 && state <= 11 && state % 2 == 1;
}

bool isTipOrClosing(int state) {
    return state >= 3 && state <= 12;
}

bool clipEnded(Node* node) {
    const AnimationControl control(node);
    return control.time() >= control.length();
}

}  // namespace

// hintTime_ restarts on every call. State 0 also forgets the killer enemy. A state outside 1 to
// 20, or a missing queue, is stored but plays nothing. The cached clip is copied so each push
// plays its own instance.
void Map::setHintState(int state) {
    hintTime_ = 0;
    hintState_ = state;
    if (state == 0) {
        if (actorManager_)
            actorManager_->setKillerIndex(-1);
        return;
    }
    if (state < 1 || state > kLastState || !hintQueue_)
        return;
    std::shared_ptr<Animation> clip = getAnimation(res::Id(kHintFolder, kStateClip[state]));
    hintAnimation_ = clip ? std::make_shared<Animation>(*clip) : nullptr;
    if (hintAnimation_)
        hintQueue_->push(hintAnimation_, 1, 1);
}

void Map::updateHint(float dt) {
    hintTime_ += dt;
    if (hintNode_)
        hintNode_->update(dt);
    Profile& profile = context_->profile();
    const int s = hintState_;
    // When idle, a pending first-captain tip wins. Otherwise a chosen killer starts tip 3, 5 or 7
    // from the random draw mod 3; for example, a draw of 4 gives 3 + 2 * 1 = 5.
    if (s == 0) {
        if (profile.story.firstCaptain == 1)
            setHintState(1);
        else if (actorManager_ && actorManager_->killerIndex() >= 0)
            setHintState(3 + 2 * static_cast<int>(context().random().next() % 3));
    } else if (s == 1) {
        // Marks the first-captain tip as shown, so state 0 never picks it again for this profile.
        profile.story.firstCaptain = 2;
        if (hintTime_ >= kTipTime)
            setHintState(2);
    } else if (isTip(s)) {
        if (hintTime_ >= kTipTime)
            setHintState(s + 1);
    } else if (s == 2 || s == 4 || s == 6 || s == 8 || s == 10 || s == 12 || s == 20) {
        if (clipEnded(hintNode_.get()))
            setHintState(0);
    } else if (s == 14 || s == 16 || s == 18) {
        if (clipEnded(hintNode_.get()))
            setHintState(s + 1);
    }
}

void Map::drawHint(const Vec2<float>& offset, const Rect<float>&, const Transform& transform) {
    if (hintState_ == 0 || !hintNode_)
        return;
    Vec2<float> at;
    // Tips and their closings sit 150 above the killer enemy, shifted by offset. Without an actor
    // manager, the enemy is taken to be at y -10000.
    if (isTipOrClosing(hintState_)) {
        const Vec2<float> enemy = actorManager_
                                      ? actorManager_->actorPosition(actorManager_->killerIndex())
                                      : Vec2<float>(0, -10000);
        at = Vec2<float>(enemy.x + offset.x, enemy.y + offset.y + kTipRise);
        if (isTip(hintState_) &&
            (at.x + kTipHalfWidth > kScreenWidth || at.x - kTipHalfWidth < 0)) {
            setHintState(0);
            return;
        }
    } else if (hintState_ >= 13) {
        at = context_->onTablet() ? Vec2<float>(256, 180) : Vec2<float>(240, 160);
    } else {
        at = context_->onTablet() ? Vec2<float>(256, 160) : Vec2<float>(240, 160);
    }
    hintNode_->drawAt(transform, at);
}

}  // namespace vosk
