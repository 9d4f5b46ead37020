#pragma once

#include <functional>

#include "engine/core/platform_factory.h"

namespace vosk {

// Paces a loop to limit_ frames per second and counts the frames of each whole second.
class IPhoneTimer : public Timer {
  public:
    using Clock = std::function<double()>;        // seconds, monotonic
    using Sleeper = std::function<void(double)>;  // sleeps that many seconds (> 0)

    // The clock and the sleep default to the system's; tests pass their own.
    explicit IPhoneTimer(float limit, Clock clock = Clock(), Sleeper sleeper = Sleeper());

    void tick() override;
    void sleep(float seconds) override;

    int frames() const { return frames_; }
    double frameTime() const { return frameTime_; }
    double accumulated() const { return accumulated_; }

  private:
    Clock clock_;
    Sleeper sleeper_;
    int frames_ = 0;
    double now_ = 0.0;
    double frameTime_ = 0.0;
    double accumulated_ = 0.0;
    double previous_ = 0.0;
};

Timer* createIPhoneTimer(float limit);

}  // namespace vosk
