#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/app/image_button.h"
#include "engine/sound/audio_device.h"
#include "game/app/game_app.h"
#include "game/app/game_app_test_fixture.h"
#include "game/frontend/pause_menu_test_support.h"
#include "game/frontend/pause_menu_view.h"
#include "game/ingame/game_view.h"
#include "game/setup/program_set_up.h"

namespace vosk {
namespace {

using test::menuButton;
using test::pauseMenu;

std::vector<uint8_t> readBuilt(const std::string& name) {
    std::ifstream in(std::string(INKBLADE_DATA_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class PauseDemoLevelTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { device = new snd::AudioDevice(); }
    static void TearDownTestSuite() {
        delete device;
        device = nullptr;
    }
    static inline snd::AudioDevice* device = nullptr;
};

// The program over the built data: the demo story's first bamboo-forest level, paused with
// the pause button where the screen put it, resumed with RESUME.
TEST_F(PauseDemoLevelTest, PauseShowsTheMenuOverTheStillLevelAndResumeGoesOn) {
    const int w = 480, h = 320;
    res::packtest::TempBundle bundle;
    for (const auto& file : std::filesystem::directory_iterator(INKBLADE_DATA_DIR)) {
        const std::filesystem::path& p = file.path();
        bundle.writeFile(p.stem().string(), p.extension().string().substr(1),
                         readBuilt(p.filename().string()));
    }
    test::GlContext gl{w, h};
    test::TestCanvas canvas{gl, static_cast<float>(w), static_cast<float>(h)};
    test::TestQueue queue;
    std::unique_ptr<GameApp> app(static_cast<GameApp*>(createGameApp(&queue, &canvas)));
    App::setInstance(app.get());
    canvas.setProjection();
    app->loadGameData();
    Profile& p = app->profile();
    p.gameMode_ = GameMode::Quest;
    p.difficulty_ = 0;
    const ArenaTable& story = app->arenaTables_[0];
    int first = -1;
    for (int i = 0; i < story.entryCount && first < 0; ++i) {
        if (story.entries[i].group == 1 && i != 0 && i != 2)
            first = i;
    }
    ASSERT_GE(first, 0);
    app->postStartLevel(first);
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            app->frame(1.0f / 60);
    };
    frames(180);
    auto* game = dynamic_cast<GameView*>(app->viewStack_.top());
    ASSERT_NE(game, nullptr);
    const auto tapButton = [&](ImageButton* b) {
        ASSERT_NE(b, nullptr);
        const Rect<float>& r = b->rect();
        const float x = r.origin.x + r.size.x / 2, y = r.origin.y + r.size.y / 2;
        queue.touch(Event::TOUCH_BEGAN, 0, x, y);
        queue.touch(Event::TOUCH_ENDED, 0, x, y);
    };
    // Red caption ink in a band of the frame around a caption's centre.
    const auto captionInk = [&](float y) {
        int n = 0;
        for (const Rgba& px : gl.readPixels(w / 2 - 40, static_cast<int>(h / 2 + y) - 7, 80, 14))
            n += px.r > 80 && px.g < 60 && px.b < 50;
        return n;
    };
    const float captions[] = {96, 52, 8, -36, -80};  // RESUME, RESTART, OPTIONS, QUIT, DOJO
    int before[5];
    for (int i = 0; i < 5; ++i)
        before[i] = captionInk(captions[i]);

    tapButton(game->button(game->controlsLayout(), false, GameView::kPause));
    frames(6);
    PauseMenuView* menu = pauseMenu(app->viewStack_);
    ASSERT_NE(menu, nullptr);
    const int stopped = game->frameCount();
    frames(30);
    EXPECT_EQ(game->frameCount(), stopped);
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(captionInk(captions[i]), before[i] + 20) << i;

    tapButton(menuButton(menu, 2));
    frames(3);
    EXPECT_EQ(app->viewStack_.top(), game);
    frames(10);
    EXPECT_GT(game->frameCount(), stopped);
    game = nullptr;
    app.reset();
    App::setInstance(nullptr);
}

}  // namespace
}  // namespace vosk
