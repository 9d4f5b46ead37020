#include "platform/ios/iphone_movie_player.h"

#include <EGL/egl.h>

#include <chrono>
#include <thread>

#include "engine/core/function.h"
#include "engine/core/log_message.h"
#include "platform/ios/main_thread_queue.h"
#include "platform/ios/movie_stage.h"

namespace vosk {

namespace {

// A movie is a file of the bundle, named by its caller: nothing that leaves the bundle's
// folder is looked up.
bool isPlainName(const std::string& text) {
    return text.find('/') == std::string::npos && text.find('\\') == std::string::npos &&
           text.find("..") == std::string::npos;
}

// The calling thread's GL context, let go for the scope's life so that the main thread can
// draw the movie with it, then made current here again.
class ContextLentOut {
  public:
    ContextLentOut()
        : display_(eglGetCurrentDisplay()),
          draw_(eglGetCurrentSurface(EGL_DRAW)),
          read_(eglGetCurrentSurface(EGL_READ)),
          context_(eglGetCurrentContext()) {
        if (context_ != EGL_NO_CONTEXT)
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    ~ContextLentOut() {
        if (context_ != EGL_NO_CONTEXT &&
            eglMakeCurrent(display_, draw_, read_, context_) != EGL_TRUE)
            LogMessage(LOG_ERROR) << "The GL context could not be taken back after a movie";
    }
    ContextLentOut(const ContextLentOut&) = delete;
    ContextLentOut& operator=(const ContextLentOut&) = delete;

  private:
    EGLDisplay display_;
    EGLSurface draw_;
    EGLSurface read_;
    EGLContext context_;
};

}  // namespace

IPhoneMoviePlayer::IPhoneMoviePlayer(FileSystem* files)
    : IPhoneMoviePlayer(files, MainThreadQueue::instance()) {}

IPhoneMoviePlayer::IPhoneMoviePlayer(FileSystem* files, MainThreadQueue& queue)
    : files_(files), queue_(queue) {}

IPhoneMoviePlayer::~IPhoneMoviePlayer() {
    // A play in progress ends with a finish the main thread delivers: on the main thread the
    // movie is ended and the queue run while waiting for it.
    if (queue_.isMainThread()) {
        while (!playMutex_.try_lock()) {
            queue_.drain();
            MovieStage::instance().stopAll();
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
    FileSystem* files = files_ ? files_ : VOSK_PLATFORM_HOOK(fileSystem)();
    // The file system names a missing file in its WARNING line.
    const std::string path = files ? files->resourcePath(name, extension) : std::string();
    if (path.empty())
        return;
    playFile(path);
}

void IPhoneMoviePlayer::playFile(const std::string& path) {
    if (queue_.isMainThread()) {
        LogMessage(LOG_WARNING) << "A movie cannot be played on the main thread; '" << path
                                << "' not played";
        return;
    }
    std::lock_guard<std::mutex> playing(playMutex_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = false;
    }
    ContextLentOut lent;
    queue_.post(makeFunction<void()>(
                    [this, path] { MovieStage::instance().play(path, [this] { finish(); }); }),
                true);
    // Woken only by the finish: a spurious wake-up waits on.
    std::unique_lock<std::mutex> lock(mutex_);
    finishedChanged_.wait(lock, [this] { return finished_; });
}

void IPhoneMoviePlayer::finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    finishedChanged_.notify_all();
}

MoviePlayer* createIPhoneMoviePlayer() {
    return new IPhoneMoviePlayer();
}

}  // namespace vosk

namespace {
const bool registered = [] {
    vosk::PlatformFactory::createMoviePlayer = &vosk::createIPhoneMoviePlayer;
    return true;
}();
}  // namespace
