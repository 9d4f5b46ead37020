#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "game/app/two_player_state.h"
#include "game/app/world_context.h"
#include "game/hero/hero.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// Stroke points at or above this y (or below 0) did not survive the trip from the host.
constexpr float kStrokeTop = 330;
constexpr float kTimeScale = 100;

// The entry of the two-player state's list for a hero id, or null.
const WorldStateRecord* entryFor(const TwoPlayerState& match, int heroId) {
    const int count = std::clamp(match.worldStateCount_, 0, TwoPlayerState::kWorldStateRecords);
    for (int i = 0; i < count; ++i)
        if (match.worldState_[i].id == heroId)
            return &match.worldState_[i];
    // Entry 0 stands in, and is only used when its id matches.
    const WorldStateRecord& first = match.worldState_[0];
    return first.id == heroId ? &first : nullptr;
}

bool badPoint(const StrokePoint& p) {
    return p.y >= kStrokeTop || p.y < 0;
}

}  // namespace

void Hero::applyWorldState(bool repairStroke) {
    const WorldStateRecord* entry = entryFor(context().twoPlayer(), heroId_);
    if (repairStroke) {
        if (entry) {
            health_ = static_cast<float>(entry->health);
            if (health_ <= 0 && state_ != kHeroDown && position_.y <= groundHeight())
                setState(kHeroDown);
        }
        if (heroId_ == kSecondPlayerHeroId)
            readPartnerStroke(true);
        return;
    }
    if (entry) {
        // A state the other device cannot have meant keeps the one we have.
        if (entry->state != state_ && entry->state >= 0 && entry->state < kHeroStateCount)
            setState(entry->state);
        position_ = Vec2<float>(entry->x, entry->y);
        runTarget_ = Vec2<float>(entry->targetX, entry->targetY);
        velocity_ = Vec2<float>(entry->velocityX, entry->velocityY);
        facing_ = entry->facing == 0 ? 0 : 1;
        bodyNode_->rotation = entry->rotation;
        stamina_ = static_cast<float>(entry->stamina);
        health_ = static_cast<float>(entry->health);
        if (health_ <= 0) {
            const bool cutting = isBusy(state_) && firstCutPoint() >= 0;
            clearStroke();
            if (cutting)
                chooseAfterSlash();
            else if ((state_ >= kHeroRunning && state_ <= kHeroStanding) ||
                     state_ == kHeroSamuraiStandOff)
                setState(kHeroDown);
        }
    }
    if (heroId_ == kSecondPlayerHeroId)
        readPartnerStroke(false);
}

void Hero::readPartnerStroke(bool repair) {
    const TwoPlayerState& match = context().twoPlayer();
    pointCount_ = std::clamp(match.partnerStrokePointCount_, 0, kStrokeCapacity);
    for (int i = 0; i < pointCount_; ++i) {
        const PartnerStrokePoint& from = match.partnerStrokePoints_[i];
        StrokePoint& to = strokePoints_[static_cast<size_t>(i)];
        to.segment = from.segment;
        to.status = from.flag;
        to.x = from.x;
        to.y = from.y;
        to.time = static_cast<float>(from.age) / kTimeScale;
    }
    if (!repair)
        return;
    for (int i = 0; i < pointCount_; ++i) {
        StrokePoint& p = strokePoints_[static_cast<size_t>(i)];
        if (!badPoint(p))
            continue;
        const int from = i > 0 ? i - 1 : (pointCount_ >= 2 ? 1 : -1);
        if (from < 0)
            continue;
        p.x = strokePoints_[static_cast<size_t>(from)].x;
        p.y = strokePoints_[static_cast<size_t>(from)].y;
    }
}

void Hero::publishWorldState() {
    TwoPlayerState& match = context().twoPlayer();
    if (match.worldStateCount_ >= 0 &&
        match.worldStateCount_ < TwoPlayerState::kWorldStateRecords) {
        WorldStateRecord& r = match.worldState_[match.worldStateCount_++];
        r = WorldStateRecord();
        r.id = heroId_;
        r.kind = -1;
        r.x = position_.x;
        r.y = position_.y;
        r.targetX = runTarget_.x;
        r.targetY = runTarget_.y;
        r.velocityX = velocity_.x;
        r.velocityY = velocity_.y;
        r.facing = facing_;
        r.state = state_;
        r.rotation = bodyNode_->rotation;
        r.health = static_cast<int>(health_);
        r.stamina = static_cast<int>(stamina_);
    }
    if (heroId_ != kSecondPlayerHeroId)
        return;
    const int count = std::clamp(pointCount_, 0, TwoPlayerState::kStrokePoints);
    match.partnerStrokePointCount_ = count;
    for (int i = 0; i < count; ++i) {
        const StrokePoint& from = strokePoints_[static_cast<size_t>(i)];
        PartnerStrokePoint& to = match.partnerStrokePoints_[i];
        to.segment = from.segment;
        to.flag = from.status;
        to.x = from.x;
        to.y = from.y;
        to.age = static_cast<int>(from.time * kTimeScale);
    }
}

}  // namespace vosk
