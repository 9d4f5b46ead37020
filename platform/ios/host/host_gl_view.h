#pragma once

#include <SDL2/SDL_events.h>

#include <map>

#include "engine/core/vec2.h"
#include "platform/ios/iphone_event_queue.h"

namespace vosk {

class GLCanvas;

// The desktop's stand-in for the game's GL view as an input source: the left mouse button is
// one finger, and a touch screen's fingers are fingers (only the first one down while the
// canvas's multiple touch is off). With Ctrl held at the press the mouse is two fingers, the
// second mirrored about the window's centre, as phone simulators make a pinch: both go down,
// move and lift together. Window points become points of the upright view the device would
// have reported, so the event queue's orientation mapping turns them back into what the
// player pointed at.
class HostGLView {
  public:
    // The view's bounds in points, upright.
    HostGLView(const GLCanvas* canvas, IPhoneEventQueue* queue, float width, float height);

    // The view point under the window point (x, y), counted from the window's top left, for a
    // window of windowWidth x windowHeight showing the screen as the player holds it.
    Vec2<float> viewPoint(float x, float y, float windowWidth, float windowHeight) const;

    // Mouse and finger events go to the queue; true when the event was one of them.
    bool handlePointerEvent(const SDL_Event& event, float windowWidth, float windowHeight);
    // Notes whether Ctrl, the key that gives the mouse its second finger, is held; true when
    // the event was a key event.
    bool handleKeyEvent(const SDL_Event& event);
    // Every touch still down is cancelled at its last position (the window lost the focus).
    void cancelTouches();

    bool mouseDown() const { return mouse_.down; }
    // The mouse is down as two fingers.
    bool pinching() const { return mirror_.down; }
    size_t fingersDown() const { return fingers_.size(); }

  private:
    // Whether a new finger becomes a touch now: always with the canvas's multiple touch on,
    // else only while no other is down.
    bool takesAnotherTouch() const;

    struct Pointer {
        bool down = false;
        Vec2<float> at;  // last view point
    };

    // The mouse's finger, with its mirrored one while pinching, in one call as a device
    // reports fingers that move together.
    void sendMouse(void (IPhoneEventQueue::*phase)(const IPhoneEventQueue::Touches&));
    void send(void (IPhoneEventQueue::*phase)(const IPhoneEventQueue::Touches&),
              const Pointer& pointer);
    // Puts the mouse (and its mirror while pinching) at the window point.
    void moveMouse(float x, float y, float windowWidth, float windowHeight);

    const GLCanvas* canvas_;
    IPhoneEventQueue* queue_;
    Vec2<float> size_;
    // The address of each pointer is the touch's handle for the queue.
    Pointer mouse_;
    // The mouse's second finger, down only while the mouse pinches.
    Pointer mirror_;
    bool ctrlHeld_ = false;
    std::map<SDL_FingerID, Pointer> fingers_;
};

}  // namespace vosk
