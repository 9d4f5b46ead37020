/*
 * Applies the music volume to the current music library on a worker thread, so a run of quick
 * changes reaches it only once. The constructor starts run and blocks until run has taken the
 * starting volume. setVolume then only stores the value and signals. run wakes on a changed value,
 * sleeps 0.1 s, takes whatever value is latest and applies it outside the lock. The destructor
 * sets end_ and joins. Without the platform's thread, mutex and condition hooks, no thread exists
 * and setVolume applies each value at once.
 */
#include "engine/sound/ipod_volume_setter.h"

#include <chrono>
#include <thread>

#include "engine/sound/music_library.h"

namespace vosk {

namespace {

// With no current library this reads 0, which also becomes the starting volume_.
float libraryVolume() {
    snd::MusicLibrary* library = snd::MusicLibrary::current();
    return library ? library->volume() : 0.0f;
}

void applyVolume(float volume) {
    if (snd::MusicLibrary* library = snd::MusicLibrary::current()) {
        library->setVolume(volume);
    }
}

}  // namespace

// volume_ starts at the library's own volume, so run's first wait does not see a change and no
// value is applied at start.
IPodVolumeSetter::IPodVolumeSetter() : volume_(libraryVolume()) {
    if (!PlatformFactory::createThread || !PlatformFactory::createMutex ||
        !PlatformFactory::createCondition) {
        // A program without the platform's thread hooks: volumes go to the library at once.
        return;
    }
    thread_.reset(PlatformFactory::createThread());
    mutex_.reset(PlatformFactory::createMutex());
    cond_.reset(PlatformFactory::createCondition());
    body_ = makeFunction<void()>([this] { run(); });
    MutexLock lock(*mutex_);
    thread_->start(&runFunction, &body_);
    // started_ is set under the mutex by run, so a signal sent before this wait begins is not
    // lost.
    while (!started_) {
        cond_->wait(*mutex_);
    }
}

IPodVolumeSetter::~IPodVolumeSetter() {
    if (!thread_) {
        return;
    }
    {
        MutexLock lock(*mutex_);
        end_ = true;
        cond_->signal();
    }
    thread_->join();
    cond_.reset();
    mutex_.reset();
    thread_.reset();
}

void IPodVolumeSetter::setVolume(float volume) {
    if (!thread_) {
        applyVolume(volume);
        return;
    }
    MutexLock lock(*mutex_);
    volume_ = volume;
    cond_->signal();
}

void IPodVolumeSetter::run() {
    float last = 0.0f;
    {
        MutexLock lock(*mutex_);
        last = volume_;
        started_ = true;
        cond_->signal();
    }
    for (;;) {
        {
            MutexLock lock(*mutex_);
            // Only a value different from the last applied one wakes the loop; setting the same
            // volume again changes nothing.
            while (volume_ == last) {
                if (end_) {
                    return;
                }
                cond_->wait(*mutex_);
            }
            if (end_) {
                return;
            }
        }
        // 100000 µs is 0.1 s, slept without the lock so setVolume never waits on it; any value set
        // meanwhile replaces the pending one.
        std::this_thread::sleep_for(std::chrono::microseconds(100000));
        {
            MutexLock lock(*mutex_);
            if (end_) {
                return;
            }
            last = volume_;
        }
        // Applied outside the lock, so a slow library call does not hold up setVolume or the
        // destructor.
        applyVolume(last);
    }
}

}  // namespace vosk
