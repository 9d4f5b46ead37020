#include "engine/app/app.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/app_test_fixture.h"
#include "engine/render/sprite_colour_override.h"
#include "tests/support/log_capture.h"
#include "tests/support/pack_test_support.h"

namespace vosk {
namespace {

using test::eventually;
using test::LogView;
using test::ViewLog;

// A frame timer the test steers: it counts ticks and sleeps, and each tick can be held until
// the test lets it pass, so the App thread runs exactly the frames the test allows.
class TimerGate {
  public:
    void tick() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++ticks_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return ticks_ <= allowed_; });
    }
    void sleep() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++sleeps_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void allow(int ticks) {
        std::lock_guard<std::mutex> lock(mutex_);
        allowed_ = ticks;
        changed_.notify_all();
    }
    int ticks() {
        std::lock_guard<std::mutex> lock(mutex_);
        return ticks_;
    }
    int sleeps() {
        std::lock_guard<std::mutex> lock(mutex_);
        return sleeps_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int ticks_ = 0;
    int sleeps_ = 0;
    int allowed_ = 1 << 30;
};

TimerGate* gGate = nullptr;

class GateTimer : public Timer {
  public:
    explicit GateTimer(float limit) { limit_ = limit; }
    void tick() override {
        lastLimit_ = limit_;
        gGate->tick();
    }
    void sleep(float) override { gGate->sleep(); }
};

Timer* createGateTimer(float limit) {
    return new GateTimer(limit);
}

App* makeTestApp(EventQueue* queue, GLCanvas* canvas) {
    return new test::TestApp(queue, canvas);
}

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        savedTimer_ = PlatformFactory::createTimer;
        PlatformFactory::createTimer = &createGateTimer;
        gGate = &gate;
        App::registerFactory(&makeTestApp);
        app.reset(static_cast<test::TestApp*>(App::create(&queue, &canvas).release()));
    }
    void TearDown() override {
        if (app)
            app->stop();
        app.reset();
        EXPECT_EQ(App::instance(), nullptr);
        gl.makeCurrent();
        PlatformFactory::createTimer = savedTimer_;
        gGate = nullptr;
    }

    // Frames driven by the test on its own thread, with no App thread.
    void driveDirectly() { App::setInstance(app.get()); }

    LogView* push(const std::string& name, ViewLog& log, bool enabled = true) {
        auto view =
            std::make_unique<LogView>(name, log, Rect<float>(0, 0, 100, 100), nullptr, enabled);
        LogView* raw = view.get();
        app->viewStack_.push(std::move(view));
        return raw;
    }

    ViewLog& newLog() { return logs_.emplace_back(); }

    std::deque<ViewLog> logs_;  // outlive the views, which may die with the App
    TimerGate gate;
    test::GlContext gl{32, 32};
    test::TestCanvas canvas{gl, 480, 320};
    test::TestQueue queue;
    std::unique_ptr<test::TestApp> app;

  private:
    Timer* (*savedTimer_)(float) = nullptr;
};

using Call = App::Call;

TEST_F(AppTest, SecondPostIsRefusedUntilTheFirstHasRun) {
    driveDirectly();
    ViewLog& log = newLog();
    push("v", log);
    std::vector<std::string> ran;
    EXPECT_TRUE(app->post(makeFunction<void(ViewStack&)>([&](ViewStack&) { ran.push_back("a"); })));
    EXPECT_FALSE(
        app->post(makeFunction<void(ViewStack&)>([&](ViewStack&) { ran.push_back("b"); })));
    app->frame(0.1f);
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    EXPECT_FALSE(app->callPending());
    // Touches are cancelled before the call and input resumes in the same frame.
    EXPECT_EQ(log.updates, 1);
    app->frame(0.1f);
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
}

TEST_F(AppTest, CallWaitsForUnfinishedAndPausedViews) {
    driveDirectly();
    ViewLog &topLog = newLog(), &bottomLog = newLog();
    LogView* bottom = push("bottom", bottomLog);
    LogView* top = push("top", topLog);
    int ran = 0;
    top->transitionDone = false;
    app->post(makeFunction<void(ViewStack&)>([&](ViewStack&) { ++ran; }));
    app->frame(0.1f);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(topLog.updates + bottomLog.updates, 0);  // no updates while waiting
    EXPECT_EQ(bottomLog.transitions, 1);
    top->transitionDone = true;
    bottom->pause();
    app->frame(0.1f);
    EXPECT_EQ(ran, 0);
    bottom->resume();
    app->frame(0.1f);
    EXPECT_EQ(ran, 1);
}

// A deferred call that posts its follow-up and then still uses its own fields.
class ChainCall : public Functor<void(ViewStack&)> {
  public:
    ChainCall(App& app, std::vector<std::string>& log, std::string name, int more)
        : app_(app), log_(log), name_(std::move(name)), more_(more) {}
    ChainCall* clone() const override { return new ChainCall(*this); }
    void call(ViewStack&) override {
        if (more_ > 0) {
            Call next(new ChainCall(app_, log_, name_ + "+", more_ - 1));
            app_.post(next);
        }
        log_.push_back(name_);  // the running functor must still be alive here
    }

  private:
    App& app_;
    std::vector<std::string>& log_;
    std::string name_;
    int more_;
};

TEST_F(AppTest, CallPostingAFollowUpKeepsItForALaterFrame) {
    driveDirectly();
    ViewLog& log = newLog();
    push("v", log);
    std::vector<std::string> ran;
    app->post(Call(new ChainCall(*app, ran, "first call with a long name", 1)));
    queue.touch(Event::TOUCH_BEGAN, 0, 5, 5);
    app->frame(0.1f);
    EXPECT_EQ(ran, std::vector<std::string>{"first call with a long name"});
    EXPECT_TRUE(app->callPending());
    EXPECT_EQ(log.updates, 0);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(queue.queued(), 0u);  // touches cancelled, queued events dropped
    EXPECT_FALSE(app->post(makeFunction<void(ViewStack&)>([](ViewStack&) {})));
    app->frame(0.1f);
    EXPECT_EQ(ran.back(), "first call with a long name+");
    EXPECT_FALSE(app->callPending());
    EXPECT_EQ(log.updates, 1);
}

TEST_F(AppTest, FocusPassesOnlyThroughDisabledViews) {
    driveDirectly();
    ViewLog &bottomLog = newLog(), &middleLog = newLog(), &topLog = newLog();
    push("bottom", bottomLog);
    push("middle", middleLog);
    LogView* top = push("top", topLog, false);
    app->frame(0.1f);
    EXPECT_EQ(topLog.updates, 0);  // disabled views are not updated
    EXPECT_EQ(middleLog.focusedUpdates, 1);
    EXPECT_EQ(bottomLog.updates, 1);
    EXPECT_EQ(bottomLog.focusedUpdates, 0);

    app->post(makeFunction<void(ViewStack&)>([](ViewStack&) {}));
    app->frame(0.1f);
    EXPECT_EQ(middleLog.focusedTransitions, 1);
    EXPECT_EQ(bottomLog.transitions, 1);
    EXPECT_EQ(bottomLog.focusedTransitions, 0);

    top->enable();
    app->frame(0.1f);
    EXPECT_EQ(topLog.focusedUpdates, 1);
    EXPECT_EQ(middleLog.focusedUpdates, 2);  // unchanged: it lost the focus
    EXPECT_EQ(middleLog.updates, 3);
}

TEST_F(AppTest, DisplayRefreshFramesAt60TakeInputOnEvenCounts) {
    driveDirectly();
    ViewLog& log = newLog();
    push("v", log);
    app->fps_ = 60;
    app->tick();
    EXPECT_EQ(app->frameCount(), 0);  // not handed over yet
    app->handedOver_ = true;
    std::vector<int> framesWithInput;
    for (int i = 0; i < 4; ++i) {
        queue.touch(Event::TOUCH_BEGAN, 0, 5, 5);
        queue.touch(Event::TOUCH_ENDED, 0, 5, 5);
        const size_t before = log.lines.size();
        app->tick();
        if (log.lines.size() > before)
            framesWithInput.push_back(app->frameCount());
    }
    EXPECT_EQ(framesWithInput, (std::vector<int>{2, 4}));
    EXPECT_EQ(log.updates, 4);

    app->fps_ = 30;
    queue.touch(Event::TOUCH_BEGAN, 1, 5, 5);
    const size_t before = log.lines.size();
    app->tick();
    EXPECT_GT(log.lines.size(), before);  // odd count, but at 30 every frame takes input
}

TEST_F(AppTest, TickDoesNothingWhilePausedOrWithAnEmptyStack) {
    driveDirectly();
    app->handedOver_ = true;
    app->tick();
    EXPECT_EQ(app->frameCount(), 0);
    ViewLog& log = newLog();
    push("v", log);
    app->pause();
    app->tick();
    EXPECT_EQ(app->frameCount(), 0);
    app->resume();
    app->tick();
    EXPECT_EQ(app->frameCount(), 1);
    EXPECT_EQ(canvas.presentsWithoutContext, 0);
}

// A paused App keeps running frames for the platform's overlay while asked to: the overlay
// alone takes the touches, moves and is drawn and presented; the screens and the game's frame
// count stand still.
TEST_F(AppTest, APausedAppRunsOnlyItsOverlaysFramesWhileAsked) {
    driveDirectly();
    app->handedOver_ = true;
    ViewLog &screenLog = newLog(), &overlayLog = newLog();
    push("screen", screenLog);
    LogView overlay("overlay", overlayLog, Rect<float>(0, 0, 100, 100), nullptr, true);
    app->viewStack_.setOverlay(&overlay);
    app->pause();
    const int presents = canvas.presents;
    app->tick();
    EXPECT_EQ(overlayLog.updates, 0) << "no frame while not asked";
    EXPECT_EQ(canvas.presents, presents);

    app->overlayWhilePaused_ = true;
    queue.touch(Event::TOUCH_BEGAN, 0, 5, 5);
    for (int i = 0; i < 3; ++i)
        app->tick();
    EXPECT_EQ(overlayLog.updates, 3);
    EXPECT_EQ(overlayLog.lines.back(), "overlay began 0 5 5");
    EXPECT_EQ(canvas.presents, presents + 3);
    EXPECT_EQ(screenLog.updates, 0);
    EXPECT_EQ(screenLog.draws, 0);
    EXPECT_EQ(app->frameCount(), 0);

    app->overlayWhilePaused_ = false;
    app->resume();
    app->tick();
    EXPECT_EQ(screenLog.updates, 1);
    EXPECT_EQ(app->frameCount(), 1);
    app->viewStack_.setOverlay(nullptr);
}

TEST_F(AppTest, PauseResumeQuitAndVolumeReachEveryView) {
    driveDirectly();
    ViewLog &bottomLog = newLog(), &topLog = newLog();
    push("bottom", bottomLog);
    push("top", topLog);
    queue.touch(Event::TOUCH_BEGAN, 0, 5, 5);
    app->frame(0.1f);
    app->pause();
    EXPECT_TRUE(app->paused());
    EXPECT_EQ(topLog.lines.back(), "top cancelled 0 0 0");
    EXPECT_EQ(topLog.pauses + bottomLog.pauses, 2);
    app->resume();
    EXPECT_FALSE(app->paused());
    EXPECT_EQ(topLog.resumes + bottomLog.resumes, 2);
    app->setSoundVolume(0.25f);
    EXPECT_EQ(bottomLog.volume, 0.25f);
    EXPECT_EQ(topLog.volume, 0.25f);
    app->setMusicVolume(0.5f);
    EXPECT_EQ(app->themePlayer().volume(), 0.5f);
    EXPECT_TRUE(app->quit());
    EXPECT_TRUE(app->quitting());
    EXPECT_EQ(topLog.quits + bottomLog.quits, 2);
}

TEST_F(AppTest, SpritesFollowTheAppsColourOverride) {
    EXPECT_EQ(SpriteColourOverride::current(), nullptr);
    app->spriteColour_ = Rgba(10, 20, 30, 255);
    app->overrideSpriteColour_ = true;
    ASSERT_NE(SpriteColourOverride::current(), nullptr);
    EXPECT_EQ(*SpriteColourOverride::current(), Rgba(10, 20, 30, 255));
    app->overrideSpriteColour_ = false;
    EXPECT_EQ(SpriteColourOverride::current(), nullptr);
    app->overrideSpriteColour_ = true;
    app.reset();
    EXPECT_EQ(SpriteColourOverride::current(), nullptr);  // nothing points at a dead App
}

TEST_F(AppTest, FpsConfigurationIsRegistered) {
    Config* fps = ConfigRegistry::instance().find("fps");
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->findField("limit"), &app->fpsCfg().limit);
    EXPECT_EQ(app->fpsCfg().limit.value(), 30.0f);
}

TEST_F(AppTest, ConfiguredFpsLimitThatCannotPaceFramesKeepsTheDefault) {
    struct Case {
        const char* limit;
        float expected;
        // What the one line for a bad limit says; null when there is none.
        const char* says;
    };
    const char* const kRange = "is out of range (above 0 up to 1000); keeping 30";
    const char* const kNotANumber = "is not a number; keeping 30";
    for (const Case c :
         {Case{"60", 60.0f, nullptr}, Case{" 24.5 ", 24.5f, nullptr},
          Case{"1000", 1000.0f, nullptr}, Case{"0", 30.0f, kRange}, Case{"-5", 30.0f, kRange},
          Case{"inf", 30.0f, kRange}, Case{"1e308", 30.0f, kRange}, Case{"1e39", 30.0f, kRange},
          Case{"1001", 30.0f, kRange}, Case{"nan", 30.0f, kNotANumber},
          Case{"fast", 30.0f, kNotANumber}, Case{"60fps", 30.0f, kNotANumber},
          Case{"", 30.0f, "Missing text"}}) {
        SCOPED_TRACE(c.limit);
        app->fpsCfg().limit.setValue(30.0f);
        res::packtest::TempBundle bundle;
        const std::string conf = std::string("<conf><config name=\"fps\"><field name=\"limit\">") +
                                 c.limit + "</field></config></conf>";
        bundle.writeFile("conf", "xml", std::vector<uint8_t>(conf.begin(), conf.end()));
        test::LogCapture log;
        app->loadConfig();
        EXPECT_EQ(app->fpsCfg().limit.value(), c.expected);
        // One line for a bad limit: a WARNING, or the ERROR for a field with no text.
        std::vector<std::string> reports;
        for (const std::string& line : log.lines())
            if (line.find("[WARNING]") != std::string::npos ||
                line.find("[ERROR]") != std::string::npos)
                reports.push_back(line);
        if (c.says == nullptr) {
            EXPECT_TRUE(reports.empty()) << log.text();
        } else {
            ASSERT_EQ(reports.size(), 1u) << log.text();
            EXPECT_NE(reports[0].find(c.says), std::string::npos) << reports[0];
        }
    }
    app->fpsCfg().limit.setValue(30.0f);
}

TEST_F(AppTest, ViewsOnTheStackDieWithTheAppAndLaterViewsLeaveItAlone) {
    driveDirectly();
    ViewLog &onStack = newLog(), &popped = newLog();
    push("popped", popped);
    std::unique_ptr<View> kept = app->viewStack_.pop();
    push("on stack", onStack);
    queue.touch(Event::TOUCH_BEGAN, 0, 5, 5);
    app->frame(0.1f);
    app.reset();
    EXPECT_TRUE(onStack.destroyed);
    EXPECT_EQ(App::instance(), nullptr);
    kept.reset();  // must not reach the destroyed App
    EXPECT_TRUE(popped.destroyed);
}

// The threaded modes: the App thread runs frames under the App mutex, paced by the timer,
// until frames are handed over to tick. Every frame must find the context current on its
// thread (the canvas counts presents without it).

// A view that notes, with atomics, which thread updates it.
class ThreadView : public View {
  public:
    explicit ThreadView(std::thread::id testThread)
        : View(Rect<float>(0, 0, 100, 100), nullptr, true, true), testThread_(testThread) {}
    void update(float dt, bool focused) override {
        if (std::this_thread::get_id() == testThread_) {
            ++testThreadUpdates;
        } else {
            ++otherThreadUpdates;
        }
        View::update(dt, focused);
    }
    void pause() override {
        ++pauses;
        View::pause();
    }
    void onQuit() override { ++quits; }

    std::atomic<int> testThreadUpdates{0};
    std::atomic<int> otherThreadUpdates{0};
    std::atomic<int> pauses{0};
    std::atomic<int> quits{0};

  private:
    const std::thread::id testThread_;
};

TEST_F(AppTest, AppThreadRunsEveryFrameWithoutDisplayRefresh) {
    ThreadView* view = nullptr;
    const std::thread::id testThread = std::this_thread::get_id();
    app->firstViews = [&](ViewStack& stack) {
        auto v = std::make_unique<ThreadView>(testThread);
        view = v.get();
        stack.push(std::move(v));
    };
    gate.allow(3);
    app->start();
    ASSERT_TRUE(eventually([&] { return gate.ticks() == 4; }));  // the fourth tick is held
    EXPECT_EQ(App::instance(), app.get());
    EXPECT_EQ(view->otherThreadUpdates, 4);

    // Pause from this thread while the App thread holds its frame in the timer tick.
    app->pause();
    gate.allow(1 << 30);
    ASSERT_TRUE(eventually([&] { return view->pauses == 1; }));
    const int updates = view->otherThreadUpdates;
    const int ticks = gate.ticks();
    ASSERT_TRUE(eventually([&] { return gate.ticks() > ticks + 3; }));
    EXPECT_EQ(view->otherThreadUpdates, updates);  // paused: the loop ticks, no frame runs

    app->resume();
    ASSERT_TRUE(eventually([&] { return view->otherThreadUpdates > updates + 2; }));
    app->quit();
    ASSERT_TRUE(eventually([&] { return view->quits == 1; }));
    app->tick();  // never handed over: nothing happens here
    app->stop();
    app.reset();
    EXPECT_EQ(canvas.presentsWithoutContext, 0);
    EXPECT_EQ(canvas.failedMakeCurrent, 0);
}

TEST_F(AppTest, FramesHandedOverToTickMoveTheContext) {
    ThreadView* view = nullptr;
    const std::thread::id testThread = std::this_thread::get_id();
    app->fps_ = 60;
    app->useDisplayLink_ = true;
    app->firstViews = [&](ViewStack& stack) {
        auto v = std::make_unique<ThreadView>(testThread);
        view = v.get();
        stack.push(std::move(v));
        app->handOverRequested_ = true;
    };
    app->start();
    ASSERT_TRUE(eventually([&] { return gate.sleeps() > 0; }));  // idling: handed over
    EXPECT_TRUE(app->handedOver_);
    EXPECT_EQ(gate.ticks(), 1);
    EXPECT_EQ(view->otherThreadUpdates, 1);  // exactly one frame on the App thread

    for (int i = 0; i < 5; ++i)
        app->tick();
    EXPECT_EQ(view->testThreadUpdates, 5);
    EXPECT_EQ(app->frameCount(), 5);

    app->pause();  // frames run here now, so the views are paused at once
    EXPECT_EQ(view->pauses, 1);
    app->tick();
    EXPECT_EQ(view->testThreadUpdates, 5);
    app->resume();
    app->tick();
    EXPECT_EQ(view->testThreadUpdates, 6);

    app->quit();
    EXPECT_EQ(view->quits, 1);
    app->stop();  // joins: the App thread leaves its idle loop at its next wake-up
    app.reset();
    EXPECT_EQ(gate.ticks(), 1);
    EXPECT_EQ(canvas.presentsWithoutContext, 0);
    EXPECT_EQ(canvas.failedMakeCurrent, 0);
}

// Pops itself through a deferred call after a few updates.
class LeavingView : public View {
  public:
    LeavingView() : View(Rect<float>(0, 0, 1, 1), nullptr, true, true) {}
    void update(float dt, bool focused) override {
        if (++updates_ == 3) {
            App::instance()->post(makeFunction<void(ViewStack&)>([](ViewStack& s) { s.pop(); }));
        }
        View::update(dt, focused);
    }

  private:
    int updates_ = 0;
};

// Runs a deferred call of the test's after a few updates.
class ClearingView : public View {
  public:
    explicit ClearingView(std::function<void(ViewStack&)> call)
        : View(Rect<float>(0, 0, 1, 1), nullptr, true, true), call_(std::move(call)) {}
    void update(float dt, bool focused) override {
        if (++updates_ == 3)
            App::instance()->post(makeFunction<void(ViewStack&)>(call_));
        View::update(dt, focused);
    }

  private:
    std::function<void(ViewStack&)> call_;
    int updates_ = 0;
};

TEST_F(AppTest, AppThreadEndsWhenTheStackEmpties) {
    app->firstViews = [&](ViewStack& stack) { stack.push(std::make_unique<LeavingView>()); };
    app->displayType_ = 2;
    app->start();
    EXPECT_EQ(res::Manager::current(), app->resources_.get());
    EXPECT_EQ(app->resources_->displayType(), 2);  // pack lookup follows the display
    // Three frames of updates, then the frame that runs the pop; the loop then ends.
    ASSERT_TRUE(eventually([&] { return gate.ticks() == 4; }));
    app->stop();  // joins; this returns only because the loop ended
    app.reset();
    EXPECT_EQ(gate.ticks(), 4);
    EXPECT_EQ(canvas.presentsWithoutContext, 0);
}

// A screen change that clears the stack and posts the next screen: the loop goes on over the
// empty stack until that has run.
TEST_F(AppTest, AppThreadRunsOnOverAnEmptyStackWhileACallIsPending) {
    std::atomic<int> laterViews{0};
    struct Leaving : LeavingView {
        explicit Leaving(std::atomic<int>& made) { ++made; }
    };
    app->firstViews = [&](ViewStack& stack) {
        auto view = std::make_unique<ClearingView>([&](ViewStack& s) {
            while (s.pop()) {
            }
            App::instance()->post(makeFunction<void(ViewStack&)>(
                [&](ViewStack& s2) { s2.push(std::make_unique<Leaving>(laterViews)); }));
        });
        stack.push(std::move(view));
    };
    app->start();
    // Three updates, the clearing frame, the frame that pushes the next view with its first
    // update, two more updates and the frame that pops it; then the loop ends.
    ASSERT_TRUE(eventually([&] { return gate.ticks() == 8; }));
    app->stop();
    app.reset();
    EXPECT_EQ(gate.ticks(), 8);
    EXPECT_EQ(laterViews, 1);
}

TEST_F(AppTest, TickRunsAPendingCallOverAnEmptyStack) {
    driveDirectly();
    app->handedOver_ = true;
    ViewLog& log = newLog();
    app->post(makeFunction<void(ViewStack&)>(
        [&](ViewStack& s) { s.push(std::make_unique<LogView>("next", log)); }));
    app->tick();
    EXPECT_EQ(app->frameCount(), 1);
    EXPECT_EQ(app->viewStack_.size(), 1u);
    EXPECT_EQ(log.updates, 1);
}

}  // namespace
}  // namespace vosk
