#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/platform_factory.h"

namespace vosk {

// Where the platform layer leaves input for the thread that runs frames. Both sides hold
// mutex() only while moving events in or out.
class EventQueue {
  public:
    using Events = std::vector<std::unique_ptr<Event>>;

    EventQueue();
    virtual ~EventQueue();

    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Seconds between accelerometer samples; +infinity while the accelerometer is off.
    virtual float accelerometerInterval() = 0;
    // +infinity switches the accelerometer off, any other value on with that interval.
    virtual void setAccelerometerInterval(float seconds) = 0;

    // The caller holds mutex().
    void push(std::unique_ptr<Event> event);
    // Every queued event, in arrival order; the queue is empty afterwards. The caller holds
    // mutex().
    Events takeAll();

    Mutex& mutex() { return *mutex_; }

  private:
    Events events_;
    std::unique_ptr<Mutex> mutex_;
};

}  // namespace vosk
