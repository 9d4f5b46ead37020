/*
 * Gives the engine its thread, mutex and condition through PlatformFactory, and implements
 * IPhoneThread as one detached system thread per start. Each start shares a Run record with its
 * thread. The thread marks the record finished when its function returns, and join waits on that
 * flag.
 */
#include "platform/ios/iphone_thread.h"

#include <pthread.h>

#include <system_error>
#include <thread>

#include "engine/core/log_message.h"
#include "platform/ios/iphone_mutex.h"

namespace vosk {

namespace {

// Engine threads ask for priority 40 under their current policy; the usual Linux policy
// has no priorities, and a refusal leaves the thread as it is.
void raisePriority() {
    // If the current settings cannot be read, the priority is left untouched. A refused set is
    // ignored.
    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &policy, &param) == 0) {
        param.sched_priority = 40;
        pthread_setschedparam(pthread_self(), policy, &param);
    }
}

}  // namespace

void IPhoneThread::start(int (*fn)(void*), void* arg) {
    std::shared_ptr<Run> run = std::make_shared<Run>();
    // Only the latest start's record is kept, so join waits for that start's thread alone.
    run_ = run;
    auto finish = [](Run& r) {
        {
            std::lock_guard<std::mutex> lock(r.mutex);
            r.finished = true;
        }
        r.done.notify_all();
    };
    try {
        // The thread holds its own shared_ptr to the record, so the record outlives the
        // IPhoneThread object. The return value of fn is discarded.
        std::thread([run, fn, arg, finish] {
            raisePriority();
            fn(arg);
            finish(*run);
        }).detach();
    } catch (const std::system_error& e) {
        LogMessage(LOG_ERROR) << "Could not start thread: " << e.what();
        // When the thread cannot be created, the record is still marked finished, so a later join
        // returns instead of waiting forever.
        finish(*run);
    }
}

void IPhoneThread::join() {
    // join on a never-started object returns at once.
    if (!run_) {
        return;
    }
    std::unique_lock<std::mutex> lock(run_->mutex);
    // The predicate rechecks finished, so a notify that came before the wait, or a spurious wake,
    // causes no hang.
    run_->done.wait(lock, [this] { return run_->finished; });
}

Thread* createIPhoneThread() {
    return new IPhoneThread();
}

}  // namespace vosk

namespace {
// This runs during static initialisation and installs the factory pointers before any call made
// through PlatformFactory after start-up.
const bool registered = [] {
    vosk::PlatformFactory::createThread = &vosk::createIPhoneThread;
    vosk::PlatformFactory::createMutex = &vosk::createIPhoneMutex;
    vosk::PlatformFactory::createCondition = &vosk::createIPhoneCondition;
    return true;
}();
}  // namespace
