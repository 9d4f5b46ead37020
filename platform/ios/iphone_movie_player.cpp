#include "platform/ios/iphone_movie_player.h"

#include <atomic>
#include <chrono>

#include "engine/core/function.h"
#include "engine/core/log_message.h"
#include "platform/ios/main_thread_queue.h"

namespace vosk {

namespace {

std::atomic<double> gStandInSeconds{0.0};

// A movie is a file of the bundle, named by its caller: nothing that leaves the bundle's
// folder is looked up.
bool isPlainName(const std::string& text) {
    return text.find('/') == std::string::npos && text.find('\\') == std::string::npos &&
           text.find("..") == std::string::npos;
}

}  // namespace

void IPhoneMoviePlayer::setStandInSeconds(double seconds) {
    gStandInSeconds = seconds > 0.0 ? seconds : 0.0;
}

double IPhoneMoviePlayer::standInSeconds() {
    return gStandInSeconds;
}

IPhoneMoviePlayer::IPhoneMoviePlayer(FileSystem* files)
    : IPhoneMoviePlayer(files, MainThreadQueue::instance()) {}

IPhoneMoviePlayer::IPhoneMoviePlayer(FileSystem* files, MainThreadQueue& queue)
    : files_(files), queue_(queue) {}

IPhoneMoviePlayer::~IPhoneMoviePlayer() {
    // A play in progress ends with a finish the main thread delivers: on the main thread the
    // queue is run while waiting for it.
    if (queue_.isMainThread()) {
        while (!playMutex_.try_lock()) {
            queue_.drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    } else {
        playMutex_.lock();
    }
    playMutex_.unlock();
}

void IPhoneMoviePlayer::play(const std::string& name, const std::string& extension) {
    const std::string file = name + "." + extension;
    if (queue_.isMainThread()) {
        LogMessage(LOG_WARNING) << "A movie cannot be played on the main thread; '" << file
                                << "' not played";
        return;
    }
    if (!isPlainName(name) || !isPlainName(extension)) {
        LogMessage(LOG_WARNING) << "Did not find resource '" << file << "'";
        return;
    }
    std::lock_guard<std::mutex> playing(playMutex_);
    FileSystem* files = files_ ? files_ : VOSK_PLATFORM_HOOK(fileSystem)();
    // The file system names a missing file in its WARNING line.
    const std::string path = files ? files->resourcePath(name, extension) : std::string();
    if (path.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = false;
    }
    const double seconds = standInSeconds();
    queue_.post(makeFunction<void()>([this, path, seconds] { start(path, seconds); }), true);
    {
        // Woken only by the finish: a spurious wake-up waits on.
        std::unique_lock<std::mutex> lock(mutex_);
        finishedChanged_.wait(lock, [this] { return finished_; });
    }
    if (clock_.joinable())
        clock_.join();
}

void IPhoneMoviePlayer::start(const std::string& path, double seconds) {
    LogMessage(LOG_INFO) << "Playing the movie " << path;
    clock_ = std::thread([this, seconds] {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        queue_.post(makeFunction<void()>([this] { finish(); }), false);
    });
}

void IPhoneMoviePlayer::finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    finishedChanged_.notify_all();
}

}  // namespace vosk
