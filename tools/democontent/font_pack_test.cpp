#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/engine.h"
#include "engine/render/frame_allocator.h"
#include "engine/scene/folder.h"
#include "engine/scene/label.h"
#include "engine/scene/manager.h"
#include "game/config/pack_numbers.h"
#include "tests/support/gl_context.h"
#include "tests/support/glyph_shapes.h"
#include "tools/democontent/frontend_content.h"

namespace vosk::tools::democontent {
namespace {

// Draws texts of the font packs on Mesa, black on white paper; the outline takes the paper's
// colour, so the glyphs' own shapes are read.
class FontPackTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;

    // The phone's pack (scale 1) or the high-resolution one, in the resource manager.
    void install(int scale) {
        // The folder reads the bytes: the manager goes before they are made again.
        manager_.reset();
        std::string error;
        ASSERT_TRUE(fontPack(scale, bytes_, error)) << error;
        res::Manager::setTextureMaker(&res::makeTexture);
        manager_ = std::make_unique<res::Manager>();
        manager_->installFolder(
            std::make_unique<res::Folder>(pack::kFontFolder, bytes_.data(), bytes_.size()));
    }
    static std::shared_ptr<Font> font(uint16_t n) {
        return res::getFont(res::Id(pack::kFontFolder, n));
    }
    // The text's bottom left at (10, 20), drawn at the scale.
    std::vector<Rgba> draw(const std::shared_ptr<Font>& font, const char* text, float scale) {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        vre::FrameAllocator::instance().reset();
        engine_.setViewport(Rect<float>(0, 0, kWidth, kHeight));
        Label label(font, RenderOptions(1));
        label.color = label.bottomColor = kInk;
        label.secondPageColor = kPaper;
        label.setText(UString(text), 4, 8, false);
        label.emit(Transform{scale, 0, 10, 0, scale, 20});
        engine_.flush();
        return gl_.readPixels(0, 0, kWidth, kHeight);
    }

    static constexpr Rgba kInk{0, 0, 0, 255};
    static constexpr Rgba kPaper{255, 255, 255, 255};
    test::GlContext gl_{kWidth, kHeight};
    vre::Engine engine_;
    std::vector<uint8_t> bytes_;
    std::unique_ptr<res::Manager> manager_;
};

constexpr int kPackScales[] = {1, kHighResolutionScale};

std::string packName(int scale) {
    return scale == 1 ? "phone" : "high resolution";
}

// Every size the screens draw letters at, from both packs: "i t" keeps the i's dot apart from
// its stem and the t's bar across its stem.
TEST_F(FontPackTest, EveryFontDrawsAnIAndATCleanlyAtTheSizesTheScreensUse) {
    struct Size {
        uint16_t font;
        const char* use;
    } const sizes[] = {
        {pack::kCaptionFont, "captions, dialog lines and most small texts"},
        {pack::kCompletedFont, "banners"},
        {pack::kTitleFont, "titles"},
        {pack::kSmallFont, "small HUD words, the platform's pages and alerts"},
    };
    for (const int scale : kPackScales) {
        ASSERT_NO_FATAL_FAILURE(install(scale));
        for (const Size& size : sizes) {
            SCOPED_TRACE(std::string(size.use) + ", " + packName(scale));
            const std::shared_ptr<Font> f = font(size.font);
            ASSERT_TRUE(f);
            const std::vector<Rgba> with = draw(f, test::kShapeText, 1);
            const test::InkMask mask(with, draw(f, test::kBlankShapeText, 1), kWidth, kHeight,
                                     kInk);
            EXPECT_EQ(test::glyphShapeFaults(mask), "") << mask.picture();
        }
    }
}

// The chapter select draws the numbers beside the chosen one at half size. Each keeps its ink,
// a quarter of what it has at full size (each pixel the mean of four texels), where sampling
// one texel in four drops strokes: a "2" loses its diagonal and reads as "7".
TEST_F(FontPackTest, HalfSizeNumbersKeepTheirInk) {
    const auto ink = [](const std::vector<Rgba>& pixels) {
        double sum = 0;
        for (const Rgba& p : pixels)
            sum += 255 - p.r;
        return sum;
    };
    for (const int scale : kPackScales) {
        ASSERT_NO_FATAL_FAILURE(install(scale));
        const std::shared_ptr<Font> caption = font(pack::kCaptionFont);
        ASSERT_TRUE(caption);
        for (const char* digit : {"1", "2", "3", "4", "5", "6"}) {
            SCOPED_TRACE(std::string(digit) + ", " + packName(scale));
            const double full = ink(draw(caption, digit, 1));
            EXPECT_NEAR(ink(draw(caption, digit, 0.5f)), full / 4, full / 200);
        }
    }
}

}  // namespace
}  // namespace vosk::tools::democontent
