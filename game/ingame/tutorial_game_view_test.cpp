/*
 * Drives the tutorial view with a level whose step each test sets directly, then checks what the
 * view has linked, hidden and built after the next frames. `openTutorial` pushes the view onto the
 * app's stack so that `frames` updates it. `shown` names the linked nodes in order, and `tapSkip`
 * queues a touch at the button's centre for the next frame. `dialogs` counts the skip dialogs the
 * recording screen factory was asked for.
 */
#include "game/ingame/tutorial_game_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/image_button.h"
#include "engine/core/display_type.h"
#include "engine/scene/label.h"
#include "game/ingame/game_view_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/sound_test_support.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::test {
namespace {

// A scripted level that also answers the tutorial step.
class TutorialLevel : public ScriptedLevel {
  public:
    using ScriptedLevel::ScriptedLevel;
    // The view reads this value as the script's step on each frame.
    int tutorialStep() override { return step; }
    int step = 0;
};

class TutorialViewTest : public GameViewTest {
  protected:
    TutorialViewTest() {
        // Every level the view makes is recorded both as `tutorial`, to set its step, and as
        // `level`, for the base fixture.
        levelMaker = [this](GameApp&, LevelClass, int) -> std::unique_ptr<GameLevel> {
            auto made = std::make_unique<TutorialLevel>(&log);
            tutorial = made.get();
            level = made.get();
            return made;
        };
    }

    TutorialGameView* openTutorial(int levelNumber = 0) {
        auto view =
            std::make_unique<TutorialGameView>(*app, 0, 0, 480, 320, levelNumber, levelMaker);
        TutorialGameView* raw = view.get();
        app->viewStack_.push(std::move(view));
        return raw;
    }
    // The view's node list by name.
    std::vector<std::string> shown(TutorialGameView* view) {
        std::vector<std::string> out;
        for (const auto& node : view->nodes()) {
            const Node* n = node.get();
            // "?" marks any node that is none of the view's four compositions.
            out.push_back(n == view->skipPanel()       ? "skip"
                          : n == view->hudRoot()       ? "root"
                          : n == view->controlsPanel() ? "controls"
                          : n == view->overlayNode()   ? "overlay"
                                                       : "?");
        }
        return out;
    }
    void tapSkip(TutorialGameView* view) {
        ASSERT_NE(view->skipButton(), nullptr);
        const Rect<float>& r = view->skipButton()->rect();
        // Both touches are only queued, so the button sees them during the next frame and the
        // posted call runs after that.
        queue.touch(Event::TOUCH_BEGAN, 0, r.origin.x + r.size.x / 2, r.origin.y + r.size.y / 2);
        queue.touch(Event::TOUCH_ENDED, 0, r.origin.x + r.size.x / 2, r.origin.y + r.size.y / 2);
    }
    // Counts requests for the skip dialog made through the screen factory, one per press that
    // reached `onSkipButton`.
    int dialogs() const {
        int n = 0;
        for (const auto& m : screens->made)
            n += m.kind == ScreenKind::SkipTutorialDialog;
        return n;
    }

    TutorialLevel* tutorial = nullptr;
};

using V = std::vector<std::string>;

// Runs once for each display. The tutorial step and the charges are reset first, so that the
// constructor has to set them again each time.
TEST_F(TutorialViewTest, BuildsAReducedHudAndShowsOnlyTheSkipPanel) {
    for (const int display : {kNormalDisplay, kHighResolutionDisplay}) {
        app->displayType_ = display;
        profile().story.tutorialStep = -1;
        for (float& c : profile().powers.charge[0])
            c = 0;
        TutorialGameView view(*app, 0, 0, 480, 320, 0, levelMaker);
        EXPECT_EQ(profile().story.tutorialStep, 0);
        EXPECT_EQ(shown(&view), V{"skip"});
        ASSERT_NE(view.skipPanel(), nullptr);
        // Normal display centres the panel at 320 / 2 = 160; the other display puts it at 0.3 ×
        // 320 = 96.
        EXPECT_EQ(view.skipPanel()->y, display == kNormalDisplay ? 160 : 96);
        ASSERT_NE(view.skipButton(), nullptr);
        // The placed caption is the panel's only label.
        int labels = 0;
        for (const Node& child : view.skipPanel()->children())
            labels += child.drawable && child.drawable->isKindOf(Label::classTypeId);
        EXPECT_EQ(labels, 1);
        for (int s = 0; s < Profile::kPowerSlots; ++s)
            EXPECT_EQ(profile().powers.charge[s][0], profile().powers.chargeMax[s][0]) << s;

        Node* root = view.hudRoot();
        ASSERT_NE(root, nullptr);
        // The arrow placeholders are gone, while the status picture and pause picture are only
        // moved away.
        EXPECT_EQ(root->findChild(5), nullptr);
        EXPECT_EQ(root->findChild(6), nullptr);
        EXPECT_EQ(view.statusGroup()->findChild(0)->y, -10000);
        Node* panel = view.controlsPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->findChild(0)->y, -100000);
        // The pause picture has lost its pressed child, and the panel has lost its children 2 and
        // 3.
        EXPECT_EQ(panel->findChild(0)->findChild(1), nullptr);
        EXPECT_EQ(panel->findChild(2), nullptr);
        EXPECT_EQ(panel->findChild(3), nullptr);
        EXPECT_EQ(view.controlsLayout(), -1);
        EXPECT_EQ(view.button(0, false, GameView::kPause), nullptr);
    }
}

TEST_F(TutorialViewTest, AboveLevelZeroThereIsNoSkipButton) {
    TutorialGameView* view = openTutorial(1);
    EXPECT_EQ(view->skipButton(), nullptr);
    EXPECT_TRUE(shown(view).empty());
    // Above level 0 the panel is still linked at step 10, but with no button on it.
    tutorial->step = 10;
    frames(1);
    EXPECT_EQ(shown(view), (V{"skip", "root", "controls"}));
}

// One row: the step set, the expected node names, the expected profile phase, and whether the
// pause picture is back in place.
struct StageCase {
    int step;
    V shown;
    int phase;
    bool pauseInPlace;
};

TEST_F(TutorialViewTest, RevealsTheHudStepByStep) {
    TutorialGameView* view = openTutorial(0);
    Node* pause = view->controlsPanel()->findChild(0);
    Node* status = view->statusGroup()->findChild(0);
    const float pauseY = -100000;
    // The rows run in order on one view. The second 10 and the second 34 show that those steps act
    // once. The pause picture comes back at 29 and is moved away again at 34.
    const StageCase cases[] = {
        {0, {"skip"}, 0, false},
        {9, {}, 0, false},
        {10, {"skip", "root", "controls"}, 0, false},
        {9, {}, 0, false},
        {10, {}, 0, false},  // once only
        {29, {}, 0, true},
        {30, {}, 0, true},
        {31, {"overlay"}, 2, true},
        {34, {"overlay", "root", "controls"}, 2, false},
        {31, {"overlay"}, 2, false},
        {34, {"overlay"}, 2, false},  // once only
        {41, {"overlay"}, 2, false},
    };
    ASSERT_NE(view->skipButton(), nullptr);
    for (const StageCase& c : cases) {
        tutorial->step = c.step;
        frames(1);
        EXPECT_EQ(shown(view), c.shown) << "step " << c.step;
        // The button comes and goes with its panel.
        const bool skip = std::find(c.shown.begin(), c.shown.end(), "skip") != c.shown.end();
        EXPECT_EQ(view->skipButton()->enabled(), skip) << "step " << c.step;
        EXPECT_EQ(view->skipButton()->visible(), skip) << "step " << c.step;
        EXPECT_EQ(profile().story.tutorialStep, c.phase) << "step " << c.step;
        EXPECT_EQ(pause->y != pauseY, c.pauseInPlace) << "step " << c.step;
        if (c.step == 34) {
            // Step 34 also brings the status picture back from its hidden height.
            EXPECT_GT(status->y, -10000);
        }
    }
}

TEST_F(TutorialViewTest, WithTheThirdPowerStepThirtyOneShowsNothing) {
    TutorialGameView* view = openTutorial(0);
    // An active third power keeps step 31 from linking the overlay, so step 34 then links only the
    // root and the controls.
    profile().upgrades.powerActive[2] = true;
    tutorial->step = 31;
    frames(2);
    EXPECT_TRUE(shown(view).empty());
    tutorial->step = 34;
    frames(1);
    EXPECT_EQ(shown(view), (V{"root", "controls"}));
}

TEST_F(TutorialViewTest, TheLevelsResultEndsNothing) {
    TutorialGameView* view = openTutorial(0);
    // Even a lost result neither ends the view nor asks for a game-over dialog.
    tutorial->result = GameLevel::kLost;
    frames(3);
    EXPECT_FALSE(view->ended());
    EXPECT_FALSE(madeScreen(ScreenKind::GameOverDialog));
}

// Step 30 is the last step at which the button works.
TEST_F(TutorialViewTest, SkipButtonOpensTheDialogUpToStepThirty) {
    // Long sounds in place of the short ones, so the click is still held when a slow frame
    // (sanitizers, a busy machine) is looked at.
    tools::PackWriter pack;
    // Eight waves of 4 × 44100 samples at 44100 Hz, four seconds each, replace pack 121's sounds.
    for (int i = 0; i < 8; ++i)
        pack.addFile("wav", snd::test::makeWave(1, 44100, 4 * 44100));
    bundle.writePack("121", pack);
    TutorialGameView* view = openTutorial(0);
    frames(1);
    tutorial->step = 30;
    // Clearing first means any sound counted afterwards comes from the tap.
    app->soundManager().clear();
    tapSkip(view);
    int most = 0;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        // The highest count over four frames, so a click that started on any one of them is seen.
        most = std::max(most, sounds());
    }
    EXPECT_EQ(dialogs(), 1);
    EXPECT_GE(most, 1) << "the click";
}

// Where the panel is not drawn a tap on the button's place reaches the level, not the dialog.
TEST_F(TutorialViewTest, AHiddenSkipPanelTakesNoTap) {
    TutorialGameView* view = openTutorial(0);
    frames(1);
    // Step 9 unlinks the panel, so the button is hidden and disabled and the tap opens nothing.
    tutorial->step = 9;
    frames(1);
    tapSkip(view);
    frames(3);
    EXPECT_EQ(dialogs(), 0);
    // Relinking at step 10 makes the same tap work again.
    tutorial->step = 10;
    frames(1);
    tapSkip(view);
    frames(3);
    EXPECT_EQ(dialogs(), 1);
}

TEST_F(TutorialViewTest, SkipButtonDoesNothingAfterStepThirty) {
    TutorialGameView* view = openTutorial(0);
    frames(1);
    // At step 31 both the dialog and the click sound are skipped.
    tutorial->step = 31;
    frames(1);
    app->soundManager().clear();
    tapSkip(view);
    frames(3);
    EXPECT_EQ(dialogs(), 0);
    EXPECT_EQ(sounds(), 0);
}

TEST_F(TutorialViewTest, ASecondPressWhileTheFirstIsPendingIsLost) {
    TutorialGameView* view = openTutorial(0);
    frames(1);
    tapSkip(view);
    tapSkip(view);  // delivered in the same frame: the first press's call is pending then
    // Enough frames for the first posted call to run and for any second one to show up.
    frames(4);
    EXPECT_EQ(dialogs(), 1);
}

TEST_F(TutorialViewTest, ASkipPanelWithoutItsChildrenGivesNoButtonAndOneWarning) {
    tools::PackWriter pack;
    // Pack 109 gets empty compositions up to the skip panel's index, so the panel is built without
    // its button or caption children.
    for (int i = 0; i <= TutorialGameView::kSkipPanel.res; ++i)
        pack.addComposition(10, 10, tools::RecordBuilder().u32(0));
    bundle.writePack("109", pack);
    LogCapture log;
    TutorialGameView* view = openTutorial(0);
    int warnings = 0;
    for (const std::string& line : log.lines())
        warnings += line.rfind("[WARNING]", 0) == 0 && line.find("skip panel") != std::string::npos;
    EXPECT_EQ(warnings, 1) << log.text();
    EXPECT_EQ(view->skipButton(), nullptr);
    // The panel is still linked without its button, and step 10 still reveals the rest.
    EXPECT_EQ(shown(view), V{"skip"});
    tutorial->step = 10;
    frames(1);
    EXPECT_EQ(shown(view), (V{"skip", "root", "controls"}));
}

}  // namespace
}  // namespace vosk::test
