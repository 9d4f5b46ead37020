#include "platform/ios/iphone_gl_canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/blend_mode.h"
#include "engine/render/draw_element.h"
#include "engine/render/engine.h"
#include "engine/render/frame_allocator.h"
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

const Rgba kBlack(0, 0, 0, 255);
const Rgba kRed(255, 0, 0, 255);
const Rgba kBlue(0, 0, 255, 255);
const Rgba kGreen(0, 255, 0, 255);

Rgba pixelAt(int x, int y) {
    Rgba p;
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}

void clearBlack() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Draws opaque quads {x, y, w, h, colour} in logical coordinates through the engine.
struct Quad {
    float x, y, w, h;
    Rgba c;
};
void draw(vre::Engine& engine, const GLCanvas& canvas, std::initializer_list<Quad> quads) {
    vre::FrameAllocator::instance().reset();
    engine.setViewport(Rect<float>(0, 0, canvas.width(), canvas.height()));
    vre::Context* ctx = engine.getContext(vre::colorQuadsContextDesc(vre::BlendMode::opaque()));
    for (const Quad& q : quads) {
        engine.addElement(std::make_unique<vre::ColorQuadElement>(
            ctx, q.c, Transform{q.w, 0, q.x + q.w / 2, 0, q.h, q.y + q.h / 2}));
    }
    engine.flush();
}

TEST(IPhoneGLCanvasTest, HeadlessCanvasSizesItselfByOrientation) {
    auto canvas = IPhoneGLCanvas::createHeadless(32, 48, 0, 1);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->viewport(), Rect<int>(0, 0, 32, 48));
    EXPECT_EQ(canvas->size(), Vec2<float>(48, 32));
    EXPECT_EQ(canvas->textureBufferTexture(), 0u);
    canvas->setOrientation(2);
    EXPECT_EQ(canvas->size(), Vec2<float>(32, 48));
    canvas->setOrientationAndStatusBar(3, false);
    EXPECT_EQ(canvas->size(), Vec2<float>(48, 32));
    EXPECT_FALSE(canvas->statusBarVisible());
    canvas->setStatusBarVisible(true);
    EXPECT_TRUE(canvas->statusBarVisible());
    canvas->setMultipleTouchEnabled(true);
    EXPECT_TRUE(canvas->multipleTouchEnabled());
    canvas->setIdleTimerEnabled(false);
    EXPECT_FALSE(canvas->isIdleTimerEnabled());
    canvas->showLoadingIndicator();
    EXPECT_TRUE(canvas->loadingIndicatorShown());
    canvas->hideLoadingIndicator();
    EXPECT_FALSE(canvas->loadingIndicatorShown());
}

TEST(IPhoneGLCanvasTest, LogicalCornersLandWhereTheOrientationPutsThem) {
    // A 32 x 48 surface held upright; a red square at the logical bottom left, blue at the
    // logical top right.
    struct Case {
        int orientation;
        int redX, redY, blueX, blueY;  // device pixels
    };
    const Case cases[] = {
        {0, 1, 1, 30, 46}, {1, 1, 46, 30, 1}, {2, 30, 46, 1, 1}, {3, 30, 1, 1, 46}};
    auto canvas = IPhoneGLCanvas::createHeadless(32, 48, 0, 0);
    ASSERT_NE(canvas, nullptr);
    vre::Engine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        canvas->setOrientation(c.orientation);
        clearBlack();
        const float W = canvas->width(), H = canvas->height();
        draw(engine, *canvas, {{0, 0, 4, 4, kRed}, {W - 4, H - 4, 4, 4, kBlue}});
        EXPECT_EQ(pixelAt(c.redX, c.redY), kRed);
        EXPECT_EQ(pixelAt(c.blueX, c.blueY), kBlue);
        EXPECT_EQ(pixelAt(16, 24), kBlack);
        canvas->present();
    }
}

TEST(IPhoneGLCanvasTest, TwoPassFrameThroughTheOffscreenTexture) {
    // The high-resolution screen: 640 x 960 pixels upright, 960 x 640 logical in orientation 1.
    vosk::test::LogCapture log;
    auto canvas = IPhoneGLCanvas::createHeadless(640, 960, 1, 1);
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(log.messages().empty());
    EXPECT_NE(canvas->textureBufferTexture(), 0u);
    EXPECT_EQ(canvas->size(), Vec2<float>(960, 640));
    vre::Engine engine;

    // Offscreen pass: half scale into the 512 x 512 texture.
    const Rect<int> screen = canvas->viewport();
    canvas->bindTextureBuffer();
    canvas->setProjection();
    canvas->applyOrientation();
    canvas->setViewport(Rect<int>(0, -480, 640, 960));
    clearBlack();
    draw(engine, *canvas, {{10, 10, 40, 20, kRed}, {100, 100, 40, 40, kBlue}});
    // The texture holds logical (x, y) at texel (y, 480 - x).
    EXPECT_EQ(pixelAt(20, 450), kRed);
    EXPECT_EQ(pixelAt(120, 360), kBlue);
    // Presenting the offscreen pass only finishes the texture; the frame is shown once.
    canvas->present();
    EXPECT_EQ(canvas->presentCount(), 0);

    // Screen pass: the picture stretched by two, then more drawing over it.
    canvas->bindFramebuffer();
    canvas->setViewport(screen);
    clearBlack();
    canvas->drawTextureBuffer();
    draw(engine, *canvas, {{900, 600, 20, 20, kGreen}});
    // Logical (X, Y) on screen is device pixel (Y, 960 - X).
    auto screenPixel = [](float X, float Y) {
        return pixelAt(static_cast<int>(Y), static_cast<int>(960 - X));
    };
    EXPECT_EQ(screenPixel(60, 40), kRed);     // offscreen (30, 20)
    EXPECT_EQ(screenPixel(22, 22), kRed);     // offscreen (11, 11)
    EXPECT_EQ(screenPixel(240, 240), kBlue);  // offscreen (120, 120)
    EXPECT_EQ(screenPixel(110, 40), kBlack);  // offscreen (55, 20): right of the red quad
    EXPECT_EQ(screenPixel(500, 300), kBlack);
    EXPECT_EQ(screenPixel(910, 610), kGreen);
    canvas->present();
    EXPECT_EQ(canvas->presentCount(), 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(IPhoneGLCanvasTest, SharedContextSeesTheCanvasTextures) {
    auto canvas = IPhoneGLCanvas::createHeadless(8, 8, 0, 0);
    ASSERT_NE(canvas, nullptr);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    {
        std::unique_ptr<SharedContext> shared = canvas->createSharedContext();
        ASSERT_NE(shared, nullptr);
        EXPECT_FALSE(canvas->context().isCurrent());
        EXPECT_TRUE(glIsTexture(name));
    }
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    canvas->makeCurrent();
    EXPECT_TRUE(canvas->context().isCurrent());
    glDeleteTextures(1, &name);
}

// The idle timer drives the desktop's screensaver: the hook hears the flag when it is set up
// and at every change.
TEST(IPhoneGLCanvasTest, IdleTimerHookHearsTheFlag) {
    auto canvas = IPhoneGLCanvas::createHeadless(32, 48, 0, 1);
    ASSERT_NE(canvas, nullptr);
    std::vector<bool> heard;
    canvas->setIdleTimerHook([&](bool enabled) { heard.push_back(enabled); });
    canvas->setIdleTimerEnabled(false);
    canvas->setIdleTimerEnabled(true);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

// While shown, the loading indicator is drawn over each presented frame: a dark panel in the
// middle with a bright lead spoke that moves on from frame to frame; the rest of the frame is
// left as the game drew it, and hiding it leaves frames alone.
TEST(IPhoneGLCanvasTest, LoadingIndicatorIsDrawnOverFramesWhileShown) {
    auto canvas = IPhoneGLCanvas::createHeadless(320, 480, 0, 1);
    ASSERT_NE(canvas, nullptr);
    const Rgba kGrey(128, 128, 128, 255);
    // Logical (X, Y) is device pixel (Y, 480 - X).
    auto logical = [](int X, int Y) { return pixelAt(Y, 480 - X); };
    auto frame = [&] {
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        canvas->present();
    };
    frame();
    EXPECT_EQ(logical(240, 160 + 20), kGrey) << "no indicator before it is shown";
    canvas->showLoadingIndicator();
    frame();
    // The lead spoke points up from the middle (240, 160); the panel darkens the corners.
    const Rgba lead = logical(240, 160 + 20);
    EXPECT_GT(lead.r, 200) << "the lead spoke is white";
    const Rgba panel = logical(240 - 36, 160 - 36);
    EXPECT_LT(panel.r, 80) << "the panel darkens the game's picture";
    EXPECT_EQ(logical(20, 20), kGrey) << "outside the panel the game's picture stays";
    frame();
    EXPECT_LT(logical(240, 160 + 20).r, lead.r) << "the next frame's lead spoke has moved on";
    canvas->hideLoadingIndicator();
    frame();
    EXPECT_EQ(logical(240, 160 + 20), kGrey);
    EXPECT_EQ(logical(240 - 36, 160 - 36), kGrey);
}

}  // namespace
}  // namespace vosk
