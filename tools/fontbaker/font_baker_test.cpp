/*
 * Tests the font baker from end to end: the order and metrics of the glyphs of a baked face,
 * byte-for-byte repeatable packs, reading codes from UTF-8, refusal of bad input, and drawing
 * through the engine. The draw fixture writes the baked font into a temporary bundle as folder 7
 * and loads it back through the resource manager. It then compares each pixel read back from the
 * GL context with the page texel that the glyph's recorded position predicts. Every bake reads the
 * DejaVu Sans face from a fixed system path.
 */
#include "tools/fontbaker/font_baker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/engine.h"
#include "engine/render/frame_allocator.h"
#include "engine/scene/font.h"
#include "engine/scene/label.h"
#include "engine/scene/manager.h"
#include "tests/support/gl_context.h"
#include "tests/support/pack_test_support.h"

namespace vosk::tools {
namespace {

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Keeps the default padding and page width. EXPECT_TRUE records a failure but still returns the
// font, which may then be empty, so callers assert on sizes before they index into it.
BakedFont bake(int size, int outline = 0, std::vector<uint32_t> codes = {}) {
    BakeOptions options;
    options.fontPath = kDejaVuSans;
    options.pixelSize = size;
    options.outline = outline;
    options.codes = std::move(codes);
    BakedFont font;
    std::string error;
    EXPECT_TRUE(bakeFont(options, font, error)) << error;
    return font;
}

// A linear search by code; returns null when the code was not baked.
const FontGlyph* find(const BakedFont& font, uint32_t code) {
    for (const FontGlyph& g : font.glyphs) {
        if (g.code == code)
            return &g;
    }
    return nullptr;
}

TEST(FontBakerTest, BakesPrintableAsciiInCodeOrder) {
    const BakedFont font = bake(16);
    // Printable ASCII from 32 to 126 is 95 codes. '?' is already among them, so adding it does not
    // raise the count.
    ASSERT_EQ(95u, font.glyphs.size());
    for (size_t i = 1; i < font.glyphs.size(); ++i) {
        EXPECT_LT(font.glyphs[i - 1].code, font.glyphs[i].code);
    }
    EXPECT_EQ(0, font.kind);
    EXPECT_GE(font.lineHeight, 16);
    EXPECT_LE(font.lineHeight, 22);
    EXPECT_EQ(256, font.pageWidth);
    // One byte per texel, with no padding between rows in the baked page.
    EXPECT_EQ(size_t{font.pageWidth} * font.pageHeight, font.page.size());
    const FontGlyph& w = *find(font, 'W');
    const FontGlyph& i = *find(font, 'i');
    EXPECT_GT(w.advance, i.advance);
    // Capitals stand on the baseline, the descent above the line's bottom.
    EXPECT_EQ(font.descent, find(font, 'H')->yOffset);
    EXPECT_LT(find(font, 'g')->yOffset, font.descent);
    EXPECT_EQ(0, find(font, ' ')->width);
    // The picture of 'H' is in the page: its left stem is solid ink on every row.
    const FontGlyph& h = *find(font, 'H');
    int ink = 0;
    for (int y = 0; y < h.height; ++y) {
        // Page rows count up from the bottom. Testing the brightest of the first three columns
        // tolerates anti-aliased texels at the left edge of the stem.
        const uint8_t* row = &font.page[(h.pageY + y) * font.pageWidth + h.pageX];
        ink += std::max({row[0], row[1], row[2]}) > 200;
    }
    EXPECT_EQ(h.height, ink);
}

TEST(FontBakerTest, SameInputSamePack) {
    PackWriter a;
    PackWriter b;
    // Same folder and same options twice; the whole built byte vectors are compared, so any
    // variation in rasterizing or compressing would show.
    addBakedFont(a, 5, bake(12, 1));
    addBakedFont(b, 5, bake(12, 1));
    EXPECT_EQ(a.build(), b.build());
}

TEST(FontBakerTest, CodesComeFromUtf8AndUnknownFacesAreRefused) {
    // C3 A9 decodes to 0xE9 and E2 82 AC to 0x20AC. The second 'a' is dropped as a repeat, so the
    // four codes keep their first-seen order.
    EXPECT_EQ((std::vector<uint32_t>{'a', 0xE9, ' ', 0x20AC}), codesOf("a\xC3\xA9 a\xE2\x82\xAC"));
    const BakedFont some = bake(10, 0, codesOf("b\xC3\xA9"));
    // The codes are 'b', 0xE9 and the added '?'. In code order '?' (0x3F) comes before 'b' (0x62),
    // and 0xE9 comes last.
    ASSERT_EQ(3u, some.glyphs.size());  // '?' joins every font
    EXPECT_EQ(uint32_t{'?'}, some.glyphs[0].code);
    EXPECT_EQ(0xE9u, some.glyphs[2].code);

    BakeOptions options;
    options.fontPath = "/nonexistent/face.ttf";
    BakedFont font;
    std::string error;
    EXPECT_FALSE(bakeFont(options, font, error));
    EXPECT_NE(std::string::npos, error.find("/nonexistent/face.ttf"));
    options.fontPath = kDejaVuSans;
    // A page only 8 texels wide cannot hold the default glyph set at size 16, so baking must fail.
    options.pageWidth = 8;
    EXPECT_FALSE(bakeFont(options, font, error));
}

// A baked font read back from a pack through the resource manager and drawn into Mesa.
class BakedFontDrawTest : public ::testing::Test {
  protected:
    // Resets the frame allocator, sizes the viewport to the 128x64 context and clears to opaque
    // black, so any pixel no glyph covers reads back as (0, 0, 0).
    BakedFontDrawTest() {
        vre::FrameAllocator::instance().reset();
        engine_.setViewport(Rect<float>(0, 0, 128, 64));
        res::Manager::setTextureMaker(&res::makeTexture);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The pack becomes folder "7" of the temporary bundle, and the id pairs that folder with the
    // index of the FONT entry.
    std::shared_ptr<Font> load(const BakedFont& baked) {
        PackWriter pack;
        const uint16_t res = addBakedFont(pack, 7, baked);
        bundle_.writePack("7", pack);
        return res::getFont(res::Id(7, res));
    }

    // The texel of a page under the pixel (x, y) of a glyph drawn with its pen at (penX, penY),
    // or -1 outside the glyph's picture.
    static int texel(const std::vector<uint8_t>& page, int pageWidth, const FontGlyph& g, int penX,
                     int penY, int x, int y) {
        // i and j are the column and row inside the glyph picture. Screen y and page rows both
        // count up from the bottom, so no flip is needed. Example: pen x 10, xOffset 1, pixel x 13
        // gives i = 2.
        const int i = x - (penX + g.xOffset);
        const int j = y - (penY + g.yOffset);
        if (i < 0 || j < 0 || i >= g.width || j >= g.height)
            return -1;
        return page[static_cast<size_t>((g.pageY + j) * pageWidth + g.pageX + i)];
    }

    // Members are built in declaration order, so the GL context exists before the engine, the
    // bundle, the manager and the constructor body.
    vosk::test::GlContext gl_{128, 64};
    vre::Engine engine_;
    res::packtest::TempBundle bundle_;
    res::Manager manager_;
};

TEST_F(BakedFontDrawTest, LabelGlyphsLandWhereTheirPicturesSay) {
    const BakedFont baked = bake(16);
    const std::shared_ptr<Font> font = load(baked);
    ASSERT_TRUE(font);
    ASSERT_EQ(0, font->kind());
    EXPECT_EQ(float(baked.lineHeight), font->lineHeight());

    Label label(font, RenderOptions(1));
    label.color = label.bottomColor = Rgba(255, 255, 255, 255);
    label.setText("Hg?", 4, 0, false);
    // The translation puts the pen at (10, 20), which is the origin the expected-pixel loop below
    // uses.
    label.emit(Transform{1, 0, 10, 0, 1, 20});
    engine_.flush();

    const std::vector<Rgba> pixels = gl_.readPixels(0, 0, 128, 64);
    const FontGlyph* glyphs[3] = {find(baked, 'H'), find(baked, 'g'), find(baked, '?')};
    int inked = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            // The expected red is the largest texel among the three glyphs, with the pen moving on
            // by each advance. Where pictures overlap, the brighter texel wins. Outside every
            // picture texel returns -1, so the value stays 0.
            int expected = 0;
            int penX = 10;
            for (const FontGlyph* g : glyphs) {
                expected =
                    std::max(expected, texel(baked.page, baked.pageWidth, *g, penX, 20, x, y));
                penX += g->advance;
            }
            const Rgba p = pixels[static_cast<size_t>(y * 128 + x)];
            // A slack of 2 absorbs blending round-off. The text is white, so red and blue must
            // match.
            ASSERT_NEAR(expected, p.r, 2) << x << ", " << y;
            ASSERT_EQ(p.r, p.b) << x << ", " << y;
            inked += expected > 200;
        }
    }
    EXPECT_GT(inked, 40);
}

TEST_F(BakedFontDrawTest, OutlinedFontsDrawTheirSecondPageAround) {
    // Size 20 with outline 2, for 'I' (plus the '?' that every bake adds), gives a kind 1 font
    // with a second page.
    const BakedFont baked = bake(20, 2, codesOf("I"));
    ASSERT_EQ(1, baked.kind);
    const std::shared_ptr<Font> font = load(baked);
    ASSERT_TRUE(font);
    ASSERT_EQ(1, font->kind());

    TextDrawable text(font, RenderOptions(1));
    text.color = Rgba(255, 255, 255, 255);
    text.secondPageColor = Rgba(0, 0, 255, 255);
    text.setText("I", 4, 0, false);
    text.emit(Transform{1, 0, 20, 0, 1, 10});
    engine_.flush();

    const FontGlyph& g = *find(baked, 'I');
    int ink = 0;
    int rim = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            const int front = texel(baked.page, baked.pageWidth, g, 20, 10, x, y);
            const int back = texel(baked.secondPage, baked.pageWidth, g, 20, 10, x, y);
            const Rgba p = gl_.pixel(x, y);
            // Only texels that are fully covered or fully empty are checked exactly. At edge
            // texels the front and outline colours mix, so those are skipped.
            if (front == 255) {
                EXPECT_EQ(Rgba(255, 255, 255, 255), p) << x << ", " << y;
                ++ink;
            } else if (front == 0 && back == 255) {
                EXPECT_EQ(Rgba(0, 0, 255, 255), p) << x << ", " << y;
                ++rim;
            } else if (back <= 0) {
                EXPECT_EQ(Rgba(0, 0, 0, 255), p) << x << ", " << y;
            }
        }
    }
    EXPECT_GE(ink, 10);
    EXPECT_GE(rim, 20);
}

}  // namespace
}  // namespace vosk::tools
