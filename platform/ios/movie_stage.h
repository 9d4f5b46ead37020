#pragma once

#include <GLES/gl.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ios/movie_screen.h"

namespace vosk {

class IPhoneGLCanvas;

// The main thread's side of playing movies: the movie on the screen, drawn full screen over
// each frame the game presents, whichever thread draws it, and presented by the stage itself
// at refreshes that no game frame shows. The host's main loop hands it each display refresh
// while playing() answers true. Movies asked for while one plays wait their turn. Everything
// here but drawOver runs on the main thread.
class MovieStage {
  public:
    // What the player may do with the movie: with the default controls Escape, Return, Space
    // or a click ends it (the device's Done button); with none it plays to its end.
    enum class Controls { Default = 0, None = 2 };

    static MovieStage& instance();

    // The canvas the movies are drawn on (null: only the clock and the sound run).
    void setCanvas(IPhoneGLCanvas* canvas) { canvas_ = canvas; }
    void setControls(Controls controls) { controls_ = controls; }
    Controls controls() const { return controls_; }

    // Starts the movie at path (after those waiting); finished runs on the main thread once
    // it has ended: at once, after one WARNING line, when it cannot be played.
    void play(const std::string& path, std::function<void()> finished);
    bool playing() const;
    // The player's Done, when the controls allow it: the movie ends at the next refresh.
    // Answers whether a movie was ended.
    bool dismiss();
    // One display refresh, seconds after the last: the clock moves on, the frame now due is
    // drawn and presented, and a movie that has ended is finished.
    void refresh(double seconds);
    // Ends every movie, playing or waiting, delivering their finishes (the host's shutdown).
    void stopAll();
    // Called by the canvas as it presents a frame, on the thread that drew it: the movie's
    // frame now due goes over the game's picture.
    void drawOver(IPhoneGLCanvas& canvas);

    // The movie on the screen, or null.
    const MovieScreen* screen() const { return current_ ? &current_->screen : nullptr; }

  private:
    struct Showing {
        MovieScreen screen;
        std::function<void()> finished;
        bool dismissed = false;
    };
    void startNext();
    // Ends the current movie: its GL and sound freed, its finish delivered.
    void finishCurrent();
    // Runs draw with the canvas's context current on this thread, taking and letting it go
    // again when another thread's frames hold it between refreshes; false when it is busy.
    template <typename Draw>
    bool withContext(Draw draw);

    // Guards the movie on the screen between the main thread and the thread that draws frames.
    mutable std::mutex mutex_;
    IPhoneGLCanvas* canvas_ = nullptr;
    Controls controls_ = Controls::Default;
    std::unique_ptr<Showing> current_;
    // A game frame carried the movie since the last refresh, so the stage need not show one.
    bool presentedSinceRefresh_ = false;
    bool selfPresenting_ = false;
    // Textures of ended movies that no thread with the context could delete yet.
    std::vector<GLuint> orphanTextures_;
    std::deque<std::pair<std::string, std::function<void()>>> waiting_;
};

}  // namespace vosk
