/*
 * Checks that App::create yields the game's app, that two-player messages go out through
 * GameBridge::sendMultiplayerData only while that hook is set, and that the program's level maker
 * picks the level class by level number. Each test builds its own small GL context, canvas and
 * queue. The last test also makes a game screen through GameScreenFactory to see that it uses the
 * same maker.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/app_test_fixture.h"
#include "game/app/game_app.h"
#include "game/app/social_bridge.h"
#include "game/ingame/game_level.h"
#include "game/ingame/game_view.h"
#include "game/ingame/level_factory.h"
#include "game/level/level_multiplayer_client.h"
#include "game/level/level_multiplayer_server.h"
#include "game/setup/game_screen_factory.h"
#include "game/setup/program_set_up.h"

namespace vosk {
namespace {

TEST(GameAppRegistrationTest, TheProgramsAppIsAGameApp) {
    test::GlContext gl{8, 8};
    test::TestCanvas canvas{gl, 480, 320};
    test::TestQueue queue;
    // A GameApp here shows that App::create went through the factory that
    // game_app_registration.cpp registers.
    const std::unique_ptr<App> app = App::create(&queue, &canvas);
    EXPECT_NE(dynamic_cast<GameApp*>(app.get()), nullptr);
    EXPECT_EQ(app->appName(), "Vosk Game");
}

// A function-local static lets the lambda below, which captures nothing, still record what it is
// handed.
std::vector<std::string>& sentThroughBridge() {
    static std::vector<std::string> sent;
    return sent;
}

// The game's two-player messages leave through the platform's bridge hook, and go nowhere
// while the platform has none.
TEST(GameAppRegistrationTest, TwoPlayerMessagesLeaveThroughTheBridge) {
    test::GlContext gl{8, 8};
    test::TestCanvas canvas{gl, 480, 320};
    test::TestQueue queue;
    const std::unique_ptr<App> app = App::create(&queue, &canvas);
    auto& game = static_cast<GameApp&>(*app);
    const uint8_t bytes[] = {90, 1, 2};
    // With the hook null this first send must reach nothing, so the expected list holds only the
    // two later sends.
    GameBridge::sendMultiplayerData = nullptr;
    game.sendMultiplayerData(bytes, 3, false);
    // Each send is recorded as its bytes, followed by "u" for unreliable or "r" for reliable.
    GameBridge::sendMultiplayerData = [](const uint8_t* b, int length, bool unreliable) {
        sentThroughBridge().push_back(std::string(b, b + length) + (unreliable ? "u" : "r"));
    };
    game.sendMultiplayerData(bytes, 3, false);
    // A length of 1 sends only the first byte, 90 (0x5a), which is recorded as "\x5au".
    game.sendMultiplayerData(bytes, 1, true);
    // Cleared so that later tests start with no hook.
    GameBridge::sendMultiplayerData = nullptr;
    EXPECT_EQ(sentThroughBridge(),
              (std::vector<std::string>{std::string("\x5a\x01\x02r"), std::string("\x5au")}));
}

// The program's level maker makes each class by number (the two-player places are not built
// yet, so those levels run without one).
TEST(GameAppRegistrationTest, TheProgramMakesTheLevelOfEachNumber) {
    test::GlContext gl{8, 8};
    test::TestCanvas canvas{gl, 480, 320};
    test::TestQueue queue;
    const std::unique_ptr<App> app = App::create(&queue, &canvas);
    App::setInstance(app.get());
    // The numbers sit on both sides of 1000 and 2000: 999 gives a Level, 1000 to 1999 a server and
    // 2000 or more a client.
    const struct {
        int number;
        const char* kind;
    } cases[] = {{999, "Level"},
                 {1000, "LevelMultiplayerServer"},
                 {1999, "LevelMultiplayerServer"},
                 {2000, "LevelMultiplayerClient"},
                 {2259, "LevelMultiplayerClient"}};
    for (const auto& c : cases) {
        const std::unique_ptr<GameLevel> level =
            makeLevel(&makeProgramLevel, static_cast<GameApp&>(*app), c.number);
        // The two-player kinds are tried before Level, so a two-player level is not named Level
        // should it also be one.
        const char* made =
            dynamic_cast<LevelMultiplayerServer*>(level.get())   ? "LevelMultiplayerServer"
            : dynamic_cast<LevelMultiplayerClient*>(level.get()) ? "LevelMultiplayerClient"
            : dynamic_cast<Level*>(level.get())                  ? "Level"
                                                                 : "none";
        // Streaming the number shows which case failed.
        EXPECT_STREQ(made, c.kind) << c.number;
    }
    // The program's screen factory hands the same maker to the game screens it makes.
    GameScreenFactory screens;
    ScreenArgs args;
    args.game = static_cast<GameApp*>(app.get());
    args.rect = Rect<float>(0, 0, 480, 320);
    // 2000 lies in the client range, so a client level here shows the factory passed
    // makeProgramLevel on.
    args.level = 2000;
    const std::unique_ptr<View> view = screens.make(ScreenKind::Game, args);
    auto* game = dynamic_cast<GameView*>(view.get());
    ASSERT_NE(game, nullptr);
    EXPECT_NE(dynamic_cast<LevelMultiplayerClient*>(game->level()), nullptr);
}

}  // namespace
}  // namespace vosk
