#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/engine.h"
#include "engine/render/frame_allocator.h"
#include "engine/render/gl.h"
#include "engine/scene/composition.h"
#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "platform/ios/host/screen_image.h"
#include "tests/support/gl_context.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 480, kHeight = 320;

// The built game's data folder, beside the program.
fs::path dataFolder() {
    return fs::path(VOSK_GAME_PROGRAM).parent_path() / "data";
}

bool renewingGoldens() {
    const char* v = std::getenv("VOSK_RENEW_GOLDENS");
    return v && std::string(v) == "1";
}

// Pictures the game draws from its built packs, drawn on Mesa as the screen draws them (the
// layout's centre at the screen's) and compared with their goldens: the HUD's enemy arrows and
// run buttons, the power-gesture panel's scrolls.
class DrawnArtTest : public ::testing::Test {
  protected:
    DrawnArtTest() {
        vre::FrameAllocator::instance().reset();
        for (int folder : {3, 81, 84}) {
            std::vector<uint8_t>& bytes = packs_.emplace_back(
                test::readFileBytes((dataFolder() / (std::to_string(folder) + ".mp")).string()));
            EXPECT_FALSE(bytes.empty()) << folder;
            manager_.installFolder(std::make_unique<res::Folder>(static_cast<uint16_t>(folder),
                                                                 bytes.data(), bytes.size()));
        }
    }

    // The layouts drawn one over another on a grey ground, read back top row first. Of the
    // buttons at the keys `buttons` of the last layout only the normal face shows, as in play.
    ScreenImage draw(const std::vector<res::Id>& layouts, const std::vector<int>& buttons = {}) {
        gl_.setPixelProjection();
        engine_.setViewport(Rect<float>(0, 0, kWidth, kHeight));
        vre::gl::clearColor(0.5f, 0.5f, 0.52f, 1);
        vre::gl::clear(GL_COLOR_BUFFER_BIT);
        std::vector<std::unique_ptr<Node>> nodes;
        for (const res::Id& id : layouts) {
            const std::shared_ptr<Composition> layout = getComposition(id);
            EXPECT_TRUE(layout) << id.folder << "," << id.res;
            if (!layout)
                continue;
            Placement at;
            at.x = kWidth / 2.0f;
            at.y = kHeight / 2.0f;
            nodes.push_back(createNode(*layout, at));
        }
        for (int key : buttons) {
            Node* button = nodes.empty() ? nullptr : nodes.back()->findChild(key);
            Node* pressed = button ? button->findChild(1) : nullptr;
            EXPECT_TRUE(pressed && pressed->drawable) << key;
            if (pressed && pressed->drawable)
                pressed->drawable->visible = false;
        }
        for (const std::unique_ptr<Node>& node : nodes)
            node->draw(Transform{});
        engine_.flush();
        const std::vector<Rgba> rows = gl_.readPixels(0, 0, kWidth, kHeight);
        ScreenImage image;
        image.width = kWidth;
        image.height = kHeight;
        for (int y = kHeight - 1; y >= 0; --y) {
            for (int x = 0; x < kWidth; ++x) {
                const Rgba& p = rows[static_cast<size_t>(y) * kWidth + x];
                image.rgba.insert(image.rgba.end(), {p.r, p.g, p.b, p.a});
            }
        }
        return image;
    }

    // Compares with the golden kept beside this test: a channel may be off by 8 (Mesa's
    // rounding) on at most one pixel in a thousand.
    void expectGolden(const ScreenImage& image, const std::string& name) {
        const fs::path golden = fs::path(VOSK_HOST_SOURCE_DIR) / "art_goldens" / (name + ".png");
        const fs::path actual = fs::path(VOSK_LEVEL_PICTURES) / ("art-" + name + ".png");
        fs::create_directories(actual.parent_path());
        ASSERT_TRUE(writePng(actual.string(), image));
        if (renewingGoldens()) {
            fs::create_directories(golden.parent_path());
            ASSERT_TRUE(writePng(golden.string(), image));
            return;
        }
        ScreenImage expected;
        ASSERT_TRUE(readPng(golden.string(), expected))
            << "no golden " << golden << " (VOSK_RENEW_GOLDENS=1 makes it)";
        ASSERT_EQ(expected.width, image.width);
        ASSERT_EQ(expected.height, image.height);
        int off = 0;
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            for (size_t c = 0; c < 4; ++c) {
                if (std::abs(image.rgba[i + c] - expected.rgba[i + c]) > 8) {
                    ++off;
                    break;
                }
            }
        }
        EXPECT_LE(off, kWidth * kHeight / 1000)
            << "pixels differ from " << golden << "; see " << actual;
    }

    test::GlContext gl_{kWidth, kHeight};
    vre::Engine engine_;
    std::vector<std::vector<uint8_t>> packs_;
    res::Manager manager_;
};

// The HUD with the LEFT controls: the status group, both enemy arrows (drawn arrowheads, not
// squares), and the two run buttons at the bottom left, each with its arrow.
TEST_F(DrawnArtTest, TheHudsArrowsAndTheLeftLayoutsRunButtons) {
    // The panel's pause, run-left, run-right and DOJO buttons.
    const ScreenImage image = draw({res::Id(81, 0), res::Id(81, 2)}, {0, 1, 2, 5});
    // The arrowheads point outwards: red across each arrow's middle, but not beside its tip.
    const auto red = [&](int x, int y) {
        const Rgba p = image.at(x, y);
        return p.r > 150 && p.g < 110 && p.b < 110;
    };
    EXPECT_TRUE(red(22, 165)) << "the left arrow's blade";
    EXPECT_FALSE(red(14, 149)) << "the left arrow narrows to its tip";
    EXPECT_TRUE(red(kWidth - 23, 165)) << "the right arrow's blade";
    EXPECT_FALSE(red(kWidth - 15, 149)) << "the right arrow narrows to its tip";
    expectGolden(image, "hud-left-layout");
}

// The power-gesture panel: five hanging scrolls, each the figure's size with its emblem.
TEST_F(DrawnArtTest, ThePowerFiguresAreScrolls) {
    expectGolden(draw({res::Id(3, 22)}), "power-figures");
}

}  // namespace
}  // namespace vosk
