#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "platform/ios/iphone_gl_canvas.h"

namespace vosk {

// The canvas of a desktop window. The game draws into a screen of the device's upright pixel
// size, as on the device; presenting turns that screen the way the player holds it onto the
// window, so a landscape game shows in a landscape window.
namespace detail {
// Destroyed after the canvas base, so the window outlives the GL surface on it.
struct OwnedWindow {
    SDL_Window* window;
    ~OwnedWindow();
};
}  // namespace detail

class WindowGLCanvas : private detail::OwnedWindow, public IPhoneGLCanvas {
  public:
    // A window over an X11 EGL surface for a screen of width x height pixels; empty (with an
    // ERROR line) when there is no display to open one on. SDL's video must be initialised.
    static std::unique_ptr<WindowGLCanvas> create(const std::string& title, int width, int height,
                                                  int displayType, int orientation);
    ~WindowGLCanvas() override;

    SDL_Window* sdlWindow() const { return window; }

  protected:
    void updateFrame() override;
    void showFrame() override;

  private:
    WindowGLCanvas(std::unique_ptr<EglContext> context, SDL_Window* window, int width, int height,
                   int displayType, int orientation);

    int screenWidth_;
    int screenHeight_;
    // The screen: a texture of power-of-two size whose bottom left screenWidth_ x
    // screenHeight_ texels the frame is drawn into.
    int textureWidth_ = 1;
    int textureHeight_ = 1;
    GLuint screenTexture_ = 0;
    GLuint screenFramebuffer_ = 0;
};

}  // namespace vosk
