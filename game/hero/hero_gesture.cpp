// The power gesture and the story events' guide lines: starting the gesture, and telling which
// lines the player's stroke cut.
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/hero/hero.h"
#include "game/hero/power_slots.h"
#include "game/hero/stroke_crossing.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

constexpr float kGestureStrokeTime = 0.2f;
// A stroke across a story event's bars may take as long as a mouse needs to cross them; the
// event's own time limit bounds it.
constexpr float kGuideStrokeTime = 1.0f;
constexpr int kDiscarded = 2;
// The gesture code each target class stands for.
constexpr int kCodeOfClass[kGestureCodeCount] = {0, 2, 3, 1, 4};

bool isPowerSelection(int slot) {
    return slot >= 0 && slot < Profile::kPowerSlots;
}

}  // namespace

void Hero::startPowerGesture() {
    if (powerCode_ != kPowerNone || health_ <= 0)
        return;
    const Profile& profile = context().profile();
    const bool charged = profile.powerChargeFraction(0, 0) >= 1;
    if (!charged ||
        !(isPowerSelection(profile.powers.first) || isPowerSelection(profile.powers.second))) {
        playNoPowerSound();
        return;
    }
    if (state_ >= kHeroGestureBegin && state_ <= 24)
        return;
    setState(position_.y - groundHeight() < jumpHeight_ ? kHeroGestureBegin : kHeroDropForGesture);
}

void Hero::addGestureSegment(int gestureClass, float x0, float y0, float x1, float y1) {
    HeroSegment s;
    s.from = Vec2<float>(x0, y0);
    s.to = Vec2<float>(x1, y1);
    s.gestureClass = gestureClass;
    gestureSegments_.push_back(s);
}

void Hero::addGuideSegment(float x0, float y0, float x1, float y1) {
    HeroSegment s;
    s.from = Vec2<float>(x0, y0);
    s.to = Vec2<float>(x1, y1);
    guideSegments_.push_back(s);
}

// The hero's own update does not run while an overlay is up, so the stroke clocks run here,
// under the overlay's own time limit for a stroke.
void Hero::traceStrokes(std::vector<HeroSegment>& list, float dt, float strokeTimeLimit) {
    strokeCostFactor_ = 0;
    strokeTimeLimit_ = strokeTimeLimit;
    if (!context().isGuest()) {
        pointTimer_ -= dt;
        strokeTime_ += dt;
    }
    if (pointCount_ < 2)
        return;
    auto point = [this](int i) -> StrokePoint& { return strokePoints_[static_cast<size_t>(i)]; };
    // Drops every record up to last of last's segment.
    auto discard = [&](int last) {
        const int segment = point(last).segment;
        for (int j = 0; j <= last; ++j)
            if (point(j).segment == segment)
                point(j).status = kDiscarded;
    };
    bool crossed = false;
    for (int i = 0; i + 1 < pointCount_; ++i) {
        const StrokePoint& a = point(i);
        if (a.status == kDiscarded)
            continue;
        const StrokePoint& b = point(i + 1);
        if (a.segment == b.segment) {
            if (markCrossedSegments(Vec2<float>(a.x, a.y), Vec2<float>(b.x, b.y), list))
                crossed = true;
        } else if (crossed) {
            crossed = false;
        } else if (!strokeActive_) {
            discard(i);
        }
    }
    // The last segment, finished without a crossing, goes too.
    if (!crossed && !strokeActive_)
        discard(pointCount_ - 1);
}

int Hero::recogniseGesture(float dt, bool confirming) {
    if (confirming) {
        if (!context().isGuest()) {
            pointTimer_ -= dt;
            strokeTime_ += dt;
        }
        return -1;
    }
    traceStrokes(gestureSegments_, dt, kGestureStrokeTime);
    bool hit[kGestureCodeCount] = {};
    for (const HeroSegment& s : gestureSegments_)
        if (s.hit == 1 && s.gestureClass >= 0 && s.gestureClass < kGestureCodeCount)
            hit[s.gestureClass] = true;
    for (int c = 0; c < kGestureCodeCount; ++c)
        if (hit[c])
            return kCodeOfClass[c];
    return -1;
}

bool Hero::traceGuideSegments(float dt) {
    traceStrokes(guideSegments_, dt, kGuideStrokeTime);
    for (const HeroSegment& s : guideSegments_)
        if (s.hit != 1)
            return false;
    return true;
}

void Hero::clearStrokes() {
    position_.y = groundHeight();
    clearStroke();
    gestureSegments_.clear();
}

void Hero::resetToStanding() {
    setState(kHeroStanding);
    position_.y = groundHeight();
    clearStroke();
    guideSegments_.clear();
}

}  // namespace vosk
