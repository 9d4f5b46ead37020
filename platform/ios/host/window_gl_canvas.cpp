/*
 * Opens an SDL window on X11 with an EGL surface and context, then has the game draw into an
 * off-screen texture instead of the window. The create function sets up the display, window,
 * surface and context, and the constructor makes the texture and its framebuffer and hands that
 * framebuffer to the canvas base as the screen. Each showFrame draws the texture onto the window,
 * turned by the orientation, swaps buffers, and leaves the off-screen framebuffer bound again for
 * the next frame.
 */
#include "platform/ios/host/window_gl_canvas.h"

#include <EGL/eglext.h>
#include <SDL2/SDL_syswm.h>

#include <utility>

#include "engine/core/log_message.h"
#include "engine/render/gl.h"
#include "platform/ios/power_of_two.h"

namespace vosk {

namespace gl = vre::gl;

namespace {

// The window shows the screen the way the player holds it.
bool turnedSideways(int orientation) {
    // For these two orientations the window is made with width and height swapped, and showFrame
    // walks the screen along the other axis.
    return orientation == GLCanvas::kLandscapeRight || orientation == GLCanvas::kLandscapeLeft;
}

}  // namespace

std::unique_ptr<WindowGLCanvas> WindowGLCanvas::create(const std::string& title, int width,
                                                       int height, int displayType,
                                                       int orientation) {
    // Every failure in this function logs and returns null, tearing down whatever it made so far.
    std::shared_ptr<EglDisplay> display = EglDisplay::open(
        EGL_PLATFORM_X11_KHR, reinterpret_cast<void*>(EGL_DEFAULT_DISPLAY), EGL_WINDOW_BIT);
    if (!display) {
        LogMessage(LOG_ERROR) << "No X11 display for the game's window";
        return nullptr;
    }
    // The window must use the visual of the GL config, or the surface cannot be made on it.
    EGLint visual = 0;
    // The hint has to be set before SDL_CreateWindow, since SDL reads it when it makes the X11
    // window.
    eglGetConfigAttrib(display->handle(), display->config(), EGL_NATIVE_VISUAL_ID, &visual);
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual).c_str());
    const bool sideways = turnedSideways(orientation);
    // For example, a 480x320 screen held kLandscapeRight gets a window 320 wide and 480 tall.
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         sideways ? height : width, sideways ? width : height, SDL_WINDOW_SHOWN);
    if (!window) {
        LogMessage(LOG_ERROR) << "Could not open the game's window: " << SDL_GetError();
        return nullptr;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // The native X11 window handle is what eglCreateWindowSurface needs, so any other windowing
    // subsystem is refused.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        LogMessage(LOG_ERROR) << "The game's window is not an X11 window";
        SDL_DestroyWindow(window);
        return nullptr;
    }
    EGLSurface surface =
        eglCreateWindowSurface(display->handle(), display->config(),
                               static_cast<EGLNativeWindowType>(info.info.x11.window), nullptr);
    std::unique_ptr<EglContext> context = EglContext::withSurface(display, surface);
    // The context is released before the window it was made on is destroyed.
    if (!context || !context->makeCurrent() || !display->framebuffer().complete()) {
        LogMessage(LOG_ERROR) << "Could not make the GL context of the game's window";
        context.reset();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::unique_ptr<WindowGLCanvas>(
        new WindowGLCanvas(std::move(context), window, width, height, displayType, orientation));
}

WindowGLCanvas::WindowGLCanvas(std::unique_ptr<EglContext> context, SDL_Window* window, int width,
                               int height, int displayType, int orientation)
    : OwnedWindow{window},
      IPhoneGLCanvas(std::move(context), displayType, orientation, false, true),
      screenWidth_(width),
      screenHeight_(height) {
    const GlFramebufferFunctions& fbo = eglContext().display().framebuffer();
    // These sizes are used only to turn screen pixels into texture coordinates in showFrame.
    textureWidth_ = powerOfTwoAtLeast(width);
    textureHeight_ = powerOfTwoAtLeast(height);
    gl::genTextures(1, &screenTexture_);
    gl::bindTexture(GL_TEXTURE_2D, screenTexture_);
    gl::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The null data only allocates the storage; its contents are undefined until the game draws
    // into it.
    gl::texImage2D(GL_TEXTURE_2D, 0, GL_RGB, textureWidth_, textureHeight_, 0, GL_RGB,
                   GL_UNSIGNED_BYTE, nullptr);
    fbo.genFramebuffers(1, &screenFramebuffer_);
    fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, screenFramebuffer_);
    fbo.framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                             screenTexture_, 0);
    const GLenum status = fbo.checkFramebufferStatus(GL_FRAMEBUFFER_OES);
    // A framebuffer that is not complete is only logged; construction goes on.
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
        LogMessage(LOG_ERROR) << "failed to make complete framebuffer object " << std::hex
                              << status;
    }
    // From here on the base canvas treats this framebuffer as the screen, and the viewport covers
    // the screen's size, not the texture's.
    setScreenFramebuffer(screenFramebuffer_, 0);
    bindFramebuffer();
    updateFrame();
}

WindowGLCanvas::~WindowGLCanvas() {
    // The GL names are deleted only if the context can still be made current; otherwise they are
    // left as they are.
    if (eglContext().makeCurrent()) {
        const GlFramebufferFunctions& fbo = eglContext().display().framebuffer();
        fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
        fbo.deleteFramebuffers(1, &screenFramebuffer_);
        gl::deleteTextures(1, &screenTexture_);
    }
}

detail::OwnedWindow::~OwnedWindow() {
    SDL_DestroyWindow(window);
}

void WindowGLCanvas::updateFrame() {
    // Only the lower-left screenWidth_ by screenHeight_ part of the larger texture is drawn into.
    setViewport(Rect<int>(0, 0, screenWidth_, screenHeight_));
}

void WindowGLCanvas::showFrame() {
    EGLint windowWidth = 0, windowHeight = 0;
    const EglContext& context = eglContext();
    // The window's size is read every frame, so the quad always fills the surface at its current
    // size.
    eglQuerySurface(context.display().handle(), context.surface(), EGL_WIDTH, &windowWidth);
    eglQuerySurface(context.display().handle(), context.surface(), EGL_HEIGHT, &windowHeight);

    // The window's corners, bottom left first counter-clockwise, are the logical corners;
    // each shows the screen point the orientation puts it on.
    const float W = static_cast<float>(screenWidth_), H = static_cast<float>(screenHeight_);
    const bool sideways = turnedSideways(orientation());
    // sx and sy are the window's logical extent in screen pixels, swapped when the screen is
    // turned sideways.
    const float sx = sideways ? H : W, sy = sideways ? W : H;
    // Example with W=480, H=320 and kLandscapeRight: sx=320 and sy=480, so window corner (0,0)
    // shows screen point (0,320) and corner (320,480) shows (480,0).
    auto screenPoint = [&](float X, float Y) {
        switch (orientation()) {
            case GLCanvas::kLandscapeRight:
                return Vec2<float>(Y, H - X);
            case GLCanvas::kUpsideDown:
                return Vec2<float>(W - X, H - Y);
            case GLCanvas::kLandscapeLeft:
                return Vec2<float>(W - Y, X);
            default:
                return Vec2<float>(X, Y);
        }
    };
    const Vec2<float> corners[4] = {screenPoint(0, 0), screenPoint(sx, 0), screenPoint(sx, sy),
                                    screenPoint(0, sy)};
    GLfloat texels[8];
    for (int i = 0; i < 4; ++i) {
        // With a 512-wide texture, screen x 480 becomes the texture coordinate 0.9375.
        texels[2 * i] = corners[i].x / static_cast<float>(textureWidth_);
        texels[2 * i + 1] = corners[i].y / static_cast<float>(textureHeight_);
    }
    // The unit square fills the window under the 0..1 orthographic projection set below.
    static const GLfloat positions[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    static const GLubyte indices[6] = {0, 1, 2, 0, 2, 3};

    const GlFramebufferFunctions& fbo = context.display().framebuffer();
    fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
    gl::viewport(0, 0, windowWidth, windowHeight);
    // Scissor is the only disabled state put back afterwards; blend, alpha and depth tests stay
    // off.
    const bool scissor = gl::isEnabled(GL_SCISSOR_TEST);
    gl::disable(GL_SCISSOR_TEST);
    gl::disable(GL_BLEND);
    gl::disable(GL_ALPHA_TEST);
    gl::disable(GL_DEPTH_TEST);
    gl::bindBuffer(GL_ARRAY_BUFFER, 0);
    gl::bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl::activeTexture(GL_TEXTURE1);
    gl::disable(GL_TEXTURE_2D);
    gl::activeTexture(GL_TEXTURE0);
    gl::clientActiveTexture(GL_TEXTURE0);
    gl::enable(GL_TEXTURE_2D);
    gl::bindTexture(GL_TEXTURE_2D, screenTexture_);
    gl::texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl::matrixMode(GL_TEXTURE);
    // The texture, projection and modelview matrices are each pushed so that the game's own
    // matrices come back after the blit.
    glPushMatrix();
    gl::loadIdentity();
    gl::matrixMode(GL_PROJECTION);
    glPushMatrix();
    gl::loadIdentity();
    gl::orthof(0, 1, 0, 1, -1, 1);
    gl::matrixMode(GL_MODELVIEW);
    glPushMatrix();
    gl::loadIdentity();
    gl::enableClientState(GL_VERTEX_ARRAY);
    gl::enableClientState(GL_TEXTURE_COORD_ARRAY);
    gl::disableClientState(GL_COLOR_ARRAY);
    gl::disableClientState(GL_NORMAL_ARRAY);
    gl::vertexPointer(2, GL_FLOAT, 0, positions);
    gl::texCoordPointer(2, GL_FLOAT, 0, texels);
    gl::drawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, indices);
    // The swap shows the quad just drawn into the default framebuffer.
    eglContext().swapBuffers();

    // Back to the screen, as the next frame expects to find it.
    glPopMatrix();
    gl::matrixMode(GL_PROJECTION);
    glPopMatrix();
    gl::matrixMode(GL_TEXTURE);
    glPopMatrix();
    gl::matrixMode(GL_MODELVIEW);
    gl::disable(GL_TEXTURE_2D);
    if (scissor)
        gl::enable(GL_SCISSOR_TEST);
    // Rebinding the off-screen framebuffer and the canvas's viewport gives the next frame the
    // state it was drawn with before.
    bindFramebuffer();
    const Rect<int> screen = viewport();
    gl::viewport(screen.origin.x, screen.origin.y, screen.size.x, screen.size.y);
}

}  // namespace vosk
