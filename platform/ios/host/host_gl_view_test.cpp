/*
 * Drives HostGLView with hand-made SDL events against a headless IPhoneGLCanvas and a real
 * IPhoneEventQueue, then drains the queue to check touch phases, ids and logical points. The first
 * test closes the loop through rendering: it draws a green quad at the point a click yields and
 * reads back the screen under the same window pixel. It does this for three screen sizes and all
 * four orientations. The other tests cover id reuse, SDL's duplicate mouse events, cancellation,
 * single-touch mode and the Ctrl pinch.
 */
#include "platform/ios/host/host_gl_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/blend_mode.h"
#include "engine/render/draw_element.h"
#include "engine/render/engine.h"
#include "engine/render/frame_allocator.h"
#include "engine/render/gl.h"
#include "platform/ios/host/screen_image.h"
#include "platform/ios/iphone_gl_canvas.h"

namespace vosk {
namespace {

const Rgba kGreen(0, 255, 0, 255);
const Rgba kBlack(0, 0, 0, 255);

// which defaults to 0, an ordinary mouse; passing SDL_TOUCH_MOUSEID makes the event SDL's mouse
// copy of a finger, which the view ignores.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// x and y are fractions of the window, as SDL reports fingers.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the key code is set and mod stays 0, so a non-Ctrl key built here would clear the view's
// Ctrl flag.
SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

// The events are taken under the queue's mutex, and each is cast to TouchEvent, as only touches
// are fed in here.
std::vector<TouchEvent> takeTouches(IPhoneEventQueue& queue) {
    EventQueue::Events events;
    {
        MutexLock lock(queue.mutex());
        events = queue.takeAll();
    }
    std::vector<TouchEvent> touches;
    for (const auto& e : events)
        touches.push_back(static_cast<const TouchEvent&>(*e));
    return touches;
}

// Where the mouse points, the game must draw: a window point goes through the view and the
// queue's orientation mapping to a logical point, a quad drawn there through the canvas's
// projection must show under the same window point.
TEST(HostGLViewTest, MouseLandsWhereTheCanvasDrawsForEveryOrientation) {
    // Pixels are the canvas's framebuffer size and points the view's logical size; the second
    // entry is a screen with two pixels per point.
    struct Screen {
        int pixelsW, pixelsH;  // upright
        float pointsW, pointsH;
    };
    for (const Screen s :
         {Screen{320, 480, 320, 480}, Screen{640, 960, 320, 480}, Screen{768, 1024, 768, 1024}}) {
        auto canvas = IPhoneGLCanvas::createHeadless(s.pixelsW, s.pixelsH, 0, 0);
        ASSERT_NE(canvas, nullptr);
        IPhoneEventQueue queue(canvas.get(), s.pointsW, s.pointsH);
        HostGLView view(canvas.get(), &queue, s.pointsW, s.pointsH);
        vre::Engine engine;
        for (int o = 0; o < 4; ++o) {
            SCOPED_TRACE("screen " + std::to_string(s.pixelsW) + " orientation " +
                         std::to_string(o));
            canvas->setOrientation(o);
            // ww and wh are read after the orientation is set, so the window takes the canvas's
            // size as turned.
            const float ww = canvas->width(), wh = canvas->height();
            // The three window points are one near the top left, one near the right edge and one
            // near the bottom a third across.
            for (const auto& [wx, wy] : {std::pair{12, 20},
                                         {static_cast<int>(ww) - 30, 40},
                                         {static_cast<int>(ww) / 3, static_cast<int>(wh) - 17}}) {
                view.handlePointerEvent(mouseButton(SDL_MOUSEBUTTONDOWN, wx, wy), ww, wh);
                view.handlePointerEvent(mouseButton(SDL_MOUSEBUTTONUP, wx, wy), ww, wh);
                const std::vector<TouchEvent> touches = takeTouches(queue);
                // A click gives a began and an ended, both as touch 0.
                ASSERT_EQ(touches.size(), 2u);
                EXPECT_EQ(touches[0].type, Event::TOUCH_BEGAN);
                EXPECT_EQ(touches[0].touchId, 0);
                EXPECT_EQ(touches[1].touchId, 0);
                // Window pixel (wx, wy) covers logical [wx, wx + 1] x [wh - wy - 1, wh - wy].
                EXPECT_NEAR(touches[0].x, wx, 1.0f);
                EXPECT_NEAR(touches[0].y, wh - wy, 1.0f);

                // The screen is cleared to black, then an opaque green quad is drawn, scaled by 6
                // and moved to the touch's logical point.
                glClearColor(0, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT);
                vre::FrameAllocator::instance().reset();
                // The viewport is the logical window size, so the engine draws in the same logical
                // points that the queue reports.
                engine.setViewport(Rect<float>(0, 0, ww, wh));
                vre::Context* ctx =
                    engine.getContext(vre::colorQuadsContextDesc(vre::BlendMode::opaque()));
                engine.addElement(std::make_unique<vre::ColorQuadElement>(
                    ctx, kGreen, Transform{6, 0, touches[0].x, 0, 6, touches[0].y}));
                engine.flush();
                const ScreenImage image = captureScreen(*canvas);
                ASSERT_EQ(image.width, static_cast<int>(ww));
                ASSERT_EQ(image.height, static_cast<int>(wh));
                // The clicked pixel shows green only if input mapping and drawing agree on
                // orientation, scale and y direction.
                EXPECT_EQ(image.at(wx, wy), kGreen);
                // A pixel near the centre, away from all three points, must stay black, which
                // shows the quad was not drawn everywhere.
                EXPECT_EQ(image.at(static_cast<int>(ww) / 2 + 5, static_cast<int>(wh) / 2 + 3),
                          kBlack);
            }
        }
    }
}

TEST(HostGLViewTest, MouseAndFingersTakeTheLowestFreeIds) {
    // The canvas is 32x48 upright and is shown here in a 48x32 window.
    auto canvas = IPhoneGLCanvas::createHeadless(32, 48, 0, 1);
    ASSERT_NE(canvas, nullptr);
    IPhoneEventQueue queue(canvas.get(), 32, 48);
    HostGLView view(canvas.get(), &queue, 32, 48);
    const float ww = 48, wh = 32;

    view.handlePointerEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 4, 4), ww, wh);
    // The mouse holds id 0, so finger 7 takes id 1.
    view.handlePointerEvent(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), ww, wh);
    // SDL's mouse copy of a finger counts for nothing.
    view.handlePointerEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 9, 9, SDL_TOUCH_MOUSEID), ww, wh);
    // The mouse's release frees id 0.
    view.handlePointerEvent(mouseButton(SDL_MOUSEBUTTONUP, 4, 4), ww, wh);
    // Finger 8 takes id 0, the lowest free id, while finger 7 keeps 1.
    view.handlePointerEvent(finger(SDL_FINGERDOWN, 8, 0.25f, 0.75f), ww, wh);
    view.handlePointerEvent(finger(SDL_FINGERMOTION, 7, 1.0f, 0.0f), ww, wh);
    // A finger never seen going down, and a second up of the mouse, produce nothing.
    view.handlePointerEvent(finger(SDL_FINGERUP, 99, 0.5f, 0.5f), ww, wh);
    view.handlePointerEvent(mouseButton(SDL_MOUSEBUTTONUP, 4, 4), ww, wh);

    const std::vector<TouchEvent> t = takeTouches(queue);
    // Five events: the SDL copy's press, the unknown finger's lift and the second mouse release
    // add none.
    ASSERT_EQ(t.size(), 5u);
    const int expected[][2] = {{Event::TOUCH_BEGAN, 0},
                               {Event::TOUCH_BEGAN, 1},
                               {Event::TOUCH_ENDED, 0},
                               {Event::TOUCH_BEGAN, 0},
                               {Event::TOUCH_MOVED, 1}};
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].type, expected[i][0]) << i;
        EXPECT_EQ(t[i].touchId, expected[i][1]) << i;
    }
    EXPECT_NEAR(t[1].x, 24, 1e-3);  // the window's middle
    EXPECT_NEAR(t[1].y, 16, 1e-3);
    EXPECT_NEAR(t[4].x, 48, 1e-3);  // its top right corner
    EXPECT_NEAR(t[4].y, 32, 1e-3);

    // Fingers 7 and 8 are still down, so two cancels come back.
    view.cancelTouches();
    const std::vector<TouchEvent> cancelled = takeTouches(queue);
    ASSERT_EQ(cancelled.size(), 2u);
    for (const TouchEvent& c : cancelled)
        EXPECT_EQ(c.type, Event::TOUCH_CANCELLED);
    EXPECT_EQ(view.fingersDown(), 0u);
    EXPECT_FALSE(view.mouseDown());
}

TEST(HostGLViewTest, WithoutMultipleTouchOnlyTheFirstFingerIsATouch) {
    auto canvas = IPhoneGLCanvas::createHeadless(32, 48, 0, 1);
    ASSERT_NE(canvas, nullptr);
    // Single-touch mode: while one finger is down, every other finger and the mouse are refused at
    // their press, so their later phases find nothing to send.
    canvas->setMultipleTouchEnabled(false);
    IPhoneEventQueue queue(canvas.get(), 32, 48);
    HostGLView view(canvas.get(), &queue, 32, 48);
    const float ww = 48, wh = 32;

    view.handlePointerEvent(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), ww, wh);
    // A second finger and the mouse while it is down: nothing, in any phase.
    view.handlePointerEvent(finger(SDL_FINGERDOWN, 8, 0.25f, 0.75f), ww, wh);
    view.handlePointerEvent(finger(SDL_FINGERMOTION, 8, 0.3f, 0.7f), ww, wh);
    view.handlePointerEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 4, 4), ww, wh);
    view.handlePointerEvent(mouseButton(SDL_MOUSEBUTTONUP, 4, 4), ww, wh);
    view.handlePointerEvent(finger(SDL_FINGERUP, 8, 0.3f, 0.7f), ww, wh);
    view.handlePointerEvent(finger(SDL_FINGERUP, 7, 0.5f, 0.5f), ww, wh);
    // Once it is up, the next finger is taken.
    view.handlePointerEvent(finger(SDL_FINGERDOWN, 8, 0.25f, 0.75f), ww, wh);

    const std::vector<TouchEvent> t = takeTouches(queue);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].type, Event::TOUCH_BEGAN);
    EXPECT_EQ(t[1].type, Event::TOUCH_ENDED);
    EXPECT_EQ(t[2].type, Event::TOUCH_BEGAN);
    // Finger 8's second press is still held.
    EXPECT_EQ(view.fingersDown(), 1u);
    EXPECT_FALSE(view.mouseDown());
}

// Ctrl makes the mouse two fingers for a pinch: the second mirrored about the window's centre,
// both moving in one call and lifting together; without Ctrl, or without multiple touch, the
// mouse is one finger again.
TEST(HostGLViewTest, CtrlMouseIsTwoMirroredFingersThatMoveApartAndLiftTogether) {
    auto canvas = IPhoneGLCanvas::createHeadless(32, 48, 0, 1);
    ASSERT_NE(canvas, nullptr);
    IPhoneEventQueue queue(canvas.get(), 32, 48);
    HostGLView view(canvas.get(), &queue, 32, 48);
    // The window has the same 48x32 shape as in the test above, so its points map the same way.
    const float ww = 48, wh = 32;  // the window's centre is (24, 16)

    EXPECT_TRUE(view.handleKeyEvent(key(SDL_KEYDOWN, SDLK_RCTRL)));
    // Window (20, 14) puts the mirror at (28, 18) about the centre (24, 16).
    view.handlePointerEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 20, 14), ww, wh);
    EXPECT_TRUE(view.pinching());
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 8;
    move.motion.y = 4;
    // Moving to (8, 4) puts the mirror at (40, 28), so the pair spreads apart.
    view.handlePointerEvent(move, ww, wh);
    // Letting go of Ctrl mid-drag keeps the pinch to its end.
    view.handleKeyEvent(key(SDL_KEYUP, SDLK_RCTRL));
    view.handlePointerEvent(mouseButton(SDL_MOUSEBUTTONUP, 8, 4), ww, wh);
    EXPECT_FALSE(view.pinching());
    EXPECT_FALSE(view.mouseDown());

    const std::vector<TouchEvent> t = takeTouches(queue);
    // Each phase sends both fingers in one call, two events apiece: six in all.
    ASSERT_EQ(t.size(), 6u);
    // Logical points have y up: window (x, y) is (x, 32 - y).
    const struct {
        int type, id;
        float x, y;
    } expected[] = {
        {Event::TOUCH_BEGAN, 0, 20, 18}, {Event::TOUCH_BEGAN, 1, 28, 14},
        {Event::TOUCH_MOVED, 0, 8, 28},  {Event::TOUCH_MOVED, 1, 40, 4},
        {Event::TOUCH_ENDED, 0, 8, 28},  {Event::TOUCH_ENDED, 1, 40, 4},
    };
    for (size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t[i].type, expected[i].type);
        EXPECT_EQ(t[i].touchId, expected[i].id);
        EXPECT_NEAR(t[i].x, expected[i].x, 1e-3);
        EXPECT_NEAR(t[i].y, expected[i].y, 1e-3);
    }
    const auto distance = [&](size_t a) {
        return std::hypot(t[a].x - t[a + 1].x, t[a].y - t[a + 1].y);
    };
    // distance(0), from (20, 18) to (28, 14), is about 8.9; distance(2), from (8, 28) to (40, 4),
    // is 40.
    EXPECT_GT(distance(2), distance(0) + 20) << "the fingers spread";

    // Ctrl up: one finger. Ctrl down on a view without multiple touch: one finger too.
    view.handlePointerEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 20, 14), ww, wh);
    view.handlePointerEvent(mouseButton(SDL_MOUSEBUTTONUP, 20, 14), ww, wh);
    // With multiple touch off, Ctrl held still gives one finger, since the pinch needs both.
    canvas->setMultipleTouchEnabled(false);
    view.handleKeyEvent(key(SDL_KEYDOWN, SDLK_LCTRL));
    view.handlePointerEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 20, 14), ww, wh);
    EXPECT_FALSE(view.pinching());
    view.handlePointerEvent(mouseButton(SDL_MOUSEBUTTONUP, 20, 14), ww, wh);
    const std::vector<TouchEvent> single = takeTouches(queue);
    // Two clicks of one finger each: four events, all as touch 0.
    EXPECT_EQ(single.size(), 4u);
    for (const TouchEvent& one : single)
        EXPECT_EQ(one.touchId, 0);
    // A mouse event is not a key event, so handleKeyEvent returns false.
    EXPECT_FALSE(view.handleKeyEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1)));
}

}  // namespace
}  // namespace vosk
