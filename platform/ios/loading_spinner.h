#pragma once

namespace vosk {

class GLCanvas;

// The loading indicator: a ring of twelve spokes on a dark rounded panel in the middle of the
// screen, the brightest spoke a step further round at each step. Drawn over whatever the frame
// holds; the canvas's context must be current and its screen framebuffer bound.
void drawLoadingSpinner(GLCanvas& canvas, int step);

}  // namespace vosk
