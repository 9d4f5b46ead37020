#include <gtest/gtest.h>

#include "engine/render/quads_index_buffer.h"
#include "engine/render/render_test_fixture.h"

namespace vosk::vre {
namespace {

using RenderPixelsTest = test::RenderTest;

const Rgba kBlack(0, 0, 0, 255);

void clear() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

TEST_F(RenderPixelsTest, ColouredQuadsBlendInPaintersOrder) {
    clear();
    engine_.addElement(quad(quads(), 8, 8, 16, 16, Rgba(255, 0, 0, 255)));
    engine_.addElement(quad(quads(), 40, 8, 16, 16, Rgba(0, 0, 255, 255)));
    // Half-transparent green over the red quad's right half and the background.
    engine_.addElement(quad(quads(BlendMode::alphaBlend()), 16, 8, 16, 16, Rgba(0, 255, 0, 128)));
    // Opaque white over the blue one's bottom half, after the blended batch.
    engine_.addElement(quad(quads(), 40, 8, 16, 8, Rgba(255, 255, 255, 255)));
    engine_.flush();
    EXPECT_EQ(engine_.stats().drawCalls, 3u);

    EXPECT_EQ(gl_.pixel(10, 12), Rgba(255, 0, 0, 255));
    Rgba mixed = gl_.pixel(20, 12);
    EXPECT_NEAR(mixed.r, 127, 2);
    EXPECT_NEAR(mixed.g, 128, 2);
    Rgba overBlack = gl_.pixel(28, 12);
    EXPECT_EQ(overBlack.r, 0);
    EXPECT_NEAR(overBlack.g, 128, 2);
    EXPECT_EQ(gl_.pixel(48, 20), Rgba(0, 0, 255, 255));
    EXPECT_EQ(gl_.pixel(48, 10), Rgba(255, 255, 255, 255));
    EXPECT_EQ(gl_.pixel(4, 40), kBlack);
}

TEST_F(RenderPixelsTest, PolylinesAndQuadsShareOneFlush) {
    clear();
    engine_.addElement(quad(quads(), 0, 0, 8, 8, Rgba(255, 255, 0, 255)));
    std::vector<Vec2<float>> square = {
        {20.5f, 20.5f}, {20.5f, 40.5f}, {40.5f, 40.5f}, {40.5f, 20.5f}};
    engine_.addElement(
        std::make_unique<PolylineElement>(Rgba(0, 255, 255, 255), square, true, lines()));
    std::vector<Vec2<float>> open = {{50.5f, 2.5f}, {50.5f, 60.5f}};
    engine_.addElement(
        std::make_unique<PolylineElement>(Rgba(255, 0, 255, 255), open, false, lines()));
    engine_.addElement(quad(quads(), 56, 0, 8, 8, Rgba(255, 255, 0, 255)));
    engine_.flush();
    EXPECT_EQ(engine_.stats().batches, 3u);
    EXPECT_EQ(engine_.stats().drawCalls, 3u);

    const Rgba cyan(0, 255, 255, 255);
    EXPECT_EQ(gl_.pixel(20, 30), cyan);  // left side
    EXPECT_EQ(gl_.pixel(30, 40), cyan);  // top side
    EXPECT_EQ(gl_.pixel(40, 30), cyan);  // right side
    EXPECT_EQ(gl_.pixel(30, 20), cyan);  // bottom side, closing the outline
    EXPECT_EQ(gl_.pixel(30, 30), kBlack);
    EXPECT_EQ(gl_.pixel(50, 30), Rgba(255, 0, 255, 255));
    EXPECT_EQ(gl_.pixel(4, 4), Rgba(255, 255, 0, 255));
    EXPECT_EQ(gl_.pixel(60, 4), Rgba(255, 255, 0, 255));

    // The next frame starts its buffers from zero and draws the same again.
    FrameAllocator::instance().reset();
    clear();
    engine_.setViewport(Rect<float>(0, 0, 64, 64));
    engine_.addElement(
        std::make_unique<PolylineElement>(Rgba(0, 255, 255, 255), square, true, lines()));
    engine_.flush();
    EXPECT_EQ(gl_.pixel(30, 20), cyan);
    EXPECT_EQ(gl_.pixel(4, 4), kBlack);
}

TEST_F(RenderPixelsTest, QuadsPastTheIndexLimitAreDrawnAfterTheRestInOrder) {
    clear();
    const Rgba red(255, 0, 0, 255);
    const Rgba green(0, 255, 0, 255);
    for (unsigned i = 0; i < QuadsIndexBuffer::kMaxQuads; ++i)
        engine_.addElement(quad(quads(), 0, 0, 16, 16, red));
    // The first quad past the limit, in the same batch, over the red ones.
    engine_.addElement(quad(quads(), 0, 0, 8, 8, green));
    engine_.flush();
    EXPECT_EQ(engine_.stats().quadLimitFlushes, 1u);
    EXPECT_EQ(gl_.pixel(4, 4), green);
    EXPECT_EQ(gl_.pixel(12, 12), red);
}

}  // namespace
}  // namespace vosk::vre
