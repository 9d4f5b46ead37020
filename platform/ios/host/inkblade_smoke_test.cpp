// Runs the game's program itself and looks at the picture it leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/ios/host/screen_image.h"
#include "tests/support/temp_dir.h"
#include "tools/democontent/demo_content.h"

namespace vosk {
namespace {

namespace demo = tools::democontent;

void expectTitleCard(const ScreenImage& image) {
    for (const demo::Landmark* l : {&demo::kTitlePaper, &demo::kTitleInk, &demo::kTitleSeal}) {
        const Rgba got = demo::sampleLandmark(image.rgba, image.width, image.height, *l);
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
    const std::string command = "LSAN_OPTIONS=suppressions=" + sourceFile("lsan_suppressions.txt") +
                                " " + prefix + " '" + VOSK_GAME_PROGRAM + "' " + args;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InkbladeSmokeTest, HeadlessRunShowsTheTitleOnEveryDisplay) {
    struct Case {
        const char* args;
        int width, height;
    };
    test::TempDir dir;
    for (const Case c :
         {Case{"--display normal", 480, 320}, Case{"--display high", 960, 640},
          Case{"--display tablet", 1024, 768}, Case{"--display normal --fps 30", 480, 320},
          Case{"--display normal --fps 30 --model 'iPod touch'", 480, 320}}) {
        SCOPED_TRACE(c.args);
        const std::string png = dir.path() + "/frame.png";
        ASSERT_EQ(runProgram("", std::string("--headless --frames 4 --png ") + png + " " + c.args),
                  0);
        ScreenImage image;
        ASSERT_TRUE(readPng(png, image));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        expectTitleCard(image);
    }
}

TEST(InkbladeSmokeTest, WindowShowsTheTitleUnderAVirtualDisplay) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    test::TempDir dir;
    const std::string png = dir.path() + "/window.png";
    ASSERT_EQ(runProgram("xvfb-run -a -s '-screen 0 1280x1024x24'",
                         "--frames 6 --display high --png " + png),
              0);
    ScreenImage image;
    ASSERT_TRUE(readPng(png, image));
    EXPECT_EQ(image.width, 960);
    expectTitleCard(image);
}

TEST(InkbladeSmokeTest, RefusesUnknownOptions) {
    EXPECT_EQ(runProgram("", "--no-such-option 2> /dev/null"), 2);
}

}  // namespace
}  // namespace vosk
