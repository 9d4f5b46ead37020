#pragma once

#include <condition_variable>
#include <mutex>
#include <string>

#include "engine/core/platform_factory.h"

namespace vosk {

class MainThreadQueue;

// Plays a movie of the bundle full screen and blocks the calling thread until it has
// finished, so that a caller can treat a movie as one step. The main thread shows it (see
// MovieStage) and delivers the finish, so play must be called on another thread. A GL
// context current on the calling thread is let go while the movie plays, so that the main
// thread can draw, and taken back before play returns.
class IPhoneMoviePlayer : public MoviePlayer {
  public:
    // files: where the movie is looked up (null: the platform's file system).
    explicit IPhoneMoviePlayer(FileSystem* files = nullptr);
    IPhoneMoviePlayer(FileSystem* files, MainThreadQueue& queue);
    // Waits for a play in progress; on the main thread it ends that movie first.
    ~IPhoneMoviePlayer() override;

    // Returns after the movie's finish; at once, with a WARNING line, for a movie that is not
    // in the bundle, a name with a path in it, or a call on the main thread.
    void play(const std::string& name, const std::string& extension) override;
    // The same for a movie file anywhere (the developer's --movie).
    void playFile(const std::string& path);

    IPhoneMoviePlayer(const IPhoneMoviePlayer&) = delete;
    IPhoneMoviePlayer& operator=(const IPhoneMoviePlayer&) = delete;

  private:
    void finish();  // main thread

    FileSystem* files_;
    MainThreadQueue& queue_;
    std::mutex playMutex_;  // held by play from start to finish: one movie at a time
    std::mutex mutex_;      // guards finished_
    std::condition_variable finishedChanged_;
    bool finished_ = true;
};

MoviePlayer* createIPhoneMoviePlayer();

}  // namespace vosk
