/*
 * Drives the survival menu and its intro through the front-end test fixture. It opens screens on
 * the view stack, presses buttons by layout key and checks the resulting stack of view names,
 * profile fields, shown captions, screens made and log output. The cases cover the menu's
 * construction, the story-gated skin toggle, a layout that lacks the toggle node, each mode button
 * through PROCEED, two taps in one frame, DOJO and BACK, BACK on the intro, and the intro's texts
 * for every mode. That includes out-of-range and NaN bests, and the built content at three display
 * sizes.
 */
#include "game/frontend/survival_menu_view.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/scene/composition.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/frontend/front_end_test_fixture.h"
#include "game/frontend/survival_intro_view.h"
#include "game/frontend/survival_summary_view.h"
#include "tests/support/log_capture.h"
#include "tools/democontent/frontend_content.h"
#include "tools/democontent/layout_pack.h"
#include "tools/democontent/survival_content.h"

namespace vosk::test {
namespace {

namespace content = tools::democontent;
using Stack = std::vector<std::string>;
// Stacks list view names from the top down; the extras panel sits over the menu.
const Stack kMenu = {"ExtrasPanelView", "SurvivalMenuView"};
const Stack kIntroOverMenu = {"SurvivalIntroView", "ExtrasPanelView", "SurvivalMenuView"};
// The story's level count in these tests.
constexpr int kStoryLevels = 40;

// The survival menu and the intro over recorded game screens.
class SurvivalMenuTest : public MenuFlowTest {
  protected:
    // below(1) skips the extras panel that the menu pushes over itself.
    SurvivalMenuView* openMenu() {
        pushScreen(*app, views(), ScreenKind::SurvivalMenu);
        settle();
        return dynamic_cast<SurvivalMenuView*>(below(1));
    }
    // Presses a mode button by its layout key (2, 4 or 6) and returns the top view, or null if
    // that is not an intro.
    SurvivalIntroView* openIntro(int modeKey) {
        SurvivalMenuView* menu = openMenu();
        press(menu, modeKey);
        return dynamic_cast<SurvivalIntroView*>(views().top());
    }
    // Returns null when the menu built no toggle, so callers check presence before using it.
    static ToggleButtonController* toggle(SurvivalMenuView* menu) {
        ImageButton* b = menu->skinToggle();
        return b ? dynamic_cast<ToggleButtonController*>(b->controller()) : nullptr;
    }
};

TEST_F(SurvivalMenuTest, BuildsItsButtonsCaptionsAndPanelAndClearsTheMode) {
    // A mode and a theme are set beforehand, so the checks below show that opening the menu clears
    // the mode and replaces the theme.
    profile().play.gameMode = GameMode::Hardcore;
    app->themePlayer().setTheme(res::Id(121, 7));
    LogCapture log;
    SurvivalMenuView* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(log.lines(), Stack{});
    EXPECT_EQ(profile().play.gameMode, GameMode::None);
    for (int key : {2, 4, 6, 8, 10})
        EXPECT_NE(button(menu, key), nullptr) << key;
    EXPECT_EQ(shown(menu), (Stack{"BACK", "DOJO", "HARDCORE", "SURVIVAL", "TOWER", "WAVES"}));
    EXPECT_EQ(app->themePlayer().theme(), res::Id(118, 0));
    const std::vector<ScreenArgs> panels = screensMade().of(ScreenKind::ExtrasPanel);
    ASSERT_EQ(panels.size(), 1u);
    const auto spot = element(SurvivalMenuView::kLayout, SurvivalMenuView::kPanelKey);
    ASSERT_TRUE(spot);
    // The panel is made at the layout spot's position with these offsets, and the spot node itself
    // is no longer in the menu's tree.
    EXPECT_EQ(panels[0].x, spot->x + 240);
    EXPECT_EQ(panels[0].y, spot->y + 160);
    EXPECT_EQ(menu->root()->findChild(SurvivalMenuView::kPanelKey), nullptr);
    EXPECT_EQ(saves, 0);
}

// The toggle comes with the story's end: one level short it is gone (its node too, so it is
// not drawn); there, skin 1 shows checked and a click swaps 0 and 1 only. Nothing is saved.
TEST_F(SurvivalMenuTest, TheSkinToggleComesWithTheStorysEnd) {
    struct Case {
        int storyMax;
        int skin;
        bool present, checked;
        int afterClick;
    };
    // Each case gives the story max, the skin before, whether the toggle exists, whether it starts
    // checked, and the skin after one tap. With skin 2 the tap leaves the skin at 2, yet the
    // toggle still turns checked.
    const Case cases[] = {{kStoryLevels - 1, 1, false, false, 1},
                          {kStoryLevels, 0, true, false, 1},
                          {kStoryLevels, 1, true, true, 0},
                          {kStoryLevels, 2, true, false, 2},
                          {kStoryLevels + 5, 1, true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("story " + std::to_string(c.storyMax) + " skin " + std::to_string(c.skin));
        // Each case starts from an empty stack, so openMenu builds a fresh menu.
        resetViews(views());
        profile().story.globalLevelMax = c.storyMax;
        profile().settings.heroSkin = c.skin;
        SurvivalMenuView* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->skinToggle() != nullptr, c.present);
        EXPECT_EQ(menu->root()->findChild(SurvivalMenuView::kToggleKey) != nullptr, c.present);
        if (!c.present)
            continue;
        EXPECT_EQ(toggle(menu)->checked(), c.checked);
        tap(menu->skinToggle());
        frame();
        settle();
        EXPECT_EQ(profile().settings.heroSkin, c.afterClick);
        EXPECT_EQ(toggle(menu)->checked(), !c.checked);
    }
    EXPECT_EQ(saves, 0);
}

// Without its toggle node the menu of a completed story has no toggle: one warning names the
// node, and the buttons work.
TEST_F(SurvivalMenuTest, ALayoutWithoutTheToggleNodeMakesNoToggle) {
    content::LayoutPack pack;
    content::addFrontEndLayouts(pack);
    content::addSurvivalLayouts(pack);
    // Replaces the menu layout with one that holds keys 1 to 12 only, even keys up to 10 as
    // buttons and the rest as plain spots, so node 13 is missing.
    pack.add(SurvivalMenuView::kLayout.res, [](content::LayoutBuilder& l) {
        l.quad(0, 0, 400, 300, Rgba(240, 240, 240, 255));
        for (int key = 1; key < SurvivalMenuView::kToggleKey; ++key) {
            if (key % 2 == 0 && key <= 10)
                l.button(0, 130 - 24 * key);
            else
                l.spot(-100, 130 - 24 * key, 140, 20);
        }
    });
    // Written into the bundle so that openMenu loads this layout in place of the built one.
    bundle.writeFile("3", "mp", pack.build(3, 1));
    // A completed story, so the constructor tries to add the toggle.
    profile().story.globalLevelMax = kStoryLevels;
    LogCapture log;
    SurvivalMenuView* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(log.messages(), Stack{"Layout {3, 5} has no node 13"});
    EXPECT_EQ(menu->skinToggle(), nullptr);
    // The tower button still works after the toggle failed.
    press(menu, 2);
    EXPECT_EQ(profile().play.gameMode, GameMode::Tower);
}

struct ModeCase {
    const char* name;
    int key;
    GameMode mode;
};

class ModeButtonTest : public SurvivalMenuTest, public ::testing::WithParamInterface<ModeCase> {};

// A mode button sets medium difficulty and the mode and opens the intro over the menu; proceed
// starts the mode's level 0 on an emptied stack.
TEST_P(ModeButtonTest, OpensTheIntroAndProceedStartsTheMode) {
    const ModeCase c = GetParam();
    // Difficulty starts at 2 so the check below can see the button set it to 1.
    profile().play.difficulty = 2;
    SurvivalMenuView* menu = openMenu();
    EXPECT_EQ(pressAndLook(menu, c.key), kIntroOverMenu);
    EXPECT_EQ(profile().play.difficulty, 1);
    EXPECT_EQ(profile().play.gameMode, c.mode);
    auto* intro = dynamic_cast<SurvivalIntroView*>(views().top());
    ASSERT_NE(intro, nullptr);
    // Key 8 on the intro is PROCEED; starting the level leaves only the game view on the stack.
    press(intro, 8);
    EXPECT_EQ(stack(), Stack{"GameView"});
    const std::vector<ScreenArgs> games = screensMade().of(ScreenKind::Game);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].level, 0);
    EXPECT_EQ(profile().play.gameMode, c.mode);
    EXPECT_EQ(profile().play.difficulty, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeButtonTest,
                         ::testing::Values(ModeCase{"Tower", 2, GameMode::Tower},
                                           ModeCase{"Waves", 4, GameMode::Waves},
                                           ModeCase{"Hardcore", 6, GameMode::Hardcore}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both taps land before a single frame runs. Only the tower button acts, so exactly one intro is
// made and the mode stays tower.
TEST_F(SurvivalMenuTest, TwoModeButtonsInOneFrameOpenTheFirstModesIntroOnly) {
    SurvivalMenuView* menu = openMenu();
    tap(button(menu, 2));
    tap(button(menu, 4), 1);
    frame();
    settle();
    EXPECT_EQ(profile().play.gameMode, GameMode::Tower);
    EXPECT_EQ(stack(), kIntroOverMenu);
    EXPECT_EQ(screensMade().of(ScreenKind::SurvivalIntro).size(), 1u);
}

TEST_F(SurvivalMenuTest, DojoOpensTheUpgradeScreenAsFromAMenuAndBackLeavesForTheMainMenu) {
    SurvivalMenuView* menu = openMenu();
    // DOJO pushes the upgrade view over the panel and the menu, and records the menu as its
    // opener.
    EXPECT_EQ(pressAndLook(menu, 8), (Stack{"UpgradeView", "ExtrasPanelView", "SurvivalMenuView"}));
    const std::vector<ScreenArgs> upgrades = screensMade().of(ScreenKind::Upgrade);
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0].upgradeOpener, UpgradeOpener::Menu);
    EXPECT_EQ(upgrades[0].opener, menu);
    // The stack is reset so that BACK is tried from a fresh menu.
    resetViews(views());
    menu = openMenu();
    EXPECT_EQ(pressAndLook(menu, 10), Stack{"MainMenuView"});
    // The look taken right after the press sees the main menu alone; its extras panel is on the
    // stack afterwards.
    EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "MainMenuView"}));
}

// Back uncovers the same menu with its panel; the mode stays until another button is pressed.
TEST_F(SurvivalMenuTest, BackOnTheIntroUncoversTheSameMenu) {
    SurvivalMenuView* menu = openMenu();
    press(menu, 6);
    auto* intro = dynamic_cast<SurvivalIntroView*>(views().top());
    ASSERT_NE(intro, nullptr);
    // On the intro, key 6 is BACK, not the menu's hardcore key.
    press(intro, 6);
    EXPECT_EQ(stack(), kMenu);
    // The very same menu object is uncovered, not a new one.
    EXPECT_EQ(below(1), menu);
    EXPECT_EQ(profile().play.gameMode, GameMode::Hardcore);
    press(menu, 4);
    EXPECT_EQ(profile().play.gameMode, GameMode::Waves);
}

struct IntroCase {
    GameMode mode;
    float best;
    int firstText;  // 0: no lines
    const char* bestName;
    const char* shownBest;
};

// The intro's texts, the best's name and the best, for each mode; whole numbers are truncated,
// the hardcore time is m:ss, and a value an edited save holds out of range or as NaN shows
// clamped. Another mode adds no lines.
TEST_F(SurvivalMenuTest, TheIntroShowsTheModesTextsAndBest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row gives the mode, the stored best, the first message number, the best's label and the
    // expected text. A best of 1e30 clamps to 2147483647, so as a hardcore time it shows
    // 2147483647 / 60 = 35791394 minutes with 7 seconds left, "35791394:07". Seconds are
    // truncated, so 65.9 shows "1:05".
    const IntroCase cases[] = {
        {GameMode::Tower, 0, 22, "LEVEL:", "0"},
        {GameMode::Tower, 7.9f, 22, "LEVEL:", "7"},
        {GameMode::Tower, 1e30f, 22, "LEVEL:", "2147483647"},
        {GameMode::Waves, 0, 24, "KILLS:", "0"},
        {GameMode::Waves, -3.5f, 24, "KILLS:", "-3"},
        {GameMode::Waves, nan, 24, "KILLS:", "0"},
        {GameMode::Hardcore, 0, 26, "TIME:", "0:00"},
        {GameMode::Hardcore, 59.99f, 26, "TIME:", "0:59"},
        {GameMode::Hardcore, 65.9f, 26, "TIME:", "1:05"},
        {GameMode::Hardcore, 600, 26, "TIME:", "10:00"},
        {GameMode::Hardcore, 3600, 26, "TIME:", "60:00"},
        {GameMode::Hardcore, 1e30f, 26, "TIME:", "35791394:07"},
        {GameMode::Hardcore, nan, 26, "TIME:", "0:00"},
        {GameMode::Challenge, 5, 0, "", ""},
        {GameMode::None, 5, 0, "", ""},
    };
    // A wrapped text reads back with single spaces where its lines break.
    const auto textAt = [](SurvivalIntroView& intro, int key) -> std::string {
        // Looks for the label at the layout spot's position; "(none)" stands for a missing label.
        const auto spot = element(SurvivalIntroView::kLayout, key);
        const Node* node = spot ? labelNodeAt(&intro, spot->x, spot->y) : nullptr;
        return node ? textOf(static_cast<const Label&>(*node->drawable)) : "(none)";
    };
    for (const IntroCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " " + std::to_string(c.best));
        // All three bests get the same value, so whichever mode is set reads its own.
        profile().bests.tower = profile().bests.waves = profile().bests.hardcore = c.best;
        profile().play.gameMode = c.mode;
        LogCapture log;
        // Built directly, not pushed, so only the intro's own labels are checked.
        SurvivalIntroView intro(*app, GameApp::screenRect());
        EXPECT_EQ(log.lines(), Stack{});
        if (c.firstText == 0) {
            EXPECT_EQ(shown(&intro), (Stack{"BACK", "PROCEED"}));
            continue;
        }
        // Seven labels: two captions, two texts, HIGHSCORE, the best's name and the best.
        EXPECT_EQ(labels(&intro).size(), 7u);
        for (int i = 0; i < 2; ++i) {
            // The expected texts use the same message numbers as the intro, and each must be
            // non-empty for the comparison to mean anything.
            const std::string text =
                res::getText(res::Id(110, static_cast<uint16_t>(c.firstText + i))).bytes();
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(textAt(intro, i == 0 ? 1 : 3), text);
        }
        EXPECT_EQ(textAt(intro, 2), "HIGHSCORE");
        EXPECT_EQ(textAt(intro, 4), c.bestName);
        EXPECT_EQ(textAt(intro, 5), c.shownBest);
        EXPECT_EQ(profile().play.gameMode, c.mode);
    }
}

// The built data holds every key the endless modes' screens use, at both sizes: buttons and
// the toggle with their two pictures, the intros' texts, and building each screen logs nothing.
class BuiltSurvivalContentTest : public SurvivalMenuTest,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(BuiltSurvivalContentTest, HoldsEveryKeyAndText) {
    useDisplay(GetParam());
    struct Case {
        res::Id layout;
        int keys;
        std::vector<int> pictured;  // buttons and the toggle
    };
    // Each row gives a layout, how many keys counting up from 0 must exist, and which nodes must
    // have pictures at children 0 and 1.
    const Case cases[] = {{SurvivalMenuView::kLayout, 14, {2, 4, 6, 8, 10, 13}},
                          {SurvivalIntroView::kLayout, 10, {6, 8}},
                          {SurvivalSummaryKind::kTower.layout, 15, {10, 12}},
                          {SurvivalSummaryKind::kWaves.layout, 12, {7, 9}},
                          {SurvivalSummaryKind::kHardcore.layout, 12, {4, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.res);
        for (int key = 0; key < c.keys; ++key)
            EXPECT_TRUE(element(c.layout, key)) << key;
        // Builds the layout's node tree directly, so that the children can be inspected without a
        // screen.
        const std::shared_ptr<Composition> layout = getComposition(c.layout);
        ASSERT_TRUE(layout);
        const std::unique_ptr<Node> root = createNode(*layout, Placement());
        ASSERT_TRUE(root);
        for (int key : c.pictured) {
            Node* node = root->findChild(key);
            ASSERT_NE(node, nullptr) << key;
            EXPECT_NE(node->findChild(0), nullptr) << key;
            EXPECT_NE(node->findChild(1), nullptr) << key;
        }
    }
    // The six intro message texts must exist.
    for (int n = 22; n <= 27; ++n)
        EXPECT_FALSE(res::getText(res::Id(110, static_cast<uint16_t>(n))).empty()) << n;
    EXPECT_NE(res::getFile(SurvivalSummaryView::kSound), nullptr);
    profile().story.globalLevelMax = kStoryLevels;
    LogCapture log;
    // Every screen is built under each endless mode with a completed story, so the toggle and each
    // mode's intro lines are built too. No log line may appear.
    for (GameMode mode : {GameMode::Tower, GameMode::Waves, GameMode::Hardcore}) {
        profile().play.gameMode = mode;
        for (ScreenKind kind :
             {ScreenKind::SurvivalIntro, ScreenKind::SurvivalMenu, ScreenKind::TowerSummary,
              ScreenKind::WavesSummary, ScreenKind::HardcoreSummary})
            EXPECT_NE(makeFrontEndScreen(kind, *app, GameApp::screenRect()), nullptr);
    }
    EXPECT_EQ(log.lines(), Stack{});
}

// Every check above runs once per display size.
INSTANTIATE_TEST_SUITE_P(Displays, BuiltSurvivalContentTest,
                         ::testing::Values(kNormalDisplay, kHighResolutionDisplay, kTabletDisplay));

}  // namespace
}  // namespace vosk::test
