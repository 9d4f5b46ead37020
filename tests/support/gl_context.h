#pragma once

#include <GLES/gl.h>

#include <memory>
#include <vector>

#include "engine/core/rgba.h"
#include "platform/ios/egl/egl_display.h"

namespace vosk::test {

// A headless OpenGL ES 1.1 context (Mesa's software driver through EGL's surfaceless
// platform) with a pbuffer of the given size, current on the calling thread while it lives.
class GlContext {
  public:
    explicit GlContext(int width = 64, int height = 64);
    ~GlContext();

    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    // True when this context is current on the calling thread.
    bool isCurrent() const { return ok() && context_->isCurrent(); }
    int width() const { return width_; }
    int height() const { return height_; }
    const GlFramebufferFunctions& framebuffer() const { return context_->display().framebuffer(); }

    // Makes the context current on the calling thread; it must not be current on another.
    bool makeCurrent() const;
    // Lets go of the context on the calling thread.
    bool release() const;

    // Pixels of the rectangle, bottom row first, after glFinish.
    std::vector<Rgba> readPixels(int x, int y, int w, int h) const;
    Rgba pixel(int x, int y) const;

    // An orthographic projection of one unit per pixel, origin at the bottom left.
    void setPixelProjection() const;

  private:
    int width_;
    int height_;
    std::unique_ptr<EglContext> context_;
};

}  // namespace vosk::test
