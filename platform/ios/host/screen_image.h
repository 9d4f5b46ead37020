#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/rgba.h"
#include "engine/core/vec2.h"

namespace vosk {

class GLCanvas;

// A picture as the player sees the screen: the canvas's logical size, top row first, RGBA.
struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Rgba at(int x, int y) const;
};

// The pixel of the upright screen (origin bottom left) that shows the player's pixel (x, y),
// counted from the top left of what the player sees, for the canvas's orientation.
Vec2<int> screenPixelOf(int x, int y, int orientation, int screenWidth, int screenHeight);

// Reads the bound framebuffer through the canvas's viewport and turns it the way the player
// sees it. The canvas's context must be current.
ScreenImage captureScreen(const GLCanvas& canvas);

// PNG files of 8-bit RGBA; false (with an ERROR line) when the file cannot be written or read.
bool writePng(const std::string& path, const ScreenImage& image);
bool readPng(const std::string& path, ScreenImage& image);

}  // namespace vosk
