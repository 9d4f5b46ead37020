#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "game/hero/hero_test_support.h"
#include "game/ingame/power_gesture_view.h"
#include "tools/democontent/game_screen_content.h"

namespace vosk {
namespace {

namespace content = tools::democontent;

// The overlay over the real hero, with the demo panel as the build wrote it.
class PowerGestureHeroTest : public test::HeroTest {
  protected:
    PowerGestureHeroTest() {
        std::ifstream in(std::string(INKBLADE_DATA_DIR) + "/3.mp", std::ios::binary);
        bundle.writeFile("3", "mp", std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
        for (bool& active : profile().powerActive_)
            active = true;
        profile().tutorialStep_ = -1;
    }
};

TEST_F(PowerGestureHeroTest, AStrokeAcrossTheThirdFigureFiresItsPower) {
    std::unique_ptr<Hero> hero = makeHero({300, 0});
    hero->setState(kHeroStanding);
    hero->state_ = kHeroGesture;
    profile().resetPowerCharges(0);
    profile().addPowerCharge(profile().powerChargeMax(0, 0), 0);

    PowerGestureView view(0, 0, 480, 320, hero.get());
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
    EXPECT_EQ(hero->powerCode_, kPowerEarth);
    EXPECT_TRUE(hero->gestureSegments().empty());
    EXPECT_EQ(profile().powerChargeFraction(0, 0), 0.0f);
}

}  // namespace
}  // namespace vosk
