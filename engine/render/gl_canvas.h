#pragma once

#include <memory>
#include <vector>

#include "engine/core/rect.h"
#include "engine/core/vec2.h"
#include "engine/render/clip_target.h"

namespace vosk {

// A second GL context sharing the canvas's objects; destroying it releases the context.
class SharedContext {
  public:
    virtual ~SharedContext() = default;
};

// The engine's GL surface: viewport, orientation projection and a stack of scissor clips.
// Everything that reaches the operating system is left to the platform's subclass.
// Logical coordinates have their origin at the bottom left of what the user sees, y up.
class GLCanvas : public vre::ClipTarget {
  public:
    // Orientations: quarter turns of the picture, from the screen held upright with the button
    // at the bottom.
    static constexpr int kPortrait = 0;
    static constexpr int kLandscapeRight = 1;
    static constexpr int kUpsideDown = 2;
    static constexpr int kLandscapeLeft = 3;

    GLCanvas(float width, float height, int orientation, bool statusBarVisible,
             bool multipleTouchEnabled);
    ~GLCanvas() override;

    virtual void present() = 0;
    virtual void makeCurrent() = 0;
    // Lets go of the context on the calling thread, so another thread can make it current.
    virtual void releaseCurrent() {}
    virtual std::unique_ptr<SharedContext> createSharedContext() = 0;
    virtual bool isIdleTimerEnabled() = 0;
    virtual void setIdleTimerEnabled(bool enabled) = 0;
    virtual void showLoadingIndicator() = 0;
    virtual void hideLoadingIndicator() = 0;
    virtual void setViewport(const Rect<int>& viewport);
    virtual void setOrientation(int orientation) = 0;
    virtual void setStatusBarVisible(bool visible) = 0;
    virtual void setOrientationAndStatusBar(int orientation, bool visible) = 0;
    virtual void setMultipleTouchEnabled(bool enabled) = 0;
    virtual void bindFramebuffer() = 0;
    virtual void bindTextureBuffer() = 0;
    virtual void drawTextureBuffer() = 0;
    virtual Rect<int> viewport() const { return viewport_; }

    // The orthographic projection for size_ and the orientation; leaves GL_MODELVIEW selected.
    void setProjection();
    // The model-view rotation for the orientation.
    void applyOrientation();
    // Intersects r with the current clip and scissors to the result.
    void pushClip(const Rect<float>& r) override;
    void popClip() override;
    // Sends the top clip to glScissor; the stack must not be empty.
    void applyScissor();

    const Vec2<float>& size() const { return size_; }
    float width() const { return size_.x; }
    float height() const { return size_.y; }
    int orientation() const { return orientation_; }
    bool statusBarVisible() const { return statusBarVisible_; }
    bool multipleTouchEnabled() const { return multipleTouchEnabled_; }
    const std::vector<Rect<float>>& clipStack() const { return clipStack_; }

    // Scissor box (x, y, w, h) in device pixels for a logical clip, by orientation; false for
    // an orientation outside 0..3.
    static bool scissorBox(const Rect<float>& clip, const Vec2<float>& size, int orientation,
                           int out[4]);

  protected:
    // size_ from the viewport as the user sees it: swapped for orientations 1 and 3.
    void sizeFromViewport();

    Rect<int> viewport_;
    Vec2<float> size_;
    int orientation_;
    bool statusBarVisible_;
    bool multipleTouchEnabled_;
    std::vector<Rect<float>> clipStack_;
};

}  // namespace vosk
