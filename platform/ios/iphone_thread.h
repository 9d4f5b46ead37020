#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "engine/core/platform_factory.h"

namespace vosk {

// A system thread per start. Destroying it, or starting it again, lets a running thread run
// on; join waits for the thread of the latest start.
class IPhoneThread : public Thread {
  public:
    IPhoneThread() = default;
    ~IPhoneThread() override = default;

    void start(int (*fn)(void*), void* arg) override;
    void join() override;

  private:
    struct Run {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };
    std::shared_ptr<Run> run_;
};

Thread* createIPhoneThread();

}  // namespace vosk
