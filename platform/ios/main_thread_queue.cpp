#include "platform/ios/main_thread_queue.h"

#include <cstdlib>
#include <limits>

namespace vosk {

MainThreadQueue& MainThreadQueue::instance() {
    // Never destroyed: work posted from late static destructors still finds it. Pending
    // work is run by the exit handler instead.
    static MainThreadQueue* queue = [] {
        auto* q = new MainThreadQueue();
        std::atexit([] { instance().shutdown(); });
        return q;
    }();
    return *queue;
}

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

MainThreadQueue::~MainThreadQueue() {
    shutdown();
}

void MainThreadQueue::setMainThread(std::thread::id id) {
    std::lock_guard<std::mutex> lock(mutex_);
    mainThread_ = id;
}

bool MainThreadQueue::isMainThread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::this_thread::get_id() == mainThread_;
}

void MainThreadQueue::post(const Function<void()>& task, bool wait) {
    if (!task) {
        return;
    }
    std::unique_ptr<Functor<void()>> copy(task.functor()->clone());
    bool runNow = false;
    bool onMain = false;
    std::shared_ptr<Waiter> waiter;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        onMain = std::this_thread::get_id() == mainThread_;
        if (shutDown_) {
            queue_.push_back(Entry{std::move(copy), nullptr});
            runNow = true;
        } else if (wait && onMain) {
            // Run below, ahead of queued work, like a blocking call on the main thread.
        } else {
            if (wait) {
                waiter = std::make_shared<Waiter>();
            }
            queue_.push_back(Entry{std::move(copy), waiter});
            queued_.notify_all();
        }
    }
    if (runNow) {
        run(true);
        return;
    }
    if (copy) {
        std::lock_guard<std::recursive_mutex> running(runMutex_);
        copy->call();
        return;
    }
    if (waiter) {
        std::unique_lock<std::mutex> lock(waiter->mutex);
        waiter->done.wait(lock, [&] { return waiter->finished; });
    }
}

size_t MainThreadQueue::drain() {
    return run(false);
}

void MainThreadQueue::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        shutDown_ = true;
    }
    run(true);
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

bool MainThreadQueue::waitForWork(std::chrono::steady_clock::time_point until) {
    std::unique_lock<std::mutex> lock(mutex_);
    return queued_.wait_until(lock, until, [this] { return !queue_.empty(); });
}

size_t MainThreadQueue::run(bool untilEmpty) {
    std::lock_guard<std::recursive_mutex> running(runMutex_);
    size_t limit = std::numeric_limits<size_t>::max();
    if (!untilEmpty) {
        std::lock_guard<std::mutex> lock(mutex_);
        limit = queue_.size();
    }
    size_t ran = 0;
    while (ran < limit) {
        Entry entry;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queue_.empty()) {
                break;
            }
            entry = std::move(queue_.front());
            queue_.pop_front();
        }
        entry.task->call();
        entry.task.reset();
        finish(entry.waiter);
        ++ran;
    }
    return ran;
}

void MainThreadQueue::finish(const std::shared_ptr<Waiter>& waiter) {
    if (!waiter) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(waiter->mutex);
        waiter->finished = true;
    }
    waiter->done.notify_all();
}

}  // namespace vosk

// Makes the process-wide queue during static initialisation, on the main thread.
namespace {
const bool registered = (vosk::MainThreadQueue::instance(), true);
}  // namespace
