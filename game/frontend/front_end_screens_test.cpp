/*
 * Checks the content the build wrote, for the normal and tablet displays. Every listed front-end
 * screen must build as a FrontEndView without a single log line, and the texts, fonts and sounds
 * the screens use must be present. The pause and result layouts must hold each key their screens
 * look up. The suite is parameterised by display type, and each test switches to that display
 * before loading anything.
 */
#include "game/frontend/front_end_screens.h"

#include <gtest/gtest.h>

#include "engine/scene/composition.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "engine/scene/sprite_drawable.h"
#include "game/frontend/front_end_test_fixture.h"
#include "tests/support/log_capture.h"

namespace vosk::test {
namespace {

class BuiltContentTest : public FrontEndTest, public ::testing::WithParamInterface<int> {};

// Every key, text, font and sound these screens name is in the data the build wrote, in the
// pack of each display's size: building them all logs nothing.
TEST_P(BuiltContentTest, EveryScreenFindsAllItNames) {
    useDisplay(GetParam());
    // With the game centre on, the extras panel creates all of its buttons, so every key of its
    // layout is looked up.
    app->gameCenterAvailable_ = true;
    app->fps_ = 60;
    profile().story.activeLevel = 1;
    // The challenge results show the HUD's stars and the challenge being played.
    copyBuiltPack("2");
    copyBuiltPack("2@2x");
    app->tables().challengeCount = 1;
    const ScreenKind kinds[] = {ScreenKind::MainMenu,
                                ScreenKind::QuestMenu,
                                ScreenKind::DifficultyMenu,
                                ScreenKind::DoneDialog,
                                ScreenKind::SkipTutorialDialog,
                                ScreenKind::NewGameConfirmDialog,
                                ScreenKind::WaitingForPlayerDialog,
                                ScreenKind::GameOverDialog,
                                ScreenKind::PauseMenu,
                                ScreenKind::LevelComplete,
                                ScreenKind::ChapterSummary,
                                ScreenKind::Options,
                                ScreenKind::Credits,
                                ScreenKind::ExtrasPanel,
                                ScreenKind::ChallengeCompleted,
                                ScreenKind::ChallengeFailedDialog};
    // The whole list is built again for each tip setting, each time under a fresh capture, so a
    // lookup that fails under only one setting still shows.
    for (int tip : {32, 33, 34, 35, 36, 40, 41}) {
        profile().play.gameOverTip = tip;
        LogCapture log;
        for (ScreenKind kind : kinds) {
            // A null here would mean a refused screen, whose error line would also fail the log
            // check below.
            std::unique_ptr<View> screen = makeFrontEndScreen(kind, *app, GameApp::screenRect());
            ASSERT_NE(screen, nullptr) << screenKindName(kind);
            EXPECT_NE(dynamic_cast<FrontEndView*>(screen.get()), nullptr) << screenKindName(kind);
        }
        // The screens report refusals and failed lookups through the log, so an empty capture is
        // the pass condition.
        EXPECT_EQ(log.lines(), std::vector<std::string>{}) << "hint " << tip;
    }
    for (int n : {1, 2, 6, 7, 8, 9, 10, 32, 33, 34, 35, 36, 40, 41, 44, 45, 60, 61, 62, 66})
        EXPECT_FALSE(res::getText(res::Id(110, static_cast<uint16_t>(n))).empty()) << n;
    for (uint16_t font : {0, 1, 2, 3})
        EXPECT_NE(res::getFont(res::Id(0, font)), nullptr) << font;
    EXPECT_NE(res::getFile(GameOverDialog::kSound), nullptr);
    EXPECT_NE(res::getFile(LevelCompleteView::kSound), nullptr);
    EXPECT_NE(res::getFile(ChapterSummaryView::kSound), nullptr);
    EXPECT_NE(res::getFile(kMenuTheme), nullptr);
}

// The number of a node's children, and whether each is a picture.
std::vector<bool> pictures(Node* node) {
    // Holds one entry per child, in order: true where the child's drawable is a SpriteDrawable,
    // and false for any other drawable or none.
    std::vector<bool> found;
    for (Node& child : node->children())
        found.push_back(dynamic_cast<SpriteDrawable*>(child.drawable.get()) != nullptr);
    return found;
}

// The layouts of the pause menu and the two results hold every key the screens name: buttons
// with their two pictures (a narrowed one with its touch area after them), the bars with
// theirs, placeholders for the rest.
TEST_P(BuiltContentTest, ThePauseAndResultLayoutsHoldTheirKeys) {
    useDisplay(GetParam());
    struct Keys {
        res::Id layout;
        std::vector<int> buttons;
        int count;
    };
    const Keys layouts[] = {{PauseMenuView::kLayout, {2, 4, 6, 8, 10}, 14},
                            {LevelCompleteView::kLayout, {6}, 9},
                            {ChapterSummaryView::kLayout, {7, 9, 11}, 15}};
    for (const Keys& k : layouts) {
        SCOPED_TRACE(k.layout.res);
        const std::shared_ptr<Composition> c = getComposition(k.layout);
        ASSERT_NE(c, nullptr);
        std::unique_ptr<Node> root = createNode(*c, Placement());
        // Keys must run from 0 to count-1 without gaps, and count itself must be absent, so the
        // count is exact; the pause layout, for example, has keys 0 through 13.
        for (int key = 0; key < k.count; ++key)
            EXPECT_NE(root->findChild(key), nullptr) << key;
        EXPECT_EQ(root->findChild(k.count), nullptr);
        for (int key : k.buttons) {
            std::vector<bool> faces = pictures(root->findChild(key));
            // A narrowed button's third child is a touch area without a picture. Dropping it lets
            // {true, true, false} compare equal to {true, true}.
            if (faces.size() == 3 && !faces.back())
                faces.pop_back();
            EXPECT_EQ(faces, std::vector<bool>({true, true})) << key;
        }
    }
    const std::shared_ptr<Composition> c = getComposition(LevelCompleteView::kLayout);
    std::unique_ptr<Node> root = createNode(*c, Placement());
    // The bars sit inside the status group, so they are looked up under it rather than under the
    // root.
    Node* status = root->findChild(LevelCompleteView::kStatusGroup);
    ASSERT_NE(status, nullptr);
    EXPECT_NE(status->findChild(4), nullptr);
    EXPECT_EQ(pictures(status->findChild(LevelCompleteView::kStaminaBarKey)),
              std::vector<bool>({true, true}));
    // The health bar's node has three pictures, where the stamina bar's has two.
    EXPECT_EQ(pictures(status->findChild(LevelCompleteView::kHealthBarKey)),
              std::vector<bool>({true, true, true}));
}

// Only the normal and tablet displays are checked, each against the pack for its own size.
INSTANTIATE_TEST_SUITE_P(Displays, BuiltContentTest,
                         ::testing::Values(kNormalDisplay, kTabletDisplay));

}  // namespace
}  // namespace vosk::test
