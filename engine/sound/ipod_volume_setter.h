#pragma once

#include <memory>

#include "engine/core/function.h"
#include "engine/core/platform_factory.h"

namespace vosk {

// Carries the music volume to the music library from a thread of its own: changes that follow
// within 0.1 s are folded into one, and only the latest value is applied.
class IPodVolumeSetter {
  public:
    // Starts the thread and returns once it runs.
    IPodVolumeSetter();
    // Ends the thread and waits for it; a change still pending is dropped.
    ~IPodVolumeSetter();

    void setVolume(float volume);

    IPodVolumeSetter(const IPodVolumeSetter&) = delete;
    IPodVolumeSetter& operator=(const IPodVolumeSetter&) = delete;

  private:
    void run();

    std::unique_ptr<Thread> thread_;
    std::unique_ptr<Mutex> mutex_;
    std::unique_ptr<Condition> cond_;
    float volume_ = 0.0f;
    bool end_ = false;
    bool started_ = false;
    Function<void()> body_;
};

}  // namespace vosk
