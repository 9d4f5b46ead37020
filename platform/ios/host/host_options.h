#pragma once

#include <string>
#include <vector>

#include "platform/ios/host/device_facts.h"
#include "platform/ios/host/scripted_input.h"

namespace vosk {

// How the program was asked to run.
struct HostOptions {
    DeviceFacts device;
    // No window: the screen is an offscreen surface and no desktop is needed.
    bool headless = false;
    // Ends the program after this many frames were shown; 0 runs until the window closes.
    int frames = 0;
    // Where the last frame is written as a PNG picture, as the player sees it.
    std::string picture;
    // The game's data folder; empty for the default.
    std::string bundle;
    // The frame rate asked for with --fps or --no-es2; 0 when none was.
    int requestedFps = 0;
    // Taps and strokes played as the mouse would, in window points (--tap, --stroke).
    std::vector<ScriptedTouch> touches;
    // The game's random draws start from this seed when seeded is set (--seed).
    bool seeded = false;
    unsigned seed = 0;

    // Reads the command line; false with a message in error for what it does not know.
    bool parse(int argc, const char* const* argv, std::string& error);
    // Whether the picture can be written, checked before the first frame; a new file is
    // removed again.
    bool checkPicture(std::string& error) const;
    static const char* usage();
};

}  // namespace vosk
