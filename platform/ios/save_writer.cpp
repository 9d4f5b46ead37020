#include "platform/ios/save_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/log_message.h"
#include "platform/ios/atomic_file.h"
#include "platform/ios/main_thread_queue.h"

namespace vosk {

SaveWriter& SaveWriter::instance() {
    // Never destroyed: a save from a late static destructor still finds it.
    static SaveWriter* writer = [] {
        auto* w = new SaveWriter();
        // Work still queued for the main thread may save: it runs first.
        std::atexit([] {
            MainThreadQueue::instance().shutdown();
            instance().flush();
        });
        return w;
    }();
    return *writer;
}

void SaveWriter::post(const std::string& path, std::vector<uint8_t> bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (onCaller_) {
        // After what is queued, so that call order holds.
        lock.unlock();
        flush();
        write(Save{path, std::move(bytes)});
        return;
    }
    queue_.push_back(Save{path, std::move(bytes)});
    if (writer_ != ::getpid()) {
        writer_ = ::getpid();
        writing_ = false;
        std::thread([this] { run(); }).detach();
    }
    queued_.notify_one();
}

void SaveWriter::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (writer_ != ::getpid()) {
        // No thread of this process writes (a forked child that has not saved): write here.
        while (!queue_.empty()) {
            const Save save = std::move(queue_.front());
            queue_.pop_front();
            write(save);
        }
        return;
    }
    written_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void SaveWriter::setWritesOnCaller(bool onCaller) {
    flush();
    std::lock_guard<std::mutex> lock(mutex_);
    onCaller_ = onCaller;
}

void SaveWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return !queue_.empty(); });
        const Save save = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();
        write(save);
        lock.lock();
        writing_ = false;
        written_.notify_all();
    }
}

void SaveWriter::write(const Save& save) {
    // The old file stays whole; the failure is said, with the system's reason.
    if (!writeFileAtomically(save.path, save.bytes.data(), save.bytes.size())) {
        LogMessage(LOG_ERROR) << "Could not save file: " << save.path << " ("
                              << std::strerror(errno) << ")";
    }
}

}  // namespace vosk
