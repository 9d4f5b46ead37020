/*
 * Drives the two end-of-level dialogs through a menu-flow fixture that pushes and posts screens,
 * runs frames and counts saves and made screens. The level-complete tests check the shown texts
 * and bonus truncation, the health bar's easing and its pause while covered, the capacity share
 * read from the price tables, the tower best, PROCEED, and a broken status layout written into the
 * bundle. The chapter-summary tests check what building it resets and saves, the time text, the
 * second-update picture or rating, CONTINUE and MENU by chapter and mode, DOJO's screen, and a
 * summary opened by a cutscene.
 */
#include "game/frontend/level_results_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/frontend/front_end_test_fixture.h"
#include "game/frontend/stat_bar.h"
#include "tests/support/log_capture.h"
#include "tools/democontent/frontend_content.h"
#include "tools/democontent/layout_pack.h"

namespace vosk::test {
namespace {

using Stack = std::vector<std::string>;
namespace content = tools::democontent;

// The four-level table whose values are given, the last one being its maximum.
UpgradePriceTable table(std::initializer_list<float> values) {
    // Values fill the prices in order and topValue is the fourth, so table({50, 60, 80, 100}) has
    // a maximum of 100.
    UpgradePriceTable t;
    t.count = 4;
    int i = 0;
    for (float v : values)
        t.prices[i++].value = v;
    t.topValue = t.prices[3].value;
    return t;
}

class LevelCompleteTest : public MenuFlowTest {
  protected:
    // A tower level's end over its game screen, as the map posts it.
    LevelCompleteView* complete() {
        // The game screen goes first so the dialog lies over it.
        push(ScreenKind::Game);
        app->postLevelComplete();
        settle();
        // The result is null when the top view is not a level-complete view, so each test asserts
        // against that.
        return dynamic_cast<LevelCompleteView*>(views().top());
    }
    // Frames of dt seconds.
    void run(float seconds, float dt = 0.02f) {
        // Stopping half a step short keeps float sums from adding a frame: run(0.08f) runs 4
        // frames of 0.02 even when t sums to just under 0.08.
        for (float t = 0; t < seconds - dt / 2; t += dt)
            app->frame(dt);
    }
};

struct BonusCase {
    int style;
    const char* bonus;
};

class BonusTest : public LevelCompleteTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusTest, TheTitleStylePointsAndBonusLife) {
    profile().tower.score = 4;
    profile().play.xp = GetParam().style;
    LogCapture log;
    LevelCompleteView* screen = complete();
    ASSERT_NE(screen, nullptr);
    Stack expected = {"LEVEL 4 COMPLETED", "STYLE POINTS:",  std::to_string(GetParam().style),
                      "BONUS LIFE:",       GetParam().bonus, "PROCEED"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown(screen), expected);
    EXPECT_NE(screen->healthBar(), nullptr);
    EXPECT_NE(screen->staminaBar(), nullptr);
    EXPECT_NE(screen->powerGauge(), nullptr);
    // No extras panel and nothing else posted.
    EXPECT_FALSE(app->callPending());
    // An empty log means every part of the layout was found.
    EXPECT_EQ(log.lines(), Stack{});
}

// The bonus is a quarter of the style, truncated toward zero: 10 gives 2.5, shown as 2, and -10
// gives -2.
INSTANTIATE_TEST_SUITE_P(Styles, BonusTest,
                         ::testing::Values(BonusCase{10, "2"}, BonusCase{0, "0"},
                                           BonusCase{-10, "-2"}, BonusCase{7, "1"},
                                           BonusCase{-7, "-1"}));

TEST_F(LevelCompleteTest, TheHealthFillHoldsThenGrowsAndStopsAtTheHealthAfterTheBonus) {
    profile().tower.healthRatio = 0.4f;
    profile().tower.healthAfter = 0.6f;
    LevelCompleteView* screen = complete();
    ASSERT_NE(screen, nullptr);
    StatBar& bar = *screen->healthBar();
    const auto fillAt = [&](float v) {
        // The fill slides left by the unfilled share of its width while its picture is cropped by
        // the same share, so at 0.4 the crop is 0.6.
        EXPECT_NEAR(bar.fill_->x, bar.fillX_ - (1 - v) * bar.fillWidth_, 1e-3);
        EXPECT_NEAR(bar.fillDrawable_->cropLeft, 1 - v, 1e-5);
        EXPECT_EQ(bar.fillDrawable_->cropTop, 0);
    };
    // After 0.08 s the fill still holds at the value of 0.4 from before the bonus. The later
    // checks fit a rise of about 0.2 per second: near 0.5 by 0.58 s, just under 0.6 at 1.03 s, and
    // stopped at 0.6 by 1.13 s.
    run(0.08f);
    EXPECT_FLOAT_EQ(bar.value_, 0.4f);
    fillAt(0.4f);
    run(0.5f);
    EXPECT_NEAR(bar.value_, 0.5f, 0.005f);
    run(0.45f);
    EXPECT_LT(bar.value_, 0.6f);
    run(0.1f);
    EXPECT_EQ(bar.value_, 0.6f);
    run(1);
    EXPECT_EQ(bar.value_, 0.6f);
    fillAt(0.6f);
    // Nothing moves while another screen lies over it.
    profile().tower.healthAfter = 0.9f;
    // A full-screen view on top keeps the bar still; after the pop it moves on toward the new 0.9
    // at the same rate.
    views().push(std::make_unique<View>(GameApp::screenRect(), nullptr, true, true));
    run(0.5f);
    EXPECT_EQ(bar.value_, 0.6f);
    views().pop();
    run(0.5f);
    EXPECT_NEAR(bar.value_, 0.7f, 0.005f);
    // The stamina fill shows its ratio as it is.
    profile().tower.staminaRatio = 0.3f;
    // The stamina bar has no easing: one frame after the change, a ratio of 0.3 shows as a crop of
    // 0.7.
    run(0.02f);
    EXPECT_NEAR(screen->staminaBar()->fillDrawable_->cropLeft, 0.7f, 1e-5);
}

TEST_F(LevelCompleteTest, AnUnchangedHealthLeavesTheFillStill) {
    profile().tower.healthRatio = 0.5f;
    profile().tower.healthAfter = 0.5f;
    StatBar& bar = *complete()->healthBar();
    for (int i = 0; i < 5; ++i) {
        // Equal values before and after leave the bar at 0.5 over all 1.5 s.
        run(0.3f);
        EXPECT_EQ(bar.value_, 0.5f);
    }
}

struct CapacityCase {
    UpgradePriceTable table;
    int level;
    float shown;
};

class CapacityTest : public LevelCompleteTest,
                     public ::testing::WithParamInterface<CapacityCase> {};

// Both bars show the share of the table's maximum that the saved upgrade level allows: the
// capacity picture loses its left part and slides to the bar's left end.
TEST_P(CapacityTest, TheUpgradeLevelsShareOfTheMaximum) {
    const CapacityCase c = GetParam();
    // Both tables and both levels are set alike, so one loop checks both bars.
    app->tables().lifePrices = c.table;
    app->tables().staminaPrices = c.table;
    profile().upgrades.healthLevel = c.level;
    profile().upgrades.staminaLevel = c.level;
    LevelCompleteView* screen = complete();
    ASSERT_NE(screen, nullptr);
    run(0.04f);
    for (StatBar* bar : {screen->healthBar(), screen->staminaBar()}) {
        ASSERT_NE(bar, nullptr);
        // The crop leaves the shown share: at level 2, 80 of a maximum of 100 gives a crop of 0.2.
        EXPECT_FLOAT_EQ(bar->capacityDrawable_->cropLeft, 1 - c.shown);
        EXPECT_NEAR(bar->capacity_->x, bar->capacityX_ - (1 - c.shown) * bar->fillWidth_, 1e-3);
        EXPECT_TRUE(std::isfinite(bar->capacity_->x));
    }
}

// Level 0 gives 50/100; a level past the table gives the top, 1.0; -1 reads as the first price,
// 0.5; an all-zero table and a default table show full capacity, with isfinite ruling out NaN.
INSTANTIATE_TEST_SUITE_P(Levels, CapacityTest,
                         ::testing::Values(CapacityCase{table({50, 60, 80, 100}), 0, 0.5f},
                                           CapacityCase{table({50, 60, 80, 100}), 2, 0.8f},
                                           CapacityCase{table({50, 60, 80, 100}), 7, 1.0f},
                                           CapacityCase{table({50, 60, 80, 100}), -1, 0.5f},
                                           CapacityCase{table({0, 0, 0, 0}), 1, 1.0f},
                                           CapacityCase{UpgradePriceTable{}, 0, 1.0f}));

struct BestCase {
    float best;
    int level;
    float after;
};

class TowerBestTest : public LevelCompleteTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(TowerBestTest, RaisedOnlyWhenLowerAndSavedEveryTime) {
    profile().bests.tower = GetParam().best;
    profile().tower.score = GetParam().level;
    complete();
    EXPECT_EQ(profile().bests.tower, GetParam().after);
    // Exactly one save happens whether or not the best rose.
    EXPECT_EQ(saves, 1);
}

// A best of 5 rises to level 7, while a best of 7 or 9 is kept.
INSTANTIATE_TEST_SUITE_P(Levels, TowerBestTest,
                         ::testing::Values(BestCase{5, 7, 7}, BestCase{7, 7, 7},
                                           BestCase{9, 7, 9}));

TEST_F(LevelCompleteTest, ProceedPopsOnlyItself) {
    LevelCompleteView* screen = complete();
    EXPECT_EQ(stack(), (Stack{"LevelCompleteView", "GameView"}));
    // Key 6 is the PROCEED button: only the dialog is removed and nothing is posted.
    EXPECT_EQ(pressAndLook(screen, 6), Stack{"GameView"});
    EXPECT_FALSE(app->callPending());
}

// Layout {3, 10} whose status group has a health bar node without pictures, or no child 2.
class BrokenStatusTest : public LevelCompleteTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BrokenStatusTest, ABarNodeLackingAPictureGivesNoBar) {
    const bool emptyNode = GetParam();
    content::LayoutPack pack;
    content::addFrontEndLayouts(pack);
    pack.add(content::kLevelCompleteLayout.res, [emptyNode](content::LayoutBuilder& l) {
        l.quad(0, 0, 400, 280, Rgba(240, 240, 240, 255));
        for (int key = 1; key <= 5; ++key)
            l.spot(0, 100 - 20 * key, 200, 20);
        l.button(0, -100).spot(0, -100, 140, 20);
        // In both cases the status group keeps a bar group with two bars, which the stamina bar is
        // still built from.
        l.group(0, -20, [emptyNode](content::LayoutBuilder& g) {
            g.quad(-100, 0, 40, 40, Rgba(0, 0, 0, 255));
            g.group(0, -12, [](content::LayoutBuilder& b) {
                b.bar(0, 0, Rgba(60, 60, 60, 255)).bar(0, 0, Rgba(0, 0, 255, 255));
            });
            // With emptyNode a second group holds only a spot, so the health bar finds a part
            // without pictures; without it the group has no such child.
            if (emptyNode) {
                g.group(0, 12, [](content::LayoutBuilder& b) { b.spot(0, 0, 10, 10); });
                g.quad(-100, 0, 30, 30, Rgba(255, 255, 255, 255));
                g.spot(100, 0, 40, 40);
            }
        });
    });
    // The pack is written into the test bundle before the dialog is built, so the dialog loads
    // this layout.
    bundle.writeFile("3", "mp", pack.build(3, 1));
    LogCapture log;
    LevelCompleteView* screen = complete();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->healthBar(), nullptr);
    EXPECT_NE(screen->staminaBar(), nullptr);
    run(0.5f);
    const Stack lines = log.lines();
    int aboutHealth = 0;
    for (const std::string& line : lines)
        aboutHealth += line.find(emptyNode ? "HealthBar" : "no child 2") != std::string::npos;
    EXPECT_EQ(aboutHealth, 1) << ::testing::PrintToString(lines);
    // The dialog still closes with PROCEED.
    EXPECT_EQ(pressAndLook(screen, 6), Stack{"GameView"});
}

INSTANTIATE_TEST_SUITE_P(EmptyNodeOrNone, BrokenStatusTest, ::testing::Bool());

// ---- Chapter summary ----

class ChapterSummaryTest : public MenuFlowTest {
  protected:
    ChapterSummaryTest() {
        Profile& p = profile();
        // Quest mode with every level at 4, plus checkpoint and upgrade values that differ from
        // cleared and committed ones, so each reset shows.
        p.play.gameMode = GameMode::Quest;
        p.play.level = 4;
        p.story.activeLevel = 4;
        p.story.activeLevelMax = 4;
        p.story.globalLevelMax = 4;
        p.story.checkpointHealth = 0.5f;
        p.story.checkpointPowerLevel = 30;
        p.upgrades.xp = 300;
        p.savedUpgrades.xp = 100;
    }
    // The story map's call at a chapter's end, over the level's game screen.
    ChapterSummaryView* summary(int chapter) {
        push(ScreenKind::Game);
        app->postChapterSummary(chapter);
        settle();
        // below(1) is used because the extras panel lies on top of the summary.
        return dynamic_cast<ChapterSummaryView*>(below(1));
    }
    void checkpointCleared() {
        EXPECT_EQ(profile().story.checkpointHealth, 0);
        EXPECT_EQ(profile().story.checkpointPowerLevel, 100);
    }
};

struct TimeCase {
    float seconds;
    const char* text;
};

class ChapterTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ChapterTimeTest, MinutesAndSeconds) {
    EXPECT_EQ(ChapterSummaryView::chapterTimeText(GetParam().seconds), GetParam().text);
}

// 65.7 truncates to 1:05 and 3725 is 62:05; negatives clamp to 0:00, huge and infinite times clamp
// to 2147483647 s, and NaN counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Times, ChapterTimeTest,
    ::testing::Values(TimeCase{65.7f, "1:05"}, TimeCase{9.5f, "0:09"}, TimeCase{3725, "62:05"},
                      TimeCase{0, "0:00"}, TimeCase{60, "1:00"}, TimeCase{-5, "0:00"},
                      TimeCase{1e12f, "35791394:07"},
                      TimeCase{std::numeric_limits<float>::infinity(), "35791394:07"},
                      TimeCase{std::numeric_limits<float>::quiet_NaN(), "0:00"}));

TEST_F(ChapterSummaryTest, BuildingItEndsTheChapterAndCommitsAndSaves) {
    for (bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked);
        Profile& p = profile();
        // Kills show as 120 - 100 = 20, and the baseline then moves to 120.
        p.achievements.zombieKilledInQuestModeNumber = 120;
        p.story.chapterStartXp = 100;
        p.story.chapterTime = 65.7f;
        p.challenges.unlocked = unlocked;
        // Every slot starts below its maximum of 50, and building fills each one to 50.
        for (int s = 0; s < Profile::kPowerSlots; ++s) {
            p.powers.chargeMax[s][0] = 50;
            p.powers.charge[s][0] = 5;
        }
        saves = 0;
        LogCapture log;
        ChapterSummaryView* screen = summary(1);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "ChapterSummaryView", "GameView"}));
        Stack expected = {"CHAPTER SUMMARY", "MENU", "DOJO", "CONTINUE", "TIME:", "1:05",
                          "ENEMIES KILLED:", "20"};
        if (unlocked)
            expected.push_back("NEW CHALLENGES UNLOCKED!");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown(screen), expected);
        // Node 6 remains only when no unlocked caption was placed on it.
        EXPECT_EQ(screen->root()->findChild(6) != nullptr, !unlocked);
        EXPECT_EQ(screen->root()->findChild(14), nullptr);
        EXPECT_FALSE(p.challenges.unlocked);
        EXPECT_EQ(p.story.chapterStartXp, 120);
        EXPECT_EQ(p.story.chapterTime, 0);
        checkpointCleared();
        for (int s = 0; s < Profile::kPowerSlots; ++s)
            EXPECT_EQ(p.powers.charge[s][0], 50) << s;
        // savedUpgrades.xp reaching the working 300 shows that the commit happened.
        EXPECT_EQ(p.savedUpgrades.xp, 300);
        EXPECT_EQ(saves, 1);
        // The story level moves on only with MENU or CONTINUE.
        EXPECT_EQ(p.play.level, 4);
        EXPECT_EQ(log.lines(), Stack{});
        // The views are reset so the second pass builds a fresh summary.
        resetViews(views());
    }
}

struct SecondUpdateCase {
    int chapter;
    int picture;  // -1 none
    float rating;
};

class SecondUpdateTest : public ChapterSummaryTest,
                         public ::testing::WithParamInterface<SecondUpdateCase> {};

TEST_P(SecondUpdateTest, BringsTheChaptersPictureOrTheRatingOnce) {
    const SecondUpdateCase c = GetParam();
    profile().settings.rateTimer = 100;
    ChapterSummaryView* screen = summary(c.chapter);
    ASSERT_NE(screen, nullptr);
    // Six frames give more than two updates, so a repeated posting would show up as a second
    // picture.
    for (int i = 0; i < 6; ++i)
        frame();
    settle();
    EXPECT_GE(screen->updateCount(), 2);
    const std::vector<ScreenArgs> pictures = screensMade().of(ScreenKind::ChapterPicture);
    ASSERT_EQ(pictures.size(), c.picture < 0 ? 0u : 1u);
    if (c.picture >= 0) {
        EXPECT_EQ(pictures[0].picture, c.picture);
    }
    EXPECT_EQ(profile().settings.rateTimer, c.rating);
}

// Chapters 2, 3 and 6 post pictures 0, 3 and 4; chapter 9 raises the timer from 100 to 1900;
// chapters 1 and 7 change neither.
INSTANTIATE_TEST_SUITE_P(Chapters, SecondUpdateTest,
                         ::testing::Values(SecondUpdateCase{2, 0, 100}, SecondUpdateCase{3, 3, 100},
                                           SecondUpdateCase{6, 4, 100},
                                           SecondUpdateCase{9, -1, 1900},
                                           SecondUpdateCase{1, -1, 100},
                                           SecondUpdateCase{7, -1, 100}));

struct ContinueCase {
    int chapter;
    Stack after;
    int level;       // the current level after
    int startLevel;  // the level started, -1 none
    bool cutscene;   // cutscene 89 part 4 before the active level
};

class ContinueTest : public ChapterSummaryTest,
                     public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(ContinueTest, GoesOnByChapter) {
    const ContinueCase c = GetParam();
    ChapterSummaryView* screen = summary(c.chapter);
    ASSERT_NE(screen, nullptr);
    // These are set after building, so the values checked come from CONTINUE's own clear and
    // commit.
    profile().story.checkpointHealth = 0.7f;
    profile().upgrades.xp = 444;
    saves = 0;
    pressAndLook(screen, 11);
    EXPECT_EQ(stack(), c.after);
    Profile& p = profile();
    checkpointCleared();
    EXPECT_EQ(p.savedUpgrades.xp, 444);
    EXPECT_GE(saves, 1);
    EXPECT_EQ(p.play.level, c.level);
    // From level 4 one advance reaches 5 in every story record, since the fixture's maximums were
    // 4.
    if (c.level == 5) {
        EXPECT_EQ(p.story.activeLevel, 5);
        EXPECT_EQ(p.story.activeLevelMax, 5);
        EXPECT_EQ(p.story.globalLevelMax, 5);
    }
    const std::vector<ScreenArgs> games = screensMade().of(ScreenKind::Game);
    ASSERT_EQ(games.size(), c.startLevel < 0 ? 0u : 1u);
    if (c.startLevel >= 0) {
        EXPECT_EQ(games[0].level, c.startLevel);
    }
    const std::vector<ScreenArgs> cutscenes = screensMade().of(ScreenKind::Cutscene);
    ASSERT_EQ(cutscenes.size(), c.cutscene ? 1u : 0u);
    if (c.cutscene) {
        EXPECT_EQ(cutscenes[0].folder, 89);
        EXPECT_EQ(cutscenes[0].part, 4);
        EXPECT_EQ(cutscenes[0].next, 5);
    }
}

const Stack kUnchanged = {"ExtrasPanelView", "ChapterSummaryView", "GameView"};

// Chapters 1, 3 and 7 start level 5; 2 opens the cutscene leading to 5; 6 and 9 only pop, and only
// 6 advances; 5 matches no case and leaves both stack and level.
INSTANTIATE_TEST_SUITE_P(Chapters, ContinueTest,
                         ::testing::Values(ContinueCase{1, {"GameView"}, 5, 5, false},
                                           ContinueCase{3, {"GameView"}, 5, 5, false},
                                           ContinueCase{7, {"GameView"}, 5, 5, false},
                                           ContinueCase{2, {"CutsceneView"}, 5, -1, true},
                                           ContinueCase{6, {"GameView"}, 5, -1, false},
                                           ContinueCase{9, {"GameView"}, 4, -1, false},
                                           ContinueCase{5, kUnchanged, 4, -1, false}));

TEST_F(ChapterSummaryTest, MenuAdvancesTheStoryOnlyInTheQuest) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        profile().play.gameMode = GameMode::Quest;
        profile().play.level = 4;
        profile().story.globalLevelMax = 9;
        ChapterSummaryView* screen = summary(1);
        ASSERT_NE(screen, nullptr);
        // The mode changes after building, so the passes differ only in MENU's own branch.
        profile().play.gameMode = static_cast<GameMode>(mode);
        profile().upgrades.xp = 555 + mode;
        profile().story.checkpointHealth = 0.7f;
        saves = 0;
        pressAndLook(screen, 7);
        EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "MainMenuView"}));
        const bool quest = mode == 0;
        // Outside the quest the working 556 xp is never committed.
        EXPECT_EQ(profile().savedUpgrades.xp == 555 + mode, quest);
        // The level stays at 4 outside the quest because MENU skips advanceStory, which would
        // raise it in any mode.
        EXPECT_EQ(profile().play.level, quest ? 5 : 4);
        EXPECT_EQ(saves, quest ? 1 : 0);
        // A global best of 9, above 5, stays as it is, so no challenges unlock.
        EXPECT_EQ(profile().story.globalLevelMax, 9);
        if (quest)
            checkpointCleared();
        resetViews(views());
    }
}

TEST_F(ChapterSummaryTest, DojoOpensTheUpgradeScreenOverItNamingItsOpener) {
    ChapterSummaryView* screen = summary(1);
    pressAndLook(screen, 9);
    EXPECT_EQ(stack(), (Stack{"HeroUpgradePanel", "UpgradeView", "ExtrasPanelView",
                              "ChapterSummaryView", "GameView"}));
    const std::vector<ScreenArgs> upgrades = screensMade().of(ScreenKind::Upgrade);
    ASSERT_EQ(upgrades.size(), 1u);
    // The summary is named as the upgrade screen's opener.
    EXPECT_EQ(upgrades[0].opener, screen);
    // Closing it leaves the summary working.
    views().pop();
    views().pop();
    pressAndLook(screen, 11);
    EXPECT_EQ(stack(), Stack{"GameView"});
}

// The last cutscene of chapter 6 opens with its summary over it; CONTINUE uncovers it.
TEST_F(ChapterSummaryTest, TheSummaryOverItsCutsceneUncoversIt) {
    push(ScreenKind::Game);
    // The test expects this cutscene to put a chapter-6 summary and its panel over itself.
    app->postCutscene(98, 3, -1, -1, -1);
    settle();
    EXPECT_EQ(stack(),
              (Stack{"ExtrasPanelView", "ChapterSummaryView", "CutsceneView", "GameView"}));
    auto* screen = dynamic_cast<ChapterSummaryView*>(below(1));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->chapter(), 6);
    pressAndLook(screen, 11);
    // CONTINUE for chapter 6 pops only the summary and its panel, uncovering the cutscene, and
    // advances the level to 5.
    EXPECT_EQ(stack(), (Stack{"CutsceneView", "GameView"}));
    EXPECT_EQ(profile().play.level, 5);
}

}  // namespace
}  // namespace vosk::test
