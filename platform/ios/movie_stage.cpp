/*
 * Plays queued movies one at a time over the game's frames. play queues a movie and starts it when
 * nothing plays. Each refresh moves the current movie's clock, then either finishes it and starts
 * the next, or presents a frame itself when no game frame carried the movie. drawOver runs on
 * whichever thread presents and draws the movie over that frame. The mutex guards the current
 * movie, the presented flag and textures left to delete, which are all shared with that drawing
 * thread. The waiting queue is used without the lock.
 */
#include "platform/ios/movie_stage.h"

#include "platform/ios/iphone_gl_canvas.h"

namespace vosk {

MovieStage& MovieStage::instance() {
    static MovieStage stage;
    return stage;
}

bool MovieStage::playing() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return current_ != nullptr;
}

void MovieStage::play(const std::string& path, std::function<void()> finished) {
    waiting_.emplace_back(path, std::move(finished));
    // Otherwise the movie waits until refresh finishes the current one and calls startNext.
    if (!playing())
        startNext();
}

void MovieStage::startNext() {
    // Loops so that a movie that fails to open does not stall the queue: its finish runs at once
    // and the next one is tried. With [bad, good] waiting, bad's finish runs, then good becomes
    // current.
    while (!playing() && !waiting_.empty()) {
        auto next = std::move(waiting_.front());
        waiting_.pop_front();
        auto showing = std::make_unique<Showing>();
        showing->finished = std::move(next.second);
        if (showing->screen.open(next.first)) {
            std::lock_guard<std::mutex> lock(mutex_);
            // Installed under the lock because drawOver reads current_ on the drawing thread.
            current_ = std::move(showing);
            presentedSinceRefresh_ = false;
        } else if (showing->finished) {
            showing->finished();
        }
    }
}

bool MovieStage::dismiss() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A missing movie and Controls::None both refuse; refresh sees the dismissed flag and ends the
    // movie there.
    if (!current_ || controls_ == Controls::None)
        return false;
    current_->dismissed = true;
    return true;
}

template <typename Draw>
bool MovieStage::withContext(Draw draw) {
    if (!canvas_)
        return false;
    const EglContext& context = canvas_->context();
    // A context that was already current stays current; only one this call made current is
    // released.
    const bool wasCurrent = context.isCurrent();
    if (!wasCurrent && !context.makeCurrent())
        return false;
    draw();
    if (!wasCurrent)
        context.release();
    return true;
}

void MovieStage::refresh(double seconds) {
    bool ended = false;
    bool showSelf = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!current_)
            return;
        current_->screen.advance(seconds);
        ended = current_->dismissed || current_->screen.finished();
        // Read and cleared together, so each refresh judges only the game frames since the
        // previous one.
        showSelf = !presentedSinceRefresh_;
        presentedSinceRefresh_ = false;
    }
    if (ended) {
        // Called outside the lock: finishCurrent takes the non-recursive mutex itself, and the
        // finish it runs may call play.
        finishCurrent();
        startNext();
        return;
    }
    // No game frame carried the movie since the last refresh (the frames are paused, or
    // another thread holds them back): the stage shows it on its own.
    if (showSelf) {
        withContext([&] {
            // present() calls back into drawOver, which must not count this frame as a game frame.
            selfPresenting_ = true;
            canvas_->present();
            selfPresenting_ = false;
        });
    }
}

void MovieStage::drawOver(IPhoneGLCanvas& canvas) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (&canvas != canvas_)
        return;
    // Textures deferred by finishCurrent are deleted here, where the presenting thread holds the
    // context.
    if (!orphanTextures_.empty()) {
        glDeleteTextures(static_cast<GLsizei>(orphanTextures_.size()), orphanTextures_.data());
        orphanTextures_.clear();
    }
    if (!current_)
        return;
    current_->screen.draw(canvas);
    if (!selfPresenting_)
        presentedSinceRefresh_ = true;
}

void MovieStage::finishCurrent() {
    std::unique_ptr<Showing> ended;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taken under the lock, so drawOver stops drawing the movie before its GL objects are
        // freed.
        ended = std::move(current_);
    }
    if (!ended)
        return;
    // When the context cannot be taken, the texture is detached, everything else is released
    // without GL, and a nonzero texture is left for drawOver to delete.
    const bool released = withContext([&] { ended->screen.release(true); });
    if (!released) {
        const GLuint texture = ended->screen.takeTexture();
        ended->screen.release(false);
        if (texture) {
            std::lock_guard<std::mutex> lock(mutex_);
            orphanTextures_.push_back(texture);
        }
    }
    if (ended->finished)
        ended->finished();
}

void MovieStage::stopAll() {
    // Repeats because a finish may queue another movie through play.
    while (playing() || !waiting_.empty()) {
        finishCurrent();
        while (!waiting_.empty()) {
            auto next = std::move(waiting_.front());
            waiting_.pop_front();
            // Waiting movies are never opened; only their finishes run.
            if (next.second)
                next.second();
        }
    }
}

}  // namespace vosk

namespace {
// Runs during static initialisation, so every canvas's presented frame reaches the stage before
// any movie plays.
const bool registered = [] {
    vosk::IPhoneGLCanvas::drawOverFrame = [](vosk::IPhoneGLCanvas& canvas) {
        vosk::MovieStage::instance().drawOver(canvas);
    };
    return true;
}();
}  // namespace
