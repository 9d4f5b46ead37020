#include "tests/support/gl_context.h"

#include <EGL/eglext.h>
#include <dlfcn.h>

#include <cstdio>

namespace vosk::test {

namespace {

// Mesa's driver leaves a few bytes behind when eglTerminate unloads it; keeping it loaded
// for the whole process avoids that without weakening leak checks.
void pinDriver() {
    static bool pinned = false;
    if (pinned) return;
    pinned = true;
    const char* candidates[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
                                "swrast_dri.so"};
    for (const char* path : candidates) {
        if (dlopen(path, RTLD_NOW | RTLD_NODELETE)) return;
    }
}

template <typename F>
F lookup(const char* name) {
    return reinterpret_cast<F>(eglGetProcAddress(name));
}

}  // namespace

GlContext::GlContext(int width, int height) : width_(width), height_(height) {
    pinDriver();
    auto getPlatformDisplay =
        lookup<PFNEGLGETPLATFORMDISPLAYEXTPROC>("eglGetPlatformDisplayEXT");
    if (!getPlatformDisplay) {
        std::fprintf(stderr, "GlContext: eglGetPlatformDisplayEXT missing\n");
        return;
    }
    display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
        std::fprintf(stderr, "GlContext: no EGL display\n");
        display_ = EGL_NO_DISPLAY;
        return;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                    EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display_, configAttribs, &config, 1, &count) || count < 1) {
        std::fprintf(stderr, "GlContext: no pbuffer config\n");
        return;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttribs);
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, surfaceAttribs);
    if (context_ == EGL_NO_CONTEXT || surface_ == EGL_NO_SURFACE ||
        !eglMakeCurrent(display_, surface_, surface_, context_)) {
        std::fprintf(stderr, "GlContext: could not make the context current\n");
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        context_ = EGL_NO_CONTEXT;
        return;
    }
    fbo_.genFramebuffers = lookup<PFNGLGENFRAMEBUFFERSOESPROC>("glGenFramebuffersOES");
    fbo_.deleteFramebuffers = lookup<PFNGLDELETEFRAMEBUFFERSOESPROC>("glDeleteFramebuffersOES");
    fbo_.bindFramebuffer = lookup<PFNGLBINDFRAMEBUFFEROESPROC>("glBindFramebufferOES");
    fbo_.framebufferTexture2D =
        lookup<PFNGLFRAMEBUFFERTEXTURE2DOESPROC>("glFramebufferTexture2DOES");
    fbo_.checkFramebufferStatus =
        lookup<PFNGLCHECKFRAMEBUFFERSTATUSOESPROC>("glCheckFramebufferStatusOES");
    glViewport(0, 0, width, height);
    setPixelProjection();
}

GlContext::~GlContext() {
    if (display_ == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    eglTerminate(display_);
    eglReleaseThread();
}

bool GlContext::makeCurrent() const {
    return ok() && eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

bool GlContext::release() const {
    return display_ != EGL_NO_DISPLAY &&
           eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
}

void GlContext::setPixelProjection() const {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, static_cast<float>(width_), 0, static_cast<float>(height_), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

std::vector<Rgba> GlContext::readPixels(int x, int y, int w, int h) const {
    std::vector<Rgba> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

Rgba GlContext::pixel(int x, int y) const { return readPixels(x, y, 1, 1)[0]; }

}  // namespace vosk::test
