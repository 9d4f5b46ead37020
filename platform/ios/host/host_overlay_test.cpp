#include "platform/ios/host/host_overlay.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/engine.h"
#include "engine/render/frame_allocator.h"
#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "game/config/pack_numbers.h"
#include "tests/support/gl_context.h"
#include "tests/support/glyph_shapes.h"
#include "tools/democontent/frontend_content.h"

namespace vosk {
namespace {

// A display: its canvas, the font pack it reads (the phone's or the high-resolution one) and
// its window in points.
struct Display {
    const char* name;
    int width;
    int height;
    int packScale;
    float windowWidth;
    float windowHeight;
};

const Display kDisplays[] = {
    {"phone", 480, 320, 1, 480, 320},
    {"high", 960, 640, 2, 480, 320},
    {"tablet", 1024, 768, 2, 1024, 768},
};

// The overlay's inks: its words, faded words, and the white captions of its red buttons with
// their dark outline.
const Rgba kInk(24, 22, 26, 255);
const Rgba kFadedInk(110, 100, 96, 255);
const Rgba kWhite(255, 255, 255, 255);

// One place the overlay shows small text: what to publish with the text there, and its ink.
struct Place {
    const char* name;
    std::function<void(HostOverlay::State&, const std::string&, const Display&)> show;
    Rgba ink;
    bool outlined = false;
};

const Place kPlaces[] = {
    {"an alert's words",
     [](HostOverlay::State& s, const std::string& text, const Display&) {
         s.alert.open = true;
         s.alert.message = text;
     },
     kInk},
    {"an alert's button",
     [](HostOverlay::State& s, const std::string& text, const Display&) {
         s.alert.open = true;
         s.alert.buttons = {text};
     },
     kWhite, true},
    {"a page's text",
     [](HostOverlay::State& s, const std::string& text, const Display&) {
         s.page.open = true;
         s.page.text = text;
     },
     kInk},
    {"a page's words when it has none",
     [](HostOverlay::State& s, const std::string& text, const Display&) {
         s.page.open = true;
         s.page.empty = text;
     },
     kFadedInk},
    {"a page's address",
     [](HostOverlay::State& s, const std::string& text, const Display&) {
         s.page.open = true;
         s.page.caption = text;
     },
     kFadedInk},
    {"a row's label",
     [](HostOverlay::State& s, const std::string& text, const Display&) {
         s.page.open = true;
         s.page.rows = {HostOverlay::Row{text, "", -1, -1}};
     },
     kInk},
    {"a row's value",
     [](HostOverlay::State& s, const std::string& text, const Display&) {
         s.page.open = true;
         s.page.rows = {HostOverlay::Row{"", text, -1, -1}};
     },
     kInk},
    {"a page's button",
     [](HostOverlay::State& s, const std::string& text, const Display&) {
         s.page.open = true;
         s.page.buttons = {HostOverlay::Button{text, true}};
     },
     kWhite, true},
    {"the news panel's words",
     [](HostOverlay::State& s, const std::string& text, const Display& d) {
         HostOverlay::News& news = s.news;
         news.shown = true;
         news.windowWidth = d.windowWidth;
         news.windowHeight = d.windowHeight;
         news.width = d.windowWidth * 0.6f;
         news.centreX = d.windowWidth - news.width / 2;
         news.tab = d.windowHeight * 0.1f;
         news.tabImage = "news_tab_normal";
         news.text = text;
     },
     kInk},
};

// The overlay drawn on Mesa as a display shows it, over the font pack the display reads.
class HostOverlayTextTest : public ::testing::TestWithParam<Display> {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tools::democontent::fontPack(display().packScale, fonts_, error)) << error;
        res::Manager::setTextureMaker(&res::makeTexture);
        manager_.installFolder(
            std::make_unique<res::Folder>(pack::kFontFolder, fonts_.data(), fonts_.size()));
    }
    const Display& display() const { return GetParam(); }

    std::vector<Rgba> draw(const HostOverlay::State& state) {
        const Rect<float> screen(0, 0, static_cast<float>(display().width),
                                 static_cast<float>(display().height));
        HostOverlay overlay(screen, HostOverlay::Actions(), nullptr);
        overlay.publish(state);
        overlay.update(0, true);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        vre::FrameAllocator::instance().reset();
        engine_.setViewport(screen);
        Transform t;
        overlay.draw(screen, t);
        engine_.flush();
        return gl_.readPixels(0, 0, display().width, display().height);
    }

    test::GlContext gl_{GetParam().width, GetParam().height};
    vre::Engine engine_;
    std::vector<uint8_t> fonts_;
    res::Manager manager_;
};

// Each place's "i t" keeps the i's dot apart from its stem and the t's bar across its stem:
// drawn scaled down from a larger font, "it" read as "lL".
TEST_P(HostOverlayTextTest, SmallTextKeepsTheShapesOfItsLetters) {
    ASSERT_TRUE(gl_.ok());
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        HostOverlay::State with, without;
        place.show(with, test::kShapeText, display());
        place.show(without, test::kBlankShapeText, display());
        const std::vector<Rgba> pixels = draw(with);
        const test::InkMask mask(pixels, draw(without), display().width, display().height,
                                 place.ink, place.outlined ? &kInk : nullptr);
        EXPECT_EQ(test::glyphShapeFaults(mask), "") << mask.picture();
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, HostOverlayTextTest, ::testing::ValuesIn(kDisplays),
                         [](const ::testing::TestParamInfo<Display>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vosk
