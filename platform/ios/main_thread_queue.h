#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/function.h"

namespace vosk {

// Work that must run on the main thread: posted from any thread, run in FIFO order when the
// host's main loop calls drain(). The process-wide queue (instance()) is drained once more at
// process exit (std::exit or return from main), so queued work such as saves is never lost;
// a host may call shutdown() itself before leaving main. _exit, abort or a signal skip it.
class MainThreadQueue {
  public:
    // The process-wide queue; its main thread is the one that ran static initialisation.
    static MainThreadQueue& instance();

    // A queue of its own (tests); its main thread is the calling thread.
    MainThreadQueue();
    // Runs whatever is still queued.
    ~MainThreadQueue();

    void setMainThread(std::thread::id id);
    bool isMainThread() const;

    // Queues a clone of task. With wait, returns once it has run: at once when called on the
    // main thread, else after a drain has run it. Without wait, returns at once; on the main
    // thread too the task runs only at the next drain. After shutdown() the task runs at once
    // on the calling thread, after anything still queued.
    void post(const Function<void()>& task, bool wait);

    // Runs the tasks queued before the call, in order (tasks they post wait for the next
    // drain); returns how many ran.
    size_t drain();

    // Runs everything queued until the queue is empty; later posts run at once.
    void shutdown();

    size_t pending() const;

    // Sleeps until work is queued or the time comes, whichever is first; true when work is
    // waiting. The host's main loop sleeps here, so a caller waiting on the main thread is
    // served at once rather than on the loop's next display refresh.
    bool waitForWork(std::chrono::steady_clock::time_point until);

    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  private:
    struct Waiter {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };
    struct Entry {
        std::unique_ptr<Functor<void()>> task;
        std::shared_ptr<Waiter> waiter;
    };

    size_t run(bool untilEmpty);
    static void finish(const std::shared_ptr<Waiter>& waiter);

    mutable std::mutex mutex_;  // guards queue_, shutDown_ and mainThread_
    std::condition_variable queued_;
    std::deque<Entry> queue_;
    bool shutDown_ = false;
    std::thread::id mainThread_;
    // Held while tasks run, so they run one at a time and in order whoever runs them.
    std::recursive_mutex runMutex_;
};

}  // namespace vosk
