#include "platform/ios/iphone_timer.h"

#include <chrono>
#include <thread>

namespace vosk {

namespace {

double systemSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void systemSleep(double seconds) {
    // Longer sleeps than this would overflow the conversion to the system's units.
    const double kLongest = 2147483647.0;
    std::this_thread::sleep_for(
        std::chrono::duration<double>(seconds < kLongest ? seconds : kLongest));
}

}  // namespace

IPhoneTimer::IPhoneTimer(float limit, Clock clock, Sleeper sleeper)
    : clock_(clock ? std::move(clock) : Clock(&systemSeconds)),
      sleeper_(sleeper ? std::move(sleeper) : Sleeper(&systemSleep)) {
    limit_ = limit;
    now_ = clock_();
}

void IPhoneTimer::tick() {
    ++frames_;
    previous_ = now_;
    now_ = clock_();
    frameTime_ = now_ - previous_;
    // A limit of zero or less means no pacing (1 / limit would ask to sleep forever).
    if (limit_ > 0.0f) {
        const double period = 1.0 / limit_;
        if (frameTime_ < period) {
            sleep(static_cast<float>(period - frameTime_));
            now_ = clock_();
            frameTime_ = now_ - previous_;
        }
    }
    lastLimit_ = limit_;
    accumulated_ += frameTime_;
    bool first = true;
    while (accumulated_ >= 1.0) {
        measuredFps_ = first ? frames_ : 0;
        first = false;
        frames_ = 0;
        accumulated_ -= 1.0;
    }
}

void IPhoneTimer::sleep(float seconds) {
    if (!(seconds > 0.0f)) {  // also refuses NaN
        return;
    }
    sleeper_(seconds);
}

Timer* createIPhoneTimer(float limit) {
    return new IPhoneTimer(limit);
}

}  // namespace vosk

namespace {
const bool registered = [] {
    vosk::PlatformFactory::createTimer = &vosk::createIPhoneTimer;
    return true;
}();
}  // namespace
