#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/function.h"

namespace vosk {

// The engine reaches threads, locks, timing, files and system services only through the
// hooks below; the platform layer fills them from static initialisers.

class Thread {
  public:
    Thread() = default;
    virtual ~Thread();
    // Runs fn(arg) once on a new thread and returns at once; the result of fn is ignored.
    virtual void start(int (*fn)(void*), void* arg) = 0;
    // Returns when the thread has finished (at once when it never started).
    virtual void join() = 0;
    // Keeps a copy of the function and runs it once on a new thread through start. The copy
    // lives until the next startFunction or the thread object's end, so the object must
    // outlive the run (join before deleting it).
    void startFunction(const Function<void()>& function);

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

  protected:
    // Made by startFunction; the base deletes what it points to.
    struct Data;
    Data* data_ = nullptr;
};

// Calls a thread's startFunction with a fresh copy of an inner functor (say, a member of the
// object whose work the thread does).
template <typename Inner>
using ThreadStartFunctor =
    ForwardingFunctor<void(), Thread, void (Thread::*)(const Function<void()>&), Inner>;

template <typename Inner>
ThreadStartFunctor<Inner>* threadStart(Thread* thread, const Inner& inner) {
    return new ThreadStartFunctor<Inner>(&Thread::startFunction, thread, inner);
}

class Mutex {
  public:
    virtual ~Mutex() = default;
    virtual void lock() = 0;
    virtual void unlock() = 0;
};

// Locks a Mutex for the lifetime of a scope.
class MutexLock {
  public:
    explicit MutexLock(Mutex& m) : m_(m) { m_.lock(); }
    ~MutexLock() { m_.unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

  private:
    Mutex& m_;
};

class Condition {
  public:
    virtual ~Condition() = default;
    // The caller holds m; it is released while waiting and held again on return.
    virtual void wait(Mutex& m) = 0;
    virtual void signal() = 0;
};

class Timer {
  public:
    virtual ~Timer() = default;
    // Marks the end of a frame and sleeps away what is left of 1 / limit_ seconds.
    virtual void tick() = 0;
    // Sleeps that many seconds; zero or less returns at once.
    virtual void sleep(float seconds) = 0;

    int measuredFps_ = 0;
    float lastLimit_ = 0.0f;
    float limit_ = 0.0f;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    virtual std::string bundlePath() = 0;
    virtual std::string documentsDirectory() = 0;
    virtual std::string cachesDirectory() = 0;
    virtual std::string temporaryDirectory() = 0;
    virtual bool resourceExists(const std::string& name, const std::string& extension) = 0;
    // The caches directory's file when there is one, else the bundle's; empty (after a
    // WARNING line) when neither exists.
    virtual std::string resourcePath(const std::string& name, const std::string& extension) = 0;
    virtual std::vector<std::string> listDirectory(const std::string& path) = 0;
    virtual void copyFile(const std::string& source, const std::string& target) = 0;
    virtual void moveFile(const std::string& source, const std::string& target) = 0;
    virtual void removeFile(const std::string& path) = 0;
    // Replaces the file with the bytes in one atomic step, later and in call order; returns
    // without waiting.
    virtual void saveAtomically(const std::string& path, const std::vector<uint8_t>& bytes) = 0;
};

class MoviePlayer {
  public:
    virtual ~MoviePlayer() = default;
    // Plays the bundle's movie and returns when it has finished.
    virtual void play(const std::string& name, const std::string& extension) = 0;
};

class System {
  public:
    virtual ~System() = default;
    virtual void openUrl(const std::string& url, bool inApplication) = 0;
    virtual void closeNews() = 0;
    virtual void showNews(const std::string& url, int kind) = 0;
    virtual void forgetNews() = 0;
    virtual bool ftpGet(const std::string& url, std::ostream& out, const std::string& user,
                        const std::string& password) = 0;
    virtual bool ftpPut(const std::string& url, std::istream& in, const std::string& user,
                        const std::string& password) = 0;
};

class FtpGet {
  public:
    virtual ~FtpGet() = default;
    virtual bool get(const std::string& url, std::ostream& out, const std::string& user,
                     const std::string& password) = 0;
    virtual void cancel() = 0;
};

class FtpPut {
  public:
    virtual ~FtpPut() = default;
    virtual bool put(const std::string& url, std::istream& in, const std::string& user,
                     const std::string& password) = 0;
    virtual void cancel() = 0;
};

// The hooks: plain pointers, constant-initialised to null before any dynamic initialiser
// runs, so a platform registration from any file and in any order is never overwritten.
struct PlatformFactory {
    static Thread* (*createThread)();
    static Mutex* (*createMutex)();
    static Condition* (*createCondition)();
    static Timer* (*createTimer)(float limit);
    static FileSystem* (*fileSystem)();
    static MoviePlayer* (*createMoviePlayer)();
    static System* (*createSystem)();
    static FtpGet* (*createFtpGet)();
    static FtpPut* (*createFtpPut)();
};

// Stops the program with one line naming a hook no platform library filled (a program linked
// without one), rather than letting it call a null pointer.
[[noreturn]] void missingPlatformHook(const char* name);

template <typename Hook>
Hook requireHook(Hook hook, const char* name) {
    if (!hook) {
        missingPlatformHook(name);
    }
    return hook;
}

}  // namespace vosk

// The hook of that name, checked: VOSK_PLATFORM_HOOK(createMutex)().
#define VOSK_PLATFORM_HOOK(name) \
    ::vosk::requireHook(::vosk::PlatformFactory::name, "PlatformFactory::" #name)
