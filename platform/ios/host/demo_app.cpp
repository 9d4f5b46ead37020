#include "platform/ios/host/demo_app.h"

#include "engine/app/splash_view.h"
#include "engine/render/gl_canvas.h"
#include "platform/ios/host/picture_view.h"

namespace vosk {

namespace {
// The title picture the game opens with, and the picture that stands where the menu will be.
constexpr res::Id kTitlePicture(1, 0);
constexpr res::Id kMenuPicture(1, 1);
}  // namespace

App* DemoApp::create(EventQueue* queue, GLCanvas* canvas) {
    return new DemoApp(queue, canvas);
}

void DemoApp::createFirstViews(ViewStack& stack) {
    loadConfig();
    stack.push(std::make_unique<PictureView>(Rect<float>(0, 0, canvas_->width(), canvas_->height()),
                                             kMenuPicture));
    // The title fades in over black, holds, fades out and pops itself, uncovering the menu.
    const Function<void()> none;
    stack.push(std::make_unique<SplashView>(kTitlePicture, Rgba(0, 0, 0, 255), none, 0.5f, none,
                                            2.0f, none, 0.5f, none));
    // From the next frame on the display refresh drives the frames.
    if (useDisplayLink_)
        handOverRequested_ = true;
}

}  // namespace vosk
