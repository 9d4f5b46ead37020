// Runs the game's program itself and looks at the picture it leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/ios/host/screen_image.h"
#include "tests/support/temp_dir.h"
#include "tools/democontent/demo_content.h"

namespace vosk {
namespace {

namespace demo = tools::democontent;

// The cards on a normal screen and, from the "@2x" pack, on high-resolution and tablet ones.
constexpr int kCardWidth = demo::kCardWidth, kCardHeight = demo::kCardHeight;
constexpr int kLargeCardWidth = demo::kCardWidth * demo::kHighResolutionScale;
constexpr int kLargeCardHeight = demo::kCardHeight * demo::kHighResolutionScale;

// The title card as the splash shows it: w x h screen pixels, centred on the screen.
void expectTitleCard(const ScreenImage& image, int w, int h) {
    ASSERT_LE(w, image.width);
    ASSERT_LE(h, image.height);
    const int left = (image.width - w) / 2, top = (image.height - h) / 2;
    std::vector<uint8_t> card(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row =
            image.rgba.data() + ((static_cast<size_t>(top + y) * image.width) + left) * 4;
        std::copy(row, row + static_cast<size_t>(w) * 4,
                  card.begin() + static_cast<size_t>(y) * w * 4);
    }
    for (const demo::Landmark* l : {&demo::kTitlePaper, &demo::kTitleInk, &demo::kTitleSeal}) {
        const Rgba got = demo::sampleLandmark(card, w, h, *l);
        // Scaling the picture up blends a little of its neighbours in.
        const int tolerance = l->tolerance + 12;
        EXPECT_NEAR(got.r, l->colour.r, tolerance) << l->x << ", " << l->y;
        EXPECT_NEAR(got.g, l->colour.g, tolerance) << l->x << ", " << l->y;
        EXPECT_NEAR(got.b, l->colour.b, tolerance) << l->x << ", " << l->y;
    }
}

std::string sourceFile(const char* name) {
    return std::string(VOSK_HOST_SOURCE_DIR) + "/" + name;
}

int runProgram(const std::string& prefix, const std::string& args) {
    // No run touches a real save: documents go to a temporary folder unless prefix sets one.
    static const test::TempDir documents;
    const std::string command = "LSAN_OPTIONS=suppressions=" + sourceFile("lsan_suppressions.txt") +
                                " XDG_DATA_HOME='" + documents.path() + "' " + prefix + " '" +
                                VOSK_GAME_PROGRAM + "' " + args;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InkbladeSmokeTest, HeadlessRunShowsTheTitleOnEveryDisplay) {
    struct Case {
        const char* args;
        int width, height;          // of the screen
        int cardWidth, cardHeight;  // of the title card on it
    };
    test::TempDir dir;
    for (const Case c : {
             Case{"--display normal", 480, 320, kCardWidth, kCardHeight},
             // The high-resolution card fills the screen, and sits centred on the tablet's.
             Case{"--display high", 960, 640, kLargeCardWidth, kLargeCardHeight},
             Case{"--display tablet", 1024, 768, kLargeCardWidth, kLargeCardHeight},
             Case{"--display normal --fps 30", 480, 320, kCardWidth, kCardHeight},
             Case{"--display normal --fps 30 --model 'iPod touch'", 480, 320, kCardWidth,
                  kCardHeight},
         }) {
        SCOPED_TRACE(c.args);
        const std::string png = dir.path() + "/frame.png";
        // 60 frames: a second (two at 30 frames per second) into the splash, which holds the
        // title fully shown from 0.5 s to 2.5 s.
        ASSERT_EQ(runProgram("", std::string("--headless --frames 60 --png ") + png + " " + c.args),
                  0);
        ScreenImage image;
        ASSERT_TRUE(readPng(png, image));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        expectTitleCard(image, c.cardWidth, c.cardHeight);
    }
}

// The place (fx, fy) of a picture drawn over the rectangle (left, top, w, h) of the screen.
Rgba sampleScreen(const ScreenImage& image, int left, int top, int w, int h, float fx, float fy) {
    const demo::Landmark spot{(left + fx * w) / image.width, (top + fy * h) / image.height, Rgba(),
                              0};
    return demo::sampleLandmark(image.rgba, image.width, image.height, spot);
}

// The last frame of a headless run of so many frames on the tablet, whose 1024 x 768 screen
// is larger than the 960 x 640 card: the opening views centre the card on black, the main-menu
// stand-in stretches it over the whole screen.
ScreenImage tabletFrame(test::TempDir& dir, int frames) {
    const std::string png = dir.path() + "/frame.png";
    ScreenImage image;
    EXPECT_EQ(runProgram("", "--headless --display tablet --frames " + std::to_string(frames) +
                                 " --png " + png),
              0);
    EXPECT_TRUE(readPng(png, image));
    EXPECT_EQ(image.width, 1024);
    return image;
}

void expectNear(const Rgba& got, const Rgba& expected, int tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, expected.r, tolerance) << where;
    EXPECT_NEAR(got.g, expected.g, tolerance) << where;
    EXPECT_NEAR(got.b, expected.b, tolerance) << where;
}

TEST(InkbladeSmokeTest, SecondCardFollowsTheTitleThenTheMainMenu) {
    test::TempDir dir;
    const demo::Picture card = demo::drawSecondCard(demo::kHighResolutionScale);
    const std::pair<float, float> spots[] = {{0.5f, 0.5f}, {0.2f, 0.3f}, {0.8f, 0.7f}};
    auto cardAt = [&](float fx, float fy) {
        return demo::sampleLandmark(card.rgba, card.width, card.height,
                                    demo::Landmark{fx, fy, Rgba(), 0});
    };
    {
        // 4.5 s at 60 frames per second: the second view has held its card fully shown since
        // 3.5 s; the title view ended at 3.0 s.
        SCOPED_TRACE("second card");
        const ScreenImage image = tabletFrame(dir, 270);
        const int left = (image.width - kLargeCardWidth) / 2;
        const int top = (image.height - kLargeCardHeight) / 2;
        for (const auto& [fx, fy] : spots) {
            expectNear(sampleScreen(image, left, top, kLargeCardWidth, kLargeCardHeight, fx, fy),
                       cardAt(fx, fy), 16, std::to_string(fx) + ", " + std::to_string(fy));
        }
        // Black around the card.
        expectNear(sampleScreen(image, 0, 0, image.width, image.height, 0.01f, 0.5f),
                   Rgba(0, 0, 0, 255), 4, "border");
    }
    {
        // 7.0 s: the second view ended at 6.0 s and the main-menu stand-in covers the screen.
        SCOPED_TRACE("main menu");
        const ScreenImage image = tabletFrame(dir, 420);
        for (const auto& [fx, fy] : spots) {
            expectNear(sampleScreen(image, 0, 0, image.width, image.height, fx, fy), cardAt(fx, fy),
                       16, std::to_string(fx) + ", " + std::to_string(fy));
        }
        const Rgba border = sampleScreen(image, 0, 0, image.width, image.height, 0.01f, 0.5f);
        EXPECT_GT(border.r + border.g + border.b, 12) << "the stand-in fills the screen";
    }
}

TEST(InkbladeSmokeTest, WindowShowsTheTitleUnderAVirtualDisplay) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    test::TempDir dir;
    const std::string png = dir.path() + "/window.png";
    ASSERT_EQ(runProgram("xvfb-run -a -s '-screen 0 1280x1024x24'",
                         "--frames 60 --display high --png " + png),
              0);
    ScreenImage image;
    ASSERT_TRUE(readPng(png, image));
    EXPECT_EQ(image.width, 960);
    expectTitleCard(image, kLargeCardWidth, kLargeCardHeight);
}

TEST(InkbladeSmokeTest, FirstRunWritesTheSaveFileAndTheNextKeepsIt) {
    test::TempDir data;
    const std::string documents = "XDG_DATA_HOME='" + data.path() + "'";
    const std::string expected = test::TempDir::read(
        std::string(VOSK_HOST_SOURCE_DIR) + "/../../../game/app/testdata/tavorin_first_start.xml");
    ASSERT_FALSE(expected.empty());
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(runProgram(documents, "--headless --frames 5"), 0);
        EXPECT_EQ(test::TempDir::read(data / "inkblade/tavorin.xml"), expected);
    }
}

TEST(InkbladeSmokeTest, RefusesUnknownOptions) {
    EXPECT_EQ(runProgram("", "--no-such-option 2> /dev/null"), 2);
}

}  // namespace
}  // namespace vosk
