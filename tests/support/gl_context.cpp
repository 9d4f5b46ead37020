/*
 * Builds a headless GL ES context over a surfaceless EGL display and a pbuffer, makes it current,
 * then sets the viewport and a one-unit-per-pixel projection. If creating it or making it current
 * fails, the context is dropped, so ok() is false and makeCurrent and release return false.
 */
#include "tests/support/gl_context.h"

#include <cstdio>

namespace vosk::test {

GlContext::GlContext(int width, int height)
    : width_(width),
      height_(height),
      context_(EglContext::withPbuffer(EglDisplay::surfaceless(), width, height)) {
    if (context_ && !context_->makeCurrent())
        context_.reset();
    if (!context_) {
        std::fprintf(stderr, "GlContext: no headless OpenGL ES 1.1 context\n");
        return;
    }
    glViewport(0, 0, width, height);
    setPixelProjection();
}

GlContext::~GlContext() = default;

bool GlContext::makeCurrent() const {
    return ok() && context_->makeCurrent();
}

bool GlContext::release() const {
    return ok() && context_->release();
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
    // Byte alignment, so each row lands packed straight after the last, filling exactly the w*h
    // entries of out.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

Rgba GlContext::pixel(int x, int y) const {
    return readPixels(x, y, 1, 1)[0];
}

}  // namespace vosk::test
