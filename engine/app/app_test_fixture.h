/*
 * Test doubles for running an App headlessly: a canvas over a test GL context, an event queue the
 * test fills, an App subclass that records its platform calls, and a view that logs every call it
 * receives. Canvas and view calls go through note into the same GL recording, so a test can check
 * their order against GL calls. Counters that may be read from another thread are atomic, and
 * eventually polls a condition so a test can wait for work done elsewhere.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/event_queue.h"
#include "engine/render/gl.h"
#include "engine/render/stub_canvas.h"
#include "tests/support/gl_context.h"

namespace vosk::test {

// Adds a line to the GL recording, so canvas and view calls interleave with GL calls.
inline void note(const std::string& line) {
    // Recording is off while the pointer is null, and notes made then are dropped.
    if (vre::gl::recording)
        vre::gl::recording->push_back(line);
}

// A canvas over the headless context. It notes its frame operations and checks that whoever
// presents has the context current.
class TestCanvas : public StubCanvas {
  public:
    TestCanvas(GlContext& gl, float width, float height) : StubCanvas(width, height, 0), gl_(gl) {
        // The viewport starts at the GL context's pixel size, not at the float width and height
        // handed to the base.
        viewport_ = Rect<int>(0, 0, gl.width(), gl.height());
    }

    void present() override {
        note("present");
        ++presents;
        // Counts presents made while the context was not current, so a test can require this to
        // stay zero.
        if (!gl_.isCurrent())
            ++presentsWithoutContext;
    }
    void makeCurrent() override {
        // A failed makeCurrent only bumps a counter; the test decides whether that should fail it.
        if (!gl_.makeCurrent())
            ++failedMakeCurrent;
    }
    void releaseCurrent() override { gl_.release(); }
    void setViewport(const Rect<int>& r) override {
        note("setViewport(" + std::to_string(r.origin.x) + ", " + std::to_string(r.origin.y) +
             ", " + std::to_string(r.size.x) + ", " + std::to_string(r.size.y) + ")");
        // Notes first, then lets GLCanvas store the rectangle, so the note comes before any GL
        // calls the base makes.
        GLCanvas::setViewport(r);
    }
    void bindFramebuffer() override { note("bindFramebuffer"); }
    void bindTextureBuffer() override { note("bindTextureBuffer"); }
    void drawTextureBuffer() override { note("drawTextureBuffer"); }

    // Atomic so a test can read the counts while another thread presents.
    std::atomic<int> presents{0};
    std::atomic<int> presentsWithoutContext{0};
    std::atomic<int> failedMakeCurrent{0};

  private:
    GlContext& gl_;
};

class TestQueue : public EventQueue {
  public:
    // Reports an infinite interval and ignores every change, so no interval set by the app sticks.
    float accelerometerInterval() override { return std::numeric_limits<float>::infinity(); }
    void setAccelerometerInterval(float) override {}

    void pushEvent(std::unique_ptr<Event> event) {
        // Pushes under the queue mutex, so a test thread can feed events while the app drains
        // them.
        MutexLock lock(mutex());
        push(std::move(event));
    }
    void touch(int type, int id, float x, float y) {
        pushEvent(std::make_unique<TouchEvent>(type, id, x, y));
    }
    // Counts pending events without consuming them: takes all and pushes each back in the same
    // order, under one lock so the count and the restored queue match.
    size_t queued() {
        MutexLock lock(mutex());
        EventQueue::Events events = takeAll();
        const size_t n = events.size();
        for (auto& e : events)
            push(std::move(e));
        return n;
    }
};

// A game App whose first views come from the test.
class TestApp : public App {
  public:
    TestApp(EventQueue* queue, GLCanvas* canvas) : App(queue, canvas) {}

    std::string appName() override { return "test"; }
    void createFirstViews(ViewStack& stack) override {
        // With no firstViews set, nothing is added to the stack.
        if (firstViews)
            firstViews(stack);
    }
    // The two-player calls are recorded; a test may act on them like a game would.
    void setPlayerNames(const char* local, const char* opponent) override {
        // A null name shows as "(null)", so ("me", nullptr) records "me/(null)".
        playerNames.push_back(std::string(local ? local : "(null)") + "/" +
                              (opponent ? opponent : "(null)"));
    }
    bool isMultiplayer() override { return multiplayer; }
    bool isHost() override { return false; }
    bool isGuest() override { return false; }
    void startMultiplayer(bool host) override {
        // Records first, then calls the hook, so the hook already sees its own start in starts.
        starts.push_back(host);
        if (onStartMultiplayer)
            onStartMultiplayer(host);
    }
    void receiveMessage(const uint8_t* bytes, int length) override {
        std::vector<uint8_t> message;
        // A null pointer or a length of zero or less records an empty message instead of copying.
        if (bytes != nullptr && length > 0)
            message.assign(bytes, bytes + length);
        messages.push_back(message);
        // The hook gets the local copy, so it may keep or change it without touching messages.
        if (onReceiveMessage)
            onReceiveMessage(message);
    }

    // The social-gaming calls are recorded: "popUp ID BUTTON", "challenge ID", "sent".
    void popUpButton(int alertId, int button) override {
        social.push_back("popUp " + std::to_string(alertId) + " " + std::to_string(button));
    }
    void challengeLaunched(int challengerId) override {
        social.push_back("challenge " + std::to_string(challengerId));
    }
    void challengesSent() override { social.push_back("sent"); }

    std::function<void(ViewStack&)> firstViews;
    std::vector<std::string> social;
    bool multiplayer = false;
    std::vector<bool> starts;
    std::vector<std::vector<uint8_t>> messages;
    std::vector<std::string> playerNames;
    std::function<void(bool host)> onStartMultiplayer;
    std::function<void(const std::vector<uint8_t>& message)> onReceiveMessage;
};

// What one view saw; shared with the test so it outlives the view.
struct ViewLog {
    // Touch and accelerometer lines in arrival order; unlike the counters it is not atomic, so a
    // test reads it only when no other thread is appending.
    std::vector<std::string> lines;
    std::atomic<int> updates{0};
    std::atomic<int> focusedUpdates{0};
    std::atomic<int> transitions{0};
    std::atomic<int> focusedTransitions{0};
    std::atomic<int> draws{0};
    std::atomic<int> pauses{0};
    std::atomic<int> resumes{0};
    std::atomic<int> quits{0};
    // -1 marks that soundVolumeChanged has not been called, as long as no call passes -1.
    float volume = -1;
    // Set by LogView's destructor, so a test can see the view was freed after the view itself is
    // gone.
    std::atomic<bool> destroyed{false};
};

// A view that notes every call into its log.
class LogView : public View {
  public:
    LogView(const std::string& name, ViewLog& log, const Rect<float>& rect = {0, 0, 100, 100},
            View* parent = nullptr, bool enabled = true)
        : View(rect, parent, enabled, true), name_(name), log_(log) {}
    ~LogView() override { log_.destroyed = true; }

    void update(float dt, bool focused) override {
        ++log_.updates;
        if (focused)
            ++log_.focusedUpdates;
        View::update(dt, focused);
    }
    bool transition(float dt, bool focused) override {
        ++log_.transitions;
        if (focused)
            ++log_.focusedTransitions;
        View::transition(dt, focused);
        // The test decides whether the transition has finished; the base result is ignored.
        return transitionDone;
    }
    void draw(Rect<float> clip, Transform& t) override {
        ++log_.draws;
        note(name_ + " draw");
        View::draw(clip, t);
    }
    // Never calls the base; returns whatever the test set in drewOffscreen.
    bool drawOffscreen(Rect<float>, Transform&) override {
        note(name_ + " offscreen");
        return drewOffscreen;
    }
    void touchBegan(int id, float x, float y) override { line("began", id, x, y); }
    void touchMoved(int id, float x, float y) override { line("moved", id, x, y); }
    void touchEnded(int id, float x, float y) override { line("ended", id, x, y); }
    void touchCancelled(int id, float x, float y) override { line("cancelled", id, x, y); }
    bool accelerate(float x, float, float, float) override {
        // Only x is logged, cut to an int: x = 2.7 on view "a" gives "a accel 2".
        log_.lines.push_back(name_ + " accel " + std::to_string(static_cast<int>(x)));
        return consumesSamples;
    }
    void soundVolumeChanged(float v) override { log_.volume = v; }
    void pause() override {
        ++log_.pauses;
        View::pause();
    }
    void resume() override {
        ++log_.resumes;
        View::resume();
    }
    void onQuit() override { ++log_.quits; }

    bool transitionDone = true;
    bool drewOffscreen = false;
    bool consumesSamples = true;

  private:
    // Coordinates are cut to ints, so touchBegan(1, 5.9, 3) on view "a" gives "a began 1 5 3".
    void line(const char* what, int id, float x, float y) {
        log_.lines.push_back(name_ + " " + what + " " + std::to_string(id) + " " +
                             std::to_string(static_cast<int>(x)) + " " +
                             std::to_string(static_cast<int>(y)));
    }

    std::string name_;
    ViewLog& log_;
};

// Waits (generously bounded) until pred holds; false when it never did.
template <typename Pred>
bool eventually(Pred pred) {
    // Twenty seconds bounds a hung condition; pred is checked first, so one that already holds
    // returns at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Sleeps a millisecond between checks; a check after the deadline still runs pred once
        // more before giving up.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace vosk::test
