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
#include "game/setup/program_set_up.h"
#include "tools/democontent/game_screen_content.h"

namespace vosk {
namespace {

namespace content = tools::democontent;

std::vector<uint8_t> readBuilt(const std::string& name) {
    std::ifstream in(std::string(INKBLADE_DATA_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The program from the menus' level start over the whole data folder the build wrote, on the
// normal screen and on the tablet.
class DemoLevelTest : public testing::TestWithParam<int> {
  protected:
    DemoLevelTest()
        : display(GetParam()),
          w(display == kTabletDisplay ? 1024 : 480),
          h(display == kTabletDisplay ? 768 : 320),
          gl(w, h),
          canvas(gl, static_cast<float>(w), static_cast<float>(h)) {
        for (const auto& file : std::filesystem::directory_iterator(INKBLADE_DATA_DIR)) {
            const std::filesystem::path& p = file.path();
            const std::vector<uint8_t> bytes = readBuilt(p.filename().string());
            bundle.writeFile(p.stem().string(), p.extension().string().substr(1), bytes);
        }
        app.reset(static_cast<GameApp*>(createGameApp(&queue, &canvas)));
        App::setInstance(app.get());
        canvas.setProjection();
        app->displayType_ = display;
        app->resources_->setDisplayType(display);
        app->loadGameData();
        Profile& p = app->profile();
        p.gameMode_ = GameMode::Quest;
        p.difficulty_ = 0;
    }
    ~DemoLevelTest() override {
        app.reset();
        App::setInstance(nullptr);
    }
    static void SetUpTestSuite() { device = new snd::AudioDevice(); }
    static void TearDownTestSuite() {
        delete device;
        device = nullptr;
    }

    void play(int level, int frames) {
        app->postStartLevel(level);
        for (int i = 0; i < frames; ++i)
            app->frame(1.0f / 60);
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

    const int display;
    const int w, h;
    res::packtest::TempBundle bundle;
    test::GlContext gl;
    test::TestCanvas canvas;
    test::TestQueue queue;
    std::unique_ptr<GameApp> app;
    static inline snd::AudioDevice* device = nullptr;
};

TEST_P(DemoLevelTest, TheHudShowsOverTheFirstBambooForestLevel) {
    const bool tablet = display == kTabletDisplay;
    const ArenaTable& story = app->arenaTables_[0];
    int first = -1;
    for (int i = 0; i < story.entryCount && first < 0; ++i) {
        if (story.entries[i].group == 1 && i != 0 && i != 2)
            first = i;
    }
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

// The forest's second level brings the brute and the swordsman in timed waves, then the
// captain; each is in the pool before the idle hero falls.
TEST_P(DemoLevelTest, TheForestsSecondLevelBringsThePartedKinds) {
    if (display == kTabletDisplay)
        GTEST_SKIP() << "the normal screen is enough";
    const ArenaTable& story = app->arenaTables_[0];
    // The tutorial's three arenas, then the forest's: its second is arena number 5.
    int second = -1;
    for (int i = 0; i < story.entryCount && second < 0; ++i) {
        if (story.entries[i].number == 5)
            second = i;
    }
    ASSERT_GE(second, 0);
    play(second, 1);
    std::set<int> seen;
    for (int frame = 0; frame < 60 * 40 && seen.size() < 3; ++frame) {
        app->frame(1.0f / 60);
        auto* game = dynamic_cast<GameView*>(app->viewStack_.top());
        auto* level = game ? dynamic_cast<Level*>(game->level()) : nullptr;
        if (!level || !level->map() || frame % 15 != 0)
            continue;
        ActorManager* pool = level->map()->actorManager();
        for (int i = 0; pool && i < pool->count(); ++i)
            if (Actor* a = pool->actorAt(i);
                a && (a->typeCode() == 6 || a->typeCode() == 10 || a->typeCode() == 14))
                seen.insert(a->typeCode());
    }
    EXPECT_EQ((std::set<int>{6, 10, 14}), seen);
    keepFrame("parted");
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
