#pragma once

#include <memory>

namespace vosk {

// One input event as the platform layer queues it for the frame. Touch coordinates are the
// canvas's logical coordinates, already turned for the screen orientation.
class Event {
  public:
    enum Type {
        TOUCH_BEGAN = 0,
        TOUCH_MOVED = 1,
        TOUCH_ENDED = 2,
        TOUCH_CANCELLED = 3,
        ACCELEROMETER = 4,
    };

    explicit Event(int eventType) : type(eventType) {}
    virtual ~Event();
    virtual std::unique_ptr<Event> clone() const = 0;

    bool isTouch() const { return type >= TOUCH_BEGAN && type <= TOUCH_CANCELLED; }

    int type;

  protected:
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
};

class TouchEvent : public Event {
  public:
    TouchEvent(int phase, int id, float px, float py) : Event(phase), touchId(id), x(px), y(py) {}
    std::unique_ptr<Event> clone() const override;

    int touchId;
    float x;
    float y;
};

class AccelerometerEvent : public Event {
  public:
    // interval: seconds since the previous sample, 0 for the first.
    AccelerometerEvent(float px, float py, float pz, float seconds)
        : Event(ACCELEROMETER), x(px), y(py), z(pz), interval(seconds) {}
    std::unique_ptr<Event> clone() const override;

    float x;
    float y;
    float z;
    float interval;
};

}  // namespace vosk
