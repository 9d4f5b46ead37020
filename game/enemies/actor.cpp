#include "game/enemies/actor.h"

#include <cmath>

#include "game/enemies/actor_game.h"
#include "game/enemies/actor_types.h"
#include "game/hero/hero_manager.h"
#include "game/maps/map.h"

namespace vosk {

Actor::Actor(ActorManager* manager, Map* map) : map_(map), actorManager_(manager) {
    if (actor_game::isHost())
        networkId_ = actor_game::takeNextActorId();
}

Actor::~Actor() = default;

HeroManager* Actor::heroes() const {
    return map_ ? map_->heroManager() : nullptr;
}

float Actor::healthRatio() const {
    // A record without a maximum leaves it 0; the boss bar reads the ratio.
    return healthMax_ > 0 ? health_ / healthMax_ : 0.0f;
}

void Actor::clearSlashPoints() {
    slashEntry_.set = 0;
    slashExit_.set = 0;
}

bool Actor::hitBySlash(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) {
    return slashAndCut(p0, p1, slashId, false);
}

bool Actor::hitBySlashCounting(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) {
    return state_ != kCutApart && slashAndCut(p0, p1, slashId, true);
}

bool Actor::slashAndCut(const Vec2<float>& p0, const Vec2<float>& p1, int slashId, bool countKill) {
    if (slashId == ignoredSlashId_ || hitTimer_ > 0)
        return false;
    slashTest(p0, p1, slashId);
    if (!hasSlashEntry() || !hasSlashExit())
        return false;
    cutIfActive(Vec2<float>(slashEntry_.x, slashEntry_.y), Vec2<float>(slashExit_.x, slashExit_.y));
    if (countKill && actor_types::countsAsPlayerKill(type_) && state_ == kCutApart)
        actor_game::countPlayerKill(slashId);
    hitTimer_ = hitTimerMax_;
    return true;
}

bool Actor::takeDamage(float amount) {
    damageTimer_ = damageTimerMax_;
    health_ -= amount;
    HeroManager* h = heroes();
    if (h && h->isDamageBoostActive())
        health_ -= 3 * slashDamage_;
    if (health_ <= 0 && h)
        h->countKill(type_);
    return true;
}

void Actor::update(float realDt, float dt) {
    // Real time, so that slow motion does not stretch the cooldown.
    hitTimer_ -= realDt;
}

void Actor::keepInView(float dt) {
    const float left = map_->currentArenaLeft();
    const float right = map_->currentArenaRight();
    if (left > target_.x)
        target_.x = left;
    else if (right < target_.x)
        target_.x = right;
    if (left > position_.x) {
        facing_ = 1;
        velocity_.x = std::fabs(velocity_.x);
    } else if (right < position_.x) {
        facing_ = 0;
        velocity_.x = -std::fabs(velocity_.x);
    }
}

}  // namespace vosk
