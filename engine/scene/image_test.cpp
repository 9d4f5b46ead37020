/*
 * Tests Image in three ways: the default and packed-int constructors, loading from a test pack
 * written at fixture setup, and apply's sprite child. Each load test writes a single bundle with
 * one texture page and one picture on it, then reads it back through res::Manager.
 */
#include "engine/scene/image.h"

#include <gtest/gtest.h>

#include "engine/render/render_test_fixture.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "tests/support/log_capture.h"
#include "tests/support/pack_test_support.h"

namespace vosk {
namespace {

using res::Id;
using vre::TextureSampling;

TEST(ImageTest, DefaultAndLoaderForms) {
    Image none;
    EXPECT_FALSE(none.texture);
    EXPECT_EQ(none.width, 0);
    // A default picture carries the default id, the same one the loader form leaves.
    EXPECT_EQ(none.id, Id(0xFFFF, 0));

    // Texel halves are unsigned; the display size reads them as signed.
    Image img(nullptr, 0x0020 | 0xFFF0 << 16, 0x0040 | 0xFFFF << 16);
    EXPECT_EQ(img.texels.x, 0x20);
    EXPECT_EQ(img.texels.y, 0xFFF0);
    EXPECT_EQ(img.texels.w, 0x40);
    EXPECT_EQ(img.texels.h, 0xFFFF);
    // 0x40 reads as 64. 0xFFFF read as signed 16-bit is -1, while texels.h above keeps 0xFFFF.
    EXPECT_EQ(img.width, 64);
    EXPECT_EQ(img.height, -1);
    EXPECT_EQ(img.id, Id(0xFFFF, 0));
}

class ImageLoadTest : public vre::test::RenderTest {
  protected:
    ImageLoadTest() {
        // The texture maker must be set before any load, so the manager can build pages from pack
        // data.
        res::Manager::setTextureMaker(&res::makeTexture);
        tools::PackWriter p;
        // A buffer of 8 × 4 × 4 = 128 bytes, all 0xFF.
        std::vector<uint8_t> pixels(8 * 4 * 4, 0xFF);
        uint16_t alpha = p.addTexture(1, 8, 4, pixels);
        // The test below expects these numbers back as texel x 2 and y 1 and a display size of 5
        // by 3.
        picture_ = p.addImage(Id(9, alpha), 2, 1, 5, 3);
        // The pack is written under the name 9, the same number the ids in these tests carry as
        // their first part.
        bundle_.writePack("9", p);
    }

    res::packtest::TempBundle bundle_;
    uint16_t picture_ = 0;
};

TEST_F(ImageLoadTest, ManagerLoadsTheImageWithItsId) {
    res::Manager manager;
    Image img(Id(9, picture_));
    ASSERT_TRUE(img.texture);
    EXPECT_EQ(img.id, Id(9, picture_));
    EXPECT_EQ(img.width, 5);
    EXPECT_EQ(img.height, 3);
    EXPECT_EQ(img.texels.x, 2);
    EXPECT_EQ(img.texels.y, 1);
    // A second load of the same id hands back the same texture pointer, so both pictures share one
    // page.
    EXPECT_EQ(manager.loadImage(Id(9, picture_), false).texture, img.texture);

    Image copy = img;
    EXPECT_EQ(copy.id, img.id);
    // Copying an Image shares the texture pointer rather than making a new page.
    EXPECT_EQ(copy.texture, img.texture);
}

TEST_F(ImageLoadTest, ApplyAddsOneWhiteSpriteChildWithThePlacementsSampling) {
    res::Manager manager;
    Image img(Id(9, picture_));
    struct Case {
        int filter, nearest;
    };
    // The four cases cover every pairing of filter and nearest being 0 or 1.
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{1, 1}, Case{0, 1}}) {
        Node root(3);
        // The root already has a child, so the checks below prove apply appends a child instead of
        // replacing.
        root.addChild(std::make_unique<Node>(4));
        Placement placement;
        placement.filter = c.filter;
        placement.nearest = c.nearest;
        img.apply(root, placement);
        ASSERT_EQ(root.childCount(), 2);
        const Node& child = root.children().back();
        EXPECT_EQ(child.key, -1);
        EXPECT_EQ(child.x, 0);
        ASSERT_EQ(child.drawable->typeId(), SpriteDrawable::classTypeId);
        const auto& sprite = static_cast<const SpriteDrawable&>(*child.drawable);
        EXPECT_EQ(sprite.color, Rgba(255, 255, 255, 255));
        EXPECT_EQ(sprite.image().id, img.id);
        EXPECT_EQ(sprite.nearest, c.nearest != 0) << c.filter << c.nearest;
        // Both clamp arguments are expected as 0. placedContext keeps the old clamping, so the
        // test page's sampling does not clamp.
        EXPECT_EQ(sprite.context->unit(0).getSampling(),
                  TextureSampling::get(c.filter, c.filter, 0, 0));
        EXPECT_EQ(sprite.blend(), vre::BlendMode::alphaBlend());
    }
}

TEST_F(ImageLoadTest, AMissingEntryGivesAPictureWithoutPage) {
    res::Manager manager;
    vosk::test::LogCapture log;
    // Entry 40 is never written to the pack, so the load finds nothing. The id is still recorded.
    Image img(Id(9, 40));
    EXPECT_FALSE(img.texture);
    EXPECT_EQ(img.id, Id(9, 40));
    Node root(0);
    // Applying and drawing a picture with no texture must get through the draw and the flush. The
    // log capture holds whatever the load and the draw report.
    img.apply(root, Placement());
    root.draw(Transform{1, 0, 32, 0, 1, 32});
    engine_.flush();
}

}  // namespace
}  // namespace vosk
