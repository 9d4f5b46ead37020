/*
 * Tests the upgrade hint over a recorded game screen. For each HUD layout and display, it checks
 * that only the DOJO is left, standing where the full controls composition has it. It also checks
 * the pruned status HUD, the scale, the scene order, the bars and the gauge. Further tests check
 * that only the DOJO button leaves the hint, opening the DOJO over the game and returning on DONE.
 * The last checks when an XP addition raises the hint.
 */
#include "game/frontend/upgrade_hint_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/front_end_test_fixture.h"
#include "game/frontend/stat_bar.h"
#include "game/ingame/power_gauge.h"
#include "game/level/level_test_support.h"

namespace vosk::test {
namespace {

using Stack = std::vector<std::string>;

// Four prices, with the top value equal to the last, so a bar shows price over top: life level 1
// gives 120 / 200 = 0.6. values needs at least four entries.
UpgradePriceTable prices(std::vector<float> values) {
    UpgradePriceTable t;
    t.count = 4;
    for (int i = 0; i < 4; ++i)
        t.prices[i].value = values[static_cast<size_t>(i)];
    t.topValue = values[3];
    return t;
}

class UpgradeHintTest : public MenuFlowTest {
  protected:
    UpgradeHintTest() {
        app->tables().lifePrices = prices({100, 120, 140, 200});
        app->tables().staminaPrices = prices({100, 125, 150, 200});
        profile().play.gameMode = GameMode::Quest;
        // A step of -1 is the value the hint case below uses, outside the tutorial.
        profile().story.tutorialStep = -1;
    }
    // The hint over a game screen, as the game opens it.
    UpgradeHintView* openHint() {
        // Kept so a test can check that the DOJO names the game screen as its opener.
        game_ = push(ScreenKind::Game);
        app->postUpgradeHint();
        settle();
        // Null when the top screen is not a hint.
        return dynamic_cast<UpgradeHintView*>(views().top());
    }
    static std::vector<int> keys(Node* node) {
        std::vector<int> out;
        for (const Node& child : node->children())
            out.push_back(child.key);
        return out;
    }
    RecordedScreen* game_ = nullptr;
};

struct LayoutCase {
    int hudLayout;
    int display;
    // The expected controls composition, and the only key expected to stay in it.
    res::Id controls;
    int dojo;
};

class HintLayoutTest : public UpgradeHintTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(HintLayoutTest, KeepsOnlyTheDojoButtonOfThePlayersControls) {
    const LayoutCase c = GetParam();
    useDisplay(c.display);
    profile().settings.hudLayout = c.hudLayout;
    // Level 1 of life and level 2 of stamina, expected as 120/200 and 150/200; a charge of 4 out
    // of 10 should show 0.4.
    profile().upgrades.healthLevel = 1;
    profile().upgrades.staminaLevel = 2;
    profile().powers.chargeMax[0][0] = 10;
    profile().powers.charge[0][0] = 4;
    UpgradeHintView* hint = openHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(UpgradeHintView::controlsLayout(c.hudLayout, c.display), c.controls);
    ASSERT_NE(hint->hudControls(), nullptr);
    EXPECT_EQ(keys(hint->hudControls()), std::vector<int>{c.dojo});
    ASSERT_NE(hint->dojoButton(), nullptr);
    EXPECT_EQ(hint->dojoButton()->node(), hint->hudControls()->findChild(c.dojo));
    // The controls' DOJO stands where the game screen has it.
    const std::shared_ptr<Composition> controls = getComposition(c.controls);
    ASSERT_NE(controls, nullptr);
    // The whole composition at the default placement gives the positions the kept DOJO must match.
    const std::unique_ptr<Node> whole = createNode(*controls, Placement());
    EXPECT_EQ(hint->dojoButton()->node()->x, whole->findChild(c.dojo)->x);
    EXPECT_EQ(hint->dojoButton()->node()->y, whole->findChild(c.dojo)->y);

    const std::vector<int> status = keys(hint->hudStatus());
    for (int gone : {5, 6})
        EXPECT_EQ(std::count(status.begin(), status.end(), gone), 0) << gone;
    // Any non-normal display doubles the root; display 2 is the case tested.
    const float scale = c.display == kNormalDisplay ? 1 : 2;
    EXPECT_EQ(hint->root()->scaleX, scale);
    EXPECT_EQ(hint->root()->scaleY, scale);
    // The doubling stays on the root; the status copy is not scaled again.
    EXPECT_EQ(hint->hudStatus()->scaleX, 1);
    // Scene order: the hint picture, the status, the controls.
    ASSERT_EQ(hint->nodes().size(), 3u);
    EXPECT_EQ(hint->nodes()[1].get(), hint->hudStatus());
    EXPECT_EQ(hint->nodes()[2].get(), hint->hudControls());
    // The bars at the working levels, the gauge at the charge.
    ASSERT_NE(hint->lifeBar(), nullptr);
    ASSERT_NE(hint->staminaBar(), nullptr);
    EXPECT_FLOAT_EQ(hint->lifeBar()->value_, 120.0f / 200);
    EXPECT_FLOAT_EQ(hint->staminaBar()->value_, 150.0f / 200);
    ASSERT_NE(hint->powerGauge(), nullptr);
    EXPECT_FLOAT_EQ(hint->powerGauge()->shown(), 0.4f);
    EXPECT_NE(hint->xpCounter(), nullptr);
}

// hudLayout 3 and 7 share row 3 with DOJO key 3; display 2 takes the tablet ids.
INSTANTIATE_TEST_SUITE_P(
    Layouts, HintLayoutTest,
    ::testing::Values(LayoutCase{0, 0, {81, 2}, 5}, LayoutCase{1, 0, {81, 4}, 5},
                      LayoutCase{2, 0, {81, 3}, 5}, LayoutCase{3, 0, {81, 5}, 3},
                      LayoutCase{7, 0, {81, 5}, 3}, LayoutCase{0, 2, {81, 18}, 5},
                      LayoutCase{1, 2, {81, 20}, 5}, LayoutCase{2, 2, {81, 19}, 5},
                      LayoutCase{3, 2, {81, 21}, 3}, LayoutCase{7, 2, {81, 21}, 3}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
        return "Layout" + std::to_string(info.param.hudLayout) + "Display" +
               std::to_string(info.param.display);
    });

TEST_F(UpgradeHintTest, ItsDojoOpensTheDojoOverTheGameAndDoneReturnsToIt) {
    UpgradeHintView* hint = openHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(stack(), (Stack{"UpgradeHintView", "GameView"}));
    // Only its DOJO button leaves: a tap elsewhere changes nothing.
    tapAt(10, 10);
    frame();
    settle();
    EXPECT_EQ(stack(), (Stack{"UpgradeHintView", "GameView"}));
    tap(hint->dojoButton());
    // The tap's handler is posted, so frames have to run before the stack changes.
    frame();
    frame();
    EXPECT_EQ(stack(), (Stack{"UpgradeView", "GameView"}));
    const std::vector<ScreenArgs> opened = screensMade().of(ScreenKind::Upgrade);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].upgradeOpener, UpgradeOpener::Game);
    // The DOJO's opener is the game screen that was under the hint.
    EXPECT_EQ(opened[0].opener, game_);
    settle();
    auto* screen = dynamic_cast<UpgradeView*>(below(1));
    ASSERT_NE(screen, nullptr);
    // Posts DONE's handler directly, as its button would.
    ASSERT_TRUE(
        app->post(App::Call(new BoundMemberFunctor<UpgradeView>(&UpgradeView::onDone, screen))));
    frame();
    EXPECT_EQ(stack(), Stack{"GameView"});
}

// The hint comes from the world: the profile tells the hero that an addition calls for it, the
// hero reports it as a world event, and the level turns it into the hint after its step.
TEST_F(UpgradeHintTest, ComesWhenAStoryAdditionCrosses500WithNothingBought) {
    // A recording map lets the level step without a real map.
    const MapMaker maker = [](WorldContext&, MapClass kind, int level,
                              int) -> std::unique_ptr<LevelPlace> {
        return std::make_unique<RecordingMap>(kind, level, PlaceAnswers());
    };
    Level level(*app, 1, maker);
    struct Case {
        const char* name;
        int xp, amount;
        int tutorialStep;
        bool replay;
        int powerLevel;
        bool hint;
    } cases[] = {
        {"480 to 520", 480, 40, -1, false, 0, true},
        {"500 to 540", 500, 40, -1, false, 0, false},
        {"in the tutorial", 480, 40, 2, false, 0, false},
        {"a replay", 480, 40, -1, true, 0, false},
        {"a jutsu bought", 480, 40, -1, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetViews(views());
        push(ScreenKind::Game);
        profile().upgrades.xp = c.xp;
        profile().story.tutorialStep = c.tutorialStep;
        profile().story.tutorialActive = c.replay;
        profile().upgrades.powerLevel[4] = c.powerLevel;
        // addXp's result decides the event; the test posts it as the hero would.
        if (profile().addXp(c.amount))
            app->worldContext().post(WorldEvent::upgradeHint());
        // One step of 1/30 second lets the level turn the event into the hint.
        level.update(1.0f / 30);
        settle();
        EXPECT_EQ(stack(), c.hint ? (Stack{"UpgradeHintView", "GameView"}) : Stack{"GameView"});
    }
}

}  // namespace
}  // namespace vosk::test
