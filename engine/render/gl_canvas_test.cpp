/*
 * Tests GLCanvas through a minimal subclass whose setViewport runs the whole sequence in order:
 * viewport, size from viewport, projection, then rotation. Most tests record the gl wrapper calls
 * and compare them with expected strings. One test reads back the projection and model-view
 * matrices and transforms a point by hand. The last renders through the engine and samples pixels
 * to check scissor truncation and the order of clipped draws. Each test that touches GL constructs
 * a GlContext first.
 */
#include "engine/render/gl_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/gl.h"
#include "engine/render/render_test_fixture.h"
#include "engine/render/stub_canvas.h"

namespace vosk {
namespace {

using Calls = std::vector<std::string>;

// The canvas operations without an operating system behind them.
class BareCanvas : public test::StubCanvas {
  public:
    // Logical size starts at zero; setViewport derives the real one from the viewport.
    explicit BareCanvas(int orientation) : StubCanvas(0, 0, orientation) {}

    // Calls the steps in the order the recorded sequences expect.
    void setViewport(const Rect<int>& viewport) override {
        GLCanvas::setViewport(viewport);
        sizeFromViewport();
        setProjection();
        applyOrientation();
    }
    // Only stores the value; nothing is projected again.
    void setOrientation(int o) override { orientation_ = o; }
};

// W = 480, H = 320 as the user sees it.
Rect<int> viewportFor(int orientation) {
    // Landscape orientations get the device-shaped 320x480 viewport, which sizeFromViewport turns
    // back into 480x320.
    return (orientation == 1 || orientation == 3) ? Rect<int>(0, 0, 320, 480)
                                                  : Rect<int>(0, 0, 480, 320);
}

TEST(GLCanvasTest, ProjectionRotationAndScissorByOrientation) {
    vosk::test::GlContext gl{8, 8};
    struct Case {
        int orientation;
        const char* ortho;
        const char* rotate;  // null: none
        const char* scissor;
    };
    // Expected box for the clip (10, 20, 100, 50) in each orientation. For example, orientation 2
    // gives x = 480 - 10 - 100 = 370 and y = 320 - 20 - 50 = 250.
    const Case cases[] = {
        {0, "glOrthof(0, 480, 0, 320, -1, 1)", nullptr, "glScissor(10, 20, 100, 50)"},
        {1, "glOrthof(0, 320, -480, 0, -1, 1)", "glRotatef(90, 0, 0, -1)",
         "glScissor(20, 370, 50, 100)"},
        {2, "glOrthof(-480, 0, -320, 0, -1, 1)", "glRotatef(180, 0, 0, -1)",
         "glScissor(370, 250, 100, 50)"},
        {3, "glOrthof(-320, 0, 0, 480, -1, 1)", "glRotatef(270, 0, 0, -1)",
         "glScissor(250, 10, 50, 100)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        BareCanvas canvas(c.orientation);
        // Made after the canvas and before setViewport, so only the viewport sequence is captured.
        vre::gl::Recording rec;
        const Rect<int> vp = viewportFor(c.orientation);
        canvas.setViewport(vp);
        EXPECT_EQ(canvas.viewport(), vp);
        // The size the user sees is 480x320 in every orientation.
        EXPECT_EQ(canvas.size(), Vec2<float>(480, 320));
        Calls expected = {"glViewport(0, 0, " + std::to_string(vp.size.x) + ", " +
                              std::to_string(vp.size.y) + ")",
                          "glMatrixMode(GL_PROJECTION)",
                          "glLoadIdentity()",
                          c.ortho,
                          "glMatrixMode(GL_MODELVIEW)",
                          "glLoadIdentity()"};
        // Portrait expects no rotation call.
        if (c.rotate)
            expected.push_back(c.rotate);
        EXPECT_EQ(rec.calls(), expected);
        rec.clear();
        canvas.pushClip(Rect<float>(10, 20, 100, 50));
        // The first push enables scissoring before it sends the box.
        EXPECT_EQ(rec.calls(), (Calls{"glEnable(GL_SCISSOR_TEST)", c.scissor}));
        rec.clear();
        canvas.popClip();
        // Popping the only clip disables scissoring and sends no box.
        EXPECT_EQ(rec.calls(), (Calls{"glDisable(GL_SCISSOR_TEST)"}));
    }
}

TEST(GLCanvasTest, LogicalPointsLandOnTheDevicePixelsOfTheOrientation) {
    // The composed projection and rotation map (x, y) as the user sees it to the viewport.
    vosk::test::GlContext gl{8, 8};
    const float W = 480, H = 320, x = 100, y = 40;
    // Expected device pixel of (100, 40) in each orientation. For example, orientation 1 gives (y,
    // W - x) = (40, 380).
    const float device[4][2] = {{x, y}, {y, W - x}, {W - x, H - y}, {H - y, x}};
    for (int o = 0; o < 4; ++o) {
        SCOPED_TRACE(o);
        BareCanvas canvas(o);
        canvas.setViewport(viewportFor(o));
        GLfloat p[16], m[16];
        glGetFloatv(GL_PROJECTION_MATRIX, p);
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        // Model-view, then projection, on column-major matrices.
        const float mx = m[0] * x + m[4] * y + m[12], my = m[1] * x + m[5] * y + m[13];
        const float nx = p[0] * mx + p[4] * my + p[12], ny = p[1] * mx + p[5] * my + p[13];
        const Rect<int> vp = viewportFor(o);
        // Normalised coordinates -1..1 map onto 0..viewport size, since the viewport starts at 0.
        EXPECT_NEAR((nx + 1) / 2 * vp.size.x, device[o][0], 1e-3);
        EXPECT_NEAR((ny + 1) / 2 * vp.size.y, device[o][1], 1e-3);
    }
}

TEST(GLCanvasTest, ClipStackIntersects) {
    vosk::test::GlContext gl{8, 8};
    BareCanvas canvas(0);
    canvas.setViewport(Rect<int>(0, 0, 480, 320));
    vre::gl::Recording rec;
    // A first push larger than the canvas clips nowhere.
    canvas.pushClip(Rect<float>(-50, -50, 2000, 2000));
    EXPECT_EQ(canvas.clipStack().back(), Rect<float>(0, 0, 480, 320));
    canvas.pushClip(Rect<float>(0, 0, 100, 100));
    canvas.pushClip(Rect<float>(50, 60, 100, 100));
    // The clips (0, 0, 100, 100) and (50, 60, 100, 100) meet in (50, 60, 50, 40).
    EXPECT_EQ(canvas.clipStack().back(), Rect<float>(50, 60, 50, 40));
    canvas.popClip();
    canvas.popClip();
    canvas.popClip();
    // Each pop sends the new top again, and the last pop disables scissoring instead.
    EXPECT_EQ(rec.calls(), (Calls{"glEnable(GL_SCISSOR_TEST)", "glScissor(0, 0, 480, 320)",
                                  "glScissor(0, 0, 100, 100)", "glScissor(50, 60, 50, 40)",
                                  "glScissor(0, 0, 100, 100)", "glScissor(0, 0, 480, 320)",
                                  "glDisable(GL_SCISSOR_TEST)"}));
    EXPECT_TRUE(canvas.clipStack().empty());
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // Popping an empty stack does nothing.
    rec.clear();
    canvas.popClip();
    EXPECT_TRUE(rec.calls().empty());
}

TEST(GLCanvasTest, EmptyIntersectionKeepsTheOriginWithZeroSize) {
    vosk::test::GlContext gl{8, 8};
    BareCanvas canvas(0);
    canvas.setViewport(Rect<int>(0, 0, 480, 320));
    canvas.pushClip(Rect<float>(0, 0, 100, 100));
    canvas.pushClip(Rect<float>(200, 200, 10, 10));
    // Clamping moves the origin to the second clip's corner before the size is zeroed.
    EXPECT_EQ(canvas.clipStack().back(), Rect<float>(200, 200, 0, 0));
    canvas.popClip();
    // An infinite edge leaves an infinite origin and nothing to draw; the scissor stays defined.
    canvas.pushClip(Rect<float>(INFINITY, 10, 5, 5));
    EXPECT_EQ(canvas.clipStack().back().size, Vec2<float>(0, 0));
    EXPECT_TRUE(std::isinf(canvas.clipStack().back().origin.x));
    canvas.popClip();
    canvas.popClip();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST(GLCanvasTest, FractionalClipTruncatesAfterTheSubtraction) {
    int box[4];
    ASSERT_TRUE(
        GLCanvas::scissorBox(Rect<float>(10.5f, 0, 20.25f, 10), Vec2<float>(480, 320), 2, box));
    // Orientation 2 gives 449.25 truncated to 449 and 320 - 0 - 10 = 310, and the width 20.25
    // truncates to 20.
    EXPECT_EQ(box[0], 449);
    EXPECT_EQ(box[1], 310);
    EXPECT_EQ(box[2], 20);
    EXPECT_EQ(box[3], 10);
    // 4 lies outside 0..3.
    EXPECT_FALSE(GLCanvas::scissorBox(Rect<float>(0, 0, 1, 1), Vec2<float>(480, 320), 4, box));
    // Values beyond int stay defined.
    ASSERT_TRUE(
        GLCanvas::scissorBox(Rect<float>(-1e20f, 0, 1e20f, 1), Vec2<float>(480, 320), 0, box));
    // -1e20 clamps to -2147483520 and the width 1e20 to 2147483520.
    EXPECT_LT(box[0], 0);
    EXPECT_GT(box[2], 0);
}

TEST(GLCanvasTest, UnknownOrientationLeavesIdentityAndSendsNoScissor) {
    vosk::test::GlContext gl{8, 8};
    // Orientation 5 takes the default case in both projection and scissorBox.
    BareCanvas canvas(5);
    vre::gl::Recording rec;
    canvas.setViewport(Rect<int>(0, 0, 480, 320));
    // Neither glOrthof nor glRotatef is sent, so both matrices stay at identity.
    EXPECT_EQ(rec.calls(),
              (Calls{"glViewport(0, 0, 480, 320)", "glMatrixMode(GL_PROJECTION)",
                     "glLoadIdentity()", "glMatrixMode(GL_MODELVIEW)", "glLoadIdentity()"}));
    rec.clear();
    canvas.pushClip(Rect<float>(1, 1, 2, 2));
    // Scissoring is enabled, but scissorBox rejects the orientation, so no box follows.
    EXPECT_EQ(rec.calls(), (Calls{"glEnable(GL_SCISSOR_TEST)"}));
    canvas.popClip();
}

using CanvasPixelsTest = vre::test::RenderTest;

TEST_F(CanvasPixelsTest, ClipBatchesScissorTheDrawInFlushOrder) {
    BareCanvas canvas(0);
    canvas.setViewport(Rect<int>(0, 0, 64, 64));
    // Set before any clip and cleared only after flush, so the clips pushed on the engine reach
    // this canvas while the draws are made.
    engine_.setClipTarget(&canvas);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    engine_.addElement(quad(quads(), 0, 0, 64, 64, Rgba(0, 0, 255, 255)));
    // h 10.75 truncates to 10, so rows 16..25 and columns 8..27 are inside the clip.
    engine_.pushClip(Rect<float>(8, 16, 20, 10.75f));
    engine_.addElement(quad(quads(), 0, 0, 64, 64, Rgba(255, 0, 0, 255)));
    engine_.popClip();
    // Added after popClip, so this quad is not scissored.
    engine_.addElement(quad(quads(), 40, 40, 8, 8, Rgba(0, 255, 0, 255)));
    engine_.flush();
    engine_.setClipTarget(nullptr);
    const Rgba red(255, 0, 0, 255), blue(0, 0, 255, 255);
    EXPECT_EQ(gl_.pixel(8, 16), red);
    EXPECT_EQ(gl_.pixel(27, 25), red);
    EXPECT_EQ(gl_.pixel(28, 20), blue);  // x + w = 28 is outside
    EXPECT_EQ(gl_.pixel(20, 26), blue);  // h 10.75 truncates to 10
    EXPECT_EQ(gl_.pixel(7, 20), blue);
    EXPECT_EQ(gl_.pixel(20, 15), blue);
    EXPECT_EQ(gl_.pixel(44, 44), Rgba(0, 255, 0, 255));  // after the pop, unclipped
    // The last pop left scissoring disabled.
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

}  // namespace
}  // namespace vosk
