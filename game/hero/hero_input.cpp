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

// touchEnded treats a lift as a tap only while the timer set from this value is still above zero.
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
// Degrees per radian.
constexpr float kRadiansToDegrees = 57.295776f;

// Type codes of the enemies whose kills the level's objectives count.
enum KillType : int { kBrute = 6, kChief = 12, kLittleMonkey = 24 };

// Example: point (300, 200) with offset (100, 50) maps to (200, 250).
Vec2<float> mapPoint(const Vec2<float>& point, const Vec2<float>& offset) {
    return Vec2<float>(point.x - offset.x, point.y + offset.y);
}

bool inGesture(int state) {
    return state == kHeroGestureBegin || state == kHeroGesture || state == kHeroPowerDone;
}

// Every state whose value lies between Running and Standing counts, including Braking.
bool inRunStates(int state) {
    return state >= kHeroRunning && state <= kHeroStanding;
}

Vec2<float> at(const StrokePoint& p) {
    return Vec2<float>(p.x, p.y);
}

}  // namespace

// ---- Touches ----

void Hero::touchBegan(const Vec2<float>& point, const Vec2<float>& offset, int finger) {
    // While the earth or fire power is active, touch input is ignored.
    if (powers_.code == kPowerEarth || powers_.code == kPowerFire)
        return;
    const bool guest = context().isGuest();
    // Finger 0 draws strokes and taps; finger 1 only ends the current stroke.
    if (finger == 0) {
        stroke_.fingerDown[0] = true;
        stroke_.tapTimer = kTapTime;
        const Vec2<float> q = mapPoint(point, offset);
        // On the guest, the finger and tap timer are recorded but no stroke starts.
        if (guest)
            return;
        // The overlays hand screen points: the map's ground does not bound them.
        const bool overlay = inGesture(phase_.state) || tracingGuides();
        // Example: with the ground at 40, a touch below y = 20 starts no stroke outside the
        // overlays.
        const bool belowGround = q.y < groundHeight() - kBelowGround && !overlay;
        // With a cost factor of 0, the hero counts as spent only when stamina is at or below 0.
        const bool spent =
            vitals_.stamina <= vitals_.minimumStrokeStamina * vitals_.strokeCostFactor;
        if (belowGround || (spent && !tracingGuides()))
            return;
        startStroke(q);
    } else if (finger == 1) {
        stroke_.fingerDown[1] = true;
        if (!guest)
            stroke_.active = false;
    }
}

void Hero::touchMoved(const Vec2<float>& point, const Vec2<float>& offset, int finger) {
    if (powers_.code == kPowerEarth || powers_.code == kPowerFire)
        return;
    if (finger == 0)
        continueStroke(mapPoint(point, offset));
    else if (finger == 1 && !context().isGuest())
        stroke_.active = false;
}

void Hero::touchEnded(const Vec2<float>& point, const Vec2<float>& offset, int finger) {
    // A lift in the bottom band returns before fingerDown or active is touched.
    if (powers_.code == kPowerEarth || powers_.code == kPowerFire || point.y < kBottomBand)
        return;
    if (finger == 0) {
        // On a tap, a running hero only retargets; a braking or standing hero starts running
        // toward the tap, unless it landed exactly at the hero's x.
        if (stroke_.tapTimer > 0) {
            stroke_.tapTimer = 0;
            const Vec2<float> m = mapPoint(point, offset);
            if (phase_.state == kHeroRunning) {
                motion_.runTarget = Vec2<float>(m.x, motion_.position.y);
            } else if (phase_.state == kHeroBraking || phase_.state == kHeroStanding) {
                motion_.runTarget = Vec2<float>(m.x, motion_.position.y);
                if (m.x < motion_.position.x)
                    runLeftTo(motion_.runTarget);
                else if (m.x > motion_.position.x)
                    runRightTo(motion_.runTarget);
            }
        } else if (inRunStates(phase_.state)) {
            // Lifting a held touch stops the run where the hero stands.
            motion_.runTarget = motion_.position;
        }
        stroke_.fingerDown[0] = false;
    } else if (finger == 1) {
        stroke_.fingerDown[1] = false;
    }
    if (!context().isGuest())
        stroke_.active = false;
}

void Hero::endStroke() {
    if (powers_.code == kPowerEarth || powers_.code == kPowerFire)
        return;
    if (!context().isGuest())
        stroke_.active = false;
}

void Hero::startStroke(const Vec2<float>& first) {
    stroke_.time = 0;
    // Each new point refills pointTimer, so strokeGoesOn ends the stroke if the finger pauses too
    // long.
    stroke_.pointTimer = stroke_.pointInterval;
    stroke_.active = true;
    addStrokePoint(first, true);
}

// ---- Run input ----

void Hero::runTowardTouch(const Vec2<float>& point, const Vec2<float>& offset, int finger) {
    if (powers_.code == kPowerEarth || powers_.code == kPowerFire || isBusy(phase_.state))
        return;
    if ((finger != 0 && finger != 1) || point.y < kBottomBand)
        return;
    const Vec2<float> m = mapPoint(point, offset);
    motion_.runTarget.x = m.x;
    // Example: with the hero at x = 300, a touch at 350 does not run and releases that finger.
    if (m.x > motion_.position.x - kHoldReach && m.x < motion_.position.x + kHoldReach) {
        stroke_.fingerDown[finger] = false;
        return;
    }
    // An already running hero keeps its run and only takes the new target x.
    if (phase_.state == kHeroRunning)
        return;
    if (m.x < motion_.position.x)
        runLeft();
    else if (m.x > motion_.position.x)
        runRight();
    // runLeft and runRight aim past the arena's edge; this line sets the target back to the
    // touch's x.
    motion_.runTarget.x = m.x;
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
    if (!inRunStates(phase_.state))
        return;
    const float side = facing == 1 ? 1.0f : -1.0f;
    motion_.facing = facing;
    // A running or braking hero turns at once, keeping its speed.
    if (phase_.state != kHeroStanding && motion_.velocity.x * side < 0)
        motion_.velocity.x = -motion_.velocity.x;
    motion_.runTarget.x = targetX;
    motion_.runAcceleration = motion_.runConstants * side;
    setState(kHeroRunning);
}

void Hero::releaseLeft() {
    releaseRun(0);
}

void Hero::releaseRight() {
    releaseRun(1);
}

void Hero::releaseRun(int facing) {
    // WalkIn becomes StopWalkIn and Running becomes Braking; other states are left alone.
    if (phase_.state != kHeroWalkIn && phase_.state != kHeroRunning)
        return;
    motion_.runAcceleration = Vec2<float>();
    motion_.facing = facing;
    setState(phase_.state == kHeroWalkIn ? kHeroStopWalkIn : kHeroBraking);
}

// ---- Strokes ----

void Hero::continueStroke(const Vec2<float>& q) {
    if (context().isGuest())
        return;
    // In the gesture states a stroke goes on regardless of timing, stamina or bounds.
    if (!inGesture(phase_.state) && !strokeGoesOn(q)) {
        stroke_.active = false;
        return;
    }
    stroke_.pointTimer = stroke_.pointInterval;
    addStrokePoint(q, false);
}

// A stroke across a story event's bars costs nothing and is made of screen points, so only
// its pauses and its time end it there; in a level it needs stamina and stays above the
// ground and inside the view.
bool Hero::strokeGoesOn(const Vec2<float>& q) {
    // A stroke stays timely while its point timer has not run out and its total time is within the
    // limit.
    const bool timely = stroke_.pointTimer > 0 && stroke_.time <= stroke_.timeLimit;
    if (tracingGuides())
        return timely;
    // Example: with staminaPerSecond at 50, a point needs at least 2 stamina. The point must also
    // lie between 20 below the ground and the view's height.
    return timely && vitals_.stamina >= vitals_.staminaPerSecond / kPointStaminaShare &&
           q.y >= groundHeight() - kBelowGround && q.y <= stroke_.viewRect.size.y;
}

void Hero::addStrokePoint(const Vec2<float>& q, bool first) {
    // Points past capacity, or added while the stroke is inactive, are dropped.
    if (context().isGuest() || stroke_.pointCount >= stroke_.pointCapacity || !stroke_.active)
        return;
    StrokePoint point;
    if (stroke_.pointCount > 0 && !first) {
        const StrokePoint& last = stroke_.points[static_cast<size_t>(stroke_.pointCount - 1)];
        point.segment = last.segment;
        point.index = last.index + 1;
        const float piece = heroLength(q - at(last));
        stroke_.length += piece;
        // A point's length is its distance along its own segment.
        point.length = last.length + piece;
        if (point.length >= vitals_.minimumSegmentLength) {
            // The segment costs its start once, when it first reaches the minimum length.
            if (last.status == 0)
                vitals_.stamina = std::max(
                    0.0f, vitals_.stamina - vitals_.strokeCostFactor * vitals_.strokeStartCost);
            point.status = 1;
            // Every point of the segment, from index 0 onward, becomes cuttable together.
            for (int i = stroke_.pointCount - 1; i >= stroke_.pointCount - 1 - last.index; --i)
                stroke_.points[static_cast<size_t>(i)].status = 1;
            // Each piece past the minimum also costs stamina per unit, and stamina never drops
            // below 0.
            vitals_.stamina = std::max(
                0.0f, vitals_.stamina - vitals_.strokeCostFactor * vitals_.staminaPerUnit * piece);
        }
    } else if (stroke_.pointCount > 0) {
        // A short last segment, or one past the limit, gives way to the new one.
        const StrokePoint& last = stroke_.points[static_cast<size_t>(stroke_.pointCount - 1)];
        if (last.length < vitals_.minimumSegmentLength ||
            stroke_.segmentCount >= stroke_.slashCountLimit) {
            // Example: a short previous segment of 4 points (last index 3) is removed whole, which
            // drops pointCount by 4.
            stroke_.pointCount -= last.index + 1;
            --stroke_.segmentCount;
        }
        // If points remain, the new segment's number follows the last one's.
        if (stroke_.pointCount > 0) {
            ++stroke_.segmentCount;
            point.segment = stroke_.points[static_cast<size_t>(stroke_.pointCount - 1)].segment + 1;
        }
    }
    // An empty stroke resets the segment count.
    if (stroke_.pointCount == 0)
        stroke_.segmentCount = 0;
    point.x = q.x;
    point.y = q.y;
    point.time = stroke_.time;
    stroke_.points[static_cast<size_t>(stroke_.pointCount)] = point;
    ++stroke_.pointCount;
}

// ---- The slash along the stroke ----

void Hero::slashStep(float) {
    // The second player's hero on the guest does not slash here.
    if (identity_.heroId == kSecondPlayerHeroId && context().isGuest())
        return;
    stroke_.segmentEnd = 0;
    const int first = firstCutPoint();
    if (first < 0)
        return;
    auto point = [this](int i) -> StrokePoint& { return stroke_.points[static_cast<size_t>(i)]; };
    const int segment = point(first).segment;
    // begin and end are widened to cover every point of the first cut point's segment.
    int begin = first;
    while (begin > 0 && point(begin - 1).segment == segment)
        --begin;
    int end = first;
    while (end + 1 < stroke_.pointCount && point(end + 1).segment == segment)
        ++end;
    // The last point's length is the segment's full length.
    stroke_.segmentEnd = point(end).length;

    stroke_.slashProgress =
        std::min(stroke_.slashProgress + motion_.slashSpeed, stroke_.segmentEnd);

    for (int i = begin; i < end; ++i) {
        const StrokePoint& a = point(i);
        const StrokePoint& b = point(i + 1);
        if (a.length < stroke_.slashProgress && a.status == 1 && (a.x != b.x || a.y != b.y))
            map_->slash(at(a), at(b), identity_.slashId);
    }
    for (int i = begin; i <= end; ++i)
        if (point(i).length < stroke_.slashProgress)
            point(i).status = 2;

    placeBlade(first, end);

    // The blade stays partway along an unfinished segment until later calls.
    if (stroke_.slashProgress < stroke_.segmentEnd)
        return;
    for (int i = begin; i <= end; ++i)
        point(i).status = 2;
    // The finished segment's points are all marked done, and the next state is chosen.
    --stroke_.segmentCount;
    if (firstCutPoint() < 0)
        clearStroke();
    chooseAfterSlash();
}

void Hero::placeBlade(int first, int end) {
    int k = first;
    // k becomes the first point of the segment not yet passed by the progress.
    while (k <= end && stroke_.points[static_cast<size_t>(k)].length < stroke_.slashProgress)
        ++k;
    if (k > end)
        return;
    const StrokePoint& pk = stroke_.points[static_cast<size_t>(k)];
    // The hero, its run target and the stroke's start all snap to that point.
    motion_.position = motion_.runTarget = stroke_.start = at(pk);
    if (k + 1 > end)
        return;
    const StrokePoint& next = stroke_.points[static_cast<size_t>(k + 1)];
    const Vec2<float> d = at(next) - at(pk);
    const float pieceLength = next.length - pk.length;
    if (pk.length != stroke_.slashProgress && pieceLength > 0)
        motion_.position = at(pk) + d * ((stroke_.slashProgress - pk.length) / pieceLength);
    if (stroke_.segmentEnd != stroke_.slashProgress && pieceLength > 0 && d.x != 0) {
        // Example: d = (10, -10) gives atan2(10, 10) = 45 degrees; facing left adds 180 to keep
        // the body along the piece.
        const float degrees = std::atan2(-d.y, d.x) * kRadiansToDegrees;
        motion_.facing = d.x > 0 ? 1 : 0;
        bodyNode_->rotation = d.x > 0 ? degrees : degrees + 180;
    }
}

void Hero::chooseAfterSlash() {
    motion_.velocity = Vec2<float>();
    const float ground = groundHeight();
    // The hero counts as low while it is within jumpHeight of the ground.
    const bool low = motion_.position.y - ground < motion_.jumpHeight;
    const int c = firstCutPoint();
    if (c < 0) {
        // If nothing is left to cut, a low hero ends its slash and a high one falls.
        setState(low ? kHeroLowSlashEnd : kHeroFallAfterSlash);
        return;
    }
    const bool nextLow = stroke_.points[static_cast<size_t>(c)].y - ground < motion_.jumpHeight;
    // The hero runs to the next cut only if both it and that cut's first point are low; otherwise
    // it leaps.
    setState(low && nextLow ? kHeroRunToCut : kHeroLeapToCut);
}

// ---- Score ----

void Hero::countKill(int type) {
    // Every kill adds to killCount; only the three types listed also add to the profile's
    // counters.
    ++score_.killCount;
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
    // Outside Quest mode no XP is given and the call returns false.
    if (profile.play.gameMode != GameMode::Quest)
        return false;
    // The amount is truncated toward zero: 2.9 gives 2.
    earnXp(static_cast<int>(amount));
    return true;
}

}  // namespace vosk
