#pragma once

#include <SDL2/SDL_events.h>

#include <string>
#include <vector>

#include "engine/core/vec2.h"

namespace vosk {

// A touch given in advance, in window points (from the window's top left): a tap at one point
// or a stroke from the first point to the second. It starts once so many frames were shown.
// A pinch is a stroke made with the second-finger key held, so the window's mouse handling puts
// down a second finger mirrored about the window's centre.
struct ScriptedTouch {
    std::vector<Vec2<float>> points;
    int frame = 0;
    bool pinch = false;

    // The frames after the first one that the touch takes: a tap is down, moved and up on
    // three consecutive frames; a stroke moves in kStrokeSteps steps between going down and up,
    // so it lasts longer than a tap (a fifth of a second) also at 60 frames per second.
    static constexpr int kStrokeSteps = 12;
    int length() const;

    // "X,Y@FRAME" for a tap, "X1,Y1:X2,Y2@FRAME" for a stroke; false for anything else.
    // Points are numbers from 0 to 4096, the frame a whole number from 0 to 1000000.
    static bool parseTap(const std::string& text, ScriptedTouch& touch);
    static bool parseStroke(const std::string& text, ScriptedTouch& touch);
    // "X1,Y1:X2,Y2@FRAME": the first finger's path, as for a stroke.
    static bool parsePinch(const std::string& text, ScriptedTouch& touch);
};

// Plays scripted touches as the window's left mouse button would: the mouse events due after a
// frame count, one touch at a time (a touch that overlaps the one before waits for it to end).
// A pinch holds the left Ctrl key from just before its press to just after its release.
class ScriptedInput {
  public:
    void add(const ScriptedTouch& touch);
    // The mouse and key events to hand to the window's event handling once `shown` frames were
    // shown; each frame count is asked for once, in rising order. `scale` turns window points
    // into the window's mouse units (its pixels on the high-resolution display).
    std::vector<SDL_Event> eventsAfter(int shown, const Vec2<float>& scale = Vec2<float>(1, 1));
    // True while a touch is down or waits to start.
    bool busy() const { return current_ < touches_.size(); }

  private:
    std::vector<ScriptedTouch> touches_;
    size_t current_ = 0;
    // Frames since the current touch went down (0 on that frame); -1 before it has.
    int began_ = -1;
};

}  // namespace vosk
