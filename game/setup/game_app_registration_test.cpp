#include <gtest/gtest.h>

#include <memory>

#include "engine/app/app.h"
#include "engine/app/app_test_fixture.h"
#include "game/app/game_app.h"
#include "game/ingame/game_level.h"
#include "game/ingame/level_factory.h"
#include "game/level/level_multiplayer_client.h"
#include "game/level/level_multiplayer_server.h"

namespace vosk {
namespace {

TEST(GameAppRegistrationTest, TheProgramsAppIsAGameApp) {
    test::GlContext gl{8, 8};
    test::TestCanvas canvas{gl, 480, 320};
    test::TestQueue queue;
    const std::unique_ptr<App> app = App::create(&queue, &canvas);
    EXPECT_NE(dynamic_cast<GameApp*>(app.get()), nullptr);
    EXPECT_EQ(app->appName(), "Vosk Game");
}

// The program's level factory makes each class by number (the two-player places are not built
// yet, so those levels run without one).
TEST(GameAppRegistrationTest, TheProgramMakesTheLevelOfEachNumber) {
    test::GlContext gl{8, 8};
    test::TestCanvas canvas{gl, 480, 320};
    test::TestQueue queue;
    const std::unique_ptr<App> app = App::create(&queue, &canvas);
    App::setInstance(app.get());
    const struct {
        int number;
        const char* kind;
    } cases[] = {{999, "Level"},
                 {1000, "LevelMultiplayerServer"},
                 {1999, "LevelMultiplayerServer"},
                 {2000, "LevelMultiplayerClient"},
                 {2259, "LevelMultiplayerClient"}};
    for (const auto& c : cases) {
        const std::unique_ptr<GameLevel> level = createLevel(c.number);
        const char* made =
            dynamic_cast<LevelMultiplayerServer*>(level.get())   ? "LevelMultiplayerServer"
            : dynamic_cast<LevelMultiplayerClient*>(level.get()) ? "LevelMultiplayerClient"
            : dynamic_cast<Level*>(level.get())                  ? "Level"
                                                                 : "none";
        EXPECT_STREQ(made, c.kind) << c.number;
    }
}

}  // namespace
}  // namespace vosk
