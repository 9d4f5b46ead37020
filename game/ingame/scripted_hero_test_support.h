/*
 * A scripted GestureHero for overlay tests. Its answers come from public fields that a test sets
 * beforehand, such as hit, traced, crossGuides, awaiting, tutorial and playTime. Every call the
 * overlay makes is recorded in counters, vectors and a text log, so the test can check them
 * afterwards. Guides the overlay adds collect in guides, and finger-0 touches build a stroke whose
 * steps are checked against those guides. With crossGuides set, tracing therefore depends on the
 * strokes actually drawn, which only counts if the guides were added before the strokes moved
 * across them.
 */
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/hero/gesture_hero.h"
#include "game/hero/hero.h"
#include "game/hero/stroke_crossing.h"

namespace vosk::test {

// The hero as the overlays see it: recognition answers `hit`, guide tracing `traced` (or, with
// crossGuides set, whether the strokes drawn crossed every guide line), everything else is
// written down.
class ScriptedHero : public GestureHero {
  public:
    // One recorded addGestureSegment call, kept until the next clearStrokes.
    struct Segment {
        int gestureClass;
        float x0, y0, x1, y1;
    };
    void clearStrokes() override {
        ++clears;
        segments.clear();
    }
    void addGestureSegment(int c, float x0, float y0, float x1, float y1) override {
        segments.push_back({c, x0, y0, x1, y1});
    }
    // Each call bumps the counter that matches confirming, then answers hit whatever the input.
    int recogniseGesture(float, bool confirming) override {
        (confirming ? confirmingCalls : recognisingCalls)++;
        return hit;
    }
    void finishPowerGesture(int c, bool success) override { finished.push_back({c, success}); }
    bool awaitsPowerGesture() override { return awaiting; }
    // Only finger 0 starts a stroke, and a new began drops any stroke still held.
    void touchBegan(const Vec2<float>& p, const Vec2<float>&, int finger) override {
        say("began", p, finger);
        if (finger == 0) {
            stroke.clear();
            stroke.push_back(p);
        }
    }
    void touchMoved(const Vec2<float>& p, const Vec2<float>&, int finger) override {
        say("moved", p, finger);
        // A stroke only runs between a began and its end, as the hero's does.
        if (finger != 0 || stroke.empty())
            return;
        // The step from the previous point to p is handed, with guides, to markCrossedSegments;
        // traceGuideSegments later reads each guide's hit flag.
        markCrossedSegments(stroke.back(), p, guides);
        stroke.push_back(p);
    }
    // Clearing here means a later moved without a new began adds no step.
    void endStroke(const Vec2<float>& p, const Vec2<float>&, int finger) override {
        say("end", p, finger);
        stroke.clear();
    }
    bool inLessons() override { return tutorial; }
    void drawTrailAlways(const Vec2<float>&, const Transform&) override { ++trails; }

    void addGuideSegment(float x0, float y0, float x1, float y1) override {
        HeroSegment s;
        s.from = Vec2<float>(x0, y0);
        s.to = Vec2<float>(x1, y1);
        guides.push_back(s);
    }
    bool traceGuideSegments(float) override {
        ++traces;
        if (!crossGuides)
            return traced;
        // With crossGuides set and no guides at all, the loop finds no miss and the answer is
        // true.
        for (const HeroSegment& g : guides) {
            if (!g.hit)
                return false;
        }
        return true;
    }
    // Guides and stroke both go, so hits marked before a reset never count afterwards.
    void resetToStanding() override {
        ++resets;
        guides.clear();
        stroke.clear();
        log.push_back("reset");
    }
    void onStoryEvent(int eventId, bool finished, float value) override {
        storyEvents.push_back({eventId, finished, value});
    }
    void stopLoopSounds() override { log.push_back("stop loops"); }
    void countKill(int type) override { kills.push_back(type); }
    // Every amount is accepted.
    bool addQuestXp(float amount) override {
        xp.push_back(amount);
        return true;
    }
    void drawTrail(const Vec2<float>&, const Transform&) override { ++storyTrails; }
    float inPlayTime() override { return playTime; }

    // Distinct gesture classes among the recorded segments, sorted, with duplicates folded.
    std::set<int> liveClasses() const {
        std::set<int> out;
        for (const Segment& s : segments)
            out.insert(s.gestureClass);
        return out;
    }

    struct StoryNotice {
        int event;
        bool finished;
        float value;
    };

    // -1 until a test sets it, so by default nothing is recognised.
    int hit = -1;
    bool tutorial = false;
    bool awaiting = true;
    int clears = 0, recognisingCalls = 0, confirmingCalls = 0, trails = 0;
    bool traced = false, crossGuides = false;
    int traces = 0, resets = 0, storyTrails = 0;
    float playTime = 0;
    std::vector<HeroSegment> guides;
    std::vector<Vec2<float>> stroke;
    std::vector<StoryNotice> storyEvents;
    std::vector<int> kills;
    std::vector<float> xp;
    std::vector<Segment> segments;
    // Class and success of each finishPowerGesture call, in call order.
    std::vector<std::pair<int, bool>> finished;
    std::vector<std::string> log;

  private:
    // Coordinates are truncated toward zero, so began at (12.7, -3.9) on finger 0 logs "began
    // 12,-3 #0".
    void say(const char* what, const Vec2<float>& p, int finger) {
        log.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                      std::to_string(static_cast<int>(p.y)) + " #" + std::to_string(finger));
    }
};

}  // namespace vosk::test
