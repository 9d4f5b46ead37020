#pragma once

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <memory>

namespace vosk {

// The framebuffer-object functions of the OES extension, looked up through EGL: the GLES 1
// library of some systems does not export them.
struct GlFramebufferFunctions {
    PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer = nullptr;

    bool complete() const;
};

// One initialised EGL display with the RGBA8 config the game draws with. Users of the same
// display share one object, since terminating a display ends it for everyone.
class EglDisplay {
  public:
    // Mesa's surfaceless platform: pbuffers only, no window system. Empty (with an ERROR
    // line) when EGL offers no such display.
    static std::shared_ptr<EglDisplay> surfaceless();
    // A display of the given platform and native display whose config supports surfaceType
    // (EGL_PBUFFER_BIT, EGL_WINDOW_BIT).
    static std::shared_ptr<EglDisplay> open(EGLenum platform, void* nativeDisplay,
                                            EGLint surfaceType);

    ~EglDisplay();
    EglDisplay(const EglDisplay&) = delete;
    EglDisplay& operator=(const EglDisplay&) = delete;

    EGLDisplay handle() const { return display_; }
    EGLConfig config() const { return config_; }
    const GlFramebufferFunctions& framebuffer() const { return fbo_; }

  private:
    EglDisplay() = default;

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    GlFramebufferFunctions fbo_;
};

// An OpenGL ES 1.1 context with the surface it draws into (or none).
class EglContext {
  public:
    // A context with a pbuffer of width x height, in share with share (or none).
    static std::unique_ptr<EglContext> withPbuffer(std::shared_ptr<EglDisplay> display, int width,
                                                   int height, EGLContext share = EGL_NO_CONTEXT);
    // A context over a surface made elsewhere (a window's); takes the surface over.
    static std::unique_ptr<EglContext> withSurface(std::shared_ptr<EglDisplay> display,
                                                   EGLSurface surface,
                                                   EGLContext share = EGL_NO_CONTEXT);

    // Clears the thread's current context when it is this one, then releases both.
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool makeCurrent() const;
    // Lets go of the context when it is current on the calling thread, so that another thread
    // can make it current.
    bool release() const;
    bool isCurrent() const { return eglGetCurrentContext() == context_; }
    // Shows the frame drawn. A pbuffer has nothing to show, but its frame is still handed to
    // the rasteriser here, as a window's swap does: left queued, a software rasteriser keeps
    // gathering frame after frame into one ever larger batch of work.
    void swapBuffers() const;

    EGLContext handle() const { return context_; }
    EGLSurface surface() const { return surface_; }
    const EglDisplay& display() const { return *display_; }
    const std::shared_ptr<EglDisplay>& displayShared() const { return display_; }

  private:
    EglContext(std::shared_ptr<EglDisplay> display, EGLSurface surface, EGLContext context);
    static std::unique_ptr<EglContext> make(std::shared_ptr<EglDisplay> display, EGLSurface surface,
                                            EGLContext share);

    std::shared_ptr<EglDisplay> display_;
    EGLSurface surface_;
    EGLContext context_;
    bool pbuffer_ = false;
};

}  // namespace vosk
