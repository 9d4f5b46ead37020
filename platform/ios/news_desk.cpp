/*
 * Singleton that holds the hooks, settings and window size the news panel reads, and the one panel
 * shown beside the menu. show and hide do their work on the main thread, directly when called
 * there and otherwise posted and waited for. shown_ is therefore changed only on that thread.
 */
#include "platform/ios/news_desk.h"

#include "engine/core/function.h"
#include "platform/ios/main_thread_queue.h"
#include "platform/ios/news.h"
#include "platform/ios/user_defaults.h"

namespace vosk {

namespace {
// Runs task on the main thread, waiting for it.
template <typename Task>
void onMainThread(Task task) {
    MainThreadQueue& queue = MainThreadQueue::instance();
    if (queue.isMainThread())
        task();
    else
        queue.post(makeFunction<void()>(task), true);
}
}  // namespace

NewsDesk& NewsDesk::instance() {
    static NewsDesk desk;
    return desk;
}

NewsDesk::NewsDesk() : links_(LinkSettings::fromBuild()) {}

UserDefaults& NewsDesk::defaults() {
    return defaults_ ? *defaults_ : UserDefaults::standard();
}

void NewsDesk::setWindow(float width, float height, bool tablet) {
    width_ = width;
    height_ = height;
    tablet_ = tablet;
}

void NewsDesk::show(const std::shared_ptr<News>& news) {
    onMainThread([this, news] {
        // Showing the panel that is already shown skips hide and just reloads it.
        if (shown_ && shown_ != news)
            hide(shown_.get());
        // The game's sum is set before loadWebView, so the first finished page is compared with
        // it.
        if (hooks_.controlSum)
            news->setControlSum(hooks_.controlSum());
        shown_ = news;
        news->loadWebView();
    });
}

void NewsDesk::hide(News* news) {
    onMainThread([this, news] {
        // Hiding a panel that is not the shown one does nothing.
        if (shown_.get() == news)
            shown_.reset();
    });
}

void NewsDesk::reset() {
    hooks_ = Hooks();
    defaults_ = nullptr;
    links_ = LinkSettings::fromBuild();
    width_ = 480.0f;
    height_ = 320.0f;
    tablet_ = false;
    shown_.reset();
}

}  // namespace vosk
