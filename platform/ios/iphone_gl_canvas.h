#pragma once

#include <GLES/gl.h>

#include <atomic>
#include <functional>
#include <memory>

#include "engine/render/gl_canvas.h"
#include "platform/ios/egl/egl_display.h"

namespace vosk {

// The platform's canvas over an EGL context and the surface it draws into: the screen is
// framebuffer 0 of that surface (a pbuffer when headless, a window's surface otherwise).
// On high-resolution and tablet displays it also owns the offscreen framebuffer: a 512 x 512
// RGB texture with its own renderbuffer.
class IPhoneGLCanvas : public GLCanvas {
  public:
    static constexpr int kTextureBufferSize = 512;

    // Takes the context over and makes it current. displayType: 0 normal, 1 high-resolution,
    // 2 tablet; 1 and 2 get the offscreen framebuffer. The viewport becomes the surface.
    IPhoneGLCanvas(std::unique_ptr<EglContext> context, int displayType, int orientation,
                   bool statusBarVisible, bool multipleTouchEnabled);
    ~IPhoneGLCanvas() override;

    // A canvas over a pbuffer of width x height pixels (the screen held upright) on Mesa's
    // surfaceless platform; empty, with an ERROR line, when no such context can be made.
    static std::unique_ptr<IPhoneGLCanvas> createHeadless(int width, int height, int displayType,
                                                          int orientation);

    void present() override;
    // Drawn over every frame presented, under the loading indicator: the movie stage registers
    // itself here when the program links the movie player. Null: nothing.
    static inline void (*drawOverFrame)(IPhoneGLCanvas& canvas) = nullptr;
    void makeCurrent() override;
    void releaseCurrent() override;
    std::unique_ptr<SharedContext> createSharedContext() override;
    bool isIdleTimerEnabled() override { return idleTimerEnabled_; }
    // The idle timer is the desktop's screensaver: the hook turns it on or off.
    void setIdleTimerEnabled(bool enabled) override;
    // Called with the flag now and at every change; null for none.
    void setIdleTimerHook(std::function<void(bool)> hook);
    // While shown, every frame presented carries the loading indicator over the game's picture.
    void showLoadingIndicator() override { loadingIndicatorShown_ = true; }
    void hideLoadingIndicator() override { loadingIndicatorShown_ = false; }
    void setViewport(const Rect<int>& viewport) override;
    void setOrientation(int orientation) override;
    void setStatusBarVisible(bool visible) override;
    void setOrientationAndStatusBar(int orientation, bool visible) override;
    void setMultipleTouchEnabled(bool enabled) override;
    void bindFramebuffer() override;
    void bindTextureBuffer() override;
    void drawTextureBuffer() override;

    int displayType() const { return displayType_; }
    // Frames shown so far: presents made while the offscreen target is bound do not count.
    int presentCount() const { return presents_; }
    bool loadingIndicatorShown() const { return loadingIndicatorShown_; }
    GLuint textureBufferTexture() const { return texture_; }
    const EglContext& context() const { return *context_; }

  protected:
    // The viewport from the surface's pixel size; a windowed canvas also resizes here.
    virtual void updateFrame();
    // Puts the finished screen in front: swaps the surface's buffers.
    virtual void showFrame();
    // The framebuffer that stands for the screen: 0, the surface, unless a subclass draws
    // the screen elsewhere first.
    void setScreenFramebuffer(GLuint framebuffer, GLuint renderbuffer);
    EglContext& eglContext() { return *context_; }

  private:
    // After a change of orientation or status bar.
    void relayout();
    void createTextureBuffer();
    void destroyTextureBuffer();

    std::unique_ptr<EglContext> context_;
    int displayType_;
    bool idleTimerEnabled_ = true;
    std::function<void(bool)> idleTimerHook_;
    std::atomic<bool> loadingIndicatorShown_{false};
    // Frames the indicator was drawn on: its spokes turn one step a frame.
    int spinnerSteps_ = 0;
    GLuint texture_ = 0;
    GLuint textureRenderbuffer_ = 0;
    GLuint textureFramebuffer_ = 0;
    GLuint screenFramebuffer_ = 0;
    GLuint screenRenderbuffer_ = 0;
    bool textureBufferBound_ = false;
    std::atomic<int> presents_{0};
};

}  // namespace vosk
