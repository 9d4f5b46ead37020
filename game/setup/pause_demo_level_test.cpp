#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/app/image_button.h"
#include "engine/scene/label.h"
#include "engine/sound/audio_device.h"
#include "game/app/game_app.h"
#include "game/app/game_app_test_fixture.h"
#include "game/frontend/dialog_view.h"
#include "game/frontend/options_view.h"
#include "game/frontend/pause_menu_test_support.h"
#include "game/frontend/pause_menu_view.h"
#include "game/ingame/game_view.h"
#include "game/ingame/story_event_view.h"
#include "game/setup/demo_story.h"
#include "game/setup/program_set_up.h"
#include "tests/support/built_data.h"

namespace vosk {
namespace {

using test::menuButton;
using test::pauseMenu;

class PauseDemoLevelTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { device = new snd::AudioDevice(); }
    static void TearDownTestSuite() {
        delete device;
        device = nullptr;
    }
    static inline snd::AudioDevice* device = nullptr;
};

// The program over the built data at the normal display's size, on a GL surface of that size.
struct Program {
    static constexpr int w = 480, h = 320;

    Program() {
        for (const auto& file : std::filesystem::directory_iterator(INKBLADE_DATA_DIR)) {
            // Only the files: the folder also holds folders (the music's).
            if (!file.is_regular_file())
                continue;
            const std::filesystem::path& p = file.path();
            bundle.writeFile(p.stem().string(), p.extension().string().substr(1),
                             test::builtFile(p.filename().string()));
        }
        app.reset(static_cast<GameApp*>(createGameApp(&queue, &canvas)));
        App::setInstance(app.get());
        canvas.setProjection();
        app->loadGameData();
    }
    ~Program() {
        app.reset();
        App::setInstance(nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app->frame(1.0f / 60);
    }
    void tapAt(float x, float y) {
        queue.touch(Event::TOUCH_BEGAN, 0, x, y);
        queue.touch(Event::TOUCH_ENDED, 0, x, y);
    }
    void tapButton(ImageButton* b) {
        ASSERT_NE(b, nullptr);
        const Rect<float>& r = b->rect();
        tapAt(r.origin.x + r.size.x / 2, r.origin.y + r.size.y / 2);
    }
    // Red caption ink in a band of the frame around a point y above the centre.
    int captionInk(float y, int halfWidth = 40) {
        int n = 0;
        for (const Rgba& px :
             gl.readPixels(w / 2 - halfWidth, static_cast<int>(h / 2 + y) - 7, 2 * halfWidth, 14))
            n += px.r > 80 && px.g < 60 && px.b < 50;
        return n;
    }
    // The demo story's first bamboo-forest level, run for three seconds.
    GameView* playFirstForestLevel() {
        Profile& p = app->profile();
        p.play.gameMode = GameMode::Quest;
        p.play.difficulty = 0;
        const int first = firstForestLevel(app->tables().arenaTables[0]);
        if (first < 0)
            return nullptr;
        app->postStartLevel(first);
        // The forest's first story event comes up over the level: closed as a player done
        // with it would.
        for (int i = 0; i < 180; ++i) {
            if (dynamic_cast<StoryEventView*>(app->viewStack_.top()) && !app->callPending())
                app->postCloseOverlay();
            frames(1);
        }
        return dynamic_cast<GameView*>(app->viewStack_.top());
    }

    res::packtest::TempBundle bundle;
    test::GlContext gl{w, h};
    test::TestCanvas canvas{gl, static_cast<float>(w), static_cast<float>(h)};
    test::TestQueue queue;
    std::unique_ptr<GameApp> app;
};

// The button a front-end screen made over its node key, or null.
ImageButton* buttonOver(FrontEndView* screen, int key) {
    Node* node = screen->root()->findChild(key);
    for (const View& child : screen->children()) {
        auto* b = dynamic_cast<ImageButton*>(const_cast<View*>(&child));
        if (b && node && b->node() == node)
            return b;
    }
    return nullptr;
}

// The texts of a front-end screen's labels, in the order of its nodes.
std::vector<std::string> captionsOf(FrontEndView* screen) {
    std::vector<std::string> found;
    for (const Node& node : screen->root()->children()) {
        if (auto* label = dynamic_cast<const Label*>(node.drawable.get())) {
            std::string text;
            for (const GlyphPlacement& g : label->placements())
                text.push_back(static_cast<char>(g.code));
            found.push_back(text);
        }
    }
    return found;
}

// The program over the built data: the demo story's first bamboo-forest level, paused with
// the pause button where the screen put it, resumed with RESUME.
TEST_F(PauseDemoLevelTest, PauseShowsTheMenuOverTheStillLevelAndResumeGoesOn) {
    Program program;
    GameView* game = program.playFirstForestLevel();
    ASSERT_NE(game, nullptr);
    // The title PAUSED, then RESUME, RESTART, OPTIONS, QUIT, DOJO.
    const float captions[] = {145, 96, 52, 8, -36, -80};
    int before[6];
    for (int i = 0; i < 6; ++i)
        before[i] = program.captionInk(captions[i]);

    program.tapButton(game->button(game->controlsLayout(), false, GameView::kPause));
    program.frames(6);
    PauseMenuView* menu = pauseMenu(program.app->viewStack_);
    ASSERT_NE(menu, nullptr);
    const int stopped = game->frameCount();
    program.frames(30);
    EXPECT_EQ(game->frameCount(), stopped);
    for (int i = 0; i < 6; ++i)
        EXPECT_GT(program.captionInk(captions[i]), before[i] + 20) << i;

    program.tapButton(menuButton(menu, 2));
    program.frames(3);
    EXPECT_EQ(program.app->viewStack_.top(), game);
    program.frames(10);
    EXPECT_GT(game->frameCount(), stopped);
}

// QUIT asks in words that also fit the end of a two-player game (the two share their texts);
// OPTIONS, not built yet, shows its name and goes back to the menu on its first tap.
TEST_F(PauseDemoLevelTest, QuitAsksInItsOwnWordsAndOptionsOpensAndItsDoneGoesBack) {
    Program program;
    GameView* game = program.playFirstForestLevel();
    ASSERT_NE(game, nullptr);
    program.tapButton(game->button(game->controlsLayout(), false, GameView::kPause));
    program.frames(6);
    PauseMenuView* menu = pauseMenu(program.app->viewStack_);
    ASSERT_NE(menu, nullptr);

    program.tapButton(menuButton(menu, 8));
    program.frames(6);
    auto* quit = dynamic_cast<QuitConfirmDialog*>(program.app->viewStack_.top());
    ASSERT_NE(quit, nullptr);
    const std::vector<std::string> words = captionsOf(quit);
    EXPECT_NE(std::find(words.begin(), words.end(), "LEAVING THE GAME"), words.end());
    for (const std::string& line : words)
        EXPECT_EQ(line.find("other player"), std::string::npos) << line;
    EXPECT_GT(program.captionInk(70, 100), 100);  // the first line, in the title face
    program.tapButton(buttonOver(quit, 5));       // NO
    program.frames(6);
    ASSERT_EQ(dynamic_cast<QuitConfirmDialog*>(program.app->viewStack_.top()), nullptr);

    program.tapButton(menuButton(menu, 6));
    program.frames(6);
    auto* options = dynamic_cast<OptionsView*>(program.app->viewStack_.top());
    ASSERT_NE(options, nullptr);
    program.tapButton(buttonOver(options, OptionsView::kDone));
    program.frames(6);
    EXPECT_EQ(pauseMenu(program.app->viewStack_), menu);
}

}  // namespace
}  // namespace vosk
