#pragma once

#include <memory>

#include "engine/render/gl_canvas.h"

namespace vosk::test {

// A canvas with no operating system behind it: every platform operation does nothing. Tests
// derive from it and override what they watch.
class StubCanvas : public GLCanvas {
  public:
    StubCanvas(float width, float height, int orientation)
        : GLCanvas(width, height, orientation, false, false) {}

    void present() override {}
    void makeCurrent() override {}
    std::unique_ptr<SharedContext> createSharedContext() override { return nullptr; }
    bool isIdleTimerEnabled() override { return true; }
    void setIdleTimerEnabled(bool) override {}
    void showLoadingIndicator() override {}
    void hideLoadingIndicator() override {}
    void setOrientation(int) override {}
    void setStatusBarVisible(bool) override {}
    void setOrientationAndStatusBar(int, bool) override {}
    void setMultipleTouchEnabled(bool) override {}
    void bindFramebuffer() override {}
    void bindTextureBuffer() override {}
    void drawTextureBuffer() override {}
};

}  // namespace vosk::test
