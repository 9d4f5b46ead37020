#include "platform/ios/host/demo_app.h"

#include "engine/render/gl_canvas.h"
#include "platform/ios/host/picture_view.h"

namespace vosk {

namespace {
// The title picture the game opens with.
constexpr res::Id kTitlePicture(1, 0);
}  // namespace

App* DemoApp::create(EventQueue* queue, GLCanvas* canvas) {
    return new DemoApp(queue, canvas);
}

void DemoApp::createFirstViews(ViewStack& stack) {
    loadConfig();
    stack.push(std::make_unique<PictureView>(Rect<float>(0, 0, canvas_->width(), canvas_->height()),
                                             kTitlePicture));
    // From the next frame on the display refresh drives the frames.
    if (useDisplayLink_)
        handOverRequested_ = true;
}

}  // namespace vosk
