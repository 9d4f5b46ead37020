#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/platform_factory.h"

namespace vosk {

class MainThreadQueue;

// Plays a movie of the bundle and blocks the calling thread until it has finished, so that a
// caller can treat a movie as one step. The desktop has no movie view: the stand-in movie
// starts on the main thread and posts its finish there after standInSeconds() (the
// --movie-seconds option). play must be called on a thread other than the main thread, which
// delivers the finish.
class IPhoneMoviePlayer : public MoviePlayer {
  public:
    // files: where the movie is looked up (null: the platform's file system).
    explicit IPhoneMoviePlayer(FileSystem* files = nullptr);
    IPhoneMoviePlayer(FileSystem* files, MainThreadQueue& queue);
    // Waits for a play in progress (running the main thread's queue meanwhile when called on
    // the main thread, which delivers that play's finish).
    ~IPhoneMoviePlayer() override;

    // Returns after the movie's finish; at once, with a WARNING line, for a movie that is not
    // in the bundle, a name with a path in it, or a call on the main thread.
    void play(const std::string& name, const std::string& extension) override;

    // How long a stand-in movie plays; 0 by default.
    static void setStandInSeconds(double seconds);
    static double standInSeconds();

    IPhoneMoviePlayer(const IPhoneMoviePlayer&) = delete;
    IPhoneMoviePlayer& operator=(const IPhoneMoviePlayer&) = delete;

  private:
    void start(const std::string& path, double seconds);  // main thread
    void finish();                                        // main thread

    FileSystem* files_;
    MainThreadQueue& queue_;
    std::mutex playMutex_;  // held by play from start to finish: one movie at a time
    std::mutex mutex_;      // guards finished_
    std::condition_variable finishedChanged_;
    bool finished_ = true;
    std::thread clock_;  // the stand-in movie's running time; joined by play
};

MoviePlayer* createIPhoneMoviePlayer();

}  // namespace vosk
