#include "platform/ios/egl/egl_display.h"

#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <dlfcn.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <map>
#include <utility>

#include "engine/core/log_message.h"

namespace vosk {

namespace {

// Mesa's driver leaves a few allocations behind when eglTerminate unloads it; keeping it
// loaded for the whole process avoids that, which keeps leak checks meaningful.
void keepDriverLoaded() {
    static bool kept = false;
    if (kept)
        return;
    kept = true;
    const char* candidates[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"};
    for (const char* path : candidates) {
        if (dlopen(path, RTLD_NOW | RTLD_NODELETE))
            return;
    }
}

// Mesa's software rasteriser bins each frame's triangles into 64 KB blocks that it mallocs
// while the frame is drawn and frees once it is rasterised: about 0.8 MB for 1,000 small quads.
// With glibc's default trim threshold (128 KB until a large mapped block has been freed) every
// frame hands that memory back to the kernel at the heap's top and faults it in again, zeroed,
// on the next: brk calls and a page fault per 4 KB, up to milliseconds of the drawing thread a
// frame. Keeping up to 16 MB of free heap top resident ends it; the sanitizers' allocators
// ignore the setting.
void keepFrameHeapResident() {
#if defined(__GLIBC__)
    static const bool kept = mallopt(M_TRIM_THRESHOLD, 16 << 20) == 1;
    (void)kept;
#endif
}

template <typename F>
F lookup(const char* name) {
    return reinterpret_cast<F>(eglGetProcAddress(name));
}

GlFramebufferFunctions loadFramebufferFunctions() {
    GlFramebufferFunctions f;
    f.genFramebuffers = lookup<PFNGLGENFRAMEBUFFERSOESPROC>("glGenFramebuffersOES");
    f.deleteFramebuffers = lookup<PFNGLDELETEFRAMEBUFFERSOESPROC>("glDeleteFramebuffersOES");
    f.bindFramebuffer = lookup<PFNGLBINDFRAMEBUFFEROESPROC>("glBindFramebufferOES");
    f.framebufferTexture2D = lookup<PFNGLFRAMEBUFFERTEXTURE2DOESPROC>("glFramebufferTexture2DOES");
    f.checkFramebufferStatus =
        lookup<PFNGLCHECKFRAMEBUFFERSTATUSOESPROC>("glCheckFramebufferStatusOES");
    f.genRenderbuffers = lookup<PFNGLGENRENDERBUFFERSOESPROC>("glGenRenderbuffersOES");
    f.deleteRenderbuffers = lookup<PFNGLDELETERENDERBUFFERSOESPROC>("glDeleteRenderbuffersOES");
    f.bindRenderbuffer = lookup<PFNGLBINDRENDERBUFFEROESPROC>("glBindRenderbufferOES");
    f.renderbufferStorage = lookup<PFNGLRENDERBUFFERSTORAGEOESPROC>("glRenderbufferStorageOES");
    f.framebufferRenderbuffer =
        lookup<PFNGLFRAMEBUFFERRENDERBUFFEROESPROC>("glFramebufferRenderbufferOES");
    return f;
}

}  // namespace

bool GlFramebufferFunctions::complete() const {
    return genFramebuffers && deleteFramebuffers && bindFramebuffer && framebufferTexture2D &&
           checkFramebufferStatus && genRenderbuffers && deleteRenderbuffers && bindRenderbuffer &&
           renderbufferStorage && framebufferRenderbuffer;
}

std::shared_ptr<EglDisplay> EglDisplay::surfaceless() {
    return open(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, EGL_PBUFFER_BIT);
}

std::shared_ptr<EglDisplay> EglDisplay::open(EGLenum platform, void* nativeDisplay,
                                             EGLint surfaceType) {
    // Displays in use, by what they were opened with; only the GL thread opens them.
    static std::map<std::pair<EGLenum, void*>, std::weak_ptr<EglDisplay>> open;
    std::weak_ptr<EglDisplay>& slot = open[{platform, nativeDisplay}];
    if (std::shared_ptr<EglDisplay> shared = slot.lock())
        return shared;

    keepDriverLoaded();
    keepFrameHeapResident();
    auto getPlatformDisplay = lookup<PFNEGLGETPLATFORMDISPLAYEXTPROC>("eglGetPlatformDisplayEXT");
    if (!getPlatformDisplay) {
        LogMessage(LOG_ERROR) << "EGL: no platform displays";
        return nullptr;
    }
    std::shared_ptr<EglDisplay> d(new EglDisplay());
    d->display_ = getPlatformDisplay(platform, nativeDisplay, nullptr);
    if (d->display_ == EGL_NO_DISPLAY || !eglInitialize(d->display_, nullptr, nullptr)) {
        LogMessage(LOG_ERROR) << "EGL: could not initialise the display";
        d->display_ = EGL_NO_DISPLAY;
        return nullptr;
    }
    const EGLint attribs[] = {EGL_SURFACE_TYPE, surfaceType, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                              EGL_RED_SIZE,     8,           EGL_GREEN_SIZE,      8,
                              EGL_BLUE_SIZE,    8,           EGL_ALPHA_SIZE,      8,
                              EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(d->display_, attribs, &d->config_, 1, &count) || count < 1) {
        LogMessage(LOG_ERROR) << "EGL: no RGBA8 OpenGL ES config";
        return nullptr;
    }
    d->fbo_ = loadFramebufferFunctions();
    slot = d;
    return d;
}

EglDisplay::~EglDisplay() {
    if (display_ == EGL_NO_DISPLAY)
        return;
    eglTerminate(display_);
    eglReleaseThread();
}

EglContext::EglContext(std::shared_ptr<EglDisplay> display, EGLSurface surface, EGLContext context)
    : display_(std::move(display)), surface_(surface), context_(context) {}

std::unique_ptr<EglContext> EglContext::withPbuffer(std::shared_ptr<EglDisplay> display, int width,
                                                    int height, EGLContext share) {
    if (!display)
        return nullptr;
    const EGLint attribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display->handle(), display->config(), attribs);
    if (surface == EGL_NO_SURFACE) {
        LogMessage(LOG_ERROR) << "EGL: could not make a " << width << "x" << height << " pbuffer";
        return nullptr;
    }
    std::unique_ptr<EglContext> context = make(std::move(display), surface, share);
    if (context)
        context->pbuffer_ = true;
    return context;
}

std::unique_ptr<EglContext> EglContext::withSurface(std::shared_ptr<EglDisplay> display,
                                                    EGLSurface surface, EGLContext share) {
    if (!display || surface == EGL_NO_SURFACE)
        return nullptr;
    return make(std::move(display), surface, share);
}

std::unique_ptr<EglContext> EglContext::make(std::shared_ptr<EglDisplay> display,
                                             EGLSurface surface, EGLContext share) {
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint attribs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    EGLContext context = eglCreateContext(display->handle(), display->config(), share, attribs);
    if (context == EGL_NO_CONTEXT) {
        LogMessage(LOG_ERROR) << "EGL: could not make an OpenGL ES 1 context";
        eglDestroySurface(display->handle(), surface);
        return nullptr;
    }
    return std::unique_ptr<EglContext>(new EglContext(std::move(display), surface, context));
}

EglContext::~EglContext() {
    const EGLDisplay d = display_->handle();
    if (isCurrent())
        eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(d, context_);
    if (surface_ != EGL_NO_SURFACE)
        eglDestroySurface(d, surface_);
}

bool EglContext::makeCurrent() const {
    return eglMakeCurrent(display_->handle(), surface_, surface_, context_) == EGL_TRUE;
}

bool EglContext::release() const {
    if (!isCurrent())
        return true;
    return eglMakeCurrent(display_->handle(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) ==
           EGL_TRUE;
}

void EglContext::swapBuffers() const {
    if (surface_ == EGL_NO_SURFACE)
        return;
    if (!pbuffer_) {
        eglSwapBuffers(display_->handle(), surface_);
        return;
    }
    // Swapping a pbuffer does nothing, not even a flush.
    if (isCurrent())
        glFlush();
}

}  // namespace vosk
