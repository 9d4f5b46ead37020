#include "game/frontend/survival_summary_view.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "engine/scene/composition.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "game/app/recording_bridge_test_support.h"
#include "game/frontend/front_end_test_fixture.h"
#include "game/frontend/run_time_text.h"
#include "platform/ios/main_thread_queue.h"
#include "platform/ios/save_writer.h"
#include "tests/support/log_capture.h"
#include "tools/democontent/frontend_content.h"
#include "tools/democontent/layout_pack.h"
#include "tools/democontent/survival_content.h"

namespace vosk::test {
namespace {

namespace content = tools::democontent;
using Stack = std::vector<std::string>;
using Lines = std::map<int, std::string>;

const float kNan = std::numeric_limits<float>::quiet_NaN();

TEST(RunTimeTextTest, MinutesAndSecondsForTheScreenAndTheBoard) {
    struct Case {
        float seconds;
        const char* shortText;
        const char* boardText;
    };
    const Case cases[] = {
        {0, "0:00", "00:00"},      {0.75f, "0:00", "00:00"}, {9.5f, "0:09", "00:09"},
        {59.99f, "0:59", "00:59"}, {65.7f, "1:05", "01:05"}, {600, "10:00", "10:00"},
        {3600, "60:00", "60:00"},  {3725, "62:05", "62:05"}, {6000, "100:00", "100:00"},
        {kNan, "0:00", "00:00"},   {-30, "0:00", "00:00"},   {1e30f, "35791394:07", "35791394:07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(shortRunTime(c.seconds), c.shortText);
        EXPECT_EQ(boardRunTime(c.seconds), c.boardText);
    }
}

// The summaries over a recorded game screen, reporting through a recording bridge; the
// profile saves to the test's documents folder.
class SurvivalSummaryTest : public MenuFlowTest {
  protected:
    SurvivalSummaryTest() { bundle.keepSaves = true; }

    // Ends a run of the mode as the game does: the result screen over the game screen.
    SurvivalSummaryView* endRun(GameMode mode) {
        resetViews(views());
        profile().play.gameMode = mode;
        push(ScreenKind::Game);
        app->postResultScreen(false);
        settle();
        for (View& view : views().views()) {
            if (auto* summary = dynamic_cast<SurvivalSummaryView*>(&view))
                return summary;
        }
        return nullptr;
    }
    std::string textAt(SurvivalSummaryView* screen, int key) {
        const auto spot = element(screen->layout(), key);
        const Node* node = spot ? labelNodeAt(screen, spot->x, spot->y) : nullptr;
        return node ? textOf(static_cast<const Label&>(*node->drawable)) : "(none)";
    }

    RecordingBridge bridge;
};

struct RunCase {
    const char* name;
    GameMode mode;
    float run;  // the time, the kills or the tower level
    float best;
    float bestAfter;
    Lines lines;  // by key, the title and buttons aside
    Stack sent;
};
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class RunEndTest : public SurvivalSummaryTest, public ::testing::WithParamInterface<RunCase> {};

// The result and the best after the update; a raise above 0 goes to the board once, and the
// profile is saved with every summary. Building a summary again for the same run sends nothing.
TEST_P(RunEndTest, ShowsRaisesSavesAndReportsTheBest) {
    const RunCase c = GetParam();
    Profile& p = profile();
    p.play.survivalTime = c.mode == GameMode::Hardcore ? c.run : 0;
    p.play.killCount = c.mode == GameMode::Waves ? static_cast<int>(c.run) : 0;
    p.tower.score = c.mode == GameMode::Tower ? static_cast<int>(c.run) : 0;
    p.tower.xp = 250;
    float& best = c.mode == GameMode::Hardcore ? p.bests.hardcore
                  : c.mode == GameMode::Waves  ? p.bests.waves
                                               : p.bests.tower;
    best = c.best;
    LogCapture log;
    SurvivalSummaryView* screen = endRun(c.mode);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(log.lines(), Stack{});
    EXPECT_EQ(screen->kind().mode, c.mode);
    EXPECT_EQ(best, c.bestAfter);
    for (const auto& [key, text] : c.lines)
        EXPECT_EQ(textAt(screen, key), text) << key;
    EXPECT_EQ(labels(screen).size(), c.lines.size() + 3);  // the title, MENU and TRY AGAIN
    EXPECT_EQ(bridge.take(), c.sent);
    EXPECT_EQ(saves, 1);
    // The save file holds the best the screen shows.
    MainThreadQueue::instance().drain();
    SaveWriter::instance().flush();
    Profile reloaded;
    const float saved = c.mode == GameMode::Hardcore ? reloaded.bests.hardcore
                        : c.mode == GameMode::Waves  ? reloaded.bests.waves
                                                     : reloaded.bests.tower;
    EXPECT_EQ(saved, c.bestAfter);

    endRun(c.mode);
    EXPECT_EQ(bridge.take(), Stack{});
    EXPECT_EQ(saves, 2);
}

Lines hardcore(const char* time, const char* best) {
    return {{2, "TIME SURVIVED:"}, {3, time}, {5, "HIGHSCORE"}, {6, "BEST TIME:"}, {7, best}};
}
Lines waves(const char* kills, const char* best) {
    return {
        {2, "ENEMIES KILLED:"}, {3, kills}, {4, "HIGHSCORE"}, {5, "BEST ENEMY KILLS:"}, {6, best}};
}
Lines tower(const char* level, const char* best) {
    return {{3, "LEVEL REACHED:"},
            {4, level},
            {5, "OVERALL STYLE POINTS:"},
            {6, "250"},
            {7, "HIGHSCORE"},
            {8, "HIGHEST LEVEL REACHED:"},
            {9, best}};
}

// The float nearest 0.9 widened and multiplied by 100 lies just under 90.
const RunCase kRuns[] = {
    {"HardcoreEqualSendsNothing",
     GameMode::Hardcore,
     42.5f,
     42.5f,
     42.5f,
     hardcore("0:42", "0:42"),
     {}},
    {"HardcoreLowerSendsNothing",
     GameMode::Hardcore,
     30,
     42.5f,
     42.5f,
     hardcore("0:30", "0:42"),
     {}},
    {"HardcoreQuarterSeconds",
     GameMode::Hardcore,
     0.75f,
     0,
     0.75f,
     hardcore("0:00", "0:00"),
     {"410026 75 \"00:00\" shown"}},
    {"HardcoreNearestNineTenths",
     GameMode::Hardcore,
     0.9f,
     0,
     0.9f,
     hardcore("0:00", "0:00"),
     {"410026 89 \"00:00\" shown"}},
    {"HardcoreHundredMinutes",
     GameMode::Hardcore,
     6000,
     65.7f,
     6000,
     hardcore("100:00", "100:00"),
     {"410026 600000 \"100:00\" shown"}},
    {"HardcoreHugeRunClamped",
     GameMode::Hardcore,
     1e30f,
     0,
     1e30f,
     hardcore("35791394:07", "35791394:07"),
     {"410026 9223372036854775807 \"35791394:07\" shown"}},
    {"HardcoreNanRunRaisesNothing", GameMode::Hardcore, kNan, 12, 12, hardcore("0:00", "0:12"), {}},
    // An edited save's NaN best is beaten by any run, so the mode's best is not stuck for ever.
    {"HardcoreNanBestIsBeaten",
     GameMode::Hardcore,
     5,
     kNan,
     5,
     hardcore("0:05", "0:05"),
     {"410026 500 \"00:05\" shown"}},
    {"WavesNoKillsSendsNothing", GameMode::Waves, 0, 0, 0, waves("0", "0"), {}},
    {"WavesNewBest", GameMode::Waves, 12, 5, 12, waves("12", "12"), {"410036 12 shown"}},
    {"WavesNegativeBestRaisedToZeroSendsNothing", GameMode::Waves, 0, -5, 0, waves("0", "0"), {}},
    {"TowerNewBest", GameMode::Tower, 4, 3, 4, tower("4", "4"), {"410046 4 shown"}},
    {"TowerHugeBestClamped", GameMode::Tower, 2, 1e30f, 1e30f, tower("2", "2147483647"), {}},
};

INSTANTIATE_TEST_SUITE_P(Runs, RunEndTest, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// MENU replaces the whole stack, the game screen included, by the survival menu; TRY AGAIN
// starts the same mode's level 0 at medium difficulty on an emptied stack.
TEST_F(SurvivalSummaryTest, MenuAndTryAgainLeaveTheRun) {
    struct Case {
        GameMode mode;
        const char* name;
    };
    for (const Case c :
         {Case{GameMode::Hardcore, "HardcoreSummaryView"},
          Case{GameMode::Waves, "WavesSummaryView"}, Case{GameMode::Tower, "TowerSummaryView"}}) {
        SCOPED_TRACE(c.name);
        SurvivalSummaryView* screen = endRun(c.mode);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", c.name, "GameView"}));
        const auto spot = element(screen->layout(), screen->kind().buttons.panel);
        ASSERT_TRUE(spot);
        const ScreenArgs panel = screensMade().of(ScreenKind::ExtrasPanel).back();
        EXPECT_EQ(panel.x, spot->x + 240);
        EXPECT_EQ(panel.y, spot->y + 160);
        EXPECT_EQ(pressAndLook(screen, screen->kind().buttons.menu), Stack{"SurvivalMenuView"});
        EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "SurvivalMenuView"}));

        screen = endRun(c.mode);
        profile().play.difficulty = 2;
        profile().play.gameMode = GameMode::Quest;  // whatever the game left there
        const size_t games = screensMade().of(ScreenKind::Game).size();
        press(screen, screen->kind().buttons.tryAgain);
        EXPECT_EQ(stack(), Stack{"GameView"});
        EXPECT_EQ(profile().play.gameMode, c.mode);
        EXPECT_EQ(profile().play.difficulty, 1);
        ASSERT_EQ(screensMade().of(ScreenKind::Game).size(), games + 1);
        EXPECT_EQ(screensMade().of(ScreenKind::Game).back().level, 0);
    }
}

// A layout missing a best line and the TRY AGAIN button: one warning for each, those parts
// not made; the best is still raised, saved and sent, and MENU works.
TEST_F(SurvivalSummaryTest, ALayoutMissingALineAndAButtonLeavesThemOut) {
    content::LayoutPack pack;
    content::addFrontEndLayouts(pack);
    content::addSurvivalLayouts(pack);
    pack.add(content::kHardcoreSummaryLayout.res, [](content::LayoutBuilder& l) {
        l.quad(0, 0, 400, 300, Rgba(240, 240, 240, 255));
        for (int key = 1; key <= 6; ++key) {
            if (key == 4)
                l.button(-90, -100);
            else
                l.spot(0, 120 - 20 * key, 200, 20);
        }
    });
    bundle.writeFile("3", "mp", pack.build(3, 1));
    profile().play.survivalTime = 70;
    Stack warned;
    SurvivalSummaryView* screen = nullptr;
    {
        LogCapture log;
        screen = endRun(GameMode::Hardcore);
        warned = log.messages();
    }
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(warned, (Stack{"Layout {3, 13} has no node 9", "Layout {3, 13} has no node 8",
                             "Layout {3, 13} has no node 10", "Layout {3, 13} has no node 7",
                             "Layout {3, 13} has no node 11"}));
    EXPECT_EQ(button(screen, 9), nullptr);
    EXPECT_EQ(profile().bests.hardcore, 70);
    EXPECT_EQ(bridge.take(), Stack{"410026 7000 \"01:10\" shown"});
    EXPECT_EQ(saves, 1);
    press(screen, 4);
    EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "SurvivalMenuView"}));
}

}  // namespace
}  // namespace vosk::test
