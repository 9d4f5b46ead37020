/*
 * Tests the bar pictures, the stamina, health and boss bars, the enemy arrows and the layout label
 * against a FakeHudLevel. The fixture writes pack 90 with a 200 by 10 image on a white 256 by 16
 * texture. Every bar picture that addBars makes is therefore 200 units wide, and each expected x
 * and crop below is worked out from that width and the picture's key. Tests set level fields and
 * step the group frame by frame, using update with a chosen dt where time matters.
 */
#include "game/ingame/hud_bars.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/image.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/ingame/bar_picture.h"
#include "game/ingame/enemy_arrows.h"
#include "game/ingame/hud_test_fixture.h"
#include "game/ingame/layout_label.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk {
namespace {

// A bar picture 200 units wide, as pack 90's image 1.
class HudBarsTest : public test::HudTest {
  protected:
    HudBarsTest() {
        tools::PackWriter pack;
        pack.addTexture(1, 256, 16, std::vector<uint8_t>(256 * 16 * 4, 255));
        pack.addImage(res::Id(90, 0), 0, 0, 200, 10);
        bundle.writePack("90", pack);
    }
    // A group with a bar picture at each key, at x = 300 + 10 × key.
    static void addBars(Node& group, std::initializer_list<int> keys) {
        for (int key : keys) {
            auto node = std::make_unique<Node>(
                std::make_unique<SpriteDrawable>(Image(res::Id(90, 1)), Rgba(255, 255, 255, 255)));
            node->key = key;
            node->x = 300 + 10.0f * key;
            group.addChild(std::move(node));
        }
    }
    static float cropOf(const BarPicture& bar) { return bar.sprite()->cropLeft; }

    test::FakeHudLevel level;
};

// The picture slides left by its cropped share of 200 units: 0.5 moves x from 300 to 200 with a
// crop of 0.5. Any value above 0 but under 0.05 still shows 10 units (x 110, crop 0.95), while 0
// hides the picture fully.
TEST_F(HudBarsTest, ShowingAValueCropsWithATenUnitMinimum) {
    struct Case {
        float value;
        float x;
        float cropLeft;
    };
    for (const Case& c : {Case{0.005f, 110, 0.95f}, Case{0, 100, 1}, Case{0.5f, 200, 0.5f},
                          Case{0.05f, 110, 0.95f}, Case{0.06f, 112, 0.94f}, Case{1, 300, 0}}) {
        Node group(-1);
        addBars(group, {0});
        BarPicture bar;
        bar.take(group, 0, "test");
        ASSERT_EQ(bar.width(), 200);
        bar.show(c.value);
        EXPECT_FLOAT_EQ(bar.node()->x, c.x) << c.value;
        EXPECT_FLOAT_EQ(cropOf(bar), c.cropLeft) << c.value;
        EXPECT_EQ(bar.sprite()->cropTop, 0);
    }
}

TEST_F(HudBarsTest, HealthFallsFastRisesSlowlyBlinksWhenLowAndSwapsPictureWithTheThirdPower) {
    Node group(-1);
    addBars(group, {0, 1, 2});
    HealthBar bar(&level, group);
    EXPECT_EQ(bar.shown(), 1);
    level.health = 0.5f;
    // Falling 0.5 at 2 per second takes 15 frames, so after 14 frames the value is still above 0.5
    // and after 15 it has arrived. Half cropped, key 1's picture moves from 310 to 210.
    frames(group, 14);
    EXPECT_GT(bar.shown(), 0.5f);
    frames(group, 1);
    EXPECT_FLOAT_EQ(bar.shown(), 0.5f);
    EXPECT_FLOAT_EQ(bar.bar().node()->x, 310 - 100);
    level.health = 1;
    // Rising 0.5 at 0.2 per second takes 150 frames. After 148 frames the value falls short of 1,
    // and three more reach it whatever the float sums come to.
    frames(group, 148);
    EXPECT_LT(bar.shown(), 1);
    frames(group, 3);
    EXPECT_EQ(bar.shown(), 1);

    // Blinks at 20 health (dim in even quarter seconds), not at 21.
    level.heroHealthPoints = 21;
    // Steps of a quarter second move the blink count by one each time, so the two reads at 20
    // health land on opposite halves of the blink.
    group.update(0.25f);
    EXPECT_EQ(bar.bar().sprite()->color.a, 255);
    level.heroHealthPoints = 20;
    group.update(0.25f);
    const int first = bar.bar().sprite()->color.a;
    group.update(0.25f);
    const int second = bar.bar().sprite()->color.a;
    EXPECT_EQ(std::min(first, second), 100);
    EXPECT_EQ(std::max(first, second), 255);
    // A zero-length update reapplies the colour, showing that both pictures share the same alpha.
    group.update(0);
    EXPECT_EQ(bar.alternative().sprite()->color.a, bar.bar().sprite()->color.a);

    // The third power shows the alternative picture in the normal bar's place.
    level.health = 0.5f;
    level.thirdPower = true;
    // Thirty frames leave ample time for the fall to 0.5. The normal picture is then fully
    // cropped, and the alternative one takes the normal bar's x of 310 - 100 instead of its own
    // 320.
    frames(group, 30);
    EXPECT_FLOAT_EQ(cropOf(bar.bar()), 1);
    EXPECT_FLOAT_EQ(cropOf(bar.alternative()), 0.5f);
    EXPECT_FLOAT_EQ(bar.alternative().node()->x, 310 - 100);
    // The cap follows the maximum.
    level.maxHealth = 0.75f;
    // The cap is key 0 at x 300, and a quarter of 200 units cropped moves it to 250.
    group.update(0);
    EXPECT_FLOAT_EQ(cropOf(bar.cap()), 0.25f);
    EXPECT_FLOAT_EQ(bar.cap().node()->x, 300 - 50);
}

// The constructor's update(0) hides the bar fully even at stamina 1. After one frame, 0.005 shows
// 1 unit (x 111) because stamina has no minimum, and a cap of 0.5 moves key 0 from 300 to 200.
TEST_F(HudBarsTest, StaminaStartsHiddenWithoutMinimumAndItsCapUsesTheBarsWidth) {
    Node group(-1);
    addBars(group, {0, 1});
    level.stamina = 1;
    StaminaBar bar(&level, group);
    EXPECT_FLOAT_EQ(cropOf(bar.bar()), 1);
    EXPECT_FLOAT_EQ(bar.bar().node()->x, 310 - 200);
    level.stamina = 0.005f;
    level.staminaCap = 0.5f;
    group.update(1.0f / 60);
    EXPECT_FLOAT_EQ(cropOf(bar.bar()), 0.995f);
    EXPECT_FLOAT_EQ(bar.bar().node()->x, 310 - 199);
    EXPECT_FLOAT_EQ(cropOf(bar.cap()), 0.5f);
    EXPECT_FLOAT_EQ(bar.cap().node()->x, 300 - 100);
}

// With no boss at construction the crop stays at 0. Falling from 1 to 0.4 takes 18 frames, so 30
// frames reach it. When the boss goes, the bar holds at 0.4 even though bossHealth drops to 0.
TEST_F(HudBarsTest, ABossBarKeepsItsStateWithoutABoss) {
    Node group(-1);
    addBars(group, {1});
    BossBar bar(&level, group);
    EXPECT_FLOAT_EQ(cropOf(bar.bar()), 0);  // untouched without a boss
    level.boss = 18;
    level.bossHealth = 0.4f;
    frames(group, 30);
    EXPECT_FLOAT_EQ(bar.shown(), 0.4f);
    EXPECT_FLOAT_EQ(cropOf(bar.bar()), 0.6f);
    level.boss = -1;
    level.bossHealth = 0;
    frames(group, 30);
    EXPECT_FLOAT_EQ(bar.shown(), 0.4f);
    EXPECT_FLOAT_EQ(cropOf(bar.bar()), 0.6f);
}

// Placeholders 5 and 6 give the arrows their places at x -220 and 220. A hidden arrow sits at y
// -100000.
TEST_F(HudBarsTest, ArrowsGrowAndShrinkInAQuarterSecondAndStayFlatWhileTheHeroIsAway) {
    Node root(-1);
    addPlaceholder(root, 5, -220, 40, 1, 1);
    addPlaceholder(root, 6, 220, 40, 1, 1);
    EnemyArrows arrows(&level, root);
    EXPECT_EQ(arrows.arrow(0)->y, -100000);
    EXPECT_EQ(arrows.arrow(1)->y, -100000);

    level.outside = {2, 0};
    // Growing to full scale takes a quarter second, which is 15 frames.
    frames(root, 15);
    EXPECT_NEAR(arrows.scale(0), 1, 1e-5);
    EXPECT_EQ(arrows.arrow(0)->x, -220);
    EXPECT_EQ(arrows.arrow(0)->y, 40);
    EXPECT_NEAR(arrows.arrow(0)->scaleX, 1, 1e-5);
    EXPECT_EQ(arrows.arrow(1)->y, -100000);

    level.outside = {0, 0};
    // Shrinking at 4 per second leaves 1 - 7 × 4 / 60 after 7 frames. Nine more frames pass the
    // quarter second, so the scale reaches 0 and the arrow hides.
    frames(root, 7);
    EXPECT_NEAR(arrows.scale(0), 1 - 7 * 4.0f / 60, 1e-5);
    EXPECT_EQ(arrows.arrow(0)->y, 40);
    frames(root, 9);  // a quarter second, and a frame for the rounding
    EXPECT_EQ(arrows.scale(0), 0);
    EXPECT_EQ(arrows.arrow(0)->y, -100000);

    // While the hero is unavailable, arrow 1 is placed at its spot but stays at scale 0.
    level.outside = {0, 3};
    level.unavailable = true;
    frames(root, 10);
    EXPECT_EQ(arrows.scale(1), 0);
    EXPECT_EQ(arrows.arrow(1)->x, 220);
    EXPECT_EQ(arrows.arrow(1)->y, 40);
    EXPECT_EQ(arrows.arrow(1)->scaleX, 0);
}

// Placeholder 3 is 80 wide and centred at x 100. The label takes its left edge, 100 - 40 = 60, and
// removes the placeholder from the panel.
TEST_F(HudBarsTest, LayoutLabelIsAnEmptyTextAtThePlaceholdersLeftEdge) {
    Node panel(-1);
    addPlaceholder(panel, 3, 100, 30, 80, 20);
    LayoutLabel label(&level, panel, 3);
    EXPECT_EQ(panel.findChild(3), nullptr);
    EXPECT_EQ(label.text().node()->x, 60);
    EXPECT_EQ(label.text().node()->y, 30);
    EXPECT_EQ(label.text().anchor(), kAnchorLeftHalfDown);
    frames(panel, 6);
    EXPECT_NEAR(label.time(), 0.1f, 1e-5);
    EXPECT_EQ(label.text().text(), "");
}

}  // namespace
}  // namespace vosk
