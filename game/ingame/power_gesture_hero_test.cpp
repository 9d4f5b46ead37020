#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "game/hero/hero_test_support.h"
#include "game/ingame/game_view.h"
#include "game/ingame/game_view_test_support.h"
#include "game/ingame/in_game_screens.h"
#include "game/ingame/power_gesture_view.h"
#include "tests/support/temp_dir.h"
#include "tools/democontent/game_screen_content.h"

namespace vosk {
namespace {

namespace content = tools::democontent;

// The overlay over the real hero, with the demo panel as the build wrote it.
class PowerGestureHeroTest : public test::HeroTestOn<test::GameAppTest> {
  protected:
    PowerGestureHeroTest() {
        bundle.writeFile("3", "mp", test::readFileBytes(std::string(INKBLADE_DATA_DIR) + "/3.mp"));
        for (bool& active : profile().upgrades.powerActive)
            active = true;
        profile().story.tutorialStep = -1;
    }
};

TEST_F(PowerGestureHeroTest, AStrokeAcrossTheThirdFigureFiresItsPower) {
    std::unique_ptr<Hero> hero = makeHero({300, 0});
    hero->setState(kHeroStanding);
    HeroTestAccess::phase(*hero).state = kHeroGesture;
    profile().resetPowerCharges(0);
    profile().addPowerCharge(profile().powerChargeMax(0, 0), 0);

    PowerGestureView view(*app, 0, 0, 480, 320, hero.get());
    EXPECT_EQ(hero->gestureSegments().size(), 20u);
    view.update(0.02f, true);
    ASSERT_EQ(view.state(), PowerGestureView::kRecognising);
    // Across figure 10, which sits at the screen's centre.
    const float y = 160;
    const float from = 240 - content::kFigureWidth, to = 240 + content::kFigureWidth;
    view.touchBegan(1, from, y);
    for (float x = from + 8; x <= to; x += 8) {
        view.touchMoved(1, x, y);
        hero->update(0.02f);
    }
    view.touchEnded(1, to, y);
    for (int i = 0; i < 5 && view.state() == PowerGestureView::kRecognising; ++i)
        view.update(0.02f, true);
    ASSERT_EQ(view.state(), PowerGestureView::kConfirming);
    EXPECT_EQ(view.gestureClass(), 3);  // the third figure's code
    for (int i = 0; i < 20 && view.state() == PowerGestureView::kConfirming; ++i)
        view.update(0.05f, true);
    EXPECT_EQ(view.state(), PowerGestureView::kSucceeded);
    EXPECT_EQ(hero->powers().code, kPowerEarth);
    EXPECT_TRUE(hero->gestureSegments().empty());
    EXPECT_EQ(profile().powerChargeFraction(0, 0), 0.0f);
}

// The hero asks for the overlay and is hit, or killed, before it opens: the overlay closes at
// once, and the hero keeps its state, its health and the charge.
TEST_F(PowerGestureHeroTest, AHeroHitBeforeTheOverlayOpensKeepsItsStateAndCharge) {
    for (const bool killed : {false, true}) {
        std::unique_ptr<Hero> hero = makeHero({300, 0});
        hero->setState(kHeroStanding);
        HeroTestAccess::phase(*hero).state = kHeroGesture;
        EXPECT_TRUE(hero->awaitsPowerGesture());
        profile().resetPowerCharges(0);
        profile().addPowerCharge(profile().powerChargeMax(0, 0), 0);
        const int hitState = killed ? kHeroKnockedDownDead : kHeroKnockedBack;
        hero->setState(hitState);
        if (killed)
            HeroTestAccess::vitals(*hero).health = 0;

        PowerGestureView view(*app, 0, 0, 480, 320, hero.get());
        view.update(0.02f, true);
        EXPECT_EQ(view.state(), PowerGestureView::kFailed) << killed;
        EXPECT_EQ(hero->state(), hitState) << killed;
        EXPECT_EQ(hero->powers().code, kPowerNone) << killed;
        EXPECT_EQ(profile().powerChargeFraction(0, 0), 1.0f) << killed;
        // Told of a figure anyway, the hero fires nothing.
        hero->finishPowerGesture(3, true);
        EXPECT_EQ(hero->state(), hitState) << killed;
        EXPECT_EQ(hero->powers().code, kPowerNone) << killed;
        EXPECT_EQ(profile().powerChargeFraction(0, 0), 1.0f) << killed;
    }
}

// The overlay as the screens are made: its hero is the first player's of the game screen it
// opens over, and it has none over any other screen.
TEST_F(PowerGestureHeroTest, TheMadeOverlayTakesTheHeroOfTheGameScreenBelow) {
    std::unique_ptr<Hero> hero = makeHero({300, 0});
    std::vector<std::string> log;
    GameView game(*app, 0, 0, 480, 320, 1,
                  [&](GameApp&, LevelClass, int) -> std::unique_ptr<GameLevel> {
                      auto level = std::make_unique<test::ScriptedLevel>(&log);
                      level->hero = hero.get();
                      return level;
                  });
    View menu(Rect<float>(0, 0, 480, 320), nullptr, true, true);
    hero->setState(kHeroStanding);
    HeroTestAccess::phase(*hero).state = kHeroGesture;
    for (bool& active : profile().upgrades.powerActive)
        active = true;
    profile().resetPowerCharges(0);
    profile().addPowerCharge(profile().powerChargeMax(0, 0), 0);

    ScreenArgs args;
    args.game = app.get();
    args.rect = Rect<float>(0, 0, 480, 320);
    for (View* opener : {&menu, static_cast<View*>(&game)}) {
        args.opener = opener;
        std::unique_ptr<View> overlay = makeInGameScreen(ScreenKind::PowerGesture, args, nullptr);
        ASSERT_NE(dynamic_cast<PowerGestureView*>(overlay.get()), nullptr);
        EXPECT_EQ(hero->gestureSegments().size(), opener == &game ? 20u : 0u);
    }
}

}  // namespace
}  // namespace vosk
