// Touches, strokes, run input and the slash along a stroke.
#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/hero/hero.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

constexpr float kTapTime = 0.2f;
// How far below the ground a stroke may reach outside the power gesture.
constexpr float kBelowGround = 20;
// Touches in the bottom band sit on the buttons; their lifts are not taps.
constexpr float kBottomBand = 60;
// A held touch nearer to the hero than this does not run.
constexpr float kHoldReach = 100;
// The run buttons aim this far past the arena's edge.
constexpr float kRunPastEdge = 1000;
// Stamina a point needs per second's worth of regeneration.
constexpr float kPointStaminaShare = 25;
constexpr float kRadiansToDegrees = 57.295776f;

// Type codes of the enemies whose kills the level's objectives count.
enum KillType : int { kBrute = 6, kChief = 12, kLittleMonkey = 24 };

Vec2<float> mapPoint(const Vec2<float>& point, const Vec2<float>& offset) {
    return Vec2<float>(point.x - offset.x, point.y + offset.y);
}

bool inGesture(int state) {
    return state == kHeroGestureBegin || state == kHeroGesture || state == kHeroPowerDone;
}

bool inRunStates(int state) {
    return state >= kHeroRunning && state <= kHeroStanding;
}

Vec2<float> at(const StrokePoint& p) {
    return Vec2<float>(p.x, p.y);
}

}  // namespace

// ---- Touches ----

void Hero::touchBegan(const Vec2<float>& point, const Vec2<float>& offset, int finger) {
    if (powerCode_ == kPowerEarth || powerCode_ == kPowerFire)
        return;
    const bool guest = context().isGuest();
    if (finger == 0) {
        fingerDown_[0] = true;
        tapTimer_ = kTapTime;
        const Vec2<float> q = mapPoint(point, offset);
        if (guest)
            return;
        // The overlays hand screen points: the map's ground does not bound them.
        const bool overlay = inGesture(state_) || tracingGuides();
        const bool belowGround = q.y < groundHeight() - kBelowGround && !overlay;
        const bool spent = stamina_ <= minimumStrokeStamina_ * strokeCostFactor_;
        if (belowGround || (spent && !tracingGuides()))
            return;
        strokeTime_ = 0;
        pointTimer_ = pointInterval_;
        strokeActive_ = true;
        addStrokePoint(q, true);
    } else if (finger == 1) {
        fingerDown_[1] = true;
        if (!guest)
            strokeActive_ = false;
    }
}

void Hero::touchMoved(const Vec2<float>& point, const Vec2<float>& offset, int finger) {
    if (powerCode_ == kPowerEarth || powerCode_ == kPowerFire)
        return;
    if (finger == 0)
        continueStroke(mapPoint(point, offset));
    else if (finger == 1 && !context().isGuest())
        strokeActive_ = false;
}

void Hero::touchEnded(const Vec2<float>& point, const Vec2<float>& offset, int finger) {
    if (powerCode_ == kPowerEarth || powerCode_ == kPowerFire || point.y < kBottomBand)
        return;
    if (finger == 0) {
        if (tapTimer_ > 0) {
            tapTimer_ = 0;
            const Vec2<float> m = mapPoint(point, offset);
            if (state_ == kHeroRunning) {
                runTarget_ = Vec2<float>(m.x, position_.y);
            } else if (state_ == kHeroBraking || state_ == kHeroStanding) {
                runTarget_ = Vec2<float>(m.x, position_.y);
                if (m.x < position_.x)
                    runLeftTo(runTarget_);
                else if (m.x > position_.x)
                    runRightTo(runTarget_);
            }
        } else if (inRunStates(state_)) {
            runTarget_ = position_;
        }
        fingerDown_[0] = false;
    } else if (finger == 1) {
        fingerDown_[1] = false;
    }
    if (!context().isGuest())
        strokeActive_ = false;
}

void Hero::endStroke() {
    if (powerCode_ == kPowerEarth || powerCode_ == kPowerFire)
        return;
    if (!context().isGuest())
        strokeActive_ = false;
}

// ---- Run input ----

void Hero::runTowardTouch(const Vec2<float>& point, const Vec2<float>& offset, int finger) {
    if (powerCode_ == kPowerEarth || powerCode_ == kPowerFire || isBusy(state_))
        return;
    if ((finger != 0 && finger != 1) || point.y < kBottomBand)
        return;
    const Vec2<float> m = mapPoint(point, offset);
    runTarget_.x = m.x;
    if (m.x > position_.x - kHoldReach && m.x < position_.x + kHoldReach) {
        fingerDown_[finger] = false;
        return;
    }
    if (state_ == kHeroRunning)
        return;
    if (m.x < position_.x)
        runLeft();
    else if (m.x > position_.x)
        runRight();
    runTarget_.x = m.x;
}

void Hero::runLeft() {
    runToward(0, map_->currentArenaLeft() - kRunPastEdge);
}

void Hero::runRight() {
    runToward(1, map_->currentArenaRight() + kRunPastEdge);
}

void Hero::runLeftTo(const Vec2<float>& target) {
    runToward(0, target.x);
}

void Hero::runRightTo(const Vec2<float>& target) {
    runToward(1, target.x);
}

void Hero::runToward(int facing, float targetX) {
    if (!inRunStates(state_))
        return;
    const float side = facing == 1 ? 1.0f : -1.0f;
    facing_ = facing;
    // A running or braking hero turns at once, keeping its speed.
    if (state_ != kHeroStanding && velocity_.x * side < 0)
        velocity_.x = -velocity_.x;
    runTarget_.x = targetX;
    runAcceleration_ = runConstants_ * side;
    setState(kHeroRunning);
}

void Hero::releaseLeft() {
    releaseRun(0);
}

void Hero::releaseRight() {
    releaseRun(1);
}

void Hero::releaseRun(int facing) {
    if (state_ != kHeroWalkIn && state_ != kHeroRunning)
        return;
    runAcceleration_ = Vec2<float>();
    facing_ = facing;
    setState(state_ == kHeroWalkIn ? kHeroStopWalkIn : kHeroBraking);
}

// ---- Strokes ----

void Hero::continueStroke(const Vec2<float>& q) {
    if (context().isGuest())
        return;
    if (!inGesture(state_) && !strokeGoesOn(q)) {
        strokeActive_ = false;
        return;
    }
    pointTimer_ = pointInterval_;
    addStrokePoint(q, false);
}

// A stroke across a story event's bars costs nothing and is made of screen points, so only
// its pauses and its time end it there; in a level it needs stamina and stays above the
// ground and inside the view.
bool Hero::strokeGoesOn(const Vec2<float>& q) {
    const bool timely = pointTimer_ > 0 && strokeTime_ <= strokeTimeLimit_;
    if (tracingGuides())
        return timely;
    return timely && stamina_ >= staminaPerSecond_ / kPointStaminaShare &&
           q.y >= groundHeight() - kBelowGround && q.y <= viewRect_.size.y;
}

void Hero::addStrokePoint(const Vec2<float>& q, bool first) {
    if (context().isGuest() || pointCount_ >= pointCapacity_ || !strokeActive_)
        return;
    StrokePoint point;
    if (pointCount_ > 0 && !first) {
        const StrokePoint& last = strokePoints_[static_cast<size_t>(pointCount_ - 1)];
        point.segment = last.segment;
        point.index = last.index + 1;
        const float piece = heroLength(q - at(last));
        strokeLength_ += piece;
        point.length = last.length + piece;
        if (point.length >= minimumSegmentLength_) {
            // The segment costs its start once, when it first reaches the minimum length.
            if (last.status == 0)
                stamina_ = std::max(0.0f, stamina_ - strokeCostFactor_ * strokeStartCost_);
            point.status = 1;
            for (int i = pointCount_ - 1; i >= pointCount_ - 1 - last.index; --i)
                strokePoints_[static_cast<size_t>(i)].status = 1;
            stamina_ = std::max(0.0f, stamina_ - strokeCostFactor_ * staminaPerUnit_ * piece);
        }
    } else if (pointCount_ > 0) {
        // A short last segment, or one past the limit, gives way to the new one.
        const StrokePoint& last = strokePoints_[static_cast<size_t>(pointCount_ - 1)];
        if (last.length < minimumSegmentLength_ || segmentCount_ >= slashCountLimit_) {
            pointCount_ -= last.index + 1;
            --segmentCount_;
        }
        if (pointCount_ > 0) {
            ++segmentCount_;
            point.segment = strokePoints_[static_cast<size_t>(pointCount_ - 1)].segment + 1;
        }
    }
    if (pointCount_ == 0)
        segmentCount_ = 0;
    point.x = q.x;
    point.y = q.y;
    point.time = strokeTime_;
    strokePoints_[static_cast<size_t>(pointCount_)] = point;
    ++pointCount_;
}

// ---- The slash along the stroke ----

void Hero::slashStep(float) {
    if (heroId_ == kSecondPlayerHeroId && context().isGuest())
        return;
    segmentEnd_ = 0;
    const int first = firstCutPoint();
    if (first < 0)
        return;
    auto point = [this](int i) -> StrokePoint& { return strokePoints_[static_cast<size_t>(i)]; };
    const int segment = point(first).segment;
    int begin = first;
    while (begin > 0 && point(begin - 1).segment == segment)
        --begin;
    int end = first;
    while (end + 1 < pointCount_ && point(end + 1).segment == segment)
        ++end;
    segmentEnd_ = point(end).length;

    slashProgress_ = std::min(slashProgress_ + slashSpeed_, segmentEnd_);

    for (int i = begin; i < end; ++i) {
        const StrokePoint& a = point(i);
        const StrokePoint& b = point(i + 1);
        if (a.length < slashProgress_ && a.status == 1 && (a.x != b.x || a.y != b.y))
            map_->slash(at(a), at(b), ownSlashId_);
    }
    for (int i = begin; i <= end; ++i)
        if (point(i).length < slashProgress_)
            point(i).status = 2;

    placeBlade(first, end);

    if (slashProgress_ < segmentEnd_)
        return;
    for (int i = begin; i <= end; ++i)
        point(i).status = 2;
    --segmentCount_;
    if (firstCutPoint() < 0)
        clearStroke();
    chooseAfterSlash();
}

void Hero::placeBlade(int first, int end) {
    int k = first;
    while (k <= end && strokePoints_[static_cast<size_t>(k)].length < slashProgress_)
        ++k;
    if (k > end)
        return;
    const StrokePoint& pk = strokePoints_[static_cast<size_t>(k)];
    position_ = runTarget_ = strokeStart_ = at(pk);
    if (k + 1 > end)
        return;
    const StrokePoint& next = strokePoints_[static_cast<size_t>(k + 1)];
    const Vec2<float> d = at(next) - at(pk);
    const float pieceLength = next.length - pk.length;
    if (pk.length != slashProgress_ && pieceLength > 0)
        position_ = at(pk) + d * ((slashProgress_ - pk.length) / pieceLength);
    if (segmentEnd_ != slashProgress_ && pieceLength > 0 && d.x != 0) {
        const float degrees = std::atan2(-d.y, d.x) * kRadiansToDegrees;
        facing_ = d.x > 0 ? 1 : 0;
        bodyNode_->rotation = d.x > 0 ? degrees : degrees + 180;
    }
}

void Hero::chooseAfterSlash() {
    velocity_ = Vec2<float>();
    const float ground = groundHeight();
    const bool low = position_.y - ground < jumpHeight_;
    const int c = firstCutPoint();
    if (c < 0) {
        setState(low ? kHeroLowSlashEnd : kHeroFallAfterSlash);
        return;
    }
    const bool nextLow = strokePoints_[static_cast<size_t>(c)].y - ground < jumpHeight_;
    setState(low && nextLow ? kHeroRunToCut : kHeroLeapToCut);
}

// ---- Score ----

void Hero::countKill(int type) {
    ++killCount_;
    Profile& profile = context().profile();
    switch (type) {
        case kBrute:
            ++profile.play.bruteKills;
            break;
        case kLittleMonkey:
            ++profile.play.monkeyKills;
            break;
        case kChief:
            ++profile.play.chiefKills;
            break;
        default:
            break;
    }
}

bool Hero::addQuestXp(float amount) {
    Profile& profile = context().profile();
    if (profile.play.gameMode != GameMode::Quest)
        return false;
    earnXp(static_cast<int>(amount));
    return true;
}

}  // namespace vosk
