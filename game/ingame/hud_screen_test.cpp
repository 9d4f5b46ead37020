/*
 * Runs every HUD widget together on one screen pushed onto the app's view stack, then checks
 * teardown and drawn pixels. HudScreen builds a node tree with a panel per widget, placeholders
 * and bar groups. It owns the widgets in members that are destroyed before its View base deletes
 * the nodes. HudScreenTest opens the screen, advances app frames and counts canvas pixels near a
 * point that match a colour. The tests cover deletion after frames, the gauge, XP digits and stars
 * drawn from the built data, the full gauge's ring and lit disc, and that each HUD resource exists
 * in both the normal and the @2x data packs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "engine/app/view.h"
#include "engine/scene/folder.h"
#include "engine/scene/image.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/ingame/checkpoint_banner.h"
#include "game/ingame/combo_banner.h"
#include "game/ingame/enemy_arrows.h"
#include "game/ingame/hud_bars.h"
#include "game/ingame/hud_counters.h"
#include "game/ingame/hud_test_fixture.h"
#include "game/ingame/layout_label.h"
#include "game/ingame/power_gauge.h"
#include "game/ingame/slash_counter.h"
#include "game/ingame/star_rating.h"
#include "game/ingame/xp_counter.h"
#include "tests/support/temp_dir.h"
#include "tools/democontent/hud_content.h"

namespace vosk {
namespace {

using test::HudTest;

// Where the screen puts things, from the canvas's bottom left.
constexpr float kCentreX = 240, kCentreY = 160;
// Widget positions relative to the root at (kCentreX, kCentreY), which is also the origin count()
// measures from.
constexpr float kGaugeX = -170, kGaugeY = 100;
constexpr float kXpX = 150, kXpY = 100;
constexpr float kStarsX = 0, kStarsY = -100;

// A bare keyed node used as a layout placeholder: its scale carries the placeholder's width and
// height, as the kill-slot test reads scaleX as a width.
std::unique_ptr<Node> placeholder(int key, float x, float y, float w, float h) {
    auto node = std::make_unique<Node>(key);
    node->x = x;
    node->y = y;
    node->scaleX = w;
    node->scaleY = h;
    return node;
}

// A bar group as the HUD layouts have them: cap, bar and alternative bar pictures.
std::unique_ptr<Node> barGroup(float y) {
    // Children keyed 0 to 2 all draw the same image with an opaque white tint; the bar widgets
    // find them by key.
    auto group = std::make_unique<Node>(-1);
    group->x = 160;  // clear of the stars
    group->y = y;
    for (int key = 0; key < 3; ++key) {
        auto bar = std::make_unique<Node>(
            std::make_unique<SpriteDrawable>(Image(res::Id(83, 27)), Rgba(255, 255, 255, 255)));
        bar->key = key;
        group->addChild(std::move(bar));
    }
    return group;
}

// A screen holding every HUD widget, deleting them in its destructor as the in-game screen
// does: the widgets first, then (in the view's destructor) the nodes with their animators.
class HudScreen : public View {
  public:
    // Each widget gets its own panel, so keys used twice never meet: the gauge's placeholder 4 and
    // the text panel's placeholder 4 sit under different nodes.
    HudScreen(const HudRecord* level, GameApp& app)
        : View(Rect<float>(0, 0, 480, 320), nullptr, true, true) {
        auto root = std::make_unique<Node>(-1);
        root->x = kCentreX;
        root->y = kCentreY;
        Node& hud = *root;
        // Keys 5 and 6, 220 points either side of the centre, are the children EnemyArrows warns
        // about when they are missing.
        hud.addChild(placeholder(5, -220, 0, 1, 1));
        hud.addChild(placeholder(6, 220, 0, 1, 1));
        arrows = std::make_unique<EnemyArrows>(level, hud);

        Node& gaugePanel = addPanel(hud);
        gaugePanel.addChild(placeholder(4, kGaugeX, kGaugeY, 10, 10));
        gauge = std::make_unique<PowerGauge>(gaugePanel, app.profile(), app,
                                             app.worldContext().sound());

        Node& xpPanel = addPanel(hud);
        xpPanel.addChild(placeholder(1, kXpX, kXpY, 60, 24));
        xpPanel.addChild(placeholder(2, kXpX + 60, kXpY, 40, 24));
        xp = std::make_unique<XpCounter>(xpPanel, 1, 2, app.profile());

        // The text panel holds keys 1 and 2 for the counters, 3 for the slash counter and 4 for
        // the combo banner, matching the placeholders those widgets report missing in the
        // missing-parts test.
        Node& textPanel = addPanel(hud);
        textPanel.addChild(placeholder(1, 0, 60, 60, 24));
        textPanel.addChild(placeholder(2, 60, 60, 40, 24));
        textPanel.addChild(placeholder(3, 0, 20, 40, 24));
        textPanel.addChild(placeholder(4, 0, 40, 40, 24));
        counters =
            std::make_unique<HudCounters>(level, textPanel, 1, 2, app.profile(), app.displayType_);
        combo = std::make_unique<ComboBanner>(level, textPanel, app.profile(), app.tables(), app,
                                              app.displayType_);
        slash = std::make_unique<SlashCounter>(level, textPanel, app.profile(),
                                               app.worldContext().random());
        checkpoint = std::make_unique<CheckpointBanner>(level, textPanel, app.profile(),
                                                        app.worldContext().sound());
        // A second key-3 placeholder is added only after the slash counter has taken the first
        // one, for the LayoutLabel built next.
        textPanel.addChild(placeholder(3, 0, 0, 80, 20));
        label = std::make_unique<LayoutLabel>(level, textPanel, 3);

        Node& starPanel = addPanel(hud);
        stars = std::make_unique<StarRating>(level, starPanel, kStarsX, kStarsY, app.displayType_);

        // Bar groups are stacked 20 points apart below the centre, one per bar widget.
        Node& staminaGroup = *addGroup(hud, barGroup(-140));
        stamina = std::make_unique<StaminaBar>(level, staminaGroup);
        Node& healthGroup = *addGroup(hud, barGroup(-120));
        health = std::make_unique<HealthBar>(level, healthGroup);
        Node& bossGroup = *addGroup(hud, barGroup(-100));
        boss = std::make_unique<BossBar>(level, bossGroup);
        // The root goes to the view only after every widget has found its nodes.
        addNode(std::move(root));
    }

    // Members are destroyed in reverse declaration order, and all of them go before the View
    // destructor deletes the nodes and their animators.
    std::unique_ptr<EnemyArrows> arrows;
    std::unique_ptr<PowerGauge> gauge;
    std::unique_ptr<XpCounter> xp;
    std::unique_ptr<HudCounters> counters;
    std::unique_ptr<ComboBanner> combo;
    std::unique_ptr<SlashCounter> slash;
    std::unique_ptr<CheckpointBanner> checkpoint;
    std::unique_ptr<LayoutLabel> label;
    std::unique_ptr<StarRating> stars;
    std::unique_ptr<StaminaBar> stamina;
    std::unique_ptr<HealthBar> health;
    std::unique_ptr<BossBar> boss;

  private:
    static Node& addPanel(Node& hud) { return *addGroup(hud, std::make_unique<Node>(-1)); }
    // The raw pointer is taken before the move; hud owns the group from then on.
    static Node* addGroup(Node& hud, std::unique_ptr<Node> group) {
        Node* raw = group.get();
        hud.addChild(std::move(group));
        return raw;
    }
};

class HudScreenTest : public HudTest {
  protected:
    // The view stack owns the screen; the returned pointer stays valid until the screen is popped
    // and released.
    HudScreen* open() {
        auto screen = std::make_unique<HudScreen>(&level, *app);
        HudScreen* raw = screen.get();
        app->viewStack_.push(std::move(screen));
        return raw;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app->frame(1.0f / 60);
    }
    // Pixels of the canvas within tolerance of a colour, in a square of half-size r around a
    // point given from the canvas's centre.
    int count(float x, float y, int r, const uint8_t (&colour)[3], int tolerance) {
        // The square is 2r wide starting at the point minus r, so r = 8 reads 256 pixels and r = 4
        // reads 64. A pixel counts only when all three channels are within tolerance.
        int n = 0;
        const int cx = static_cast<int>(kCentreX + x), cy = static_cast<int>(kCentreY + y);
        for (const Rgba& p : gl.readPixels(cx - r, cy - r, 2 * r, 2 * r)) {
            n += std::abs(p.r - colour[0]) <= tolerance && std::abs(p.g - colour[1]) <= tolerance &&
                 std::abs(p.b - colour[2]) <= tolerance;
        }
        return n;
    }

    test::FakeHudLevel level;
};

// Forty frames vary every input: the stars cycle, health falls, a boss appears after frame 20,
// enemies sit outside the view and the banner runs after frame 30.
TEST_F(HudScreenTest, AScreenHoldingEveryWidgetIsDeletedSafelyAfterFrames) {
    profile().play.gameMode = GameMode::Challenge;
    profile().powers.chargeMax[0][0] = 10;
    HudScreen* screen = open();
    for (int i = 0; i < 40; ++i) {
        level.combo = i / 4;
        level.stars = i % 4;
        level.health = 1 - i / 80.0f;
        level.boss = i > 20 ? 2 : -1;
        level.outside = {i % 3, i % 2};
        level.banner = i > 30 ? 1 - (i - 30) / 10.0f : 0;
        profile().powers.charge[0][0] = static_cast<float>(i % 11);
        frames(1);
    }
    EXPECT_EQ(screen->xp->number().text(), "0");
    // Releasing the popped screen deletes the widgets and then the nodes; the two later frames
    // must run without touching either.
    std::unique_ptr<View> popped = app->viewStack_.pop();
    ASSERT_EQ(popped.get(), screen);
    popped.reset();
    frames(2);
}

TEST_F(HudScreenTest, TheBuiltDataShowsTheGaugeTheDigitsAndTheStars) {
    profile().play.gameMode = GameMode::Challenge;
    profile().powers.chargeMax[0][0] = 10;
    profile().powers.charge[0][0] = 9.5f;  // short of full, which lights the bar up
    profile().upgrades.xp = 8888;
    level.stars = 3;
    open();
    frames(40);  // past the stars' appearing

    // The gauge's bar, three quarters of its size.
    EXPECT_GT(count(kGaugeX, kGaugeY, 8, tools::democontent::kGaugeBarColour, 24), 100);
    // The XP digits end at the centre of their placeholder (kXpX + 30): the HUD's dark red
    // text on its white outline, left of there and nowhere right of the word.
    const uint8_t textRed[3] = {160, 8, 0};
    // Seven 8 by 8 squares, stepping left in 8-point strides from kXpX + 30, at 4 points above the
    // placeholder's bottom, summed with a tolerance of 80 per channel.
    const int digits = [&] {
        int n = 0;
        for (int dx = 4; dx < 60; dx += 8)
            n += count(kXpX + 30 - dx, kXpY + 12 - 8, 4, textRed, 80);
        return n;
    }();
    // More than 20 of the 448 sampled pixels must be the text red.
    EXPECT_GT(digits, 20);
    // Each of the three stars, gold over its outline.
    for (float dx : {-25.0f, 0.0f, 25.0f})
        EXPECT_GT(count(kStarsX + dx, kStarsY, 5, tools::democontent::kStarColour, 30), 20) << dx;
}

// A full gauge must not pass for a nearly full one: it wears a gold ring all round and its disc
// lights up, and drops both as soon as the charge is spent.
TEST_F(HudScreenTest, TheBuiltDataMarksAFullGaugeWithAGoldRingAndALitDisc) {
    // A case's steps run in order on one freshly opened screen.
    struct Step {
        float charge;  // of 10
        int frames;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool full;
    };
    // "filled from nearly full" checks that the full look still appears when the charge reaches
    // the maximum during play rather than at opening.
    const Case cases[] = {
        {"nearly full", {{9.7f, 40}}, false},
        {"just filled", {{10, 8}}, true},
        {"full for a while", {{10, 40}}, true},
        {"full, later in the beat", {{10, 50}}, true},
        {"filled from nearly full", {{9.9f, 10}, {10, 40}}, true},
        {"full, then spent", {{10, 40}, {0, 10}}, false},
    };
    // Red above 150, green above 110, blue below 130 and red at least 80 above blue.
    const auto gold = [](const Rgba& p) {
        return p.r > 150 && p.g > 110 && p.b < 130 && p.r > p.b + 80;
    };
    // The ring lies 19.5 to 22.5 points from the gauge's centre at its scale of 0.75.
    const auto ringSide = [&](float dx, float dy) {
        // A 4 by 4 square, 16 pixels, centred at the given offset from the gauge's centre.
        int n = 0;
        const int cx = static_cast<int>(kCentreX + kGaugeX + dx),
                  cy = static_cast<int>(kCentreY + kGaugeY + dy);
        for (const Rgba& p : gl.readPixels(cx - 2, cy - 2, 4, 4))
            n += gold(p);
        return n;
    };
    profile().play.gameMode = GameMode::Challenge;
    profile().powers.chargeMax[0][0] = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The charge is set before open, so the gauge's first frame already sees the case's first
        // value.
        profile().powers.charge[0][0] = c.steps.front().charge;
        open();
        for (const Step& step : c.steps) {
            profile().powers.charge[0][0] = step.charge;
            frames(step.frames);
        }
        // The four sides at 21 points fall inside the 19.5 to 22.5 ring: at least 6 of 16 pixels
        // must be gold when full, and none otherwise.
        for (const auto& [dx, dy] : {std::pair<float, float>{-21, 0}, {21, 0}, {0, -21}, {0, 21}}) {
            if (c.full)
                EXPECT_GE(ringSide(dx, dy), 6) << "ring at " << dx << ", " << dy;
            else
                EXPECT_EQ(ringSide(dx, dy), 0) << "ring at " << dx << ", " << dy;
        }
        // The disc's middle: lit gold or white when full, the bar's red otherwise.
        const uint8_t red[3] = {tools::democontent::kGaugeBarColour[0],
                                tools::democontent::kGaugeBarColour[1],
                                tools::democontent::kGaugeBarColour[2]};
        // 64 means every pixel of the 8 by 8 middle is bar red; after a last charge of 0 there is
        // no red middle to expect, so only the ring is checked.
        const int redMiddle = count(kGaugeX, kGaugeY, 4, red, 24);
        if (c.full) {
            EXPECT_EQ(redMiddle, 0);
        } else if (c.steps.back().charge > 0) {
            EXPECT_EQ(redMiddle, 64);
        }
        // The screen is popped and one frame run before the next case opens its own.
        app->viewStack_.pop();
        frames(1);
    }
}

// Reads each pack twice from the data directory, the plain file and its "@2x" counterpart. Each
// resource must exist in both with the listed type, and any non-image entry must be exactly twice
// as wide in @2x.
TEST(HudDataTest, EveryHudResourceIsBuiltInBothSizes) {
    const auto read = [](const std::string& name) {
        return test::readFileBytes(std::string(INKBLADE_DATA_DIR) + "/" + name + ".mp");
    };
    struct Case {
        res::Id id;
        res::EntryType type;
    };
    for (const Case& c :
         {Case{res::Id(83, 25), res::ENTRY_COMPOSITION},
          Case{tools::democontent::kGaugeFullRing, res::ENTRY_ANIMATION},
          Case{tools::democontent::kGaugeFullLight, res::ENTRY_ANIMATION},
          Case{res::Id(81, 15), res::ENTRY_COMPOSITION}, Case{res::Id(2, 104), res::ENTRY_IMAGE},
          Case{res::Id(2, 105), res::ENTRY_ANIMATION},
          Case{res::Id(2, 106), res::ENTRY_ANIMATION}}) {
        SCOPED_TRACE(testing::Message() << c.id.folder << ", " << c.id.res);
        const std::vector<uint8_t> normal = read(std::to_string(c.id.folder));
        const std::vector<uint8_t> high = read(std::to_string(c.id.folder) + "@2x");
        res::Folder small(c.id.folder, normal.data(), normal.size());
        res::Folder large(c.id.folder, high.data(), high.size());
        ASSERT_NE(small.entry(c.id.res), nullptr);
        ASSERT_NE(large.entry(c.id.res), nullptr);
        EXPECT_EQ(small.entry(c.id.res)->type(), c.type);
        // Image entries are left out of the width comparison.
        if (c.type != res::ENTRY_IMAGE) {
            EXPECT_GT(small.entry(c.id.res)->width(), 0);
            EXPECT_EQ(large.entry(c.id.res)->width(), 2 * small.entry(c.id.res)->width());
        }
    }
    // Pack 121 only has to hold entries 0 and 2 as plain files.
    const std::vector<uint8_t> sounds = read("121");
    res::Folder pack121(121, sounds.data(), sounds.size());
    for (uint16_t res : {0, 2}) {
        ASSERT_NE(pack121.entry(res), nullptr);
        EXPECT_EQ(pack121.entry(res)->type(), res::ENTRY_FILE);
    }
}

}  // namespace
}  // namespace vosk
