#include "engine/app/app.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log_message.h"
#include "engine/render/frame_allocator.h"
#include "engine/render/gl_canvas.h"
#include "engine/render/sprite_colour_override.h"

namespace vosk {

namespace {

// Function-local so that a factory registered by any static initialiser is kept.
App::Factory& factorySlot() {
    static App::Factory factory = nullptr;
    return factory;
}

std::atomic<App*> gInstance{nullptr};

struct NoCall : Functor<void(ViewStack&)> {
    NoCall* clone() const override { return new NoCall(*this); }
    void call(ViewStack&) override {}
};

// How long the App thread sleeps between looks at the quit flag once frames are handed over.
constexpr float kIdleWait = 0.03f;
// The longest the paused loop waits before its first timer tick.
constexpr float kPausedWait = 0.05f;
// The frame limit when the configuration file gives none, or none that can be used.
constexpr float kDefaultFpsLimit = 30.0f;
// The highest frame limit taken.
constexpr float kMaxFpsLimit = 1000.0f;

}  // namespace

FpsLimitField::FpsLimitField(Config& owner)
    : ConfigFieldBase("limit", owner, "Limit", false), value_(kDefaultFpsLimit) {}

void FpsLimitField::write(std::ostream& out) const {
    out << static_cast<double>(value());
}

std::string FpsLimitField::read(std::istream& in) {
    // The frame timer divides by the limit: zero, negative or endless values would stall or
    // spin it, and a limit far above any display's rate only spins it.
    std::string text;
    in >> text;
    char* end = nullptr;
    const float limit = std::strtof(text.c_str(), &end);
    std::ostringstream problem;
    if (text.empty() || *end != '\0' || std::isnan(limit)) {
        problem << "fps limit '" << text << "' is not a number; keeping " << value();
    } else if (!(limit > 0) || !(limit <= kMaxFpsLimit)) {
        problem << "fps limit '" << text << "' is out of range (above 0 up to " << kMaxFpsLimit
                << "); keeping " << value();
    } else {
        setValue(limit);
    }
    return problem.str();
}

FpsCfg::FpsCfg() : Config("fps", ""), limit(*this) {}

bool App::registerFactory(Factory factory) {
    factorySlot() = factory;
    return true;
}

std::unique_ptr<App> App::create(EventQueue* queue, GLCanvas* canvas) {
    return std::unique_ptr<App>(factorySlot()(queue, canvas));
}

App* App::instance() {
    return gInstance.load();
}

void App::setInstance(App* app) {
    gInstance.store(app);
}

App::App(EventQueue* queue, GLCanvas* canvas)
    : viewStack_(queue, this),
      canvas_(canvas),
      resources_(std::make_unique<res::Manager>()),
      call_(new NoCall),
      thread_(VOSK_PLATFORM_HOOK(createThread)()),
      mutex_(VOSK_PLATFORM_HOOK(createMutex)()) {
    engine_.setClipTarget(canvas_);
    SpriteColourOverride::attach(&overrideSpriteColour_, &spriteColour_);
}

App::~App() {
    stop();
    App* self = this;
    gInstance.compare_exchange_strong(self, nullptr);
    while (std::unique_ptr<View> view = viewStack_.pop()) {
    }
    engine_.setClipTarget(nullptr);
    SpriteColourOverride::detach();
}

void App::pause() {
    paused_ = true;
    pauseRequest_ = PAUSE_REQUEST;
    serviceIfFramesHere();
}

void App::resume() {
    pauseRequest_ = RESUME_REQUEST;
    serviceIfFramesHere();
}

void App::start() {
    resources_->setDisplayType(displayType_);
    canvas_->releaseCurrent();
    appThreadRunning_ = true;
    appThreadEnded_ = false;
    started_ = true;
    thread_->start(&App::threadBody, this);
}

void App::stop() {
    stop(Function<void()>());
}

void App::stop(const Function<void()>& serve) {
    if (!started_)
        return;
    started_ = false;
    quit_ = true;
    while (serve && !appThreadEnded_)
        serve();
    thread_->join();
    // The App thread let go of the context when it ended; views and the render engine free
    // their GL objects on this thread from now on.
    if (!tickHasContext_) {
        canvas_->makeCurrent();
        tickHasContext_ = true;
    }
}

bool App::quit() {
    quitRequested_ = true;
    serviceIfFramesHere();
    return true;
}

void App::setMusicVolume(float volume) {
    musicVolume_ = volume;
    themePlayer_.setVolume(volume);
}

void App::setSoundVolume(float volume) {
    soundVolume_ = volume;
    for (View& view : viewStack_.views())
        view.soundVolumeChanged(volume);
}

void App::challengeLaunched(int) {}
void App::challengesSent() {}
void App::setControlSum(int) {}
int App::controlSum() {
    return 0;
}
void App::popUpButton(int, int) {}
void App::beforeLoadConfig() {}

void App::serviceIfFramesHere() {
    // Both flags are read after the request was stored, and the App thread clears
    // appThreadRunning_ before its last look at the requests, so one of the two serves it.
    if (handedOver_ || !appThreadRunning_) {
        MutexLock lock(*mutex_);
        serviceRequests();
    }
}

void App::serviceRequests() {
    const int request = pauseRequest_.exchange(NO_REQUEST);
    if (request == PAUSE_REQUEST) {
        viewStack_.cancelTouches();
        for (View& view : viewStack_.views())
            view.pause();
    } else if (request == RESUME_REQUEST) {
        for (View& view : viewStack_.views())
            view.resume();
        paused_ = false;
    }
    if (quitRequested_.exchange(false)) {
        for (View& view : viewStack_.views())
            view.onQuit();
        quit_ = true;
    }
}

int App::threadBody(void* app) {
    return static_cast<App*>(app)->threadMain();
}

int App::threadMain() {
    canvas_->makeCurrent();
    canvas_->setProjection();
    gInstance = this;
    overrideSpriteColour_ = false;
    createFirstViews(viewStack_);
    viewStack_.draw();
    run();
    if (!handedOver_) {
        canvas_->releaseCurrent();
        appThreadRunning_ = false;
        MutexLock lock(*mutex_);
        serviceRequests();
    } else {
        appThreadRunning_ = false;
    }
    appThreadEnded_ = true;
    return 0;
}

bool App::loopEnds() const {
    if (quit_)
        return true;
    // A pending call may fill an empty stack (a call that clears the views and posts the next
    // screen), so the loop goes on while one waits.
    return handedOver_ ? tickStackEmpty_.load() : viewStack_.empty() && !callPending_;
}

void App::run() {
    std::unique_ptr<Timer> timer(VOSK_PLATFORM_HOOK(createTimer)(fpsCfg_.limit.value()));
    viewStack_.cancelTouches();
    for (;;) {
        if (!handedOver_ && (pauseRequest_ != NO_REQUEST || quitRequested_)) {
            MutexLock lock(*mutex_);
            serviceRequests();
        }
        if (loopEnds())
            break;
        if (handedOver_) {
            if (!handOverRequested_)
                handedOver_ = false;
            timer->sleep(kIdleWait);
            continue;
        }
        if (paused_ && overlayWhilePaused_) {
            MutexLock lock(*mutex_);
            overlayFrame(1.0f / fps_);
            timer->limit_ = fps_;
            timer->tick();
            measuredFps_ = timer->measuredFps_;
            continue;
        }
        if (paused_) {
            timer->sleep(kPausedWait - timer->lastLimit_);
            timer->limit_ = fps_;
            timer->tick();
            measuredFps_ = timer->measuredFps_;
            continue;
        }
        MutexLock lock(*mutex_);
        frame(1.0f / fps_);
        timer->limit_ = fps_;
        timer->tick();
        measuredFps_ = timer->measuredFps_;
        if (handOverRequested_) {
            // From now on frames run on the caller of tick, which makes the context current
            // there.
            tickStackEmpty_ = viewStack_.empty() && !callPending_;
            canvas_->releaseCurrent();
            handedOver_ = true;
        }
    }
}

void App::tick() {
    if (!handedOver_)
        return;
    if (!tickHasContext_) {
        canvas_->makeCurrent();
        tickHasContext_ = true;
    }
    if (pauseRequest_ != NO_REQUEST || quitRequested_) {
        MutexLock lock(*mutex_);
        serviceRequests();
    }
    if (viewStack_.empty() && !callPending_)
        return;
    if (paused_) {
        if (overlayWhilePaused_)
            overlayFrame(1.0f / fps_);
        return;
    }
    ++frameCount_;
    frame(1.0f / fps_);
    tickStackEmpty_ = viewStack_.empty() && !callPending_;
}

bool App::post(const Call& call) {
    if (callPending_)
        return false;
    call_.reset(call.functor()->clone());
    callPending_ = true;
    return true;
}

void App::loadConfig() {
    beforeLoadConfig();
    const std::string path = VOSK_PLATFORM_HOOK(fileSystem)()->resourcePath("conf", "xml");
    std::ifstream in(path);
    if (in)
        ConfigRegistry::instance().load(in, path);
}

void App::forgetView(View* view) {
    viewStack_.forgetView(view);
}

bool App::transitionViews(float dt) {
    bool focused = true;
    bool done = true;
    for (View& view : viewStack_.views()) {
        if (!view.transitionIfActive(dt, focused))
            done = false;
        focused = focused && !view.enabled();
    }
    return done;
}

void App::updateViews(float dt) {
    if (View* overlay = viewStack_.overlay())
        overlay->updateIfActive(dt, true);
    bool focused = true;
    for (View& view : viewStack_.views()) {
        view.updateIfActive(dt, focused);
        focused = focused && !view.enabled();
    }
}

void App::overlayFrame(float dt) {
    View* overlay = viewStack_.overlay();
    if (!overlay)
        return;
    vre::FrameAllocator::instance().reset();
    viewStack_.processEvents();
    overlay->updateIfActive(dt, true);
    viewStack_.draw();
}

void App::frame(float dt) {
    vre::FrameAllocator::instance().reset();
    if (callPending_) {
        viewStack_.cancelTouches();
        if (transitionViews(dt) || viewStack_.empty()) {
            callPending_ = false;
            // Moved out first: a call that posts the next one replaces call_ while it runs.
            Call running(std::move(call_));
            running(viewStack_);
            if (!callPending_)
                call_.reset(new NoCall);
        }
        viewStack_.cancelTouches();
    }
    if (!callPending_) {
        // At 60 frames per second through the display refresh, input is taken every second
        // frame.
        if (!(fps_ > 30 && frameCount_ % 2 != 0))
            viewStack_.processEvents();
        updateViews(dt);
    }
    // A pause that came during this frame (a platform picker opened by a button) leaves the
    // last picture on the screen: the paused views would draw nothing over the cleared screen.
    if (!paused_)
        viewStack_.draw();
    themePlayer_.collect();
}

}  // namespace vosk
