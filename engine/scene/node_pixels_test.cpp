#include <gtest/gtest.h>

#include "engine/core/shared_buffer.h"
#include "engine/render/color_quad_drawable.h"
#include "engine/render/render_test_fixture.h"
#include "engine/render/sprite_colour_override.h"
#include "engine/render/texture.h"
#include "engine/scene/image.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "tests/support/pack_test_support.h"

namespace vosk {
namespace {

using res::Id;

const Rgba kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255);
const Rgba kWhite(255, 255, 255, 255), kBlack(0, 0, 0, 255), kYellow(255, 255, 0, 255);
const Rgba kCyan(0, 255, 255, 255);

// Moves its node to a fixed x on the first update.
class MoveTo : public Animator {
  public:
    explicit MoveTo(float x) : Animator(0), x_(x) {}
    void update(Node& node, float) override { node.x = x_; }

  private:
    float x_;
};

std::unique_ptr<Node> quadNode(const Rgba& color, float x, float y, float sx, float sy) {
    auto n = std::make_unique<Node>(std::make_unique<ColorQuadDrawable>(false, color));
    n->x = x;
    n->y = y;
    n->scaleX = sx;
    n->scaleY = sy;
    return n;
}

// A small scene read back from a headless GL context: a picture from a pack loaded through the
// resource manager, colour quads, a hidden parent, an animated node.
class NodePixelsTest : public vre::test::RenderTest {
  protected:
    NodePixelsTest() {
        res::Manager::setTextureMaker(&res::makeTexture);
        tools::PackWriter p;
        // Bottom row first: red, green; then blue, white.
        std::vector<uint8_t> pixels = {255, 0, 0,   255, 0,   255, 0,   255,
                                       0,   0, 255, 255, 255, 255, 255, 255};
        uint16_t page = p.addTexture(1, 2, 2, pixels);
        picture_ = p.addImage(Id(5, page), 0, 0, 2, 2);
        bundle_.writePack("5", p);
        gl_.setPixelProjection();
    }

    void drawFrame(Node& root) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        vre::FrameAllocator::instance().reset();
        engine_.setViewport(Rect<float>(0, 0, 64, 64));
        root.draw(Transform());
        engine_.flush();
    }

    res::packtest::TempBundle bundle_;
    uint16_t picture_ = 0;
};

TEST_F(NodePixelsTest, TreeOfSpritesAndColourQuadsReadsBack) {
    res::Manager manager;
    Image img(Id(5, picture_));
    ASSERT_TRUE(img.texture);

    Node root(0);
    // The picture, 2 x 2 texels at 8 pixels each, centred on (16, 16).
    auto picture = std::make_unique<Node>(1);
    picture->x = 16;
    picture->y = 16;
    picture->scaleX = picture->scaleY = 8;
    Placement sharp;
    sharp.filter = 1;
    sharp.nearest = 1;
    img.apply(*picture, sharp);
    root.addChild(std::move(picture));
    // A yellow bar that an animator moves into place.
    auto bar = quadNode(kYellow, 0, 48, 16, 8);
    bar->addAnimation(std::make_unique<MoveTo>(48));
    root.addChild(std::move(bar));
    // A hidden magenta square whose cyan child still shows.
    auto hidden = quadNode(Rgba(255, 0, 255, 255), 48, 16, 8, 8);
    hidden->drawable->visible = false;
    hidden->addChild(quadNode(kCyan, 0, 0, 0.5f, 0.5f));
    root.addChild(std::move(hidden));

    root.update(1.0f / 60);
    drawFrame(root);

    EXPECT_EQ(gl_.pixel(12, 12), kRed);
    EXPECT_EQ(gl_.pixel(20, 12), kGreen);
    EXPECT_EQ(gl_.pixel(12, 20), kBlue);
    EXPECT_EQ(gl_.pixel(20, 20), kWhite);
    EXPECT_EQ(gl_.pixel(4, 4), kBlack);
    EXPECT_EQ(gl_.pixel(48, 48), kYellow);
    EXPECT_EQ(gl_.pixel(42, 46), kYellow);
    EXPECT_EQ(gl_.pixel(8, 48), kBlack);  // where the bar started
    EXPECT_EQ(gl_.pixel(48, 16), kCyan);
    EXPECT_EQ(gl_.pixel(45, 13), kBlack);

    // The sprite colour override tints the picture but not the quads.
    bool on = true;
    Rgba tint(0, 0, 255, 255);
    SpriteColourOverride::attach(&on, &tint);
    drawFrame(root);
    SpriteColourOverride::detach();
    EXPECT_EQ(gl_.pixel(12, 20), kBlue);
    EXPECT_EQ(gl_.pixel(20, 20), kBlue);
    EXPECT_EQ(gl_.pixel(12, 12), kBlack);
    EXPECT_EQ(gl_.pixel(48, 48), kYellow);
}

// A compressed picture is inflated for its upload only: once the texture is made, no copy of
// its pixels stays on the heap, and it still draws.
TEST_F(NodePixelsTest, ACompressedPictureKeepsNoPixelCopyAndStillDraws) {
    tools::PackWriter p;
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 64 * 64; ++i) {
        const bool left = i % 64 < 32;
        pixels.insert(pixels.end(), {uint8_t(left ? 255 : 0), 0, uint8_t(left ? 0 : 255), 255});
    }
    const uint16_t page = p.addTexture(1, 64, 64, pixels, tools::Storage::Compressed);
    const uint16_t picture = p.addImage(Id(6, page), 0, 0, 64, 64);
    bundle_.writePack("6", p);
    res::Manager manager;
    const size_t inflatedBefore = SharedBuffer::ownedBytes();
    const size_t texturesBefore = vre::Texture::liveBytes();
    Image img(Id(6, picture));
    ASSERT_TRUE(img.texture);
    EXPECT_EQ(SharedBuffer::ownedBytes(), inflatedBefore);
    EXPECT_EQ(vre::Texture::liveBytes() - texturesBefore, 64u * 64 * 4) << "only GL's storage";

    Node root(0);
    auto node = std::make_unique<Node>(1);
    node->x = node->y = 32;
    Placement sharp;
    sharp.filter = 1;
    sharp.nearest = 1;
    img.apply(*node, sharp);
    root.addChild(std::move(node));
    drawFrame(root);
    EXPECT_EQ(gl_.pixel(10, 32), kRed);
    EXPECT_EQ(gl_.pixel(54, 32), kBlue);
}

}  // namespace
}  // namespace vosk
