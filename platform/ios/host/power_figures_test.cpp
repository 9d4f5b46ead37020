// The power figures on each display: a story level played until a foe has fallen, the power's
// pinch made with Ctrl held as the window's mouse makes it, the figures looked at on the screen
// (kept as power-figures-<display>.png in the build folder's level-pictures) and a stroke drawn
// across the lit one; and the figures as the tutorial's lesson shows them, with its words
// (power-lesson-figures-<display>.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/frontend/quest_menu_view.h"
#include "game/hero/hero.h"
#include "game/ingame/power_gesture_view.h"
#include "platform/ios/host/newcomer_test_support.h"
#include "platform/ios/host/screen_image.h"
#include "tools/democontent/game_screen_content.h"

namespace vosk {
namespace test {
namespace {

namespace content = tools::democontent;

// A scroll's paper as the screen shows it: light, warm (red above blue); the greyed scroll of a
// power not yet learnt and the forest behind are neither.
bool isPaper(const Rgba& c) {
    return c.r > 200 && c.g > 185 && c.b > 150 && c.r - c.b > 20;
}

// The strip of the tutorial's words: deep red.
bool isWordsStrip(const Rgba& c) {
    return c.r > 150 && c.g < 60 && c.b < 60;
}

// The runs of paper along one row of the screen, as {first, last} columns; a gap up to `gap`
// wide (a scroll's ink line) does not end a run.
std::vector<std::pair<int, int>> paperRuns(const ScreenImage& image, int y, int gap) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width; ++x) {
        if (!isPaper(image.at(x, y)))
            continue;
        if (!runs.empty() && runs.back().second >= x - 1 - gap)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

class PowerFiguresTest : public NewcomerTest, public ::testing::WithParamInterface<const char*> {
  protected:
    void startOn(const char* display) {
        HostOptions options;
        std::string error;
        const char* args[] = {"inkblade", "--headless", "--frames",      "1",  "--display", display,
                              "--seed",   "3",          "--game-center", "off"};
        ASSERT_TRUE(options.parse(10, args, error)) << error;
        options.frames = 0;
        ASSERT_NO_FATAL_FAILURE(startToMainMenu(delegate_, options));
    }

    // Plays a touch of canvas points to its end.
    void touchCanvas(const std::vector<Vec2<float>>& points, bool pinch = false) {
        beginTouch(points, pinch);
        for (int i = 0; i < 120 && delegate_->scriptedInput().busy(); ++i)
            frames(1);
        frames(2);
    }

    // Display points of the view (the overlay's and the level's) per canvas point.
    float scale() { return game().displayType_ == kNormalDisplay ? 1.0f : 2.0f; }
    // A point of the normal canvas as the level draws it (Sighting) on this display's canvas.
    Vec2<float> levelToCanvas(const Vec2<float>& p) {
        const float below = game().displayType_ == kTabletDisplay ? 64.0f : 0.0f;
        return Vec2<float>(p.x, p.y + below) * scale();
    }
    // The first player's hero of the game screen, under any overlay.
    Hero* hero() {
        for (View& view : game().viewStack_.views()) {
            if (auto* screen = dynamic_cast<GameView*>(&view))
                return screen->firstPlayerHero();
        }
        return nullptr;
    }

    // A story run past the power lesson with every power learnt, continued from the main menu
    // into its level.
    void continueIntoALevel() {
        ASSERT_TRUE(await<MainMenuView>());
        Profile& p = game().profile();
        level_ = p.powers.unlockLevel + 1;
        for (bool& active : p.upgrades.powerActive)
            active = true;
        p.story.activeLevel = p.story.activeLevelMax = p.story.globalLevelMax = level_;
        p.commitProgress();
        frames(10);
        tapButton(2);  // QUEST
        ASSERT_TRUE(await<QuestMenuView>());
        tapButton(4);  // CONTINUE
        ASSERT_TRUE(runUntil(
            [&] {
                if (dynamic_cast<ChapterPictureView*>(top()) && !game().callPending())
                    tapButton(3);  // DONE
                return map() && gameView()->levelNumber() == level_ && !game().callPending();
            },
            1200));
    }

    // Strokes through the nearest foe until one has fallen, then until the hero is at a foe
    // again, leaping or slashing: the moment a player fires the power in a fight.
    void fight() {
        const int kills = game().profile().play.killCount;
        for (int f = 0; f < 60 * 60; ++f) {
            ASSERT_TRUE(map()) << "the level ended";
            HeroManager& heroes = *map()->heroManager();
            if (game().profile().play.killCount > kills && heroes.isHeroInAction())
                return;
            const Sighting s = look();
            if (s.enemies.empty() || heroes.isHeroUnavailable() || heroes.isHeroInAction()) {
                frames(1);
                continue;
            }
            const Vec2<float> e = s.enemies.front();
            touchCanvas({levelToCanvas(Vec2<float>(e.x + kStrokeFrom[0], e.y + kStrokeFrom[1])),
                         levelToCanvas(Vec2<float>(e.x + kStrokeTo[0], e.y + kStrokeTo[1]))});
        }
        FAIL() << "no foe fell, or none came at the hero, in a minute";
    }

    // Pinches as a player does to fire the power and waits for the figures to have come in.
    PowerGestureView* pinchForFigures() {
        const GLCanvas& canvas = *delegate_->canvas();
        const float k = scale();
        // Pressed beside the window's centre and dragged out: the fingers spread far apart.
        const Vec2<float> centre(canvas.width() / 2, canvas.height() / 2);
        touchCanvas({centre + Vec2<float>(10, 0) * k, centre + Vec2<float>(120, 40) * k}, true);
        if (!await<PowerGestureView>(600)) {
            ADD_FAILURE() << "no figures; the hero is in state " << (hero() ? hero()->state() : -1);
            return nullptr;
        }
        auto* view = dynamic_cast<PowerGestureView*>(top());
        // The tutorial's words slide in over half a second.
        frames(40);
        return view;
    }

    // The screen as the player sees it, kept as a picture.
    ScreenImage keep(const std::string& name) {
        IPhoneGLCanvas& canvas = *delegate_->canvas();
        canvas.bindFramebuffer();
        const ScreenImage image = captureScreen(canvas);
        const fs::path folder = fs::path(VOSK_LEVEL_PICTURES);
        fs::create_directories(folder);
        EXPECT_TRUE(writePng((folder / (name + ".png")).string(), image));
        return image;
    }

    int level_ = -1;
};

TEST_P(PowerFiguresTest, AStrokeAcrossTheLitFigureFiresThePowerInAFight) {
    ASSERT_NO_FATAL_FAILURE(startOn(GetParam()));
    ASSERT_NO_FATAL_FAILURE(continueIntoALevel());
    ASSERT_NO_FATAL_FAILURE(fight());
    Profile& p = game().profile();
    p.addPowerCharge(p.powerChargeMax(0, 0), 0);
    PowerGestureView* view = pinchForFigures();
    ASSERT_NE(view, nullptr);
    const GLCanvas& canvas = *delegate_->canvas();
    const float k = scale();
    const Vec2<float> centre(canvas.width() / 2, canvas.height() / 2);
    const ScreenImage shown = keep(std::string("power-figures-") + GetParam());

    // The figures sit at the screen's centre, at the layout's size on every display: five lit
    // scrolls side by side, each wholly on the screen. A row across their upper halves crosses
    // each one's paper, from edge to edge across the ink lines of its frame.
    const float w = content::kFigureWidth, h = content::kFigureHeight;
    const int row = static_cast<int>(canvas.height() / 2 - h * 0.3f * k);
    const int inkLine = static_cast<int>(3 * k);
    const std::vector<std::pair<int, int>> runs = paperRuns(shown, row, inkLine);
    EXPECT_EQ(runs.size(), 5u) << "scrolls across the screen's row " << row;
    for (size_t i = 0; i < runs.size() && runs.size() == 5; ++i) {
        const float x = canvas.width() / 2 + content::kFigureX[i] * k;
        SCOPED_TRACE(testing::Message() << "scroll " << i);
        EXPECT_GT(runs[i].first, 0);
        EXPECT_LT(runs[i].second, shown.width - 1);
        EXPECT_NEAR((runs[i].first + runs[i].second) / 2.0f, x, 3 * k);
        EXPECT_NEAR(runs[i].second - runs[i].first + 1, (w - 4) * k, 3 * k);
    }
    // Outside the tutorial the overlay says nothing (its words come in the lesson only), and no
    // empty banner waits for words above the figures.
    const int above = static_cast<int>(canvas.height() / 2 + (h / 2 + 30) * k);
    int paperRows = 0;
    for (int y = above; y < shown.height && y < above + static_cast<int>(60 * k); ++y)
        paperRows += !paperRuns(shown, shown.height - 1 - y, inkLine).empty();
    EXPECT_EQ(paperRows, 0) << "rows of paper above the figures";

    // Across the middle scroll from just outside one side to just outside the other, as the
    // player sees it.
    const float reach = 0.75f * w;
    touchCanvas({centre + Vec2<float>(-reach, 0) * k, centre + Vec2<float>(reach, 0) * k});
    EXPECT_TRUE(runUntil([&] { return top() != view; }, 400)) << "the overlay waits on";
    EXPECT_LT(p.powerChargeFraction(0, 0), 0.1f) << "the charge is spent";
    EXPECT_EQ(hero()->powers().code, kPowerEarth) << "the middle figure's power";
}

// In the lesson only the middle figure is lit, and the words saying what to do come in below
// the panel, whole on the screen, on every display.
TEST_P(PowerFiguresTest, TheLessonsWordsComeInBelowTheFigures) {
    ASSERT_NO_FATAL_FAILURE(startOn(GetParam()));
    ASSERT_NO_FATAL_FAILURE(continueIntoALevel());
    ASSERT_TRUE(runUntil([&] { return hero()->state() == kHeroStanding; }, 600));
    Profile& p = game().profile();
    p.addPowerCharge(p.powerChargeMax(0, 0), 0);
    // The overlay as the lesson opens it.
    p.story.tutorialStep = 1;
    ASSERT_NE(pinchForFigures(), nullptr);
    const ScreenImage shown = keep(std::string("power-lesson-figures-") + GetParam());
    const GLCanvas& canvas = *delegate_->canvas();
    const float k = scale();

    const int row = static_cast<int>(canvas.height() / 2 - content::kFigureHeight * 0.3f * k);
    const std::vector<std::pair<int, int>> lit = paperRuns(shown, row, static_cast<int>(3 * k));
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_NEAR((lit[0].first + lit[0].second) / 2.0f, canvas.width() / 2, 3 * k);

    // The rows the strip fills (most of its width red around the words), from the top.
    int first = -1, last = -1;
    for (int y = 0; y < shown.height; ++y) {
        int red = 0;
        for (int x = 0; x < shown.width; ++x)
            red += isWordsStrip(shown.at(x, y));
        if (red > content::kGestureWordsWidth * k / 3) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    ASSERT_GE(first, 0) << "no words on the screen";
    EXPECT_NEAR(last - first + 1, content::kGestureWordsHeight * k, 2 * k);
    EXPECT_LT(last, shown.height - 1) << "the strip runs off the screen's foot";
    const float grown = game().displayType_ == kTabletDisplay ? 1.2f : 1.0f;
    const float panelFoot = canvas.height() / 2 + content::kGesturePanelHeight / 2 * grown * k;
    EXPECT_GT(first, panelFoot) << "the strip under the panel";
}

INSTANTIATE_TEST_SUITE_P(Displays, PowerFiguresTest, ::testing::Values("normal", "high", "tablet"));

}  // namespace
}  // namespace test
}  // namespace vosk
