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
    if (powers_.code != kPowerNone || vitals_.health <= 0)
        return;
    const Profile& profile = context().profile();
    const bool charged = profile.powerChargeFraction(0, 0) >= 1;
    if (!charged ||
        !(isPowerSelection(profile.powers.first) || isPowerSelection(profile.powers.second))) {
        playNoPowerSound();
        return;
    }
    if (phase_.state >= kHeroGestureBegin && phase_.state <= 24)
        return;
    setState(motion_.position.y - groundHeight() < motion_.jumpHeight ? kHeroGestureBegin
                                                                      : kHeroDropForGesture);
}

void Hero::addGestureSegment(int gestureClass, float x0, float y0, float x1, float y1) {
    HeroSegment s;
    s.from = Vec2<float>(x0, y0);
    s.to = Vec2<float>(x1, y1);
    s.gestureClass = gestureClass;
    stroke_.gestureSegments.push_back(s);
}

void Hero::addGuideSegment(float x0, float y0, float x1, float y1) {
    HeroSegment s;
    s.from = Vec2<float>(x0, y0);
    s.to = Vec2<float>(x1, y1);
    stroke_.guideSegments.push_back(s);
}

// The hero's own update does not run while an overlay is up, so the stroke clocks run here,
// under the overlay's own time limit for a stroke.
void Hero::traceStrokes(std::vector<HeroSegment>& list, float dt, float strokeTimeLimit) {
    vitals_.strokeCostFactor = 0;
    stroke_.timeLimit = strokeTimeLimit;
    if (!context().isGuest()) {
        stroke_.pointTimer -= dt;
        stroke_.time += dt;
    }
    if (stroke_.pointCount < 2)
        return;
    auto point = [this](int i) -> StrokePoint& { return stroke_.points[static_cast<size_t>(i)]; };
    // Drops every record up to last of last's segment.
    auto discard = [&](int last) {
        const int segment = point(last).segment;
        for (int j = 0; j <= last; ++j)
            if (point(j).segment == segment)
                point(j).status = kDiscarded;
    };
    bool crossed = false;
    for (int i = 0; i + 1 < stroke_.pointCount; ++i) {
        const StrokePoint& a = point(i);
        if (a.status == kDiscarded)
            continue;
        const StrokePoint& b = point(i + 1);
        if (a.segment == b.segment) {
            if (markCrossedSegments(Vec2<float>(a.x, a.y), Vec2<float>(b.x, b.y), list))
                crossed = true;
        } else if (crossed) {
            crossed = false;
        } else if (!stroke_.active) {
            discard(i);
        }
    }
    // The last segment, finished without a crossing, goes too.
    if (!crossed && !stroke_.active)
        discard(stroke_.pointCount - 1);
}

int Hero::recogniseGesture(float dt, bool confirming) {
    if (confirming) {
        if (!context().isGuest()) {
            stroke_.pointTimer -= dt;
            stroke_.time += dt;
        }
        return -1;
    }
    traceStrokes(stroke_.gestureSegments, dt, kGestureStrokeTime);
    bool hit[kGestureCodeCount] = {};
    for (const HeroSegment& s : stroke_.gestureSegments)
        if (s.hit == 1 && s.gestureClass >= 0 && s.gestureClass < kGestureCodeCount)
            hit[s.gestureClass] = true;
    for (int c = 0; c < kGestureCodeCount; ++c)
        if (hit[c])
            return kCodeOfClass[c];
    return -1;
}

bool Hero::traceGuideSegments(float dt) {
    traceStrokes(stroke_.guideSegments, dt, kGuideStrokeTime);
    for (const HeroSegment& s : stroke_.guideSegments)
        if (s.hit != 1)
            return false;
    return true;
}

void Hero::clearStrokes() {
    motion_.position.y = groundHeight();
    clearStroke();
    stroke_.gestureSegments.clear();
}

void Hero::resetToStanding() {
    setState(kHeroStanding);
    motion_.position.y = groundHeight();
    clearStroke();
    stroke_.guideSegments.clear();
}

}  // namespace vosk
