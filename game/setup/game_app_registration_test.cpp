#include <gtest/gtest.h>

#include <memory>

#include "engine/app/app.h"
#include "engine/app/app_test_fixture.h"
#include "game/app/game_app.h"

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

}  // namespace
}  // namespace vosk
