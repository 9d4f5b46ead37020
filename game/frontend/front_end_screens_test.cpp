#include "game/frontend/front_end_screens.h"

#include <gtest/gtest.h>

#include "engine/scene/file_creator.h"
#include "engine/scene/manager.h"
#include "game/frontend/front_end_test_fixture.h"
#include "tests/support/log_capture.h"

namespace vosk::test {
namespace {

class BuiltContentTest : public FrontEndTest, public ::testing::WithParamInterface<int> {};

// Every key, text, font and sound these screens name is in the data the build wrote, in the
// pack of each display's size: building them all logs nothing.
TEST_P(BuiltContentTest, EveryScreenFindsAllItNames) {
    useDisplay(GetParam());
    app->gameCenterAvailable_ = true;
    app->fps_ = 60;
    profile().storyActiveLevel_ = 1;
    const ScreenKind kinds[] = {ScreenKind::MainMenu,           ScreenKind::QuestMenu,
                                ScreenKind::DifficultyMenu,     ScreenKind::DoneDialog,
                                ScreenKind::SkipTutorialDialog, ScreenKind::NewGameConfirmDialog,
                                ScreenKind::GameOverDialog};
    for (int tip : {32, 33, 34, 35, 36, 40, 41}) {
        profile().gameOverTip_ = tip;
        LogCapture log;
        for (ScreenKind kind : kinds) {
            std::unique_ptr<View> screen = makeFrontEndScreen(kind, GameApp::screenRect());
            ASSERT_NE(screen, nullptr) << screenKindName(kind);
            EXPECT_NE(dynamic_cast<FrontEndView*>(screen.get()), nullptr) << screenKindName(kind);
        }
        EXPECT_EQ(log.lines(), std::vector<std::string>{}) << "hint " << tip;
    }
    for (int n : {1, 2, 6, 9, 10, 32, 33, 34, 35, 36, 40, 41, 44, 45, 66})
        EXPECT_FALSE(res::getText(res::Id(110, static_cast<uint16_t>(n))).empty()) << n;
    for (uint16_t font : {0, 2, 3})
        EXPECT_NE(res::getFont(res::Id(0, font)), nullptr) << font;
    EXPECT_NE(res::getFile(GameOverDialog::kSound), nullptr);
    EXPECT_NE(res::getFile(kMenuTheme), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Displays, BuiltContentTest,
                         ::testing::Values(kNormalDisplay, kTabletDisplay));

}  // namespace
}  // namespace vosk::test
