#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/render/color_quad_drawable.h"
#include "engine/scene/animation.h"
#include "engine/scene/composition.h"
#include "engine/scene/folder.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "engine/sound/audio_device.h"
#include "game/app/game_app.h"
#include "game/enemies/actor.h"
#include "game/enemies/actor_manager.h"
#include "game/ingame/game_level.h"
#include "game/ingame/game_view.h"
#include "game/ingame/hud_test_fixture.h"
#include "game/ingame/power_gesture_view.h"
#include "game/ingame/tutorial_game_view.h"
#include "game/level/level.h"
#include "game/maps/map.h"
#include "game/setup/demo_level_test_support.h"
#include "game/setup/demo_story.h"
#include "game/setup/program_set_up.h"
#include "tools/democontent/game_screen_content.h"

namespace vosk {
namespace {

namespace content = tools::democontent;

// The program over the whole data folder the build wrote, on the normal screen and on the
// tablet.
class DemoLevelTest : public testing::TestWithParam<int>, public test::DemoGame {
  protected:
    DemoLevelTest() : DemoGame(GetParam(), INKBLADE_DATA_DIR) {}
    static void SetUpTestSuite() { device = new snd::AudioDevice(); }
    static void TearDownTestSuite() {
        delete device;
        device = nullptr;
    }

    // VOSK_GAME_SCREEN_PPM=<path> keeps the frame to look at (the name and display appended).
    void keepFrame(const std::string& name) {
        const char* keep = std::getenv("VOSK_GAME_SCREEN_PPM");
        if (!keep)
            return;
        std::ofstream out(std::string(keep) + "." + name + "." + std::to_string(display) + ".ppm",
                          std::ios::binary);
        out << "P6\n" << w << " " << h << "\n255\n";
        const std::vector<Rgba> pixels = gl.readPixels(0, 0, w, h);
        for (int y = h - 1; y >= 0; --y) {
            for (int x = 0; x < w; ++x) {
                const Rgba& px = pixels[static_cast<size_t>(y) * w + x];
                out.put(static_cast<char>(px.r))
                    .put(static_cast<char>(px.g))
                    .put(static_cast<char>(px.b));
            }
        }
    }

    static inline snd::AudioDevice* device = nullptr;
};

TEST_P(DemoLevelTest, TheHudShowsOverTheFirstBambooForestLevel) {
    const bool tablet = display == kTabletDisplay;
    const int first = firstForestLevel(app->tables().arenaTables[0]);
    ASSERT_GE(first, 0);
    play(first, 180);
    auto* game = dynamic_cast<GameView*>(app->viewStack_.top());
    ASSERT_NE(game, nullptr);
    EXPECT_GT(game->frameCount(), 100);

    // The pause sign (its face or its bars) where the layout puts it.
    const float k = tablet ? 2 : 1;
    const int cx = static_cast<int>(w / 2 + content::kPauseX * k);
    const int cy = static_cast<int>(h / 2 + content::kPauseY * k);
    int face = 0;
    for (const Rgba& px : gl.readPixels(cx - 5, cy - 5, 10, 10)) {
        for (const Rgba& c : {content::kHudButtonFace, content::kHudSignMark})
            face +=
                std::abs(px.r - c.r) < 30 && std::abs(px.g - c.g) < 30 && std::abs(px.b - c.b) < 30;
    }
    EXPECT_GT(face, 60);
    keepFrame("forest");
}

// The test canvas has no offscreen pass, so the level's own drawing is looked at on the normal
// screen only.
class DemoTutorialTest : public DemoLevelTest {};

// Quest level 0 opens the tutorial: its first instruction, in words, slides in over the
// forest's scenery.
TEST_P(DemoTutorialTest, TheTutorialShowsItsFirstInstructionInWords) {
    play(0, 90);
    ASSERT_NE(dynamic_cast<TutorialGameView*>(app->viewStack_.top()), nullptr);
    // The panel ends 100 units above the screen's middle; its words are white on it.
    const float k = display == kTabletDisplay ? 2 : 1;
    const int cx = w / 2, cy = static_cast<int>(h / 2 + 100 * k);
    int white = 0, panel = 0;
    for (const Rgba& px :
         gl.readPixels(cx - static_cast<int>(150 * k), cy - static_cast<int>(10 * k),
                       static_cast<int>(300 * k), static_cast<int>(20 * k))) {
        white += px.r > 200 && px.g > 200 && px.b > 200;
        panel += px.b > px.g + 20 && px.r < 200;
    }
    EXPECT_GT(white, 100 * k * k) << "the words";
    EXPECT_GT(panel, 1000 * k * k) << "the panel around them";
    keepFrame("tutorial");
}

INSTANTIATE_TEST_SUITE_P(NormalAndTablet, DemoLevelTest,
                         testing::Values(kNormalDisplay, kTabletDisplay));
INSTANTIATE_TEST_SUITE_P(Normal, DemoTutorialTest, testing::Values(kNormalDisplay));

}  // namespace
}  // namespace vosk
