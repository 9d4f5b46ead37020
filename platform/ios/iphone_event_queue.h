#pragma once

#include <map>
#include <vector>

#include "engine/core/event_queue.h"
#include "engine/core/vec2.h"

namespace vosk {

class GLCanvas;

// Turns the GL view's touches into touch events with small ids in the canvas's logical
// coordinates, and accelerometer samples into accelerometer events. Called on the main thread.
class IPhoneEventQueue : public EventQueue {
  public:
    // One touch of a platform callback: the platform's touch object (the same pointer for every
    // phase of one touch) and its location in the view, in view units.
    struct Touch {
        const void* handle;
        float x;
        float y;
    };
    using Touches = std::vector<Touch>;

    // viewWidth, viewHeight: the bounds of the view that receives the touches.
    IPhoneEventQueue(GLCanvas* canvas, float viewWidth, float viewHeight);
    ~IPhoneEventQueue() override;

    void setViewSize(float width, float height) { viewSize_ = Vec2<float>(width, height); }

    // Each takes the touches of one platform callback, in the order the platform lists them.
    void touchesBegan(const Touches& touches);
    void touchesMoved(const Touches& touches);
    void touchesEnded(const Touches& touches);
    void touchesCancelled(const Touches& touches);
    // One sample, taken at timestamp seconds; dropped while the accelerometer is off.
    void pushAcceleration(double timestamp, float x, float y, float z);

    float accelerometerInterval() override;
    void setAccelerometerInterval(float seconds) override;

    // A location in the view mapped into the canvas's logical coordinates for its orientation.
    Vec2<float> logicalPosition(float x, float y) const;

  private:
    void allocateIds(const Touches& touches, std::vector<int>& ids);
    void release(const Touches& touches, int type);

    GLCanvas* canvas_;
    std::map<const void*, int> touchIds_;
    std::vector<bool> usedIds_;
    Vec2<float> viewSize_;
    double lastSampleTime_ = 0;
    // The accelerometer's state: whether samples are delivered, and how often.
    bool accelerometerOn_ = false;
    float accelerometerInterval_ = 0;
};

}  // namespace vosk
