/*
 * Turns SDL mouse, finger and key events into the touch phases of an IPhoneEventQueue. Window
 * points go through viewPoint into upright view points. The left mouse button is one Pointer, and
 * finger events are kept in a map by SDL finger id. Ctrl, tracked by handleKeyEvent and held at
 * the press, adds a mirrored second pointer that shares the mouse's phases. takesAnotherTouch
 * gates every new press on the canvas's multiple-touch setting, and cancelTouches ends all
 * pointers still down.
 */
#include "platform/ios/host/host_gl_view.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

#include "engine/render/gl_canvas.h"

namespace vosk {

HostGLView::HostGLView(const GLCanvas* canvas, IPhoneEventQueue* queue, float width, float height)
    : canvas_(canvas), queue_(queue), size_(width, height) {}

Vec2<float> HostGLView::viewPoint(float x, float y, float windowWidth, float windowHeight) const {
    // A zero or negative window size, or a NaN one (which the negated comparisons also catch),
    // gives the origin instead of a division by it.
    if (!(windowWidth > 0) || !(windowHeight > 0))
        return Vec2<float>(0, 0);
    const float W = size_.x, H = size_.y;
    // What the player pointed at as fractions of the logical screen (y up), then back through
    // the orientation the event queue maps with.
    const float u = x / windowWidth;                    // X / sx
    const float v = (windowHeight - y) / windowHeight;  // Y / sy
    // Portrait example: window (12, 20) in a 320x480 window gives u = 0.0375 and v = 460/480,
    // hence (12, 480 - 460) = (12, 20), the same point counted from the top.
    switch (canvas_->orientation()) {
        case GLCanvas::kLandscapeRight:
            return Vec2<float>(W * v, H * u);
        case GLCanvas::kUpsideDown:
            return Vec2<float>(W - W * u, H * v);
        case GLCanvas::kLandscapeLeft:
            return Vec2<float>(W - W * v, H - H * u);
        default:
            return Vec2<float>(W * u, H - H * v);
    }
}

// Sends one touch whose handle is the pointer's address and whose point is its last view point.
void HostGLView::send(void (IPhoneEventQueue::*phase)(const IPhoneEventQueue::Touches&),
                      const Pointer& pointer) {
    (queue_->*phase)({{&pointer, pointer.at.x, pointer.at.y}});
}

void HostGLView::sendMouse(void (IPhoneEventQueue::*phase)(const IPhoneEventQueue::Touches&)) {
    IPhoneEventQueue::Touches touches = {{&mouse_, mouse_.at.x, mouse_.at.y}};
    if (mirror_.down)
        touches.push_back({&mirror_, mirror_.at.x, mirror_.at.y});
    (queue_->*phase)(touches);
}

void HostGLView::moveMouse(float x, float y, float windowWidth, float windowHeight) {
    mouse_.at = viewPoint(x, y, windowWidth, windowHeight);
    // The mirror is the point reflection about the window's centre: window (20, 14) in a 48x32
    // window mirrors to (28, 18).
    mirror_.at = viewPoint(windowWidth - x, windowHeight - y, windowWidth, windowHeight);
}

bool HostGLView::handleKeyEvent(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP)
        return false;
    // Either Ctrl key; the other modifiers do not matter.
    if (e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL)
        ctrlHeld_ = e.type == SDL_KEYDOWN;
    else
        ctrlHeld_ = (e.key.keysym.mod & KMOD_CTRL) != 0;
    // True for every key event, Ctrl or not, so the caller need route it nowhere else.
    return true;
}

bool HostGLView::handlePointerEvent(const SDL_Event& e, float windowWidth, float windowHeight) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Fingers arrive as finger events; SDL's mouse copies of them would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            // A press while already down, or a release while up, is dropped, so the queue never
            // sees a phase out of order; a second button-up sends nothing.
            if ((e.type == SDL_MOUSEBUTTONDOWN) == mouse_.down)
                return true;
            // A refused press leaves mouse_.down false, so the check above drops its release as
            // well.
            if (e.type == SDL_MOUSEBUTTONDOWN && !takesAnotherTouch())
                return true;
            moveMouse(static_cast<float>(e.button.x), static_cast<float>(e.button.y), windowWidth,
                      windowHeight);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                mouse_.down = true;
                // The second finger needs a view that takes more than one.
                mirror_.down = ctrlHeld_ && canvas_->multipleTouchEnabled();
                sendMouse(&IPhoneEventQueue::touchesBegan);
            } else {
                sendMouse(&IPhoneEventQueue::touchesEnded);
                // The flags are cleared only after the send, so the ended phase still carries the
                // mirror.
                mouse_.down = mirror_.down = false;
            }
            return true;
        case SDL_MOUSEMOTION:
            // Motion without the button down is hover and sends nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_.down)
                return true;
            moveMouse(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), windowWidth,
                      windowHeight);
            sendMouse(&IPhoneEventQueue::touchesMoved);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL reports finger coordinates as fractions of the window, so they are scaled to
            // window points first.
            const Vec2<float> at = viewPoint(e.tfinger.x * windowWidth, e.tfinger.y * windowHeight,
                                             windowWidth, windowHeight);
            auto found = fingers_.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // A repeated down for an id already held is ignored.
                if (found != fingers_.end() || !takesAnotherTouch())
                    return true;
                Pointer& finger = fingers_[e.tfinger.fingerId];
                finger.down = true;
                finger.at = at;
                send(&IPhoneEventQueue::touchesBegan, finger);
                return true;
            }
            // Motion or lift of a finger whose down was refused or never seen is dropped.
            if (found == fingers_.end())
                return true;
            found->second.at = at;
            if (e.type == SDL_FINGERMOTION) {
                send(&IPhoneEventQueue::touchesMoved, found->second);
            } else {
                send(&IPhoneEventQueue::touchesEnded, found->second);
                // Erased only after the send, since the event was given this entry's address.
                fingers_.erase(found);
            }
            return true;
        }
        default:
            // Other events are left for the caller.
            return false;
    }
}

bool HostGLView::takesAnotherTouch() const {
    // As the device's view does, one without multiple touch passes on only the first finger.
    return canvas_->multipleTouchEnabled() || (!mouse_.down && fingers_.empty());
}

void HostGLView::cancelTouches() {
    if (mouse_.down) {
        sendMouse(&IPhoneEventQueue::touchesCancelled);
        mouse_.down = mirror_.down = false;
    }
    // The key's release may go to another window.
    ctrlHeld_ = false;
    // Fingers are cancelled one per call, each at its last point, then the map is emptied.
    for (auto& finger : fingers_)
        send(&IPhoneEventQueue::touchesCancelled, finger.second);
    fingers_.clear();
}

}  // namespace vosk
