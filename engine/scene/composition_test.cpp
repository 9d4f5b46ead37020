#include "engine/scene/composition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/blend_mode.h"
#include "engine/render/color_quad_drawable.h"
#include "engine/render/polygon_drawable.h"
#include "engine/render/render_test_fixture.h"
#include "engine/render/texture.h"
#include "engine/scene/color_value.h"
#include "engine/scene/composition_value.h"
#include "engine/scene/image_value.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/scalar_value.h"
#include "engine/scene/sprite_drawable.h"
#include "tests/support/log_capture.h"
#include "tests/support/pack_test_support.h"

namespace vosk {
namespace {

using res::Id;
using tools::PackWriter;
using tools::RecordBuilder;
using vre::BlendMode;

constexpr uint16_t kFolder = 5;
constexpr uint32_t kOnlyPosition = ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE;
constexpr uint32_t kNoTransform = ELEMENT_NO_POSITION | ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE;

// Entries of the test pack, in the order they are written.
enum : uint16_t {
    kTexRgba,  // 16 x 16 opaque red, with an alpha channel
    kTexRgb,   // 16 x 16 green, no alpha channel
    kImgRgba,
    kImgRgb,
    kSmall,     // white 8 x 8 quad, int 3, float 2.5, stepped 9
    kScene,     // the screen layout drawn below
    kShared,    // kSmall nested without overrides
    kOverride,  // kSmall nested with an int and a float override
    kSelf,
    kCycleA,
    kCycleB,
    kOverrideMissing,
    kOverrideNonScalar,
    kOverridesPastData,
    kCountPastData,
    kUnknownKind,
    kMissingNested,
    kBadBlend,
    kPartlyMissing,  // a quad, a missing layout with an override, kSmall, an int 7
    kEntryCount
};

RecordBuilder nested(uint16_t res, uint32_t overrides) {
    RecordBuilder r;
    r.u32(1).element(ELEMENT_COMPOSITION, 0, kNoTransform).id(Id(kFolder, res)).u32(overrides);
    return r;
}

// One layout with every kind that shows something, on a 64 x 64 screen:
// 0 blue background quad; 1 red picture at (16, 48); 2 green picture at (48, 48) tinted to half
// green, stored blend 0; 3 red picture at (16, 16) added onto the blue (blend index 11);
// 4 kSmall at (48, 16); 5 a float; 6 yellow square outline around (32, 32); 7 an indexed quad.
RecordBuilder sceneData() {
    RecordBuilder r;
    r.u32(8);
    r.element(ELEMENT_COLOR, 0, ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND)
        .f32s({32, 32, 64, 64, 0, 0, 1, 1});
    r.element(ELEMENT_IMAGE, 0, kOnlyPosition | ELEMENT_NO_COLOR | ELEMENT_NO_BLEND)
        .f32s({16, 48})
        .id(Id(kFolder, kImgRgba));
    r.element(ELEMENT_IMAGE, 0, kOnlyPosition)
        .f32s({48, 48})
        .id(Id(kFolder, kImgRgb))
        .f32s({1, 0.5f, 1, 1})
        .u32(0);
    r.element(ELEMENT_IMAGE, 0, kOnlyPosition | ELEMENT_NO_COLOR)
        .f32s({16, 16})
        .id(Id(kFolder, kImgRgba))
        .u32(11);
    r.element(ELEMENT_COMPOSITION, 0, kOnlyPosition).f32s({48, 16}).id(Id(kFolder, kSmall)).u32(0);
    r.element(ELEMENT_FLOAT, 0, 0).f32(0.25f);
    r.element(ELEMENT_POLYGON, 0, kOnlyPosition)
        .f32s({32, 32, 1, 1, 0, 1})
        .u32(4)
        .f32s({-5.5f, -5.5f, 5.5f, -5.5f, 5.5f, 5.5f, -5.5f, 5.5f});
    r.element(ELEMENT_COLOR, 1, ELEMENT_NO_ROTATION).f32s({32, 8, 10, 4, 1, 0, 0, 1}).u32(0);
    return r;
}

class CompositionTest : public vre::test::RenderTest {
  protected:
    CompositionTest() {
        res::Manager::setTextureMaker(&res::makeTexture);
        res::Manager::setCompositionMaker(&makeComposition);
        PackWriter p;
        std::vector<uint8_t> red;
        for (int i = 0; i < 16 * 16; ++i) {
            red.insert(red.end(), {255, 0, 0, 255});
        }
        std::vector<uint8_t> green;
        for (int i = 0; i < 16 * 16; ++i) {
            green.insert(green.end(), {0, 255, 0});
        }
        p.addTexture(1, 16, 16, red);
        p.addTexture(0, 16, 16, green);
        p.addImage(Id(kFolder, kTexRgba), 0, 0, 16, 16);
        p.addImage(Id(kFolder, kTexRgb), 0, 0, 16, 16);
        // The white 8 x 8 quad that kSmall and kPartlyMissing open with, after their count.
        const auto quadFirst = [](uint32_t count) {
            RecordBuilder r;
            r.u32(count)
                .element(ELEMENT_COLOR, 0, ELEMENT_NO_POSITION | ELEMENT_NO_ROTATION)
                .f32s({8, 8, 1, 1, 1, 1})
                .u32(0);
            return r;
        };
        p.addComposition(8, 8,
                         quadFirst(4)
                             .element(ELEMENT_INT, 0, 0)
                             .i32(3)
                             .element(ELEMENT_FLOAT, 0, 0)
                             .f32(2.5f)
                             .element(ELEMENT_STEPPED, 0, 0)
                             .u32(9));
        p.addComposition(64, 64, sceneData());
        p.addComposition(8, 8, nested(kSmall, 0));
        p.addComposition(8, 8, nested(kSmall, 2).u16(0).u16(1).i32(-4).u16(0).u16(2).f32(7.5f));
        p.addComposition(1, 1, nested(kSelf, 0));
        p.addComposition(1, 1, nested(kCycleB, 0));
        p.addComposition(1, 1, nested(kCycleA, 0));
        p.addComposition(1, 1, nested(kSmall, 1).u16(0).u16(4).u32(0));
        p.addComposition(1, 1, nested(kSmall, 1).u16(0).u16(0).u32(0));
        p.addComposition(1, 1, nested(kSmall, 0x10000000).u16(0).u16(1).u32(0));
        p.addComposition(1, 1, RecordBuilder().u32(1000).element(ELEMENT_INT, 0, 0).u32(1));
        p.addComposition(1, 1, RecordBuilder().u32(1).element(9, 0, 0).u32(1));
        p.addComposition(1, 1, nested(999, 0));
        p.addComposition(1, 1, RecordBuilder().u32(1).element(ELEMENT_COLOR, 0, 7 | 8).u32(200));
        p.addComposition(1, 1,
                         quadFirst(4)
                             .element(ELEMENT_COMPOSITION, 0, kNoTransform)
                             .id(id(999))
                             .u32(1)
                             .u16(0)
                             .u16(0)
                             .i32(5)
                             .element(ELEMENT_COMPOSITION, 0, kNoTransform)
                             .id(id(kSmall))
                             .u32(0)
                             .element(ELEMENT_INT, 0, 0)
                             .i32(7));
        EXPECT_EQ(kEntryCount, p.entryCount());
        bundle_.writePack(std::to_string(kFolder), p);
        gl_.setPixelProjection();
    }

    static Id id(uint16_t res) { return Id(kFolder, res); }
    // An ERROR line about entry res of the test pack.
    static std::string line(const std::string& reason, uint16_t res) {
        return reason + " id.folder: 5 id.res: " + std::to_string(res) + " in " +
               res::Manager::instance().folder(kFolder).fileName();
    }

    // The keys of a node's children, in order.
    static std::vector<int> keys(const Node& node) {
        std::vector<int> out;
        for (const Node& child : node.children()) {
            out.push_back(child.key);
        }
        return out;
    }
    static std::vector<int> typeIds(const Node& node) {
        std::vector<int> out;
        for (const Node& child : node.children()) {
            out.push_back(child.drawable->typeId());
        }
        return out;
    }
    static const ColoredDrawable& colored(Node* node) {
        return static_cast<const ColoredDrawable&>(*node->drawable);
    }

    res::packtest::TempBundle bundle_;
    res::Manager manager_;
};

TEST_F(CompositionTest, ReadsEveryElementOfALayout) {
    std::shared_ptr<Composition> scene = getComposition(id(kScene));
    ASSERT_TRUE(scene);
    EXPECT_EQ(id(kScene), scene->id);
    EXPECT_EQ(64, scene->width);
    EXPECT_EQ(64, scene->height);
    std::vector<int> kinds;
    for (const auto& e : scene->elements) {
        kinds.push_back(e->kind());
    }
    EXPECT_EQ((std::vector<int>{3, 0, 0, 0, 1, 5, 7, 3}), kinds);
    EXPECT_EQ(scene, getComposition(id(kScene)));

    const auto& red = static_cast<const ImageValue&>(*scene->elements[1]);
    EXPECT_EQ(id(kImgRgba), red.image.id);
    EXPECT_EQ(16, red.image.width);
    EXPECT_EQ(BlendMode::alphaBlend(), red.blend);  // chosen: the texture has alpha bits
    EXPECT_EQ(1, red.r);
    const auto& green = static_cast<const ImageValue&>(*scene->elements[2]);
    EXPECT_EQ(BlendMode::opaque(), green.blend);
    EXPECT_EQ(Rgba(255, 127, 255, 255), green.colorBytes());
    EXPECT_EQ(BlendMode::get(1, 1), static_cast<const ImageValue&>(*scene->elements[3]).blend);
    // An image element that chooses its blend from a texture without alpha bits is opaque.
    EXPECT_EQ(BlendMode::opaque(), ImageValue::blendFor(green.image));

    const auto& nestedSmall = static_cast<const CompositionValue&>(*scene->elements[4]);
    EXPECT_EQ(getComposition(id(kSmall)), nestedSmall.composition);
    EXPECT_EQ(48, nestedSmall.x);
    const auto& marker = static_cast<const ColorValue&>(*scene->elements[7]);
    EXPECT_TRUE(marker.indexed);
    EXPECT_EQ(10, marker.scaleX);
}

TEST_F(CompositionTest, CreateNodeKeysChildrenByElementIndex) {
    std::shared_ptr<Composition> scene = getComposition(id(kScene));
    ASSERT_TRUE(scene);
    Placement placement;
    placement.x = 3;
    placement.y = -2;
    std::unique_ptr<Node> root = createNode(*scene, placement);
    EXPECT_EQ(-1, root->key);
    EXPECT_EQ(3, root->x);
    EXPECT_EQ(-2, root->y);
    // The float leaves a gap at key 5.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 6, 7}), keys(*root));
    EXPECT_EQ((std::vector<int>{7, 4, 4, 4, 1, 5, 7}), typeIds(*root));

    Node* red = root->findChild(1);
    EXPECT_EQ(16, red->x);
    EXPECT_EQ(48, red->y);
    EXPECT_EQ(BlendMode::alphaBlend(), colored(red).blend());
    EXPECT_EQ(Rgba(255, 255, 255, 255), colored(red).color);
    EXPECT_EQ(BlendMode::opaque(), colored(root->findChild(2)).blend());
    EXPECT_EQ(BlendMode::get(1, 1), colored(root->findChild(3)).blend());
    EXPECT_FALSE(static_cast<const SpriteDrawable&>(*red->drawable).nearest);
    EXPECT_FALSE(colored(red).context->unit(0).getSampling()->isNearest());

    // The nested layout hangs below its own transform node.
    Node* small = root->findChild(4);
    EXPECT_EQ(48, small->x);
    EXPECT_EQ((std::vector<int>{0}), keys(*small));
    EXPECT_EQ(8, small->findChild(0)->scaleX);

    const auto& quad = static_cast<const ColorQuadDrawable&>(*root->findChild(0)->drawable);
    EXPECT_FALSE(quad.indexed());
    EXPECT_EQ(Rgba(0, 0, 255, 255), quad.color);
    EXPECT_TRUE(static_cast<const ColorQuadDrawable&>(*root->findChild(7)->drawable).indexed());
    const auto& outline = static_cast<const PolygonDrawable&>(*root->findChild(6)->drawable);
    EXPECT_EQ(4u, outline.points.size());
    EXPECT_EQ(Rgba(255, 255, 0, 255), outline.color);
}

TEST_F(CompositionTest, BareMaskLeavesOnlyTransformsAndReachesNestedLayouts) {
    std::shared_ptr<Composition> scene = getComposition(id(kScene));
    ASSERT_TRUE(scene);
    Node root(-1);
    scene->apply(root, {true, true, false, false, true}, Placement());
    EXPECT_EQ((std::vector<int>{1, 1, 4, 4, 1, 5, 7}), typeIds(root));
    EXPECT_EQ(32, root.findChild(0)->x);
    EXPECT_EQ(64, root.findChild(0)->scaleX);
    EXPECT_EQ(16, root.findChild(1)->x);
    EXPECT_EQ(48, root.findChild(1)->y);
    EXPECT_EQ((std::vector<int>{1}), typeIds(*root.findChild(4)));
}

TEST_F(CompositionTest, PlacementFilterAndNearestReachEverySprite) {
    std::shared_ptr<Composition> scene = getComposition(id(kScene));
    ASSERT_TRUE(scene);
    Placement placement;
    placement.filter = 1;
    placement.nearest = 1;
    std::unique_ptr<Node> root = createNode(*scene, placement);
    for (int key : {1, 2, 3}) {
        const auto& sprite = static_cast<const SpriteDrawable&>(*root->findChild(key)->drawable);
        EXPECT_TRUE(sprite.nearest) << key;
        const vre::TextureSampling* s = sprite.context->unit(0).getSampling();
        EXPECT_TRUE(s->isNearest()) << key;
        EXPECT_EQ(GLenum(GL_NEAREST), s->magFilter) << key;
        // The clamping stays the texture's own.
        EXPECT_FALSE(s->clampsS()) << key;
    }
}

TEST_F(CompositionTest, OverridesChangeOnlyAPrivateCopy) {
    std::shared_ptr<Composition> shared = getComposition(id(kShared));
    std::shared_ptr<Composition> overridden = getComposition(id(kOverride));
    std::shared_ptr<Composition> small = getComposition(id(kSmall));
    ASSERT_TRUE(shared && overridden && small);

    EXPECT_EQ(small, static_cast<const CompositionValue&>(*shared->elements[0]).composition);
    const std::shared_ptr<Composition>& copy =
        static_cast<const CompositionValue&>(*overridden->elements[0]).composition;
    ASSERT_NE(small, copy);
    EXPECT_EQ(Id(), copy->id);
    EXPECT_EQ(8, copy->width);
    EXPECT_EQ(-4, static_cast<const IntValue&>(*copy->elements[1]).value);
    EXPECT_EQ(7.5f, static_cast<const FloatValue&>(*copy->elements[2]).value);
    EXPECT_EQ(9u, static_cast<const SteppedValue&>(*copy->elements[3]).value);
    EXPECT_NE(small->elements[0].get(), copy->elements[0].get());
    // The cached layout keeps its values.
    EXPECT_EQ(3, static_cast<const IntValue&>(*small->elements[1]).value);
    EXPECT_EQ(2.5f, static_cast<const FloatValue&>(*small->elements[2]).value);

    Composition copyOfCached(*small);
    EXPECT_EQ(Id(), copyOfCached.id);
    EXPECT_EQ(4u, copyOfCached.elements.size());
}

// Bad layouts are refused with an ERROR line: no crash, no endless recursion, no read past
// the data.
TEST_F(CompositionTest, BadLayoutsAreRefused) {
    const struct {
        uint16_t res;
        std::vector<std::string> lines;
    } cases[] = {
        {kSelf, {line("Composition contains itself", kSelf)}},
        {kOverrideMissing, {line("Override names a missing element", kOverrideMissing)}},
        {kOverrideNonScalar, {line("Override names a non-scalar element", kOverrideNonScalar)}},
        {kOverridesPastData, {line("Resource count larger than its data", kOverridesPastData)}},
        {kCountPastData, {line("Resource count larger than its data", kCountPastData)}},
        {kUnknownKind, {line("Unknown element kind", kUnknownKind)}},
        {kBadBlend, {line("Unknown blend index", kBadBlend)}},
    };
    for (const auto& c : cases) {
        test::LogCapture log;
        EXPECT_FALSE(getComposition(id(c.res))) << c.res;
        for (const std::string& expected : c.lines) {
            EXPECT_TRUE(log.has("ERROR", expected)) << c.res << ": " << log.text();
        }
    }
    // A refused layout is not remembered as loading: asking again refuses it, without
    // saying the same line twice; a new manager refuses it the same way.
    {
        test::LogCapture log;
        EXPECT_FALSE(getComposition(id(kSelf)));
        EXPECT_TRUE(log.lines().empty()) << log.text();
    }
    res::Manager fresh;
    test::LogCapture log;
    EXPECT_FALSE(getComposition(id(kSelf)));
    EXPECT_TRUE(log.has("ERROR", line("Composition contains itself", kSelf))) << log.text();
    EXPECT_FALSE(Composition::isLoading(id(kSelf)));
}

// A nested layout that cannot be loaded (missing, or refused for containing its parent) is
// left out of the layout that names it, with one line naming it: the other elements keep
// their places and keys, and what follows an override of the missing layout still reads.
TEST_F(CompositionTest, ANestedLayoutThatCannotBeLoadedIsLeftOut) {
    const std::string leftOut = "Nested composition could not be loaded; its part is left out";
    test::LogCapture log;
    std::shared_ptr<Composition> partly = getComposition(id(kPartlyMissing));
    ASSERT_TRUE(partly) << log.text();
    ASSERT_EQ(4u, partly->elements.size());
    EXPECT_FALSE(static_cast<const CompositionValue&>(*partly->elements[1]).composition);
    EXPECT_EQ(7, static_cast<const IntValue&>(*partly->elements[3]).value);
    std::unique_ptr<Node> node = createNode(*partly, Placement());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), keys(*node));
    EXPECT_EQ(0, node->findChild(1)->childCount());
    EXPECT_EQ(1, node->findChild(2)->childCount());

    // A loop through two layouts: the inner one is refused, the outer one loads without it.
    std::shared_ptr<Composition> cycleA = getComposition(id(kCycleA));
    ASSERT_TRUE(cycleA);
    EXPECT_FALSE(static_cast<const CompositionValue&>(*cycleA->elements[0]).composition);
    EXPECT_TRUE(getComposition(id(kMissingNested)));
    for (const std::string& expected :
         {line("Missing pack entry", 999), line(leftOut, 999),
          line("Composition contains itself", kCycleB), line(leftOut, kCycleB)})
        EXPECT_TRUE(log.has("ERROR", expected)) << expected << "\n" << log.text();
}

TEST_F(CompositionTest, CreateNodeOfAnImageGivesOneWhiteSprite) {
    Image image(id(kImgRgba));
    ASSERT_TRUE(image.texture);
    Placement placement;
    placement.x = 7;
    placement.y = 9;
    placement.rotation = 30;
    std::unique_ptr<Node> node = createNode(image, placement);
    EXPECT_EQ(7, node->x);
    EXPECT_EQ(9, node->y);
    EXPECT_EQ(30, node->rotation);
    ASSERT_EQ(1, node->childCount());
    const Node& child = node->children().front();
    EXPECT_EQ(-1, child.key);
    EXPECT_EQ(0, child.x);
    EXPECT_EQ(SpriteDrawable::classTypeId, child.drawable->typeId());
    EXPECT_EQ(Rgba(255, 255, 255, 255), static_cast<const SpriteDrawable&>(*child.drawable).color);
}

// A picture of the packs whose page did not load draws nothing, not a white box.
TEST_F(CompositionTest, APictureWhosePageIsLostDrawsNothing) {
    Image lost(id(kImgRgba));
    lost.texture.reset();
    Placement placement;
    placement.x = placement.y = 32;
    std::unique_ptr<Node> node = createNode(lost, placement);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    node->draw(Transform{1, 0, 0, 0, 1, 0});
    engine_.flush();
    EXPECT_EQ(Rgba(0, 0, 255, 255), gl_.pixel(32, 32));
}

// The whole road: pack file, manager, layout, node tree, drawables, engine, Mesa pixels.
TEST_F(CompositionTest, LayoutAppearsOnScreen) {
    std::unique_ptr<Node> root = createNode(*getComposition(id(kScene)), Placement());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    root->draw(Transform{1, 0, 0, 0, 1, 0});
    engine_.flush();

    const Rgba blue(0, 0, 255, 255);
    EXPECT_EQ(blue, gl_.pixel(2, 30));
    EXPECT_EQ(Rgba(255, 0, 0, 255), gl_.pixel(16, 48));
    EXPECT_EQ(Rgba(255, 0, 0, 255), gl_.pixel(9, 41));
    EXPECT_EQ(blue, gl_.pixel(6, 48));  // just left of the 16-pixel picture
    const Rgba halfGreen = gl_.pixel(48, 48);
    EXPECT_EQ(0, halfGreen.r);
    EXPECT_NEAR(127, halfGreen.g, 1);
    EXPECT_EQ(0, halfGreen.b);
    EXPECT_EQ(Rgba(255, 0, 255, 255), gl_.pixel(16, 16));  // red added onto blue
    EXPECT_EQ(Rgba(255, 255, 255, 255), gl_.pixel(48, 16));
    EXPECT_EQ(blue, gl_.pixel(48, 22));  // the nested quad is 8 wide
    EXPECT_EQ(blue, gl_.pixel(32, 8));   // the indexed quad draws nothing

    const Rgba yellow(255, 255, 0, 255);
    int yellowPixels = 0;
    for (const Rgba& p : gl_.readPixels(24, 24, 17, 17)) {
        yellowPixels += p == yellow;
    }
    EXPECT_GE(yellowPixels, 30);
    EXPECT_EQ(blue, gl_.pixel(32, 32));  // an outline, not a fill
}

}  // namespace
}  // namespace vosk
