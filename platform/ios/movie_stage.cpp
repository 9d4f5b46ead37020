#include "platform/ios/movie_stage.h"

#include "platform/ios/iphone_gl_canvas.h"

namespace vosk {

MovieStage& MovieStage::instance() {
    static MovieStage stage;
    return stage;
}

void MovieStage::play(const std::string& path, std::function<void()> finished) {
    waiting_.emplace_back(path, std::move(finished));
    if (!current_)
        startNext();
}

void MovieStage::startNext() {
    while (!current_ && !waiting_.empty()) {
        auto next = std::move(waiting_.front());
        waiting_.pop_front();
        auto showing = std::make_unique<Showing>();
        showing->finished = std::move(next.second);
        if (showing->screen.open(next.first)) {
            current_ = std::move(showing);
        } else if (showing->finished) {
            showing->finished();
        }
    }
}

bool MovieStage::dismiss() {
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
    const bool wasCurrent = context.isCurrent();
    if (!wasCurrent && !context.makeCurrent())
        return false;
    draw();
    if (!wasCurrent)
        context.release();
    return true;
}

void MovieStage::refresh(double seconds) {
    if (!current_)
        return;
    MovieScreen& screen = current_->screen;
    screen.advance(seconds);
    if (current_->dismissed || screen.finished()) {
        finishCurrent();
        startNext();
        return;
    }
    withContext([&] {
        screen.draw(*canvas_);
        canvas_->present();
    });
}

void MovieStage::finishCurrent() {
    std::unique_ptr<Showing> ended = std::move(current_);
    const bool released = withContext([&] { ended->screen.release(true); });
    if (!released)
        ended->screen.release(false);
    if (ended->finished)
        ended->finished();
}

void MovieStage::stopAll() {
    while (current_ || !waiting_.empty()) {
        if (current_)
            finishCurrent();
        while (!waiting_.empty()) {
            auto next = std::move(waiting_.front());
            waiting_.pop_front();
            if (next.second)
                next.second();
        }
    }
}

}  // namespace vosk
