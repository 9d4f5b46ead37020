#pragma once

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <vector>

#include "engine/core/rgba.h"

namespace vosk::test {

// The framebuffer-object functions of the OES extension. Debian's GLES 1 library does not
// export them, so they are looked up through EGL.
struct GlFramebufferFunctions {
    PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus = nullptr;
};

// A headless OpenGL ES 1.1 context (Mesa's software driver through EGL's surfaceless
// platform) with a pbuffer of the given size, current on the calling thread while it lives.
class GlContext {
public:
    explicit GlContext(int width = 64, int height = 64);
    ~GlContext();

    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool ok() const { return context_ != EGL_NO_CONTEXT; }
    // True when this context is current on the calling thread.
    bool isCurrent() const { return ok() && eglGetCurrentContext() == context_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const GlFramebufferFunctions& framebuffer() const { return fbo_; }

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
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    GlFramebufferFunctions fbo_;
};

}  // namespace vosk::test
