#include "engine/scene/text_drawable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/blend_mode.h"
#include "engine/render/context.h"
#include "engine/render/drawable_test_support.h"
#include "engine/render/render_test_fixture.h"
#include "engine/render/texture.h"
#include "engine/scene/font_test_support.h"
#include "engine/scene/label.h"

namespace vosk {
namespace {

using fonttest::glyph;

// A page of 16 x 8 alpha texels: glyph 'a' a solid 4 x 4 block at (0, 0), 'b' one at (4, 0),
// '?' one at (8, 0); the second page is the same shape.
std::shared_ptr<vre::Texture> page() {
    std::vector<uint8_t> alpha(16 * 8, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 12; ++x) {
            alpha[y * 16 + x] = 255;
        }
    }
    return vre::Texture::create(4, 16, 8, alpha.data(), alpha.size());
}

std::vector<Glyph> blockGlyphs(int aAdvance = 15, int bAdvance = 15) {
    return {glyph(' ', 5, 0, 0, 0),        glyph('?', 6, 0, 4, 4),  glyph('a', aAdvance, 0, 4, 4),
            glyph('b', bAdvance, 0, 4, 4), glyph('c', 10, 0, 4, 4), glyph('d', 10, 0, 4, 4)};
}

std::vector<PagePosition> blockPositions() {
    return {{12, 0}, {8, 0}, {0, 0}, {4, 0}, {0, 0}, {4, 0}};
}

class TextDrawableTest : public vre::test::RenderTest {
  protected:
    std::shared_ptr<Font> bitmap(std::vector<Glyph> glyphs = blockGlyphs(), float lineHeight = 20) {
        return std::make_shared<BitmapFont>(lineHeight, 0.0f, std::move(glyphs), page_,
                                            blockPositions());
    }
    std::shared_ptr<Font> layered() {
        std::vector<PagePosition> second = blockPositions();
        for (PagePosition& p : second) {
            p.y = 4;
        }
        return std::make_shared<LayeredFont>(20.0f, 0.0f, blockGlyphs(), page_, blockPositions(),
                                             secondPage_, second);
    }

    static std::vector<vre::TexturedQuadElement*> quads(const vre::Engine& engine) {
        std::vector<vre::TexturedQuadElement*> out;
        for (vre::DrawElement* e : vre::test::pendingElements(engine)) {
            out.push_back(static_cast<vre::TexturedQuadElement*>(e));
        }
        return out;
    }

    std::shared_ptr<vre::Texture> page_ = page();
    std::shared_ptr<vre::Texture> secondPage_ = page();
};

struct Pen {
    unsigned code;
    float x;
    float y;
};

void expectPlacements(const TextDrawable& d, const std::vector<Pen>& pens) {
    ASSERT_EQ(pens.size(), d.placements().size());
    for (size_t i = 0; i < pens.size(); ++i) {
        EXPECT_EQ(pens[i].code, d.placements()[i].code) << i;
        EXPECT_EQ(pens[i].x, d.placements()[i].x) << i;
        EXPECT_EQ(pens[i].y, d.placements()[i].y) << i;
    }
}

TEST_F(TextDrawableTest, AnchorsAndAlignmentsPlaceTheBlock) {
    // "ab" measures 30 and "cd" 20; the last line is placed first, at the block's bottom.
    struct Case {
        unsigned anchor;
        unsigned lineAlign;
        bool reverse;
        std::vector<Pen> pens;
    } cases[] = {
        {10, 8, false, {{'c', -10, -20}, {'d', 0, -20}, {'a', -15, 0}, {'b', 0, 0}}},
        {13, 8, false, {{'c', -25, -40}, {'d', -15, -40}, {'a', -30, -20}, {'b', -15, -20}}},
        {4, 8, false, {{'c', 5, 0}, {'d', 15, 0}, {'a', 0, 20}, {'b', 15, 20}}},
        {4, 8, true, {{'a', 0, 0}, {'b', 15, 0}, {'c', 5, 20}, {'d', 15, 20}}},
        {4, 12, false, {{'c', 10, 0}, {'d', 20, 0}, {'a', 0, 20}, {'b', 15, 20}}},
        {0, 0, false, {{'c', 0, 0}, {'d', 10, 0}, {'a', 0, 20}, {'b', 15, 20}}},
        {3 | 0xF0, 7, false, {{'c', 0, 0}, {'d', 10, 0}, {'a', 0, 20}, {'b', 15, 20}}},
        {6, 8, false, {{'c', 5, -20}, {'d', 15, -20}, {'a', 0, 0}, {'b', 15, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        TextDrawable d(bitmap(), RenderOptions(1));
        d.setText("ab\ncd", c.anchor, c.lineAlign, c.reverse);
        EXPECT_EQ(30.0f, d.width());
        EXPECT_EQ(40.0f, d.height());
        expectPlacements(d, c.pens);
    }
}

TEST_F(TextDrawableTest, WrappedTextTakesTheGivenWidth) {
    TextDrawable d(bitmap(), RenderOptions(1));
    d.setWrappedText("ab cd", 40, 4, 8, false);
    EXPECT_EQ(40.0f, d.width());
    EXPECT_EQ(40.0f, d.height());
    expectPlacements(d, {{'c', 10, 0}, {'d', 20, 0}, {'a', 5, 20}, {'b', 20, 20}});
    // A new text replaces the old one; unknown and broken characters are placed as one each.
    d.setText("x\xC3", 0, 0, false);
    expectPlacements(d, {{'x', 0, 0}, {0xC0, 6, 0}});
}

TEST_F(TextDrawableTest, KindContextsAndNothingBeforeAText) {
    Label label(bitmap(), RenderOptions(1));
    EXPECT_EQ(TextDrawable::classTypeId, label.typeId());
    EXPECT_EQ(8, label.typeId());
    EXPECT_TRUE(label.isKindOf(8));
    EXPECT_TRUE(label.isKindOf(Drawable::classTypeId));
    EXPECT_FALSE(label.isKindOf(ColoredDrawable::classTypeId));
    EXPECT_EQ(Rgba(0, 0, 0, 255), label.color);
    EXPECT_EQ(Rgba(0, 0, 0, 255), label.bottomColor);
    EXPECT_EQ(Rgba(255, 255, 255, 255), label.secondPageColor);
    EXPECT_EQ(0.0f, label.width());
    EXPECT_EQ(nullptr, label.secondPageContext());

    const vre::Context& c = *label.context();
    EXPECT_EQ(static_cast<GLenum>(GL_TRIANGLES), c.mode());
    EXPECT_EQ(vre::BlendMode::alphaBlend(), c.blend());
    EXPECT_EQ(page_, c.unit(0).texture.lock());
    EXPECT_EQ(vre::TextureSampling::get(1, 1, 0, 0), c.unit(0).sampling);
    EXPECT_FALSE(c.unit(1).enabled);
    // Drawables of one font page and options share the context; linear filtering differs.
    TextDrawable same(bitmap(), RenderOptions(1));
    EXPECT_EQ(label.context(), same.context());
    TextDrawable linear(bitmap(), RenderOptions(0));
    EXPECT_EQ(vre::TextureSampling::get(0, 0, 0, 0), linear.context()->unit(0).sampling);

    label.emit(Transform());
    EXPECT_TRUE(quads(engine_).empty());
    EXPECT_TRUE(label.outline(Transform()).empty());
}

TEST_F(TextDrawableTest, QuadsMapSnapAndTakeTheirColours) {
    Label label(bitmap({glyph('?', 6, 0, 4, 4), glyph('a', 15, -1, 4, 6, 2)}), RenderOptions(1));
    TextDrawable text(label.font(), RenderOptions(0));
    label.color = text.color = Rgba(255, 0, 0, 255);
    label.bottomColor = Rgba(0, 0, 255, 255);
    label.setText("a", 4, 8, false);
    text.setText("a", 4, 8, false);
    // The pen at (11.2, 5.5): the glyph's corner at (10.2, 7.5).
    const Transform t{1, 0, 11.2f, 0, 1, 5.5f};
    label.emit(t);
    text.emit(t);
    const auto elements = quads(engine_);
    ASSERT_EQ(2u, elements.size());
    const vre::TexturedVertex* snapped = elements[0]->vertices();
    EXPECT_EQ(10.375f, snapped[0].x);
    EXPECT_EQ(8.375f, snapped[0].y);
    EXPECT_EQ(14.375f, snapped[3].x);
    EXPECT_EQ(14.375f, snapped[3].y);
    const vre::TexturedVertex* plain = elements[1]->vertices();
    EXPECT_FLOAT_EQ(10.2f, plain[0].x);
    EXPECT_FLOAT_EQ(13.5f, plain[3].y);
    for (int i = 0; i < 4; ++i) {
        const Rgba expected = i % 2 == 0 ? Rgba(0, 0, 255, 255) : Rgba(255, 0, 0, 255);
        EXPECT_EQ(expected, Rgba(snapped[i].r, snapped[i].g, snapped[i].b, snapped[i].a)) << i;
        EXPECT_EQ(Rgba(255, 0, 0, 255), Rgba(plain[i].r, plain[i].g, plain[i].b, plain[i].a));
    }
    // Texels of glyph 'a' (index 1, page position (8, 0)).
    EXPECT_EQ(8, plain[0].s);
    EXPECT_EQ(6, plain[1].t);
    EXPECT_EQ(12, plain[2].s);
}

TEST_F(TextDrawableTest, TwoPageFontsDrawTheSecondPageUnderneath) {
    TextDrawable d(layered(), RenderOptions(1));
    ASSERT_NE(nullptr, d.secondPageContext());
    EXPECT_EQ(secondPage_, d.secondPageContext()->unit(0).texture.lock());
    d.color = Rgba(1, 2, 3, 255);
    d.secondPageColor = Rgba(9, 8, 7, 255);
    d.setText("abc", 4, 8, false);
    d.emit(Transform{1, 0, 10, 0, 1, 10});
    const auto elements = quads(engine_);
    ASSERT_EQ(6u, elements.size());
    const float xs[3] = {10.375f, 25.375f, 40.375f};
    for (size_t i = 0; i < 6; ++i) {
        const bool second = i < 3;
        const vre::TexturedVertex* v = elements[i]->vertices();
        EXPECT_EQ(second ? d.secondPageContext() : d.context(), elements[i]->context()) << i;
        EXPECT_EQ(second ? Rgba(9, 8, 7, 255) : Rgba(1, 2, 3, 255),
                  Rgba(v[1].r, v[1].g, v[1].b, v[1].a));
        EXPECT_EQ(xs[i % 3], v[0].x) << i;
        EXPECT_EQ(second ? 4 : 0, v[0].t) << i;
    }
}

TEST_F(TextDrawableTest, FontsWithoutTheirPageKeepTheirContextAcrossFlushes) {
    auto font = std::make_shared<LayeredFont>(20.0f, 0.0f, blockGlyphs(), nullptr, blockPositions(),
                                              nullptr, blockPositions());
    TextDrawable d(font, RenderOptions(1));
    EXPECT_FALSE(d.context()->unit(0).enabled);
    EXPECT_FALSE(d.secondPageContext()->unit(0).enabled);
    d.setText("ab", 4, 0, false);
    for (int frame = 0; frame < 2; ++frame) {
        vre::FrameAllocator::instance().reset();
        engine_.setViewport(Rect<float>(0, 0, 64, 64));
        d.emit(Transform{1, 0, 10, 0, 1, 10});
        EXPECT_EQ(4u, quads(engine_).size());
        EXPECT_EQ(d.context(), quads(engine_)[3]->context());
        engine_.flush();
    }
}

TEST_F(TextDrawableTest, OutlineBoxesThePensAndPictures) {
    TextDrawable d(bitmap({glyph('?', 6, 0, 4, 4), glyph('a', 15, -3, 4, 30, -9)}),
                   RenderOptions(1));
    d.setText("aa\na", 4, 0, false);
    // Pens at (0, 0), (0, 20), (15, 20); the offsets play no part.
    const Polygon box = d.outline(Transform{2, 0, 1, 0, 1, 0});
    ASSERT_FALSE(box.empty());
    const Rect<float> r = box.boundingRect();
    EXPECT_EQ(Rect<float>(1, 0, 38, 50), r);
}

// Draws into Mesa and reads back: glyph blocks where the pens put them, in their colours.
TEST_F(TextDrawableTest, LabelsDrawTheirGlyphsIntoTheFramebuffer) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // 'a' and 'b' 8 x 8 blocks with advance 12 from a page of two 8 x 8 pictures.
    std::vector<uint8_t> alpha(16 * 8, 255);
    auto big = vre::Texture::create(4, 16, 8, alpha.data(), alpha.size());
    auto font = std::make_shared<BitmapFont>(
        10.0f, 0.0f,
        std::vector<Glyph>{glyph('?', 12, 0, 8, 8), glyph('a', 12, 0, 8, 8),
                           glyph('b', 12, 0, 8, 8)},
        big, std::vector<PagePosition>{{0, 0}, {0, 0}, {8, 0}});
    Label label(font, RenderOptions(1));
    label.color = Rgba(255, 0, 0, 255);
    label.bottomColor = Rgba(255, 0, 0, 255);
    label.setText("ab\nb", 4, 0, false);  // left, bottom
    label.emit(Transform{1, 0, 10, 0, 1, 20});
    TextDrawable plain(font, RenderOptions(1));
    plain.color = Rgba(0, 255, 0, 255);
    plain.setText("a", 4, 0, false);
    plain.emit(Transform{1, 0, 40, 0, 1, 40});
    engine_.flush();

    const Rgba red(255, 0, 0, 255);
    const Rgba black(0, 0, 0, 255);
    EXPECT_EQ(red, gl_.pixel(12, 22));    // "b" of the second line, at the bottom
    EXPECT_EQ(red, gl_.pixel(12, 32));    // "a" of the first line, one line height up
    EXPECT_EQ(red, gl_.pixel(24, 32));    // "b" after it
    EXPECT_EQ(black, gl_.pixel(24, 22));  // nothing after the short line
    EXPECT_EQ(black, gl_.pixel(20, 32));  // the gap between the glyphs
    EXPECT_EQ(Rgba(0, 255, 0, 255), gl_.pixel(44, 44));
    EXPECT_EQ(black, gl_.pixel(50, 44));
}

// Drawn at half its font's size, nearest sampling from quads on the pixel grid would take only
// every other row and column of texels and lose whatever is one texel thick (the dot of an
// "i", the bar of a "t"). Each pixel is the mean of its 2 x 2 texels instead; at full size the
// text is drawn as before.
TEST_F(TextDrawableTest, TextDrawnSmallerKeepsEveryRowAndColumnOfItsGlyphs) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // 8 x 8 pictures: 'a' with bars one texel thick along its rows 1 and 5, 'b' one down its
    // column 3.
    std::vector<uint8_t> alpha(16 * 8, 0);
    for (int i = 0; i < 8; ++i) {
        alpha[1 * 16 + i] = alpha[5 * 16 + i] = 255;
        alpha[i * 16 + 8 + 3] = 255;
    }
    auto texture = vre::Texture::create(4, 16, 8, alpha.data(), alpha.size());
    auto font = std::make_shared<BitmapFont>(
        10.0f, 0.0f,
        std::vector<Glyph>{glyph('?', 8, 0, 8, 8), glyph('a', 8, 0, 8, 8), glyph('b', 8, 0, 8, 8)},
        texture, std::vector<PagePosition>{{0, 0}, {0, 0}, {8, 0}});
    TextDrawable text(font, RenderOptions(1));
    text.color = Rgba(255, 255, 255, 255);
    text.setText("ab", 4, 0, false);
    text.emit(Transform{1, 0, 10, 0, 1, 40});
    text.emit(Transform{0.5f, 0, 10.3f, 0, 0.5f, 10.2f});
    const auto elements = quads(engine_);
    ASSERT_EQ(4u, elements.size());
    EXPECT_EQ(text.context(), elements[0]->context());
    const vre::Context* smaller = elements[2]->context();
    EXPECT_EQ(vre::TextureSampling::get(0, 0, 0, 0), smaller->unit(0).sampling);
    EXPECT_EQ(texture, smaller->unit(0).texture.lock());
    EXPECT_EQ(smaller, elements[3]->context());
    // Moved whole onto the pixel grid: from (10.3, 10.2) to (10, 10), its size kept.
    EXPECT_EQ(10.0f, elements[2]->vertices()[0].x);
    EXPECT_EQ(10.0f, elements[2]->vertices()[0].y);
    EXPECT_EQ(14.0f, elements[2]->vertices()[3].x);
    EXPECT_EQ(14.0f, elements[2]->vertices()[3].y);
    engine_.flush();

    const auto grey = [this](int x, int y) { return static_cast<int>(gl_.pixel(x, y).r); };
    // Full size from (10, 40): every texel a pixel.
    EXPECT_EQ(255, grey(12, 41));
    EXPECT_EQ(0, grey(12, 42));
    EXPECT_EQ(255, grey(12, 45));
    EXPECT_EQ(255, grey(21, 43));
    EXPECT_EQ(0, grey(20, 43));
    // Half size from (10, 10): each bar half covers its row or column of pixels.
    struct Case {
        int x, y, level;
    } cases[] = {{11, 10, 128}, {11, 11, 0}, {11, 12, 128}, {11, 13, 0},
                 {15, 12, 128}, {14, 12, 0}, {16, 12, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(c.level, grey(c.x, c.y), 4) << c.x << ", " << c.y;

    // Both pages of a two-page font, and a text of linear filtering as it always was.
    vre::FrameAllocator::instance().reset();
    engine_.setViewport(Rect<float>(0, 0, 64, 64));
    TextDrawable layeredText(layered(), RenderOptions(1));
    TextDrawable linear(font, RenderOptions(0));
    layeredText.setText("a", 4, 0, false);
    linear.setText("a", 4, 0, false);
    const Transform half{0.5f, 0, 10.3f, 0, 0.5f, 10.2f};
    layeredText.emit(half);
    linear.emit(half);
    const auto more = quads(engine_);
    ASSERT_EQ(3u, more.size());
    EXPECT_EQ(secondPage_, more[0]->context()->unit(0).texture.lock());
    EXPECT_EQ(page_, more[1]->context()->unit(0).texture.lock());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(vre::TextureSampling::get(0, 0, 0, 0), more[i]->context()->unit(0).sampling);
    EXPECT_EQ(linear.context(), more[2]->context());
    EXPECT_FLOAT_EQ(10.3f, more[2]->vertices()[0].x);
}

TEST_F(TextDrawableTest, LabelShadesFromItsBottomColour) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<uint8_t> alpha(32 * 32, 255);
    auto tall = vre::Texture::create(4, 32, 32, alpha.data(), alpha.size());
    auto font =
        std::make_shared<BitmapFont>(40.0f, 0.0f, std::vector<Glyph>{glyph('?', 32, 0, 32, 32)},
                                     tall, std::vector<PagePosition>{{0, 0}});
    Label label(font, RenderOptions(1));
    label.color = Rgba(255, 0, 0, 255);
    label.bottomColor = Rgba(0, 0, 255, 255);
    label.setText("?", 4, 0, false);
    label.emit(Transform{1, 0, 16, 0, 1, 16});
    engine_.flush();
    const Rgba low = gl_.pixel(30, 17);
    const Rgba high = gl_.pixel(30, 46);
    EXPECT_GT(low.b, 200);
    EXPECT_LT(low.r, 50);
    EXPECT_GT(high.r, 200);
    EXPECT_LT(high.b, 50);
}

}  // namespace
}  // namespace vosk
