/*
 * Tests the multiplayer and competitive menus with the platform's matchmaking replaced by three
 * GameBridge hooks that count host and cancel calls and move one shared state, which each test
 * steers by hand as the platform would. Cases cover each menu's buttons, captions, skin toggle and
 * extras panel, the game a button writes before hosting, the modal wait for a second player and
 * every way out of it, moves between screens, layouts lacking keys, and the built data at two
 * display sizes. Stacks are listed top first throughout.
 */
#include "game/frontend/multiplayer_menu_view.h"

#include <gtest/gtest.h>

#include "engine/scene/manager.h"
#include "engine/scene/node_content.h"
#include "game/app/social_bridge.h"
#include "game/frontend/competitive_menu_view.h"
#include "game/frontend/front_end_test_fixture.h"
#include "tests/support/log_capture.h"
#include "tools/democontent/frontend_content.h"
#include "tools/democontent/layout_pack.h"
#include "tools/democontent/two_player_content.h"

namespace vosk::test {
namespace {

namespace content = tools::democontent;
using Stack = std::vector<std::string>;

// The two-player menus over recorded game screens; the platform's matchmaking is a noted call
// and a state the test moves as the platform would.
class TwoPlayerMenuTest : public MenuFlowTest {
  protected:
    // The counters and state are statics that outlive each test, so they are reset here; hosting
    // moves the state to WAITING and cancelling to ENDED, leaving tests to set MATCHED or ENDED
    // themselves.
    TwoPlayerMenuTest() {
        hostCalls = 0;
        cancelCalls = 0;
        matchmaking = GameBridge::MATCHMAKING_ENDED;
        GameBridge::hostMatch = [] {
            ++hostCalls;
            matchmaking = GameBridge::MATCHMAKING_WAITING;
        };
        GameBridge::cancelMatch = [] {
            ++cancelCalls;
            matchmaking = GameBridge::MATCHMAKING_ENDED;
        };
        GameBridge::matchmakingState = [] { return matchmaking; };
    }
    // Clears the hooks so no later test reaches these counters through GameBridge.
    ~TwoPlayerMenuTest() override {
        GameBridge::hostMatch = nullptr;
        GameBridge::cancelMatch = nullptr;
        GameBridge::matchmakingState = nullptr;
    }

    // Returns the view one below the top, because the extras panel each menu attaches ends on top
    // once posted work has run.
    FrontEndView* openMenu(ScreenKind kind) {
        pushScreen(*app, views(), kind);
        settle();
        return dynamic_cast<FrontEndView*>(below(1));
    }
    // Null for any other view or when the menu made no toggle, which is how MissingKeyTest sees a
    // layout without key 11 or 13.
    static ToggleButtonController* toggle(FrontEndView* menu) {
        ImageButton* b = nullptr;
        if (auto* m = dynamic_cast<MultiplayerMenuView*>(menu))
            b = m->skinToggle();
        if (auto* c = dynamic_cast<CompetitiveMenuView*>(menu))
            b = c->skinToggle();
        return b ? dynamic_cast<ToggleButtonController*>(b->controller()) : nullptr;
    }
    // Expects one of the two menu kinds; the frame and settle let the click's handler and any call
    // it posts run.
    void tapToggle(FrontEndView* menu) {
        auto* m = dynamic_cast<MultiplayerMenuView*>(menu);
        auto* c = dynamic_cast<CompetitiveMenuView*>(menu);
        tap(m ? m->skinToggle() : c->skinToggle());
        frame();
        settle();
    }

    // The stack with the wait for a second player over it.
    static Stack waitingOver(Stack below) {
        // Stacks are top first, so the wait goes at the front.
        below.insert(below.begin(), "WaitingForPlayerDialog");
        return below;
    }

    // Statics, so the lambdas handed to GameBridge, which capture nothing, can reach them.
    static inline int hostCalls = 0;
    static inline int cancelCalls = 0;
    static inline int matchmaking = GameBridge::MATCHMAKING_ENDED;
};

struct MenuLayoutCase {
    ScreenKind kind;
    int panelKey, toggleKey;
    // panelKey is both where the extras panel stands and the bound for the even button keys
    // checked below.
    Stack captions;  // sorted
};
void PrintTo(const MenuLayoutCase& c, std::ostream* os) {
    *os << screenKindName(c.kind);
}

class MenuLayoutTest : public TwoPlayerMenuTest,
                       public ::testing::WithParamInterface<MenuLayoutCase> {};

TEST_P(MenuLayoutTest, BuildsItsButtonsCaptionsToggleAndPanel) {
    const MenuLayoutCase c = GetParam();
    // A set mode and another theme go in first, so the test sees building the menu reset the mode
    // to None and switch to theme (118, 0).
    profile().play.gameMode = GameMode::Competitive150;
    app->themePlayer().setTheme(res::Id(121, 7));
    LogCapture log;
    FrontEndView* menu = openMenu(c.kind);
    const Stack logged = log.lines();
    ASSERT_NE(menu, nullptr);
    // Building either menu from the built data must log nothing at all.
    EXPECT_EQ(logged, Stack{});
    EXPECT_EQ(profile().play.gameMode, GameMode::None);
    // Every even key below the panel is a button: 2, 4, 6 and 8 for the multiplayer menu, whose
    // panel is at 10.
    for (int key = 2; key < c.panelKey; key += 2)
        EXPECT_NE(button(menu, key), nullptr) << key;
    EXPECT_EQ(shown(menu), c.captions);
    EXPECT_NE(toggle(menu), nullptr);
    EXPECT_EQ(app->themePlayer().theme(), res::Id(118, 0));
    const std::vector<ScreenArgs> panels = screensMade().of(ScreenKind::ExtrasPanel);
    ASSERT_EQ(panels.size(), 1u);
    const auto spot = element(menu->layout(), c.panelKey);
    ASSERT_TRUE(spot);
    // The panel is placed at its spot shifted by 240 and 160, and the spot's placeholder node is
    // then gone from the root.
    EXPECT_EQ(panels[0].x, spot->x + 240);
    EXPECT_EQ(panels[0].y, spot->y + 160);
    EXPECT_EQ(menu->root()->findChild(c.panelKey), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuLayoutTest,
    ::testing::Values(MenuLayoutCase{ScreenKind::MultiplayerMenu,
                                     10,
                                     11,
                                     {"A second player joins from another device.", "BACK",
                                      "COMPETITIVE", "DOJO", "MULTIPLAYER", "SURVIVAL"}},
                      MenuLayoutCase{
                          ScreenKind::CompetitiveMenu,
                          12,
                          13,
                          {"150 SEC", "300 SEC", "60 SEC", "BACK", "COMPETITIVE", "DOJO"}}));

// The toggle is there whatever the story's progress; skin 1 shows checked, and a click swaps
// 0 and 1 only.
TEST_F(TwoPlayerMenuTest, TheSkinToggleShowsAndSwapsTheHeroSkin) {
    struct Case {
        int skin;
        bool checked;
        int afterClick;
    };
    for (ScreenKind kind : {ScreenKind::MultiplayerMenu, ScreenKind::CompetitiveMenu}) {
        for (const Case c : {Case{0, false, 1}, Case{1, true, 0}, Case{2, false, 2}}) {
            SCOPED_TRACE(std::string(screenKindName(kind)) + " skin " + std::to_string(c.skin));
            resetViews(views());
            profile().story.activeLevelMax = -1;
            profile().settings.heroSkin = c.skin;
            FrontEndView* menu = openMenu(kind);
            ASSERT_NE(toggle(menu), nullptr);
            EXPECT_EQ(toggle(menu)->checked(), c.checked);
            tapToggle(menu);
            EXPECT_EQ(profile().settings.heroSkin, c.afterClick);
            // The click changes the setting without saving the profile.
            EXPECT_EQ(saves, 0);
        }
    }
}

struct GameCase {
    const char* name;
    ScreenKind menu;
    int key;
    int difficulty;
    GameMode mode;
    int subMode;
};

class GameButtonTest : public TwoPlayerMenuTest, public ::testing::WithParamInterface<GameCase> {};

// A game button writes the game and asks for a match once; the menu stays below the wait while
// the platform looks for a second player.
TEST_P(GameButtonTest, WritesTheGameAndHostsAMatch) {
    const GameCase c = GetParam();
    // Difficulty 2 and index 7 go in first so the press is seen to overwrite both: difficulty
    // becomes 1 and the index takes the sub-mode.
    profile().play.difficulty = 2;
    profile().play.challengeIndex = 7;
    FrontEndView* menu = openMenu(c.menu);
    const Stack before = stack();
    // The menu stays below the wait, with nothing else pushed or popped.
    EXPECT_EQ(pressAndLook(menu, c.key), waitingOver(before));
    EXPECT_EQ(profile().play.difficulty, c.difficulty);
    EXPECT_EQ(profile().play.gameMode, c.mode);
    EXPECT_EQ(profile().play.challengeIndex, c.subMode);
    EXPECT_EQ(hostCalls, 1);
    EXPECT_EQ(stack(), waitingOver(before));
}

// Competitive sub-modes follow the buttons: keys 2, 4 and 6 write 0, 1 and 2 with the 60, 150 and
// 300 second modes.
INSTANTIATE_TEST_SUITE_P(
    Games, GameButtonTest,
    ::testing::Values(
        GameCase{"Survival", ScreenKind::MultiplayerMenu, 2, 1, GameMode::Coop, 0},
        GameCase{"Sec60", ScreenKind::CompetitiveMenu, 2, 1, GameMode::Competitive60, 0},
        GameCase{"Sec150", ScreenKind::CompetitiveMenu, 4, 1, GameMode::Competitive150, 1},
        GameCase{"Sec300", ScreenKind::CompetitiveMenu, 6, 1, GameMode::Competitive300, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TwoPlayerMenuTest, TwoGameButtonsInOneFrameHostTheFirstGameOnly) {
    FrontEndView* menu = openMenu(ScreenKind::CompetitiveMenu);
    tap(button(menu, 2));
    tap(button(menu, 6), 1);
    // Both taps land before one frame, yet only the first one's game is written and one match
    // hosted.
    frame();
    settle();
    EXPECT_EQ(profile().play.gameMode, GameMode::Competitive60);
    EXPECT_EQ(hostCalls, 1);
}

// A cancelled matchmaking leaves the menu with its game chosen; another button then overwrites
// the three fields before it hosts again.
TEST_F(TwoPlayerMenuTest, ALaterGameButtonOverwritesACancelledChoice) {
    FrontEndView* menu = openMenu(ScreenKind::CompetitiveMenu);
    pressAndLook(menu, 6);
    EXPECT_EQ(profile().play.gameMode, GameMode::Competitive300);
    // Set by hand, as the platform ending its own matchmaking; the next frame sees it and takes
    // the wait down.
    matchmaking = GameBridge::MATCHMAKING_ENDED;  // the platform's own cancel
    frame();
    settle();
    EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "CompetitiveMenuView"}));
    // Zeroed so the second press is seen to write difficulty 1 again.
    profile().play.difficulty = 0;
    pressAndLook(menu, 4);
    EXPECT_EQ(profile().play.gameMode, GameMode::Competitive150);
    EXPECT_EQ(profile().play.challengeIndex, 1);
    EXPECT_EQ(profile().play.difficulty, 1);
    EXPECT_EQ(hostCalls, 2);
}

// While the platform looks for a second player the wait lies over the menu and takes every
// touch. Each way out leaves the menu as it was and no wait running behind it, so a player who
// joins later cannot pull this one into a game from wherever they went: the wait's BACK, the
// platform's cancel (Escape) or timeout, and leaving the menu by any other road.
TEST_F(TwoPlayerMenuTest, TheWaitIsModalAndEveryWayOutEndsIt) {
    struct Case {
        const char* way;
        std::function<void()> leave;
        // The wait's BACK and replacing every screen each ask once; the platform's own end asks
        // for nothing.
        int cancels;  // the game's own requests to end the wait
        Stack after;
    };
    const Case cases[] = {
        {"BACK of the wait",
         [this] {
             auto* wait = dynamic_cast<FrontEndView*>(below(0));
             pressAndLook(wait, 5);
         },
         1,
         {"ExtrasPanelView", "MultiplayerMenuView"}},
        {"the platform's cancel or timeout",
         [this] {
             matchmaking = GameBridge::MATCHMAKING_ENDED;
             frame();
             settle();
         },
         0,
         {"ExtrasPanelView", "MultiplayerMenuView"}},
        {"every screen replaced",
         [this] {
             resetViews(views());
             pushScreen(*app, views(), ScreenKind::SurvivalMenu);
             settle();
         },
         1,
         {"ExtrasPanelView", "SurvivalMenuView"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        resetViews(views());
        hostCalls = cancelCalls = 0;
        FrontEndView* menu = openMenu(ScreenKind::MultiplayerMenu);
        pressAndLook(menu, 2);
        ASSERT_EQ(stack(), waitingOver({"ExtrasPanelView", "MultiplayerMenuView"}));
        // The menu's own BACK and COMPETITIVE lie under the wait and do nothing.
        for (int key : {8, 4}) {
            tap(button(menu, key));
            frame();
            frame();
            settle();
        }
        EXPECT_EQ(stack(), waitingOver({"ExtrasPanelView", "MultiplayerMenuView"}));
        c.leave();
        EXPECT_EQ(stack(), c.after);
        EXPECT_EQ(cancelCalls, c.cancels);
        // Each way out must leave matchmaking ENDED, with no second match hosted.
        EXPECT_EQ(matchmaking, GameBridge::MATCHMAKING_ENDED);
        EXPECT_EQ(hostCalls, 1);
    }
}

// A match found keeps the wait up, untouched, until the level's start replaces every screen;
// the found match is not cancelled on the way.
TEST_F(TwoPlayerMenuTest, AFoundMatchIsNotCancelledByTheLevelsStart) {
    FrontEndView* menu = openMenu(ScreenKind::CompetitiveMenu);
    pressAndLook(menu, 4);
    // MATCHED keeps the wait up over five frames with nothing posted; resetting the views
    // afterwards must cancel nothing.
    matchmaking = GameBridge::MATCHMAKING_MATCHED;
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_FALSE(app->callPending());
    EXPECT_EQ(stack(), waitingOver({"ExtrasPanelView", "CompetitiveMenuView"}));
    resetViews(views());
    EXPECT_EQ(cancelCalls, 0);
}

// The wait's words and its one button in the middle, in the game's own fonts and dialog art,
// on a ground that hides the menu below.
TEST_F(TwoPlayerMenuTest, TheWaitSaysWhatItWaitsForAndOffersBack) {
    FrontEndView* menu = openMenu(ScreenKind::MultiplayerMenu);
    pressAndLook(menu, 2);
    auto* wait = dynamic_cast<WaitingForPlayerDialog*>(below(0));
    ASSERT_NE(wait, nullptr);
    // shown() lists the captions sorted, so BACK comes before the hint and the text.
    EXPECT_EQ(shown(wait),
              (Stack{"BACK", WaitingForPlayerDialog::kHint, WaitingForPlayerDialog::kText}));
    EXPECT_EQ(button(wait, 3), nullptr);
    ASSERT_NE(button(wait, 5), nullptr);
    const Rect<float>& back = button(wait, 5)->rect();
    // The BACK button at key 5 is centred across the dialog's width; key 3 holds no button.
    EXPECT_FLOAT_EQ(back.origin.x + back.size.x / 2, wait->rect().size.x / 2);
    EXPECT_TRUE(hidesTheScreenBelow(wait));
}

struct MoveCase {
    const char* name;
    ScreenKind menu;
    int key;
    // atOnce is the stack right after the press; settled is the stack once posted work has added
    // the extras panel, and for the dojo the hero upgrade panel too.
    Stack atOnce;
    Stack settled;
};

class MenuMoveTest : public TwoPlayerMenuTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MenuMoveTest, LeadsToItsScreen) {
    const MoveCase c = GetParam();
    FrontEndView* menu = openMenu(c.menu);
    EXPECT_EQ(pressAndLook(menu, c.key), c.atOnce);
    EXPECT_EQ(stack(), c.settled);
    EXPECT_EQ(hostCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MenuMoveTest,
    ::testing::Values(
        MoveCase{"Competitive",
                 ScreenKind::MultiplayerMenu,
                 4,
                 {"CompetitiveMenuView"},
                 {"ExtrasPanelView", "CompetitiveMenuView"}},
        MoveCase{"BackToMain",
                 ScreenKind::MultiplayerMenu,
                 8,
                 {"MainMenuView"},
                 {"ExtrasPanelView", "MainMenuView"}},
        MoveCase{"BackToMultiplayer",
                 ScreenKind::CompetitiveMenu,
                 10,
                 {"MultiplayerMenuView"},
                 {"ExtrasPanelView", "MultiplayerMenuView"}},
        MoveCase{"MultiplayerDojo",
                 ScreenKind::MultiplayerMenu,
                 6,
                 {"UpgradeView", "ExtrasPanelView", "MultiplayerMenuView"},
                 {"HeroUpgradePanel", "UpgradeView", "ExtrasPanelView", "MultiplayerMenuView"}},
        MoveCase{"CompetitiveDojo",
                 ScreenKind::CompetitiveMenu,
                 8,
                 {"UpgradeView", "ExtrasPanelView", "CompetitiveMenuView"},
                 {"HeroUpgradePanel", "UpgradeView", "ExtrasPanelView", "CompetitiveMenuView"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TwoPlayerMenuTest, TheDojoNamesTheMenuAsItsOpener) {
    for (ScreenKind kind : {ScreenKind::MultiplayerMenu, ScreenKind::CompetitiveMenu}) {
        resetViews(views());
        FrontEndView* menu = openMenu(kind);
        // The dojo is key 6 on the multiplayer menu and key 8 on the competitive one.
        pressAndLook(menu, kind == ScreenKind::MultiplayerMenu ? 6 : 8);
        const std::vector<ScreenArgs> upgrades = screensMade().of(ScreenKind::Upgrade);
        ASSERT_FALSE(upgrades.empty());
        EXPECT_EQ(upgrades.back().opener, menu);
        // A menu's DOJO works on the saved progress, whatever mode was left behind.
        EXPECT_EQ(upgrades.back().upgradeOpener, UpgradeOpener::Menu);
        // The upgrade screen is made 480 wide.
        EXPECT_EQ(upgrades.back().rect.size.x, 480);
    }
}

// The main menu's MULTIPLAYER opens the menu, which a two-player game's quit also reaches.
TEST_F(TwoPlayerMenuTest, MainMenuLeadsHereAndBack) {
    // The main menu makes its MULTIPLAYER button only with a game centre and at least 60 frames
    // per second.
    app->gameCenterAvailable_ = true;
    app->fps_ = 60;
    MainMenuView* main = openMainMenu();
    ASSERT_NE(main, nullptr);
    press(main, 8);
    EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "MultiplayerMenuView"}));
    press(dynamic_cast<FrontEndView*>(below(1)), 4);
    EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "CompetitiveMenuView"}));
    // The competitive menu's BACK at 10 leads to the multiplayer menu, whose BACK at 8 leads to
    // the main menu.
    press(dynamic_cast<FrontEndView*>(below(1)), 10);
    press(dynamic_cast<FrontEndView*>(below(1)), 8);
    EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "MainMenuView"}));
}

// A layout lacking a key: one warning naming it, that part not made, the rest working.
struct MissingCase {
    ScreenKind kind;
    res::Id layout;
    int elements;  // the layout keeps keys 0 to elements - 1
    Stack warned;
};

class MissingKeyTest : public TwoPlayerMenuTest,
                       public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingKeyTest, LeavesThatPartOut) {
    const MissingCase c = GetParam();
    // The real layouts, then the tested one rebuilt with keys 0 to elements - 1 only: the
    // multiplayer menu loses 11 and 12, the competitive menu 13.
    content::LayoutPack pack;
    content::addFrontEndLayouts(pack);
    content::addTwoPlayerLayouts(pack);
    pack.add(c.layout.res, [&c](content::LayoutBuilder& l) {
        l.quad(0, 0, 400, 300, Rgba(240, 240, 240, 255));
        for (int key = 1; key < c.elements; ++key) {
            // Even keys get buttons and odd keys spots; key % 4 / 2 alternates x, so key 2 sits at
            // 100 and key 4 at -100, with y 72 and 24.
            if (key % 2 == 0)
                l.button(-100 + 200 * (key % 4 / 2), 120 - 24 * key);
            else
                l.spot(-100, 120 - 24 * key, 140, 20);
        }
    });
    // This pack replaces file 3 of the bundle for this test alone.
    bundle.writeFile("3", "mp", pack.build(3, 1));
    LogCapture log;
    FrontEndView* menu = openMenu(c.kind);
    const Stack warned = log.messages();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(toggle(menu), nullptr);
    // Warnings follow the constructor's order: the hint text at 12 is placed before the toggle at
    // 11.
    EXPECT_EQ(warned, c.warned);
    const Stack before = stack();
    // With the toggle and hint missing, SURVIVAL still hosts a match.
    EXPECT_EQ(pressAndLook(menu, 2), waitingOver(before));
    EXPECT_EQ(hostCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MissingKeyTest,
                         ::testing::Values(MissingCase{ScreenKind::MultiplayerMenu,
                                                       MultiplayerMenuView::kLayout,
                                                       11,
                                                       {"Layout {3, 15} has no node 12",
                                                        "Layout {3, 15} has no node 11"}},
                                           MissingCase{ScreenKind::CompetitiveMenu,
                                                       CompetitiveMenuView::kLayout,
                                                       13,
                                                       {"Layout {3, 17} has no node 13"}}));

// The built data holds every key the two-player screens use, at both sizes, with buttons and
// toggles of two pictures each.
class BuiltLayoutTest : public TwoPlayerMenuTest, public ::testing::WithParamInterface<int> {};

TEST_P(BuiltLayoutTest, HoldsEveryKey) {
    // Runs once for each display in the instantiation, normal and high resolution.
    useDisplay(GetParam());
    struct Case {
        res::Id layout;
        int keys;
        std::vector<int> pictured;  // buttons and the toggle
    };
    // keys counts the keys from 0 that must exist; each pictured node must hold children 0 and 1,
    // its two pictures.
    const Case cases[] = {{MultiplayerMenuView::kLayout, 13, {2, 4, 6, 8, 11}},
                          {CompetitiveMenuView::kLayout, 14, {2, 4, 6, 8, 10, 13}},
                          {MultiplayerSurvivalResultView::kLayout, 11, {6, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.res);
        for (int key = 0; key < c.keys; ++key)
            EXPECT_TRUE(element(c.layout, key)) << key;
        const std::shared_ptr<Composition> layout = getComposition(c.layout);
        ASSERT_TRUE(layout);
        // The layout is built into nodes so the pictures under each button can be looked up.
        const std::unique_ptr<Node> root = createNode(*layout, Placement());
        ASSERT_TRUE(root);
        for (int key : c.pictured) {
            Node* node = root->findChild(key);
            ASSERT_NE(node, nullptr) << key;
            EXPECT_NE(node->findChild(0), nullptr) << key;
            EXPECT_NE(node->findChild(1), nullptr) << key;
        }
    }
    // The hint text must read as the multiplayer menu case above expects it among the captions.
    EXPECT_EQ(res::getText(MultiplayerMenuView::kHintText).bytes(),
              "A second player joins from another device.");
}

INSTANTIATE_TEST_SUITE_P(Displays, BuiltLayoutTest,
                         ::testing::Values(kNormalDisplay, kHighResolutionDisplay));

}  // namespace
}  // namespace vosk::test
