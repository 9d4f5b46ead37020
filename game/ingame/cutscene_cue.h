#pragma once

#include <cstdint>
#include <memory>

#include "engine/sound/remote.h"

namespace vosk {

class Node;
class View;
class WorldSound;

// One timed sound of a story overlay.
struct CutsceneCue {
    bool fired = false;  // a cue plays at most once
    float time = 0;      // seconds on the overlay's clock
    // A looping cue with a negative folder stops the looping track instead of starting one.
    int32_t folder = 0;
    int32_t res = 0;
    bool loop = false;  // becomes the overlay's looping track; a plain cue plays once
};

// Fires every cue not fired yet whose time lies within 0.05 s of time (compared in double
// precision). A looping cue stops track, then starts its own sound in its place and resumes it;
// a plain cue plays once and is let go. A sound the game cannot start now is skipped.
void fireCues(CutsceneCue* cues, int count, double time, snd::Remote& track, WorldSound& sound);

// Puts a story overlay's node over view: at half the view's size on the normal display, a
// quarter on the others (drawn offscreen at twice the size); on the tablet scaled by 1.07 and
// framed by two black bars. displayType is the game's size class.
void addStoryNode(View& view, std::unique_ptr<Node> node, int displayType);
// The height of the black bar addStoryNode puts above and below the picture, in the screen's
// pixels: 0 but on the tablet.
float storyBarHeight(int displayType);

}  // namespace vosk
