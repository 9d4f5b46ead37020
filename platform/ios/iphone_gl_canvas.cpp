#include "platform/ios/iphone_gl_canvas.h"

#include <cstdint>
#include <utility>

#include "engine/core/display_type.h"
#include "engine/core/log_message.h"
#include "engine/render/gl.h"
#include "platform/ios/loading_spinner.h"

namespace vosk {

namespace gl = vre::gl;

namespace {

class EglSharedContext : public SharedContext {
  public:
    explicit EglSharedContext(std::unique_ptr<EglContext> context) : context_(std::move(context)) {}

  private:
    std::unique_ptr<EglContext> context_;
};

}  // namespace

IPhoneGLCanvas::IPhoneGLCanvas(std::unique_ptr<EglContext> context, int displayType,
                               int orientation, bool statusBarVisible, bool multipleTouchEnabled)
    : GLCanvas(0, 0, orientation, statusBarVisible, multipleTouchEnabled),
      context_(std::move(context)),
      displayType_(displayType) {
    context_->makeCurrent();
    if (displayType_ != kNormalDisplay)
        createTextureBuffer();
    updateFrame();
}

void IPhoneGLCanvas::releaseCurrent() {
    context_->release();
}

IPhoneGLCanvas::~IPhoneGLCanvas() {
    if (displayType_ != kNormalDisplay && context_->makeCurrent())
        destroyTextureBuffer();
}

std::unique_ptr<IPhoneGLCanvas> IPhoneGLCanvas::createHeadless(int width, int height,
                                                               int displayType, int orientation) {
    std::unique_ptr<EglContext> context =
        EglContext::withPbuffer(EglDisplay::surfaceless(), width, height);
    if (!context || !context->makeCurrent()) {
        LogMessage(LOG_ERROR) << "Could not make a headless GL canvas";
        return nullptr;
    }
    if (displayType != kNormalDisplay && !context->display().framebuffer().complete()) {
        LogMessage(LOG_ERROR) << "No framebuffer objects for the offscreen texture";
        return nullptr;
    }
    return std::make_unique<IPhoneGLCanvas>(std::move(context), displayType, orientation, true,
                                            true);
}

void IPhoneGLCanvas::updateFrame() {
    EGLint w = 0, h = 0;
    const EGLDisplay d = context_->display().handle();
    eglQuerySurface(d, context_->surface(), EGL_WIDTH, &w);
    eglQuerySurface(d, context_->surface(), EGL_HEIGHT, &h);
    setViewport(Rect<int>(0, 0, w, h));
}

void IPhoneGLCanvas::present() {
    // The offscreen pass of a two-pass frame presents too; on the device that only finishes
    // the texture. Swapping here would show the half-drawn frame, so one swap per frame.
    if (textureBufferBound_) {
        glFlush();
        return;
    }
    // A movie plays over the game's picture, the loading indicator over both.
    if (drawOverFrame != nullptr)
        drawOverFrame(*this);
    if (loadingIndicatorShown_) {
        drawLoadingSpinner(*this, spinnerSteps_++);
    }
    showFrame();
    ++presents_;
}

void IPhoneGLCanvas::setIdleTimerEnabled(bool enabled) {
    idleTimerEnabled_ = enabled;
    if (idleTimerHook_)
        idleTimerHook_(enabled);
}

void IPhoneGLCanvas::setIdleTimerHook(std::function<void(bool)> hook) {
    idleTimerHook_ = std::move(hook);
    if (idleTimerHook_)
        idleTimerHook_(idleTimerEnabled_);
}

void IPhoneGLCanvas::showFrame() {
    context_->swapBuffers();
}

void IPhoneGLCanvas::setScreenFramebuffer(GLuint framebuffer, GLuint renderbuffer) {
    screenFramebuffer_ = framebuffer;
    screenRenderbuffer_ = renderbuffer;
}

void IPhoneGLCanvas::makeCurrent() {
    context_->makeCurrent();
}

std::unique_ptr<SharedContext> IPhoneGLCanvas::createSharedContext() {
    // A surface of its own keeps this working where contexts without one are not supported.
    std::unique_ptr<EglContext> shared =
        EglContext::withPbuffer(context_->displayShared(), 1, 1, context_->handle());
    if (!shared || !shared->makeCurrent())
        return nullptr;
    return std::make_unique<EglSharedContext>(std::move(shared));
}

void IPhoneGLCanvas::setViewport(const Rect<int>& viewport) {
    GLCanvas::setViewport(viewport);
    sizeFromViewport();
    setProjection();
    applyOrientation();
}

void IPhoneGLCanvas::relayout() {
    updateFrame();
    sizeFromViewport();
    setProjection();
    applyOrientation();
}

void IPhoneGLCanvas::setOrientation(int orientation) {
    if (orientation == orientation_)
        return;
    orientation_ = orientation;
    relayout();
}

void IPhoneGLCanvas::setStatusBarVisible(bool visible) {
    if (visible == statusBarVisible_)
        return;
    statusBarVisible_ = visible;
    relayout();
}

void IPhoneGLCanvas::setOrientationAndStatusBar(int orientation, bool visible) {
    if (orientation == orientation_ && visible == statusBarVisible_)
        return;
    orientation_ = orientation;
    statusBarVisible_ = visible;
    relayout();
}

void IPhoneGLCanvas::setMultipleTouchEnabled(bool enabled) {
    if (enabled != multipleTouchEnabled_)
        multipleTouchEnabled_ = enabled;
}

void IPhoneGLCanvas::bindFramebuffer() {
    const GlFramebufferFunctions& fbo = context_->display().framebuffer();
    if (!fbo.complete())
        return;
    fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, screenFramebuffer_);
    fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, screenRenderbuffer_);
    textureBufferBound_ = false;
}

void IPhoneGLCanvas::bindTextureBuffer() {
    const GlFramebufferFunctions& fbo = context_->display().framebuffer();
    if (!fbo.complete())
        return;
    fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, textureFramebuffer_);
    fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, textureRenderbuffer_);
    textureBufferBound_ = true;
}

void IPhoneGLCanvas::createTextureBuffer() {
    const GlFramebufferFunctions& fbo = context_->display().framebuffer();
    if (!fbo.complete())
        return;
    fbo.genRenderbuffers(1, &textureRenderbuffer_);
    fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, textureRenderbuffer_);
    fbo.renderbufferStorage(GL_RENDERBUFFER_OES, GL_RGBA8_OES, kTextureBufferSize,
                            kTextureBufferSize);
    fbo.genFramebuffers(1, &textureFramebuffer_);
    fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, textureFramebuffer_);
    fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                textureRenderbuffer_);

    const GLint filter = displayType_ == kTabletDisplay ? GL_LINEAR : GL_NEAREST;
    gl::genTextures(1, &texture_);
    gl::bindTexture(GL_TEXTURE_2D, texture_);
    gl::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::texImage2D(GL_TEXTURE_2D, 0, GL_RGB, kTextureBufferSize, kTextureBufferSize, 0, GL_RGB,
                   GL_UNSIGNED_BYTE, nullptr);
    // The texture takes the renderbuffer's place as the colour attachment.
    fbo.framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture_,
                             0);
    const GLenum status = fbo.checkFramebufferStatus(GL_FRAMEBUFFER_OES);
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
        LogMessage(LOG_ERROR) << "failed to make complete framebuffer object " << std::hex
                              << status;
    }
    bindFramebuffer();
}

void IPhoneGLCanvas::destroyTextureBuffer() {
    const GlFramebufferFunctions& fbo = context_->display().framebuffer();
    if (texture_)
        gl::deleteTextures(1, &texture_);
    if (fbo.complete()) {
        if (textureRenderbuffer_)
            fbo.deleteRenderbuffers(1, &textureRenderbuffer_);
        if (textureFramebuffer_)
            fbo.deleteFramebuffers(1, &textureFramebuffer_);
    }
    texture_ = textureRenderbuffer_ = textureFramebuffer_ = 0;
}

void IPhoneGLCanvas::drawTextureBuffer() {
    const bool tablet = displayType_ == kTabletDisplay;
    // The texel rectangle the offscreen pass fills, stretched over the screen with a quarter
    // turn.
    const float w = tablet ? 1024.0f : 960.0f;
    const float h = tablet ? 768.0f : 640.0f;
    const int16_t s = tablet ? 384 : 320;
    const int16_t t = tablet ? 512 : 480;
    const GLfloat positions[8] = {0, 0, 0, h, w, h, w, 0};
    const GLshort texels[8] = {0, t, s, t, s, 0, 0, 0};
    static const GLubyte indices[6] = {0, 1, 2, 0, 2, 3};

    gl::disable(GL_DEPTH_TEST);
    gl::disable(GL_BLEND);
    gl::bindBuffer(GL_ARRAY_BUFFER, 0);
    gl::bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Unit 0 draws it whatever unit the last flush left selected.
    gl::activeTexture(GL_TEXTURE0);
    gl::clientActiveTexture(GL_TEXTURE0);
    gl::enable(GL_TEXTURE_2D);
    gl::matrixMode(GL_TEXTURE);
    gl::loadIdentity();
    gl::scalef(1.0f / kTextureBufferSize, 1.0f / kTextureBufferSize, 1.0f);
    gl::matrixMode(GL_MODELVIEW);
    gl::texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Bound before its parameters, so that they reach this texture and not the last one bound.
    gl::bindTexture(GL_TEXTURE_2D, texture_);
    const GLint filter = tablet ? GL_LINEAR : GL_NEAREST;
    gl::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::enableClientState(GL_VERTEX_ARRAY);
    gl::enableClientState(GL_TEXTURE_COORD_ARRAY);
    gl::disableClientState(GL_COLOR_ARRAY);
    gl::disableClientState(GL_NORMAL_ARRAY);
    gl::disableClientState(GL_POINT_SIZE_ARRAY_OES);
    gl::vertexPointer(2, GL_FLOAT, 0, positions);
    gl::texCoordPointer(2, GL_SHORT, 0, texels);
    gl::drawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, indices);
    gl::disable(GL_TEXTURE_2D);
}

}  // namespace vosk
