/*
 * Exercises the DOJO screen through the menu-flow fixture, where frames advance the app and a
 * posted call runs in the frame after it is posted. OpenerView pushes the screen the way a menu or
 * a game's screen does. The suites cover opening and closing over each opener, what is reverted,
 * committed and saved, tab swapping, purchases, bar motion, the still power gauge, kept captions,
 * layouts lacking parts, and the keys of the built pack.
 */
#include "game/frontend/upgrade_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/color_quad_drawable.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/keyframe_track.h"
#include "engine/scene/node_content.h"
#include "engine/scene/sprite_drawable.h"
#include "game/frontend/front_end_test_fixture.h"
#include "game/frontend/full_power_gauge.h"
#include "game/frontend/hero_upgrade_panel.h"
#include "game/frontend/kept_caption.h"
#include "game/frontend/stat_bar.h"
#include "game/ingame/xp_counter.h"
#include "tests/support/log_capture.h"
#include "tools/democontent/dojo_content.h"
#include "tools/democontent/layout_pack.h"

namespace vosk::test {
namespace {

using Stack = std::vector<std::string>;

// A menu outside any game, or a game's screen, with a DOJO button of its own.
class OpenerView : public View {
  public:
    OpenerView(GameApp& game, UpgradeOpener kind)
        : View(GameApp::screenRect(), nullptr, true, true), game_(game), kind_(kind) {}
    // The menu path goes through openUpgradeFromMenu; the game path plays the click and pushes the
    // Upgrade screen itself. The openers test expects a sound from either path.
    void onDojo(ViewStack& views) {
        if (kind_ == UpgradeOpener::Menu) {
            openUpgradeFromMenu(game_, views, this);
        } else {
            playClick(game_);
            pushScreen(game_, views, ScreenKind::Upgrade, this);
        }
    }

  private:
    GameApp& game_;
    UpgradeOpener kind_;
};

// A price table of four levels: values and costs.
UpgradePriceTable prices(std::vector<float> values, std::vector<int> costs) {
    // values and costs need at least four entries each; topValue is the fourth value, so the life
    // table below tops out at 200.
    UpgradePriceTable t;
    t.count = 4;
    for (int i = 0; i < 4; ++i) {
        t.prices[i].value = values[static_cast<size_t>(i)];
        t.prices[i].xpCost = costs[static_cast<size_t>(i)];
    }
    t.topValue = values[3];
    return t;
}

class UpgradeTest : public MenuFlowTest {
  protected:
    UpgradeTest() {
        // Level 1 of life costs 100 and raises 100 to 120; level 1 of stamina costs 150. The
        // purchase and commit expectations below are traced from these, for example 500 - 100 =
        // 400 XP left.
        app->tables().lifePrices = prices({100, 120, 140, 200}, {0, 100, 200, 300});
        app->tables().staminaPrices = prices({100, 125, 150, 200}, {0, 150, 250, 350});
    }

    // Searches the whole stack, since a panel usually lies on top; returns null once the screen is
    // popped.
    UpgradeView* upgrade() {
        for (View& view : views().views()) {
            if (auto* screen = dynamic_cast<UpgradeView*>(&view))
                return screen;
        }
        return nullptr;
    }
    HeroUpgradePanel* panel() { return dynamic_cast<HeroUpgradePanel*>(views().top()); }
    // Sounds started so far: a click that ends on its own does not lower the count.
    int sounds() { return app->soundManager().madeCount(); }

    // An opener of that kind on the stack, its DOJO handler run; the panel not yet posted.
    OpenerView* openFrom(UpgradeOpener kind) {
        // One frame runs the posted onDojo, which pushes the screen; the screen's own first-panel
        // call is then still pending, as DoneBeforeTheFirstPanelPopsOnlyTheScreen relies on.
        auto opener = std::make_unique<OpenerView>(*app, kind);
        OpenerView* raw = opener.get();
        views().push(std::move(opener));
        post(raw, &OpenerView::onDojo);
        frame();
        return raw;
    }
    template <typename T>
    void post(T* target, void (T::*handler)(ViewStack&)) {
        // ASSERT_TRUE inside a void helper ends only the helper on failure, so the caller carries
        // on after a failed post.
        ASSERT_TRUE(app->post(App::Call(new BoundMemberFunctor<T>(handler, target))));
    }
    // The screen with its HERO panel, opened from a menu or a game.
    HeroUpgradePanel* openPanel(UpgradeOpener kind = UpgradeOpener::Menu) {
        openFrom(kind);
        settle();
        return panel();
    }
    void done() {
        post(upgrade(), &UpgradeView::onDone);
        frame();
    }
    // Stopping half a step short keeps float sums from adding a frame: 1.0 second at 0.02 runs
    // exactly 50 frames, with t at 0.98 on the last.
    void run(float seconds, float dt = 0.02f) {
        for (float t = 0; t < seconds - dt / 2; t += dt)
            app->frame(dt);
    }
    static std::string text(Label* label) { return label ? textOf(*label) : "<none>"; }
};

// ---- Opening and closing, over every kind of opener ----

enum class Opener { PauseMenu, ChapterSummary, Menu };

class OpenersTest : public UpgradeTest, public ::testing::WithParamInterface<Opener> {
  protected:
    // Builds the opener on the stack and returns its DOJO press.
    std::function<void()> makeOpener(Opener kind) {
        if (kind == Opener::Menu) {
            auto menu = std::make_unique<OpenerView>(*app, UpgradeOpener::Menu);
            OpenerView* raw = menu.get();
            views().push(std::move(menu));
            // The press is returned as a lambda so the opener is built before the stack snapshot
            // and pressed after it.
            return [this, raw] { postCallback(*app, raw, &OpenerView::onDojo)(); };
        }
        // Game openers push the Game screen, post a pause menu or chapter summary over it and
        // settle until it appears. The DOJO button's key differs between those two screens.
        push(ScreenKind::Game);
        if (kind == Opener::PauseMenu)
            app->postPauseMenu();
        else
            app->postChapterSummary(1);
        settle();
        auto* screen = dynamic_cast<FrontEndView*>(below(1));
        const int key = kind == Opener::PauseMenu ? 10 : 9;
        return [this, screen, key] { tap(button(screen, key)); };
    }
};

TEST_P(OpenersTest, PushedOverTheOpenerWithTheHeroPanelAFrameLaterAndDoneReturnsToIt) {
    profile().play.gameMode = GameMode::Quest;
    const std::function<void()> press = makeOpener(GetParam());
    const Stack before = stack();
    View* opener = views().top();
    // Sounds are cleared and counted just before the press, so the click is the only rise
    // expected.
    app->soundManager().clear();
    const int quiet = sounds();
    press();
    // A tap posts the handler in one frame, which runs in the next; a menu's call is posted.
    for (int i = 0; i < 3 && !upgrade(); ++i)
        frame();
    ASSERT_NE(upgrade(), nullptr);
    EXPECT_EQ(views().top(), upgrade());
    EXPECT_GT(sounds(), quiet) << "the click";
    // The screen is up but its posted HERO panel is not; one more frame pushes it.
    EXPECT_TRUE(app->callPending());
    Stack expected = before;
    expected.insert(expected.begin(), "UpgradeView");
    EXPECT_EQ(stack(), expected);
    frame();
    ASSERT_NE(panel(), nullptr);
    expected.insert(expected.begin(), "HeroUpgradePanel");
    EXPECT_EQ(stack(), expected);
    EXPECT_EQ(upgrade()->currentTab(), UpgradeTab::Hero);
    auto* tab = static_cast<RadioButtonController*>(upgrade()->heroTab()->controller());
    EXPECT_TRUE(tab->selected());

    // The tap posts onDone in one frame and it runs in the next; afterwards the stack equals the
    // snapshot and nothing is left pending.
    tap(upgrade()->doneButton());
    frame();
    frame();
    EXPECT_EQ(stack(), before);
    EXPECT_EQ(views().top(), opener);
    EXPECT_FALSE(app->callPending());
}

INSTANTIATE_TEST_SUITE_P(Openers, OpenersTest,
                         ::testing::Values(Opener::PauseMenu, Opener::ChapterSummary,
                                           Opener::Menu));

// ---- What is committed, reverted and saved ----

struct CommitCase {
    UpgradeOpener opener;
    // Cast to GameMode; by onDone's rule the single Game row left uncommitted is the one whose
    // mode is Quest.
    int mode;
    bool leftOver;  // the menu's mode left at 1 by a survival intro that was backed out of
    // True when the menu opening dropped the working XP back to the saved 150.
    bool reverted;
    bool committed;
};

class CommitTest : public UpgradeTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(CommitTest, RevertAtOpeningCommitAtDoneSaveAlways) {
    const CommitCase c = GetParam();
    Profile& p = profile();
    // Story XP earned and not yet committed: the working block is ahead of the saved one.
    p.play.gameMode = GameMode::Quest;
    // Saved 150 and working 700, so a revert shows as 150 and its absence as 700.
    p.savedUpgrades.xp = 150;
    p.upgrades.xp = 700;
    if (c.leftOver) {
        // QUIT saved the file without committing; then a menu's intro set the mode and was
        // backed out of.
        p.save();
        p.play.gameMode = GameMode::Tower;
    } else {
        p.play.gameMode = static_cast<GameMode>(c.mode);
    }
    // saves is zeroed after the setup's own save, so the count at DONE shows exactly one save from
    // the screen.
    saves = 0;
    HeroUpgradePanel* shown = openPanel(c.opener);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(p.upgrades.xp, c.reverted ? 150 : 700);
    post(shown, &HeroUpgradePanel::onBuyLife);
    frame();
    // The life buy costs 100: 150 - 100 = 50 after a revert, 700 - 100 = 600 without.
    const int left = (c.reverted ? 150 : 700) - 100;
    EXPECT_EQ(p.upgrades.xp, left);
    EXPECT_EQ(p.upgrades.healthLevel, 1);
    done();
    EXPECT_EQ(saves, 1);
    // Without a commit the saved block keeps 150 XP and health level 0.
    EXPECT_EQ(p.savedUpgrades.xp, c.committed ? left : 150);
    EXPECT_EQ(p.savedUpgrades.healthLevel, c.committed ? 1 : 0);
}

constexpr UpgradeOpener kMenu = UpgradeOpener::Menu;
constexpr UpgradeOpener kGame = UpgradeOpener::Game;

// Menu rows always revert and commit. Game rows never revert and commit unless the mode is Quest;
// the leftOver rows leave Tower as the mode after a save, so the Game one commits 700 - 100.
INSTANTIATE_TEST_SUITE_P(
    OpenersAndModes, CommitTest,
    ::testing::Values(
        CommitCase{kMenu, -1, false, true, true}, CommitCase{kMenu, 0, false, true, true},
        CommitCase{kMenu, 1, false, true, true}, CommitCase{kMenu, 4, false, true, true},
        CommitCase{kMenu, 5, false, true, true}, CommitCase{kMenu, 1, true, true, true},
        CommitCase{kGame, -1, false, false, true}, CommitCase{kGame, 0, false, false, false},
        CommitCase{kGame, 1, false, false, true}, CommitCase{kGame, 4, false, false, true},
        CommitCase{kGame, 5, false, false, true}, CommitCase{kGame, 1, true, false, true}));

// The menu opening reverts the 900 to the saved 150 before DONE commits, so the quit level's XP
// never reaches the saved block even though the mode reads Tower.
TEST_F(UpgradeTest, StoryXpDroppedByQuitIsNotCommittedFromAMenuWhoseModeWasLeftSet) {
    Profile& p = profile();
    p.play.gameMode = GameMode::Quest;
    p.savedUpgrades.xp = 150;
    p.upgrades.xp = 900;  // earned in a level that was then quit
    p.save();
    p.play.gameMode = GameMode::Tower;  // a survival intro, backed out of
    openPanel(UpgradeOpener::Menu);
    done();
    EXPECT_EQ(p.savedUpgrades.xp, 150);
    EXPECT_EQ(p.savedUpgrades.healthLevel, 0);
}

// ---- Tabs ----

TEST_F(UpgradeTest, TabsSwapExactlyOnePanelAndTheShownTabChangesNothing) {
    openPanel();
    UpgradeView* screen = upgrade();
    const Stack hero = {"HeroUpgradePanel", "UpgradeView", "view"};
    const Stack ninjutsu = {"NinjutsuPanel", "UpgradeView", "view"};
    EXPECT_EQ(stack(), hero);
    // The tabs lie outside the panel: they take touches while it is shown.
    tap(screen->ninjutsuTab());
    // Two frames: the tap posts showNinjutsuPanel, and the next frame runs it, popping HERO and
    // pushing NINJUTSU.
    frame();
    frame();
    EXPECT_EQ(stack(), ninjutsu);
    EXPECT_EQ(screen->currentTab(), UpgradeTab::Ninjutsu);
    EXPECT_EQ(views().top()->rect().size.x, screen->panelRect().size.x);
    // Tapping the selected tab posts nothing; posting the handler directly hits its early return
    // and leaves a single panel.
    tap(screen->ninjutsuTab());
    frame();
    EXPECT_FALSE(app->callPending()) << "the shown tab does not call back";
    post(screen, &UpgradeView::showNinjutsuPanel);
    frame();
    EXPECT_EQ(stack(), ninjutsu);
    tap(screen->heroTab());
    frame();
    frame();
    EXPECT_EQ(stack(), hero);
    post(screen, &UpgradeView::showHeroPanel);
    frame();
    EXPECT_EQ(stack(), hero);
    // DONE pops the panel and the screen together, leaving only the opener.
    done();
    EXPECT_EQ(stack(), Stack{"view"});
}

TEST_F(UpgradeTest, DoneBeforeTheFirstPanelPopsOnlyTheScreen) {
    openFrom(UpgradeOpener::Menu);
    ASSERT_EQ(stack(), (Stack{"UpgradeView", "view"}));
    // DONE runs while the first panel's call is still pending.
    ASSERT_TRUE(app->callPending());
    // Called directly rather than posted so it runs before the pending first-panel call; that call
    // then finds no screen and pushes nothing.
    upgrade()->onDone(views());
    EXPECT_EQ(stack(), Stack{"view"});
    frame();
    EXPECT_EQ(stack(), Stack{"view"});
}

TEST_F(UpgradeTest, TouchesOnEmptyPartsOfThePanelReachTheScreenBelow) {
    HeroUpgradePanel* shown = openPanel();
    const Rect<float> area = shown->rect();
    const float x = area.origin.x + 4, y = area.origin.y + 4;
    // A point four units inside the panel's corner hits none of its parts, so the touch is mapped
    // to the screen beneath rather than taken by the panel.
    EXPECT_EQ(shown->hitTest(x, y), nullptr);
    queue.touch(Event::TOUCH_BEGAN, 0, x, y);
    frame();
    ASSERT_FALSE(views().touchMapping().empty());
    EXPECT_EQ(views().touchMapping()[0], upgrade());
    queue.touch(Event::TOUCH_ENDED, 0, x, y);
    frame();
    // The button's rect is relative to the panel, so its centre is offset by the panel's absolute
    // position.
    const Rect<float> buy = shown->lifeButton()->rect();
    const Vec2<float> at = shown->absolutePosition();
    EXPECT_EQ(
        shown->hitTest(at.x + buy.origin.x + buy.size.x / 2, at.y + buy.origin.y + buy.size.y / 2),
        shown->lifeButton());
}

// ---- Purchases ----

struct BuyCase {
    const char* name;
    int lifeLevel, staminaLevel, xp;
    bool stamina;  // the row bought
    int xpAfter, levelAfter;
    const char* cost;   // the row's cost text after
    const char* level;  // the row's level text after
    bool closed;        // button away and off
    const char* costCaption;
    int sounds;  // purchase sounds
    bool flash;  // the purchase animation restarted
};

class BuyTest : public UpgradeTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyTest, ARowBuysItsNextLevel) {
    const BuyCase c = GetParam();
    // A free life level 2 gives the "0" next cost in MoreToCome and lets FreeLevel buy with 0 XP:
    // life 1 to 2, next cost 300.
    app->tables().lifePrices.prices[2].xpCost = 0;  // a free level 2 of life
    profile().savedUpgrades.healthLevel = c.lifeLevel;
    profile().savedUpgrades.staminaLevel = c.staminaLevel;
    profile().savedUpgrades.xp = c.xp;
    HeroUpgradePanel* shown = openPanel();
    ASSERT_NE(shown, nullptr);
    // After a second the opening flashes have finished; a time under 0.1 afterwards shows that a
    // purchase restarted the flash.
    run(1.0f);  // the flashes have run out
    // Bar nodes are 1 for life and 3 for stamina; the rows' button nodes are 2 and 0.
    Node* barNode = shown->root()->findChild(c.stamina ? 3 : 1);
    ASSERT_NE(barNode, nullptr);
    AnimationControl flash(barNode->findChild(0));
    ASSERT_GT(flash.time(), 0.4f);
    const int quiet = sounds();
    post(shown, c.stamina ? &HeroUpgradePanel::onBuyStamina : &HeroUpgradePanel::onBuyLife);
    frame();
    EXPECT_EQ(profile().upgrades.xp, c.xpAfter);
    EXPECT_EQ(c.stamina ? profile().upgrades.staminaLevel : profile().upgrades.healthLevel,
              c.levelAfter);
    EXPECT_EQ(text(c.stamina ? shown->staminaCostLabel() : shown->lifeCostLabel()), c.cost);
    EXPECT_EQ(text(c.stamina ? shown->staminaLevelLabel() : shown->lifeLevelLabel()), c.level);
    ImageButton* b = c.stamina ? shown->staminaButton() : shown->lifeButton();
    EXPECT_EQ(!b->enabled(), c.closed);
    // A closed row has its button moved to kOutOfSight as well as disabled.
    EXPECT_EQ(shown->root()->findChild(c.stamina ? 0 : 2)->y == HeroUpgradePanel::kOutOfSight,
              c.closed);
    EXPECT_EQ(text(shown->costCaption()), c.costCaption);
    EXPECT_EQ(sounds(), quiet + c.sounds);
    EXPECT_EQ(flash.time() < 0.1f, c.flash);
    // The screen's XP counter shows the new XP in the same frame.
    EXPECT_EQ(upgrade()->xpCounter()->number().text(), std::to_string(c.xpAfter));
}

// MoreToCome spends 100 of 500; ExactlyTheCost spends all 150 on stamina, next 250; TheLast spends
// 300 taking life from 2 to 3, the top of four levels, so the row shows MAX and LVL4, closes and
// does not flash; BothLast also has stamina at 3, so the cost caption empties; ShortOfXp has 99
// against 100 and changes nothing, with no sound.
INSTANTIATE_TEST_SUITE_P(
    Rows, BuyTest,
    ::testing::Values(
        BuyCase{"MoreToCome", 0, 0, 500, false, 400, 1, "0", "LVL2", false, "COST", 1, true},
        BuyCase{"ExactlyTheCost", 0, 0, 150, true, 0, 1, "250", "LVL2", false, "COST", 1, true},
        BuyCase{"TheLast", 2, 0, 300, false, 0, 3, "MAX", "LVL4", true, "COST", 1, false},
        BuyCase{"BothLast", 2, 3, 300, false, 0, 3, "MAX", "LVL4", true, "", 1, false},
        BuyCase{"ShortOfXp", 0, 1, 99, false, 99, 0, "100", "LVL1", false, "COST", 0, false},
        BuyCase{"FreeLevel", 1, 0, 0, false, 0, 2, "300", "LVL3", false, "COST", 1, true}),
    [](const ::testing::TestParamInfo<BuyCase>& info) { return info.param.name; });

// Level 3 is the last of four, so both rows open closed, with MAX for each cost and no COST
// caption.
TEST_F(UpgradeTest, APanelOpenedAtBothLastLevelsShowsMaxInPlaceOfButtonAndCost) {
    profile().savedUpgrades.healthLevel = 3;
    profile().savedUpgrades.staminaLevel = 3;
    HeroUpgradePanel* shown = openPanel();
    for (int key : {0, 2})
        EXPECT_EQ(shown->root()->findChild(key)->y, HeroUpgradePanel::kOutOfSight);
    EXPECT_FALSE(shown->lifeButton()->enabled());
    EXPECT_FALSE(shown->staminaButton()->enabled());
    EXPECT_EQ(text(shown->lifeCostLabel()), "MAX");
    EXPECT_EQ(text(shown->staminaCostLabel()), "MAX");
    EXPECT_EQ(text(shown->costCaption()), "");
    EXPECT_EQ(text(shown->lifeLevelLabel()), "LVL4");
}

TEST_F(UpgradeTest, TwoBuysInOneFrameBuyOnce) {
    profile().savedUpgrades.xp = 1000;
    HeroUpgradePanel* shown = openPanel();
    // Two fingers tap the same button in one frame; only one purchase of 100 happens, leaving
    // level 1 and 900 XP.
    const Vec2<float> at = shown->lifeButton()->absolutePosition();
    const Vec2<float> size = shown->lifeButton()->rect().size;
    for (int finger : {0, 1})
        tapAt(at.x + size.x / 2, at.y + size.y / 2, finger);
    frame();
    frame();
    EXPECT_EQ(profile().upgrades.healthLevel, 1);
    EXPECT_EQ(profile().upgrades.xp, 900);
}

TEST_F(UpgradeTest, SavedLevelsOutsideTheTablesAreHeldToThem) {
    // A saved level of 7 shows as LVL4 and -1 as LVL1, and every bar value stays finite.
    for (int level : {7, -1}) {
        SCOPED_TRACE(level);
        profile().savedUpgrades.healthLevel = level;
        profile().savedUpgrades.staminaLevel = level;
        HeroUpgradePanel* shown = openPanel();
        ASSERT_NE(shown, nullptr);
        run(3.0f);
        EXPECT_EQ(text(shown->lifeLevelLabel()), level > 0 ? "LVL4" : "LVL1");
        for (UpgradeBar* bar : {shown->lifeUpgradeBar(), shown->staminaUpgradeBar()})
            EXPECT_TRUE(std::isfinite(bar->value_));
        for (StatBar* bar : {upgrade()->lifeBar(), upgrade()->staminaBar()})
            EXPECT_TRUE(std::isfinite(bar->value_));
        done();
    }
}

// ---- Bars ----

TEST_F(UpgradeTest, LevelBarsShowTheWorkingLevelsShareAndMoveTowardIt) {
    profile().savedUpgrades.xp = 1000;
    HeroUpgradePanel* shown = openPanel();
    UpgradeView* screen = upgrade();
    StatBar* life = screen->lifeBar();
    ASSERT_NE(life, nullptr);
    ASSERT_NE(screen->staminaBar(), nullptr);
    // The screen's level bars use value over topValue: 100 / 200 = 0.5 for both at level 0.
    EXPECT_FLOAT_EQ(life->value_, 0.5f);
    EXPECT_FLOAT_EQ(screen->staminaBar()->value_, 0.5f);
    EXPECT_EQ(life->fill_->parent()->findChild(StatBar::kExtraKey), nullptr);
    EXPECT_FLOAT_EQ(life->capacityDrawable_->cropLeft, 0.5f);
    // Buying life level 1: the bar moves to 120 / 200 at 0.4 a second, under the panel.
    post(shown, &HeroUpgradePanel::onBuyLife);
    frame();
    run(0.1f);
    // By this expectation the buy frame adds 1/60 of a second to run's 0.1, at 0.4 a second: 0.5 +
    // 0.4 * 0.1167 is about 0.5467. After another second the value settles at 120 / 200 = 0.6.
    EXPECT_NEAR(life->value_, 0.5f + 0.4f * (0.1f + 1.0f / 60), 1e-4);
    run(1.0f);
    EXPECT_FLOAT_EQ(life->value_, 0.6f);
    // The fill slides left by 1 - 0.6 = 0.4 of its width.
    EXPECT_NEAR(life->fill_->x, life->fillX_ - 0.4f * life->fillWidth_, 1e-3);
}

TEST_F(UpgradeTest, PanelBarsGrowFromEmptyToTheirShareAboveTheFloor) {
    profile().savedUpgrades.xp = 1000;
    profile().savedUpgrades.staminaLevel = 1;
    HeroUpgradePanel* shown = openPanel();
    UpgradeBar* life = shown->lifeUpgradeBar();
    UpgradeBar* stamina = shown->staminaUpgradeBar();
    ASSERT_NE(life, nullptr);
    ASSERT_NE(stamina, nullptr);
    EXPECT_LT(life->value_, 0.02f);
    run(0.25f);
    EXPECT_NEAR(life->value_, 0.1f, 0.02f);  // 0.4 a second toward the floor (a share of 0)
    // Panel bars use the share between first and top values: stamina level 1 is (125 - 100) / (200
    // - 100) = 0.25, shown as 0.15 + 0.85 * 0.25 = 0.3625, while life at level 0 rests at 0.2.
    const float staminaGoal = 0.15f + 0.85f * 0.25f;
    run(2.0f);
    EXPECT_FLOAT_EQ(life->value_, 0.2f);
    EXPECT_FLOAT_EQ(stamina->value_, staminaGoal);
    // At 0.2 the picture is cropped 0.8 from the left and shifted left by 0.8 of its width.
    EXPECT_FLOAT_EQ(life->drawable_->cropLeft, 0.8f);
    EXPECT_NEAR(life->picture_->x, life->x_ - 0.8f * life->width_, 1e-3);
    post(shown, &HeroUpgradePanel::onBuyLife);
    frame();
    run(0.1f);
    EXPECT_GT(life->value_, 0.2f);
    run(2.0f);
    // Life level 1 has share (120 - 100) / 100 = 0.2, so the bar ends at 0.2 + 0.8 * 0.2 = 0.36.
    EXPECT_FLOAT_EQ(life->value_, 0.2f + 0.8f * 0.2f);
}

TEST_F(UpgradeTest, TablesWithoutAWayToGoShowFullBars) {
    const UpgradePriceTable flat = prices({0, 0, 0, 0}, {0, 0, 0, 0});
    const UpgradePriceTable same = prices({50, 50, 50, 50}, {0, 10, 10, 10});
    // A flat, an unchanging and an empty table give no spread between first and top values; share
    // returns 1, and both bars are full with finite positions.
    for (const UpgradePriceTable& table : {flat, same, UpgradePriceTable{}}) {
        app->tables().lifePrices = table;
        app->tables().staminaPrices = table;
        EXPECT_EQ(UpgradeBar::share(table, 1), 1.0f);
        HeroUpgradePanel* shown = openPanel();
        run(3.0f);
        EXPECT_FLOAT_EQ(shown->lifeUpgradeBar()->value_, 1.0f);
        EXPECT_FLOAT_EQ(upgrade()->lifeBar()->value_, 1.0f);
        EXPECT_TRUE(std::isfinite(shown->lifeUpgradeBar()->picture_->x));
        done();
    }
}

TEST_F(UpgradeTest, WithoutADojoFileNothingIsForSale) {
    const UpgradePriceTable none;
    // With empty tables both buttons open disabled, and a posted buy still leaves XP and level
    // unchanged.
    app->tables().lifePrices = none;
    app->tables().staminaPrices = none;
    profile().savedUpgrades.xp = 500;
    HeroUpgradePanel* shown = openPanel();
    EXPECT_FALSE(shown->lifeButton()->enabled());
    EXPECT_FALSE(shown->staminaButton()->enabled());
    post(shown, &HeroUpgradePanel::onBuyLife);
    frame();
    EXPECT_EQ(profile().upgrades.xp, 500);
    EXPECT_EQ(profile().upgrades.healthLevel, 0);
}

// ---- The status panel's gauge ----

TEST_F(UpgradeTest, ThePowerGaugeIsFullAndStillWhateverTheCharge) {
    // Charge 10 of 100 would show a partial gauge; the screen's gauge stays uncropped, at kScale,
    // with the animations of children 4 and 5 at time 0 across 1.5 seconds.
    profile().powers.chargeMax[0][0] = 100;
    profile().powers.charge[0][0] = 10;
    openPanel();
    FullPowerGauge* gauge = upgrade()->powerGauge();
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(gauge->gauge(), nullptr);
    for (int i = 0; i < 5; ++i) {
        run(0.3f);
        EXPECT_EQ(gauge->bar()->cropBottom, 0.0f);
        EXPECT_EQ(gauge->bar()->cropRight, 0.0f);
        EXPECT_EQ(gauge->gauge()->scaleX, FullPowerGauge::kScale);
        EXPECT_EQ(gauge->gauge()->scaleY, FullPowerGauge::kScale);
        for (int key : {4, 5})
            EXPECT_EQ(AnimationControl(gauge->gauge()->findChild(key)).time(), 0.0f) << key;
    }
}

// ---- Labels ----

struct KeptCase {
    unsigned anchor;
    int display;
    float x, y;
};

class KeptCaptionTest : public UpgradeTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(KeptCaptionTest, AnchorsAtTheEdgesAndTheLargeDisplaysShift) {
    const KeptCase c = GetParam();
    app->displayType_ = c.display;
    // The spot is key 6 at (30, 10) with scaleX 80, and 80 is the width returned. Anchor 4 puts x
    // at 30 - 40 = -10, 12 at 30 + 40 = 70, and 10 leaves it at 30; displays 1 and 2 move y from
    // 10 to 14.
    Node parent(-1);
    auto spot = std::make_unique<Node>(6);
    spot->x = 30;
    spot->y = 10;
    spot->scaleX = 80;
    parent.addChild(std::move(spot));
    auto label = std::make_unique<Label>(res::getFont(kCaptionFont), RenderOptions(1));
    Label* raw = label.get();
    // On success the function takes the label, leaving the caller's pointer null, and replaces
    // node 6 with one child holding it.
    EXPECT_EQ(addKeptCaption(label, parent, 6, "LVL2", c.anchor, kRedCaption, app->displayType_),
              80.0f);
    EXPECT_EQ(label, nullptr);
    EXPECT_EQ(parent.findChild(6), nullptr);
    ASSERT_EQ(parent.childCount(), 1);
    const Node& node = parent.children().back();
    EXPECT_EQ(node.drawable.get(), raw);
    EXPECT_EQ(node.x, c.x);
    EXPECT_EQ(node.y, c.y);
    EXPECT_EQ(textOf(*raw), "LVL2");
    EXPECT_EQ(raw->bottomColor, kRedCaption.colour);
}

INSTANTIATE_TEST_SUITE_P(Anchors, KeptCaptionTest,
                         ::testing::Values(KeptCase{4, 0, -10, 10}, KeptCase{12, 0, 70, 10},
                                           KeptCase{10, 0, 30, 10}, KeptCase{4, 1, -10, 14},
                                           KeptCase{12, 2, 70, 14}));

TEST_F(UpgradeTest, AKeptCaptionWithoutItsPlaceholderStaysTheCallers) {
    Node parent(-1);
    auto label = std::make_unique<Label>(res::getFont(kCaptionFont), RenderOptions(1));
    // Without node 3 it returns 0, leaves the label with the caller and adds nothing to the
    // parent.
    EXPECT_EQ(addKeptCaption(label, parent, 3, "X", 10, kRedCaption, app->displayType_), 0.0f);
    EXPECT_NE(label, nullptr);
    EXPECT_EQ(parent.childCount(), 0);
}

TEST_F(UpgradeTest, TheScreenShowsItsCaptionsAndTheWorkingXp) {
    profile().savedUpgrades.xp = 321;
    HeroUpgradePanel* shown = openPanel();
    const Stack screenTexts = shown ? MenuFlowTest::shown(upgrade()) : Stack{};
    // 321 is the saved XP, shown after the menu opening's revert; on the panel 100 and 150 are the
    // level 1 costs.
    EXPECT_EQ(screenTexts, (Stack{"321", "DOJO", "DONE", "HERO", "NINJUTSU", "XP"}));
    EXPECT_EQ(MenuFlowTest::shown(shown),
              (Stack{"100", "150", "COST", "LIFE", "LVL1", "LVL1", "STAMINA"}));
    EXPECT_EQ(upgrade()->xpCounter()->number().text(), "321");
}

TEST_F(UpgradeTest, OnTheTabletOnlyTheBackgroundGrows) {
    useDisplay(2);
    app->displayType_ = 2;
    HeroUpgradePanel* shown = openPanel();
    ASSERT_NE(shown, nullptr);
    // On display 2 only the screen's child 0, the background, is scaled 1.2; the status panel and
    // the panel's child 0 stay at 1.
    EXPECT_FLOAT_EQ(upgrade()->root()->findChild(0)->scaleX, 1.2f);
    EXPECT_FLOAT_EQ(upgrade()->root()->findChild(7)->scaleX, 1.0f);
    EXPECT_FLOAT_EQ(shown->root()->findChild(0)->scaleX, 1.0f);
}

// ---- Layouts lacking their parts ----

struct MissingCase {
    const char* name;
    int screenKeys;  // the screen's layout has keys 0 to screenKeys - 1
    int panelKeys;
    bool lifeBarPicture;
    const char* warning;
};

class MissingPartTest : public UpgradeTest, public ::testing::WithParamInterface<MissingCase> {
  protected:
    using Builder = tools::democontent::LayoutBuilder;

    // A pack 5 of plain parts: buttons, bars and places where the game's has them.
    void writePack(const MissingCase& c) {
        // Writes pack 5 with layout 0 for the screen, layout 1 for the panel and clip 9 for the
        // bars' flash animation, then stores it in the bundle as file "5".
        tools::democontent::LayoutPack pack;
        pack.add(0, [c](Builder& l) { screen(l, c.screenKeys); });
        pack.add(1, [c](Builder& l) { panel(l, c.panelKeys, c.lifeBarPicture); });
        pack.addClip(9, [](tools::PackWriter& w, int) {
            w.addAnimation(1, 1, false, tools::RecordBuilder().f32(0.5f).u32(0));
        });
        bundle.writeFile("5", "mp", pack.build(5, 1));
    }
    static void bars(Builder& b) { b.bar(0, 0, Rgba(1, 1, 1, 255)).bar(0, 0, Rgba(1, 1, 1, 255)); }
    static void status(Builder& g) {
        g.quad(0, 0, 1, 1, Rgba(0, 0, 0, 255)).group(0, 0, &bars).group(0, 0, &bars);
        g.quad(0, 0, 1, 1, Rgba(0, 0, 0, 255)).spot(0, 0, 10, 10);
    }
    // Keys 2, 3 and 5 are buttons, 7 the status group and 11 the 400-wide panel area; the rest are
    // plain spots. A count of 11 leaves out the panel area, and 10 also leaves out the XP word's
    // key.
    static void screen(Builder& l, int keys) {
        for (int key = 0; key < keys; ++key) {
            if (key == 2 || key == 3 || key == 5)
                l.button(0, static_cast<float>(key * 10));
            else if (key == 7)
                l.group(0, 0, &status);
            else if (key == 11)
                l.spot(0, -40, 400, 140);
            else
                l.spot(0, static_cast<float>(key), 60, 20);
        }
    }
    // Keys 0 and 2 are buttons, and 1 and 3 are bar groups with a flash animation; the stamina
    // group, 3, always gets a bar picture, the life group only when lifeBarPicture is set.
    static void panel(Builder& l, int keys, bool lifeBarPicture) {
        for (int key = 0; key < keys; ++key) {
            if (key == 0 || key == 2)
                l.button(0, static_cast<float>(key * 10));
            else if (key == 1 || key == 3)
                l.group(0, 0, [key, lifeBarPicture](Builder& b) {
                    b.animation(0, 0, res::Id(5, 9));
                    if (key == 3 || lifeBarPicture)
                        b.bar(0, 0, Rgba(1, 1, 1, 255));
                });
            else
                l.spot(0, static_cast<float>(key), 60, 20);
        }
    }
};

// Each case removes one part and expects exactly one warning naming it; panelRect falls back to
// the 480-wide screen without node 11, and the life bar and cost caption are null without their
// picture or node 10.
TEST_P(MissingPartTest, OneWarningAndThatPartNotMade) {
    const MissingCase c = GetParam();
    writePack(c);
    LogCapture log;
    HeroUpgradePanel* shown = openPanel();
    ASSERT_NE(shown, nullptr);
    run(0.5f);
    int warnings = 0;
    for (const std::string& line : log.lines())
        warnings += line.find(c.warning) != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1) << ::testing::PrintToString(log.lines());
    UpgradeView* screen = upgrade();
    EXPECT_EQ(screen->panelRect().size.x, c.screenKeys < 12 ? 480 : 400);
    EXPECT_EQ(shown->lifeUpgradeBar() == nullptr, !c.lifeBarPicture);
    EXPECT_EQ(shown->costCaption() == nullptr, c.panelKeys < 11);
    // What is there still works.
    post(shown, &HeroUpgradePanel::onBuyStamina);
    frame();
    post(screen, &UpgradeView::onDone);
    frame();
    EXPECT_EQ(stack(), Stack{"view"});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MissingPartTest,
    ::testing::Values(MissingCase{"PanelArea", 11, 11, true, "has no node 11"},
                      MissingCase{"XpPlace", 10, 11, true, "XpCounter"},
                      MissingCase{"CostPlace", 12, 10, true, "has no node 10"},
                      MissingCase{"LifeBarPicture", 12, 11, false, "has no picture 1"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

// ---- The built data ----

class BuiltDojoPackTest : public FrontEndTest, public ::testing::WithParamInterface<int> {
  protected:
    static bool picture(Node* node) {
        return node && node->drawable->isKindOf(SpriteDrawable::classTypeId);
    }
    // A marker is an indexed colour quad.
    static bool marker(Node* node) {
        auto* quad = node ? dynamic_cast<ColorQuadDrawable*>(node->drawable.get()) : nullptr;
        return quad && quad->indexed();
    }
    static void expectButton(Node* node) {
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(picture(node->findChild(0)));
        EXPECT_TRUE(picture(node->findChild(1)));
    }
    // Builds the layout's node tree, or null when the composition cannot be loaded.
    static std::unique_ptr<Node> made(res::Id id) {
        const std::shared_ptr<Composition> layout = getComposition(id);
        return layout ? createNode(*layout, Placement()) : nullptr;
    }
};

TEST_P(BuiltDojoPackTest, EveryKeyTheDojoReads) {
    useDisplay(GetParam());
    LogCapture log;
    const std::unique_ptr<Node> screen = made(UpgradeView::kLayout);
    ASSERT_NE(screen, nullptr);
    // Child 12 is the panels' framed sheet, which the tablet does not enlarge with child 0;
    // 13 and 14 the seals beside the title.
    EXPECT_EQ(screen->childCount(), 15);
    for (int key : {2, 3, 5})
        expectButton(screen->findChild(key));
    for (int key : {1, 4, 6, 8, 9, 10, 11})
        EXPECT_TRUE(marker(screen->findChild(key))) << key;
    Node* status = screen->findChild(7);
    ASSERT_NE(status, nullptr);
    // The life bar, node 2, has three picture parts; the stamina bar, node 1, has two.
    for (int bar : {1, 2}) {
        Node* node = status->findChild(bar);
        ASSERT_NE(node, nullptr);
        for (int part = 0; part < (bar == 2 ? 3 : 2); ++part)
            EXPECT_TRUE(picture(node->findChild(part))) << bar << " " << part;
    }
    EXPECT_TRUE(marker(status->findChild(4)));
    // The panel area lies inside the screen, clear of the tabs and DONE.
    const ColorQuadDrawable& area =
        static_cast<ColorQuadDrawable&>(*screen->findChild(11)->drawable);
    // Only a positive width is checked; r is otherwise unused.
    const Rect<float> r = area.outline(Transform{}).boundingRect();
    EXPECT_GT(r.size.x, 0);
    (void)r;

    const std::unique_ptr<Node> panel = made(HeroUpgradePanel::kLayout);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->childCount(), 11);
    for (int key : {0, 2})
        expectButton(panel->findChild(key));
    // Each panel bar needs a picture at child 1 and a flash group at child 0 whose first child has
    // a keyframe track and whose animation has a length.
    for (int key : {1, 3}) {
        Node* bar = panel->findChild(key);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(picture(bar->findChild(1)));
        Node* flash = bar->findChild(0);
        ASSERT_NE(flash, nullptr);
        ASSERT_GT(flash->childCount(), 0);
        EXPECT_NE(keyframeTrackOf(flash->children().front()), nullptr);
        EXPECT_GT(AnimationControl(flash).length(), 0);
    }
    for (int key = 4; key <= 10; ++key)
        EXPECT_TRUE(marker(panel->findChild(key))) << key;
    EXPECT_NE(res::getFile(UpgradeView::kPanelSound), nullptr);
    // Building both layouts on either display logs nothing.
    EXPECT_EQ(log.lines(), Stack{});
}

INSTANTIATE_TEST_SUITE_P(Displays, BuiltDojoPackTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace vosk::test
