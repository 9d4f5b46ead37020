/*
 * Tests what a GameView builds when it opens and what it links on each frame. The cases cover
 * which buttons, stars, labels and gauge each game mode gets, and which level class a level number
 * creates. They also cover which portrait the status group shows and what the profile is reset to.
 * Later tests follow how the linked nodes and enabled buttons follow the hero, the boss and the
 * layout setting. The rest cover the guest's panel, a bare screen built with nothing, and tearing
 * the view down in every shown state. The helpers here sit on top of the GameViewTest fixture's
 * open(), frames(), profile() and stub level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/app/button_controller.h"
#include "engine/app/image_button.h"
#include "engine/render/drawable.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/ingame/game_view_test_support.h"
#include "tests/support/log_capture.h"
#include "tools/democontent/game_screen_content.h"

namespace vosk {
namespace {

using test::GameViewTest;
namespace content = tools::democontent;

// Indexed as [layout is 3][boss panel]: layout 3 keeps DOJO at key 3, or 2 on the boss panel; the
// other layouts keep it at 5, or 4 on the boss panel.
constexpr int kDojoKeys[2][2] = {{5, 4}, {3, 2}};  // [layout 3?][boss?]

// A node without a coloured drawable gives transparent black, so an alpha check on it fails
// instead of crashing.
Rgba colourOf(Node* node) {
    if (!node || !node->drawable || !node->drawable->isKindOf(ColoredDrawable::classTypeId))
        return Rgba(0, 0, 0, 0);
    return static_cast<ColoredDrawable&>(*node->drawable).color;
}

// A node without a sprite drawable gives a default Id, whose folder matches no pack the test
// names.
res::Id pictureOf(Node* node) {
    if (!node || !node->drawable || !node->drawable->isKindOf(SpriteDrawable::classTypeId))
        return res::Id();
    return static_cast<SpriteDrawable&>(*node->drawable).image().id;
}

class GameViewBuildTest : public GameViewTest {
  protected:
    // The view's linked nodes in order, for comparing against expected node pointers.
    std::vector<Node*> linked(GameView* view) {
        std::vector<Node*> out;
        for (const auto& n : view->nodes())
            out.push_back(n.get());
        return out;
    }
    // Set A or B buttons that are enabled, as (layout, role) pairs.
    std::vector<std::pair<int, int>> enabledButtons(GameView* view, bool boss) {
        // Scans roles 0 to 3 in every layout, layout first, so expected lists must keep that
        // order; missing buttons are skipped.
        std::vector<std::pair<int, int>> out;
        for (int l = 0; l < GameView::kLayouts; ++l) {
            for (int r = 0; r < 4; ++r) {
                ImageButton* b = view->button(l, boss, static_cast<GameView::Role>(r));
                if (b && b->enabled())
                    out.emplace_back(l, r);
            }
        }
        return out;
    }
};

TEST_F(GameViewBuildTest, WhatEachModeBuilds) {
    struct Case {
        int mode;
        bool thirdPower;
        int boss;
        bool dojo, stars, gauge, labels;
    };
    // No DOJO sign in hardcore (3): its hero plays at the first levels whatever was bought.
    const Case cases[] = {
        {0, false, -1, true, false, false, true},  {0, true, -1, true, false, true, true},
        {0, true, 32, true, false, false, true},   {1, true, 2, true, false, true, false},
        {3, true, -1, false, false, false, false}, {4, true, -1, false, true, true, false},
        {5, false, 32, false, false, true, false}, {6, true, -1, false, false, true, false},
        {7, true, -1, false, false, false, false}, {9, true, -1, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " third power " << c.thirdPower << " boss " << c.boss);
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        // Both copies are set because opening restores the upgrades from the saved ones, as
        // ALevelStartsFromACleanProfile shows with xp.
        profile().upgrades.powerActive[2] = c.thirdPower;
        profile().savedUpgrades.powerActive[2] = c.thirdPower;
        nextBoss = c.boss;
        GameView* view = open();
        for (int l = 0; l < GameView::kLayouts; ++l) {
            for (int b = 0; b < 2; ++b) {
                const HudLayout& layout = view->layout(l);
                Node* panel = b ? layout.bossHud : layout.normalHud;
                ASSERT_NE(panel, nullptr);
                // DOJO's presence must match the case in every layout and on both panels.
                EXPECT_EQ(view->button(l, b, GameView::kDojo) != nullptr, c.dojo);
                EXPECT_NE(view->button(l, b, GameView::kPause), nullptr);
                // Only the layouts below 3 have a Left button.
                EXPECT_EQ(view->button(l, b, GameView::kLeft) != nullptr, l < 3);
                if (!c.dojo) {
                    // Without DOJO the sign's node is removed from the panel too, not just its
                    // button.
                    EXPECT_EQ(panel->findChild(kDojoKeys[l == 3][b]), nullptr);
                }
                // Stars are indexed per panel as 2 * layout + boss, so layout 1's boss panel is
                // index 3.
                EXPECT_EQ(view->challengeStars(2 * l + b) != nullptr, c.stars);
                EXPECT_NE(layout.bossBar, nullptr);
            }
            EXPECT_EQ(view->layout(l).layoutLabel != nullptr, c.labels);
        }
        EXPECT_EQ(view->powerGauge() != nullptr, c.gauge);
        // Without a gauge its backing picture goes too.
        EXPECT_EQ(view->statusGroup()->findChild(0) != nullptr, c.gauge);
        // Nothing is shown before the first update.
        EXPECT_TRUE(view->nodes().empty());
        EXPECT_FALSE(view->normalHudShown() || view->bossHudShown());
        // Popping closes this view before the next case opens another.
        app->viewStack_.pop();
    }
}

TEST_F(GameViewBuildTest, TheLevelClassFollowsTheNumber) {
    // 999 and below build a plain level; 1000 to 1999 the server; 2000 the client.
    const std::pair<int, LevelClass> cases[] = {{999, LevelClass::Level},
                                                {1000, LevelClass::LevelMultiplayerServer},
                                                {1999, LevelClass::LevelMultiplayerServer},
                                                {2000, LevelClass::LevelMultiplayerClient}};
    for (const auto& [number, kind] : cases) {
        classes.clear();
        GameView* view = open(number);
        // Each open must create exactly one level.
        ASSERT_EQ(classes.size(), 1u) << number;
        EXPECT_EQ(classes[0], kind) << number;
        EXPECT_EQ(view->level(), level);
        app->viewStack_.pop();
    }
}

TEST_F(GameViewBuildTest, TheAlternativePortraitRules) {
    struct Case {
        int level, mode, firstSkin, secondSkin, heroSkin, globalMax;
        bool alternative;
    };
    // The two mode-1 cases at level 3 differ only in globalLevelMax, 5 versus 4, with this table
    // holding 5 rows.
    app->tables().arenaTables[0].rowCount = 5;
    const Case cases[] = {
        {1000, 5, 1, 0, 0, -1, true}, {1000, 5, 0, 1, 1, 9, false}, {2000, 5, 0, 1, 0, -1, true},
        {2000, 5, 1, 0, 1, 9, false}, {3, 1, 0, 0, 1, 5, true},     {3, 1, 0, 0, 1, 4, false},
        {3, 0, 0, 0, 1, 9, false},    {3, 2, 1, 1, 0, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " mode " << c.mode);
        Profile& p = profile();
        p.play.gameMode = static_cast<GameMode>(c.mode);
        p.twoPlayer.firstPlayerSkin = c.firstSkin;
        p.twoPlayer.secondPlayerSkin = c.secondSkin;
        p.settings.heroSkin = c.heroSkin;
        p.story.globalLevelMax = c.globalMax;
        GameView* view = open(c.level);
        Node* status = view->statusGroup();
        ASSERT_NE(status, nullptr);
        // The portrait stays child 3, right after the health group.
        std::vector<int> keys;
        for (const Node& child : status->children())
            keys.push_back(child.key);
        // The health group must not be last, and the key right after it must be the single
        // portrait at 3.
        const auto health = std::find(keys.begin(), keys.end(), 2);
        ASSERT_TRUE(health != keys.end() && health + 1 != keys.end());
        EXPECT_EQ(health[1], 3);
        EXPECT_EQ(std::count(keys.begin(), keys.end(), 3), 1);
        // The alternative portrait comes from the portrait card's pack.
        EXPECT_EQ(pictureOf(status->findChild(3)).folder == content::kPortraitLayout.folder,
                  c.alternative);
        app->viewStack_.pop();
    }
}

// Each stale value set here must be reset when the level opens.
TEST_F(GameViewBuildTest, ALevelStartsFromACleanProfile) {
    Profile& p = profile();
    p.play.levelOver = true;
    p.twoPlayer.matchTime = 12;
    p.twoPlayer.firstPlayerKills = 3;
    p.twoPlayer.secondPlayerKills = 4;
    p.story.tutorialStep = 7;
    p.pushMessage("old", 5);
    p.savedUpgrades.xp = 40;
    p.upgrades.xp = 90;
    open();
    EXPECT_FALSE(p.play.levelOver);
    EXPECT_EQ(p.twoPlayer.matchTime, 0);
    EXPECT_EQ(p.twoPlayer.firstPlayerKills + p.twoPlayer.secondPlayerKills, 0);
    EXPECT_EQ(p.story.tutorialStep, -1);
    EXPECT_TRUE(p.play.messages.empty());
    // Upgrades are copied back from the saved ones, so 90 becomes 40.
    EXPECT_EQ(p.upgrades.xp, 40);
}

TEST_F(GameViewBuildTest, PanelsFollowTheHeroTheBossAndTheSetting) {
    profile().settings.hudLayout = 1;
    GameView* view = open();
    const HudLayout& l1 = view->layout(1);

    level->unavailable = true;  // still walking in
    frames(3);
    EXPECT_FALSE(view->normalHudShown() || view->bossHudShown());
    // While the hero is unavailable, only the overlay is linked and no panel shows.
    EXPECT_EQ(linked(view), std::vector<Node*>({view->overlayNode()}));

    level->unavailable = false;
    frames(1);
    EXPECT_EQ(linked(view),
              std::vector<Node*>({view->hudRoot(), l1.normalHud, view->overlayNode()}));
    // All four roles of layout 1 are enabled on the normal panel.
    const std::vector<std::pair<int, int>> setA1 = {{1, 0}, {1, 1}, {1, 2}, {1, 3}};
    EXPECT_EQ(enabledButtons(view, false), setA1);
    EXPECT_TRUE(enabledButtons(view, true).empty());

    // A boss: its panel, with only its own portrait.
    level->boss = 18;
    // A boss swaps the normal panel for the boss panel and moves the enabled buttons there.
    frames(1);
    EXPECT_EQ(linked(view), std::vector<Node*>({view->hudRoot(), l1.bossHud, view->overlayNode()}));
    EXPECT_TRUE(enabledButtons(view, false).empty());
    EXPECT_EQ(enabledButtons(view, true), setA1);
    Node* group = l1.bossHud->findChild(3);
    // Of the group's keys 2 to 6, only key 3's drawable stays visible.
    for (int key = 2; key <= 6; ++key)
        EXPECT_EQ(group->findChild(key)->drawable->visible, key == 3) << key;

    // Summons dim the boss bar.
    level->summons = true;
    frames(1);
    // Summons set the bar's alpha to 100; without them it goes back to 255.
    EXPECT_EQ(colourOf(group->findChild(1)).a, 100);
    level->summons = false;
    frames(1);
    EXPECT_EQ(colourOf(group->findChild(1)).a, 255);

    // The setting changes during the boss fight: the next frame shows layout 3's boss panel.
    profile().settings.hudLayout = 3;
    frames(1);
    // The setting is read again each frame, so the change shows one frame later.
    EXPECT_EQ(view->controlsLayout(), 3);
    EXPECT_EQ(linked(view),
              std::vector<Node*>({view->hudRoot(), view->layout(3).bossHud, view->overlayNode()}));
    const std::vector<std::pair<int, int>> setB3 = {{3, 0}, {3, 1}};
    // Layout 3's boss panel enables only roles 0 and 1.
    EXPECT_EQ(enabledButtons(view, true), setB3);

    // The hero goes down: the overlay node alone, every button off.
    level->health = 0;
    frames(1);
    // A fallen hero leaves just the overlay, and no button on either panel stays enabled.
    EXPECT_EQ(linked(view), std::vector<Node*>({view->overlayNode()}));
    EXPECT_TRUE(enabledButtons(view, false).empty() && enabledButtons(view, true).empty());
}

TEST_F(GameViewBuildTest, TheGuestNeverShowsTheBossPanel) {
    app->multiplayerActive_ = true;
    app->host_ = false;
    // As guest, the screen opens the client level.
    GameView* view = open(2000);
    frames(1);
    EXPECT_TRUE(view->normalHudShown());
    level->boss = 2;
    level->health = 0;  // a two-player screen keeps its panel for a fallen hero
    frames(2);
    EXPECT_TRUE(view->normalHudShown());
    EXPECT_FALSE(view->bossHudShown());
}

// The tutorial's screen starts from the bare screen and builds the rest itself.
class BareScreen : public GameView {
  public:
    // Number 2 is the level number; this constructor creates no level and resets nothing.
    explicit BareScreen(GameApp& app) : GameView(app, Rect<float>(0, 0, 480, 320), 2) {}
};

TEST_F(GameViewBuildTest, TheBareScreenBuildsNothing) {
    classes.clear();
    profile().play.levelOver = true;
    auto bare = std::make_unique<BareScreen>(*app);
    EXPECT_EQ(bare->levelNumber(), 2);
    EXPECT_EQ(bare->level(), nullptr);
    EXPECT_TRUE(classes.empty());
    // levelOver stays set, showing that the profile was not touched.
    EXPECT_TRUE(profile().play.levelOver);  // no profile reset either
    EXPECT_EQ(bare->hudRoot(), nullptr);
    EXPECT_TRUE(bare->nodes().empty() && bare->children().empty());
    EXPECT_FALSE(bare->normalHudShown() || bare->bossHudShown());
    for (int i = 0; i < 2; ++i) {
        // Both touch slots start free, with finger -1 and x 0.
        EXPECT_EQ(bare->touchSlot(i).finger, -1);
        EXPECT_EQ(bare->touchSlot(i).x, 0);
    }
    for (int l = 0; l < GameView::kLayouts; ++l) {
        EXPECT_EQ(bare->button(l, false, GameView::kPause), nullptr);
        EXPECT_EQ(bare->layout(l).bossBar, nullptr);
    }
    EXPECT_EQ(bare->powerGauge(), nullptr);
}

// State 0 shows nothing, 1 the normal panel, 2 the boss panel, and 3 the overlay alone after the
// hero falls.
TEST_F(GameViewBuildTest, EveryNodeIsDeletedOnceWhateverIsShown) {
    // Under the address sanitizer a node deleted twice, or left behind, fails the run.
    for (int state = 0; state < 4; ++state) {
        GameView* view = open();
        if (state >= 1)
            frames(1);  // normal panel
        if (state >= 2) {
            level->boss = 22;
            frames(1);  // boss panel
        }
        if (state == 3) {
            level->health = 0;
            frames(1);  // overlay alone
        }
        // Only state 2 still shows the boss panel, because in state 3 the fallen hero hides it.
        EXPECT_EQ(view->bossHudShown(), state == 2);
        app->viewStack_.pop();
        // A frame runs after the pop, so nothing may still reach the deleted view's nodes.
        frames(1);
    }
}

}  // namespace
}  // namespace vosk
