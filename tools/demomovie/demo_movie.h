#pragma once

#include <string>

namespace vosk::tools {

// What the demo movie holds: width x height pictures at fps for seconds, and a tone.
struct DemoMovieSettings {
    int width = 320;
    int height = 240;
    int fps = 25;
    double seconds = 2.0;
    double toneHz = 440.0;
    bool sound = true;
};

// The colour of pixel (x, y) of picture n: a background that darkens from frame to frame and
// a white bar that crosses the picture, so every picture differs from the one before.
void demoMoviePixel(const DemoMovieSettings& settings, int n, int x, int y, unsigned char rgb[3]);

// Encodes the demo movie (MPEG-4 pictures and AAC sound in an MP4 file) at path, the same bytes
// on every run; false after a line on stderr when it cannot.
bool writeDemoMovie(const std::string& path, const DemoMovieSettings& settings);

}  // namespace vosk::tools
