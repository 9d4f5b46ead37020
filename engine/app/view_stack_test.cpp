/*
 * Drives a ViewStack owned by a test App, using LogView screens that record each touch,
 * accelerometer sample and draw to a ViewLog. Events are fed through a TestQueue and handled by a
 * single processEvents call. The tests check touch ownership across phases, the overlay's
 * precedence, coordinate conversion and growth of the touch mapping. They also check cleanup when
 * views die or touches are cancelled, how samples are handed down, push and pop ownership, and the
 * draw sequence for each display type, read back from a recording of GL calls.
 */
#include "engine/app/view_stack.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/app/app_test_fixture.h"

namespace vosk {
namespace {

using test::LogView;
using test::ViewLog;

class ViewStackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        App::setInstance(&app);
    }
    void TearDown() override {
        // Destroys every view left on the stack before the App instance is cleared.
        while (stack().pop()) {
        }
        App::setInstance(nullptr);
    }

    ViewStack& stack() { return app.viewStack_; }

    LogView* push(const std::string& name, ViewLog& log, const Rect<float>& rect) {
        auto view = std::make_unique<LogView>(name, log, rect);
        LogView* raw = view.get();
        stack().push(std::move(view));
        return raw;
    }

    // The frame operations of a recording: canvas calls, view draws and clears.
    static std::vector<std::string> frameOps(const std::vector<std::string>& calls) {
        std::vector<std::string> ops;
        for (const std::string& c : calls) {
            // Keeps every non-GL entry and only the glClear calls among GL ones:
            // "glClearColor(...)" fails the "glClear(" prefix test and is dropped.
            if (c.rfind("gl", 0) != 0 || c.rfind("glClear(", 0) == 0)
                ops.push_back(c);
        }
        return ops;
    }

    ViewLog& newLog() { return logs_.emplace_back(); }

    // A deque keeps earlier logs at fixed addresses when newLog adds another, so the references
    // handed out stay valid.
    std::deque<ViewLog> logs_;  // outlive the views
    test::GlContext gl{64, 64};
    test::TestCanvas canvas{gl, 480, 320};
    test::TestQueue queue;
    test::TestApp app{&queue, &canvas};
};

TEST_F(ViewStackTest, EachTouchStaysWithTheViewHitWhenItBegan) {
    ViewLog& log = newLog();
    push("bottom", log, {0, 0, 200, 200});
    push("top", log, {100, 100, 100, 100});
    // Touch 0 begins outside top and goes to bottom; touch 1 goes to top at local (50, 60); touch
    // 0 stays with bottom when it moves over top. Touch 1 ends at (10, 10), which is (-90, -90) to
    // top, and its slot is cleared. The later move of 1 and both phases of 2 find no owner.
    queue.touch(Event::TOUCH_BEGAN, 0, 50, 50);    // outside the top view
    queue.touch(Event::TOUCH_BEGAN, 1, 150, 160);  // inside both
    queue.touch(Event::TOUCH_MOVED, 0, 150, 150);  // now over the top view
    queue.touch(Event::TOUCH_ENDED, 1, 10, 10);    // now outside it
    queue.touch(Event::TOUCH_MOVED, 1, 150, 150);  // id no longer owned
    queue.touch(Event::TOUCH_BEGAN, 2, 300, 300);  // outside every view
    queue.touch(Event::TOUCH_ENDED, 2, 50, 50);
    stack().processEvents();
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"bottom began 0 50 50", "top began 1 50 60",
                                        "bottom moved 0 150 150", "top ended 1 -90 -90"}));
    // Slot 0 never ended, so it still names the bottom view, which is what hitTest(1, 1) on that
    // view returns.
    EXPECT_EQ(stack().touchMapping()[0], stack().views().back().hitTest(1, 1));
    EXPECT_EQ(stack().touchMapping()[1], nullptr);
}

// The platform's overlay is offered each touch first and drawn over every screen.
TEST_F(ViewStackTest, TheOverlayTakesTouchesFirstAndDrawsLast) {
    ViewLog& log = newLog();
    push("screen", log, {0, 0, 200, 200});
    LogView overlay("overlay", log, {150, 0, 50, 200});
    stack().setOverlay(&overlay);
    // At (160, 10) the overlay, which spans x from 150, wins over the screen beneath and gets
    // local (10, 10).
    queue.touch(Event::TOUCH_BEGAN, 0, 160, 10);  // over both
    queue.touch(Event::TOUCH_ENDED, 0, 160, 10);
    queue.touch(Event::TOUCH_BEGAN, 1, 10, 10);  // the screen alone
    stack().processEvents();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"overlay began 0 10 10", "overlay ended 0 10 10",
                                                   "screen began 1 10 10"}));
    vre::gl::Recording rec;
    app.displayType_ = 0;
    stack().draw();
    // 16384 is GL_COLOR_BUFFER_BIT; the overlay draws after the screen.
    EXPECT_EQ(frameOps(rec.calls()), (std::vector<std::string>{"glClear(16384)", "screen draw",
                                                               "overlay draw", "present"}));
    // The overlay is a local that dies before TearDown, so the stack must not keep pointing at it.
    stack().setOverlay(nullptr);
}

TEST_F(ViewStackTest, TouchesReachChildViewsInTheirOwnCoordinates) {
    ViewLog& log = newLog();
    LogView* screen = push("screen", log, {100, 0, 300, 300});
    LogView child("child", log, {10, 20, 50, 50}, screen);
    // Subtracting the screen's origin (100, 0) and the child's (10, 20) from (115, 30) gives (5,
    // 10).
    queue.touch(Event::TOUCH_BEGAN, 0, 115, 30);
    stack().processEvents();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"child began 0 5 10"}));
}

TEST_F(ViewStackTest, MappingGrowsForLargeIds) {
    ViewLog& log = newLog();
    LogView* view = push("v", log, {0, 0, 100, 100});
    ASSERT_EQ(stack().touchMapping().size(), 10u);
    // Id 12, past the ten initial slots, grows the mapping to 13 entries.
    queue.touch(Event::TOUCH_BEGAN, 12, 1, 1);
    stack().processEvents();
    const std::vector<View*>& mapping = stack().touchMapping();
    ASSERT_EQ(mapping.size(), 13u);
    for (size_t i = 0; i < mapping.size(); ++i) {
        EXPECT_EQ(mapping[i], i == 12 ? view : nullptr) << i;
    }
    // A phase for an id beyond the mapping is dropped.
    queue.touch(Event::TOUCH_MOVED, 40, 1, 1);
    stack().processEvents();
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(ViewStackTest, DestroyedViewLosesItsTouches) {
    // Both views cover the same square, so top takes touches 0 and 4.
    ViewLog &topLog = newLog(), &bottomLog = newLog();
    push("bottom", bottomLog, {0, 0, 100, 100});
    push("top", topLog, {0, 0, 100, 100});
    queue.touch(Event::TOUCH_BEGAN, 0, 1, 1);
    queue.touch(Event::TOUCH_BEGAN, 4, 2, 2);
    stack().processEvents();
    // The popped top view is destroyed at once; every slot it held must then read null, and none
    // of its touches may fall through to bottom.
    stack().pop().reset();
    EXPECT_TRUE(topLog.destroyed);
    for (View* owner : stack().touchMapping())
        EXPECT_EQ(owner, nullptr);
    queue.touch(Event::TOUCH_MOVED, 0, 5, 5);
    queue.touch(Event::TOUCH_ENDED, 4, 5, 5);
    stack().processEvents();
    EXPECT_TRUE(bottomLog.lines.empty());
}

TEST_F(ViewStackTest, CancelTouchesInIdOrderAndDropsQueuedEvents) {
    ViewLog& log = newLog();
    push("left", log, {0, 0, 100, 100});
    push("right", log, {100, 0, 100, 100});
    queue.touch(Event::TOUCH_BEGAN, 3, 10, 10);
    // Id 3 goes to left at (10, 10) and id 1 goes to right at (150, 10).
    queue.touch(Event::TOUCH_BEGAN, 1, 150, 10);
    stack().processEvents();
    log.lines.clear();
    queue.touch(Event::TOUCH_MOVED, 3, 20, 20);
    queue.pushEvent(std::make_unique<AccelerometerEvent>(1, 2, 3, 0));
    stack().cancelTouches();
    // Slot order puts id 1 before id 3, whatever order the touches began in.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"right cancelled 1 0 0", "left cancelled 3 0 0"}));
    EXPECT_EQ(queue.queued(), 0u);
    stack().processEvents();
    // The queued move and accelerometer sample were dropped, so nothing new is logged.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(ViewStackTest, AccelerometerSkipsDisabledAndDecliningViews) {
    ViewLog& log = newLog();
    LogView* bottom = push("bottom", log, {0, 0, 10, 10});
    LogView* middle = push("middle", log, {0, 0, 10, 10});
    LogView* top = push("top", log, {0, 0, 10, 10});
    top->disable();
    // Disabled top never sees the sample; middle logs it but returns false, passing it down to
    // bottom, which takes it.
    middle->consumesSamples = false;
    queue.pushEvent(std::make_unique<AccelerometerEvent>(7, 0, 0, 0.1f));
    stack().processEvents();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"middle accel 7", "bottom accel 7"}));
    log.lines.clear();
    bottom->consumesSamples = false;
    bottom->disable();
    queue.pushEvent(std::make_unique<AccelerometerEvent>(8, 0, 0, 0.1f));
    // With bottom disabled and middle declining, no view takes the sample, so delivery ends after
    // middle.
    stack().processEvents();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"middle accel 8"}));
}

TEST_F(ViewStackTest, PushPopAndEmpty) {
    ViewLog& log = newLog();
    EXPECT_TRUE(stack().empty());
    EXPECT_EQ(stack().pop(), nullptr);
    LogView* a = push("a", log, {0, 0, 1, 1});
    LogView* b = push("b", log, {0, 0, 1, 1});
    EXPECT_EQ(stack().top(), b);
    std::unique_ptr<View> popped = stack().pop();
    EXPECT_EQ(popped.get(), b);
    // The shared log stays clean: b lives on in popped, and a is still on the stack.
    EXPECT_FALSE(log.destroyed);
    EXPECT_EQ(stack().top(), a);
    // The returned pointer is discarded, so a is destroyed here; b goes when popped leaves scope.
    stack().pop();
    EXPECT_TRUE(stack().empty());
}

TEST_F(ViewStackTest, DrawOrderForEachDisplayType) {
    ViewLog& log = newLog();
    LogView* bottom = push("bottom", log, {0, 0, 10, 10});
    LogView* top = push("top", log, {0, 0, 10, 10});
    const std::vector<std::string> normal = {"glClear(16384)", "bottom draw", "top draw",
                                             "present"};
    const std::vector<std::string> offscreenPass = {
        "bindTextureBuffer", "",        "glClear(16384)",  "bottom offscreen",
        "top offscreen",     "present", "bindFramebuffer", "setViewport(0, 0, 64, 64)"};
    struct Case {
        int displayType;
        bool topDrawsOffscreen;
        std::string viewport;
        std::string background;
    } cases[] = {
        {1, false, "setViewport(0, -480, 640, 960)", "glClear(16384)"},
        {2, false, "setViewport(0, -512, 768, 1024)", "glClear(16384)"},
        {1, true, "setViewport(0, -480, 640, 960)", "drawTextureBuffer"},
        {2, true, "setViewport(0, -512, 768, 1024)", "drawTextureBuffer"},
    };
    {
        vre::gl::Recording rec;
        app.displayType_ = 0;
        // One-pass drawing never calls drawOffscreenIfVisible, so no offscreen line appears.
        top->drewOffscreen = true;  // never asked on a normal screen
        stack().draw();
        EXPECT_EQ(frameOps(rec.calls()), normal);
    }
    // Display type 1 gets the 640 x 960 offscreen viewport and type 2 the 768 x 1024 one; when top
    // draws offscreen, drawTextureBuffer replaces the black clear.
    for (const Case& c : cases) {
        vre::gl::Recording rec;
        app.displayType_ = c.displayType;
        top->drewOffscreen = c.topDrawsOffscreen;
        bottom->drewOffscreen = false;
        // This is the viewport the second pass must restore, recorded as setViewport(0, 0, 64,
        // 64); rec.clear() then removes this call from the recording.
        canvas.setViewport(Rect<int>(0, 0, 64, 64));
        rec.clear();
        stack().draw();
        std::vector<std::string> expected = offscreenPass;
        // Each case puts its viewport in slot 1 of the offscreen template, then appends its
        // background, then the normal frame without its leading glClear.
        expected[1] = c.viewport;
        expected.push_back(c.background);
        expected.insert(expected.end(), normal.begin() + 1, normal.end());
        EXPECT_EQ(frameOps(rec.calls()), expected) << c.displayType << " " << c.topDrawsOffscreen;
    }
}

TEST_F(ViewStackTest, NormalScreenIsClearedToOpaqueBlack) {
    canvas.setViewport(Rect<int>(0, 0, 64, 64));
    // The screen starts white, so the black pixel after draw must come from draw's own clear.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    stack().draw();
    EXPECT_EQ(gl.pixel(5, 5), Rgba(0, 0, 0, 255));
}

}  // namespace
}  // namespace vosk
