#pragma once

#include "engine/core/vec2.h"
#include "engine/render/transform.h"

namespace vosk {

// The hero as the overlays above the game screen see it: for the power-gesture overlay the
// gesture segments of the figures shown, the stroke the player draws over them, the recognition
// and its outcome; for a story event its guide lines, the stroke's trail, the award and the
// notice of the end. The hero implements it; tests drive the overlays with a scripted one.
class GestureHero {
  public:
    virtual ~GestureHero() = default;

    // Forgets the stroke points and the gesture segments.
    virtual void clearStrokes() = 0;
    // A segment of the figure of gestureClass (0 to 4), from (x0, y0) to (x1, y1).
    virtual void addGestureSegment(int gestureClass, float x0, float y0, float x1, float y1) = 0;
    // The class whose figure the stroke has hit, 0 to 4, or -1.
    virtual int recogniseGesture(float dt, bool confirming) = 0;
    // Fires the power of the class on success; else the gesture has failed. Nothing happens
    // when the hero no longer awaits the outcome.
    virtual void finishPowerGesture(int gestureClass, bool success) = 0;
    // True while the hero stands in its gesture waiting for the overlay's outcome. The overlay
    // opens a frame after the hero asks for it, and a hit in between ends the wait.
    virtual bool awaitsPowerGesture() = 0;
    // The overlay's touches: finger 0 draws, a move of finger 1 ends the stroke.
    virtual void touchBegan(const Vec2<float>& point, const Vec2<float>& offset, int finger) = 0;
    virtual void touchMoved(const Vec2<float>& point, const Vec2<float>& offset, int finger) = 0;
    virtual void endStroke(const Vec2<float>& point, const Vec2<float>& offset, int finger) = 0;
    // In the tutorial's lessons: the gesture waits for its figure.
    virtual bool inLessons() = 0;
    virtual void drawTrailAlways(const Vec2<float>& offset, const Transform& transform) = 0;

    // ---- Story events ----
    // A guide line the stroke must cross, in the overlay's node space.
    virtual void addGuideSegment(float x0, float y0, float x1, float y1) = 0;
    // True once every guide line is cut (at once with none).
    virtual bool traceGuideSegments(float dt) = 0;
    // Standing on the ground, no stroke, no guide lines.
    virtual void resetToStanding() = 0;
    virtual void onStoryEvent(int eventId, bool finished, float value) = 0;
    virtual void stopLoopSounds() = 0;
    // A kill of an enemy of that type code, counted for the hero and the profile.
    virtual void countKill(int type) = 0;
    // XP in quest mode only, truncated; true when added.
    virtual bool addQuestXp(float amount) = 0;
    // The local player's stroke trail.
    virtual void drawTrail(const Vec2<float>& offset, const Transform& transform) = 0;
    // Seconds the hero has been in play in this level.
    virtual float inPlayTime() = 0;
};

}  // namespace vosk
