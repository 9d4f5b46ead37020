/*
 * Tests Level, which picks the map class, level and arena for a level number and game mode, builds
 * that map through a map maker, steps it each frame, drives a camera and forwards input and
 * queries to the map. Each test builds a level through the fixture's recording factory (makeLevel,
 * or makeInspected to read the camera fields), which notes every request in asked and exposes the
 * built map as map(). The test then sets that map's fields and checks the level's answers, the
 * map's call log, the profile or the screens made. Before each test the fixture seeds the game
 * random and fills every arena table with 20 entries, so only numbers 0 to 19 fall inside a table.
 */
#include "game/level/level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/game_random.h"
#include "game/level/level_test_support.h"
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

using test::FakeHeroManager;
using test::LogCapture;
using test::RecordingMap;
using test::RecordingPool;
using Log = std::vector<std::string>;

// A level whose camera state a test can read.
class InspectedLevel : public Level {
  public:
    using Level::Level;
    // Reading the camera fields lets tests check the velocity and target that updateCamera
    // computes, not only the view offset that results from them.
    Vec2<float> velocity() const { return cameraVelocity_; }
    Vec2<float> target() const { return cameraTarget_; }
    Vec2<float> camera() const { return camera_; }
};

class LevelObjectTest : public test::LevelTest {
  protected:
    LevelObjectTest() {
        // Seeding keeps every draw that is not scripted with ScriptedRandom the same from run to
        // run.
        seedGameRandom(24);
        for (ArenaTable& table : app->tables().arenaTables) {
            // Twenty entries make 20 the first number past the table; entry i holds i + 1, so
            // arenaEntryCount for arena 7 reads 8, and the 3 matches the arena the single-player
            // cases expect.
            table.entryCount = 20;
            for (int i = 0; i < 20; ++i)
                table.entries[i] = ArenaEntry{i + 1, 1, 3};
        }
        // Ten challenges make indices 0 to 9 valid, so -1, 10, 60 and 1000 fall outside the table.
        app->tables().challengeCount = 10;
    }
    // WARNING lines about a level played on the bamboo forest in place of its own.
    static int bambooWarnings(LogCapture& log) {
        // Counts only lines that start with the warning prefix (rfind at position 0 is a prefix
        // test) and name the bamboo forest, so a test can demand exactly one such warning per
        // level built.
        int n = 0;
        for (const std::string& line : log.lines()) {
            if (line.rfind("[WARNING] -- ", 0) == 0 &&
                line.find("playing the bamboo forest") != std::string::npos)
                ++n;
        }
        return n;
    }
    std::unique_ptr<InspectedLevel> makeInspected(int number) {
        // Cleared first so that built points only at a map made while this level was constructed.
        built = nullptr;
        return std::make_unique<InspectedLevel>(*app, number, mapMaker);
    }
};

// Each case gives the mode, number and group, and the class, level and arena the level must ask
// for. In single player, groups outside the places (10, -1) fall back to the bamboo forest.
// Numbers 1000 and up are two-player: mode 5 asks for server classes and mode 6 for client
// classes, always with level 0. A single-player number such as 999 is past the 20-entry table, and
// mode 6 with a number below 1000 also falls to the bamboo forest, both with level 0 and arena 0.
TEST_F(LevelObjectTest, NumberRangeAndGroupPickTheMapClass) {
    struct Case {
        int mode, number, group;
        MapClass kind;
        int level, arena;
    } cases[] = {
        // Single player: the entry's place, level number and arena.
        {0, 5, 0, MapClass::TutorialMap, 5, 3},
        {0, 5, 1, MapClass::BambooForestMap, 5, 3},
        {0, 5, 2, MapClass::VillageMap, 5, 3},
        {0, 5, 3, MapClass::PortMap, 5, 3},
        {1, 5, 4, MapClass::ShipMap, 5, 3},
        {2, 5, 5, MapClass::ShipDungeonMap, 5, 3},
        {3, 5, 6, MapClass::ShipCargoMap, 5, 3},
        {0, 5, 7, MapClass::StairwayMap, 5, 3},
        {0, 5, 8, MapClass::SakuraMap, 5, 3},
        {0, 5, 9, MapClass::SakuraMapVariant, 5, 3},
        {0, 5, 10, MapClass::BambooForestMap, 5, 3},
        {0, 5, -1, MapClass::BambooForestMap, 5, 3},
        // Two-player: the match's place, level 0 and the first entry's arena.
        {5, 1000, 2, MapClass::VillageMapMultiplayerServer, 0, 3},
        {5, 1999, 8, MapClass::SakuraMapMultiplayerServer, 0, 3},
        {5, 1000, 0, MapClass::BambooForestMapMultiplayerServer, 0, 3},
        {5, 1000, 9, MapClass::BambooForestMapMultiplayerServer, 0, 3},
        {6, 2000, 6, MapClass::ShipCargoMapMultiplayerClient, 0, 3},
        {6, 2200, 0, MapClass::BambooForestMapMultiplayerClient, 0, 3},
        {6, 2000, 9, MapClass::BambooForestMapMultiplayerClient, 0, 3},
        {6, 2000, 12, MapClass::BambooForestMapMultiplayerClient, 0, 3},
        // The group comes from the other device's message: any value outside the places.
        {5, 1000, 12345, MapClass::BambooForestMapMultiplayerServer, 0, 3},
        {6, 2000, -1, MapClass::BambooForestMapMultiplayerClient, 0, 3},
        // Challenges: the record's place, only 1 to 9, level and arena 0.
        {4, 5, 0, MapClass::BambooForestMap, 0, 0},
        {4, 5, 7, MapClass::StairwayMap, 0, 0},
        {4, 5, 9, MapClass::SakuraMapVariant, 0, 0},
        {4, 5, 10, MapClass::BambooForestMap, 0, 0},
        // 999 is still a single player's number (past the table: the bamboo forest).
        {5, 999, 2, MapClass::BambooForestMap, 0, 0},
        // The two-player level mode below 1000: the bamboo forest.
        {6, 5, 4, MapClass::BambooForestMap, 0, 0},
    };
    // The same group is written into all three sources below (challenge record 2, the multiplayer
    // group and entry 5 of every arena table), so whichever one the mode reads, it sees c.group.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.number) + " group " +
                     std::to_string(c.group));
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().play.challengeIndex = 2;
        app->tables().challenges[2].group = c.group;
        app->multiplayerMapGroup_ = c.group;
        for (ArenaTable& table : app->tables().arenaTables)
            table.entries[5].group = c.group;
        // Cleared so each case sees only its own request; the assert below needs exactly one.
        asked.clear();
        makeLevel(c.number);
        ASSERT_EQ(asked.size(), 1u);
        // Comparing names rather than enum values makes a failure print readable class names.
        EXPECT_STREQ(mapClassName(asked[0].kind), mapClassName(c.kind));
        EXPECT_EQ(asked[0].level, c.level);
        EXPECT_EQ(asked[0].arena, c.arena);
    }
}

TEST_F(LevelObjectTest, ConstructionSetsTheGameOverTipAndClearsTheChallengeResult) {
    // Across the five levels built, draws 0 to 3 give tips 32 to 35, and draw 7 also gives 35.
    ScriptedRandom draws({0, 1, 2, 3, 7});
    for (int tip : {32, 33, 34, 35, 35}) {
        makeLevel(1);
        EXPECT_EQ(profile().play.gameOverTip, tip);
    }
    // Building in modes 4 and 6 resets the last challenge result to -1, while in Quest mode a
    // stored result of 12 survives construction.
    for (int mode : {4, 6}) {
        profile().play.gameMode = static_cast<GameMode>(mode);
        profile().challenges.lastResult = 12;
        makeLevel(1);
        EXPECT_EQ(profile().challenges.lastResult, -1.0f) << mode;
    }
    profile().play.gameMode = GameMode::Quest;
    profile().challenges.lastResult = 12;
    makeLevel(1);
    EXPECT_EQ(profile().challenges.lastResult, 12.0f);
}

TEST_F(LevelObjectTest, EntriesOutsideTheTableBuildTheBambooForestWithOneWarning) {
    // 20 is the first entry past the table, and 399, 999 and -1 lie farther outside it. Each
    // number gives the bamboo forest with level 0, arena 0 and one warning. The capture is made
    // per number, so the warnings are counted per level.
    for (int number : {20, 399, 999, -1}) {
        asked.clear();
        LogCapture log;
        makeLevel(number);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].kind, MapClass::BambooForestMap) << number;
        EXPECT_EQ(asked[0].level, 0);
        EXPECT_EQ(asked[0].arena, 0);
        EXPECT_EQ(bambooWarnings(log), 1) << number;
    }
}

// An out-of-range challenge still plays. Surviving 1000 seconds does not end it; only the heroes
// going down does, and afterwards there is no result, objective text or stars.
TEST_F(LevelObjectTest, ChallengeOutsideTheTableBuildsTheBambooForestAndEndsOnlyWhenDown) {
    profile().play.gameMode = GameMode::Challenge;
    for (int index : {-1, 10, 60, 1000}) {
        SCOPED_TRACE(index);
        profile().play.challengeIndex = index;
        asked.clear();
        LogCapture log;
        auto level = makeLevel(0);
        EXPECT_EQ(asked[0].kind, MapClass::BambooForestMap);
        EXPECT_EQ(bambooWarnings(log), 1);
        map().heroes.survived = 1000;
        // update returns 0 while the level runs and 1 once it has ended.
        EXPECT_EQ(level->update(0.03f), 0);
        map().heroes.down = true;
        EXPECT_EQ(level->update(0.03f), 1);
        EXPECT_EQ(profile().challenges.lastResult, -1.0f);
        EXPECT_EQ(level->objectiveText(), "");
        EXPECT_EQ(level->challengeStars(), 0);
    }
}

TEST_F(LevelObjectTest, FrameTimeIsClamped) {
    auto level = makeLevel(1);
    level->update(0.2f);
    level->update(0.001f);
    level->update(0.05f);
    // Frame times are held to the range 1/120 to 1/15 of a second: 0.2 is cut to 1/15, 0.001 is
    // raised to 1/120, and 0.05 passes through unchanged.
    EXPECT_EQ(map().updates, (std::vector<float>{1.0f / 15, 1.0f / 120, 0.05f}));
}

TEST_F(LevelObjectTest, CameraStartsLevelAndNeverRightOfTheMapStart) {
    for (float heroX : {100.0f, 240.0f, 1000.0f}) {
        answers.aim = Vec2<float>(heroX, 300);
        auto level = makeLevel(1);
        EXPECT_EQ(level->viewOffset().y, 0.0f);
        // The start offset is min(0, 240 - heroX): heroes at 100 and 240 give 0, and a hero at
        // 1000 gives -760.
        EXPECT_EQ(level->viewOffset().x, std::min(0.0f, 240.0f - heroX));
    }
}

TEST_F(LevelObjectTest, CameraHoldsStillWhileTheHeroIsBusy) {
    answers.aim = Vec2<float>(600, 50);
    auto level = makeInspected(1);
    // A far aim gives the camera a velocity first, so the following step shows that being in
    // action zeroes that velocity rather than it never having been set.
    map().heroes.aim = Vec2<float>(1500, 50);
    level->updateCamera(1.0f / 30);
    ASSERT_NE(level->velocity(), Vec2<float>());
    const Vec2<float> before = level->viewOffset();
    map().heroes.inAction = true;
    level->updateCamera(1.0f / 30);
    EXPECT_EQ(level->velocity(), Vec2<float>());
    EXPECT_EQ(level->viewOffset(), before);
}

TEST_F(LevelObjectTest, CameraFollowsTheHeroWithinTheLimits) {
    answers.aim = Vec2<float>(600, 50);
    // A nonzero hero velocity counts as the hero moving.
    answers.velocity = Vec2<float>(1, 0);
    auto level = makeInspected(1);
    // Near the target while the hero moves: on the target at once.
    map().heroes.aim = Vec2<float>(610, 50);
    level->updateCamera(1.0f / 30);
    // -370 is 240 - 610, so a near target is taken in a single step rather than approached.
    EXPECT_EQ(level->viewOffset(), Vec2<float>(-370, 0));
    // Far away: accelerates toward it, never faster than the top speed.
    map().heroes.aim = Vec2<float>(1610, 50);
    float previous = level->viewOffset().x;
    for (int i = 0; i < 20; ++i) {
        level->updateCamera(1.0f / 30);
        const float step = previous - level->viewOffset().x;
        EXPECT_GT(step, 0.0f);
        // 35 per 1/30-second step is 1050 per second; the 1.0001 factor absorbs float rounding.
        EXPECT_LE(step, 35.0f * 1.0001f);
        previous = level->viewOffset().x;
    }
    // Past the right limit the camera stops at it.
    map().heroes.aim = Vec2<float>(5000, 50);
    for (int i = 0; i < 200; ++i)
        level->updateCamera(1.0f / 30);
    // The right limit is 480 - 2000 = -1520, from the scroll limit of 2000 that PlaceAnswers sets.
    EXPECT_FLOAT_EQ(level->viewOffset().x, 480 - 2000);
}

TEST_F(LevelObjectTest, CrossingVerticalLimitsLeaveTheLowerOne) {
    answers.velocity = Vec2<float>(1, 0);
    auto level = makeInspected(1);
    // Here the high limit (-50) lies below the low one (20), and the result is 20.
    map().cameraHigh = -50;
    map().cameraLow = 20;
    level->updateCamera(1.0f / 30);
    EXPECT_EQ(level->viewOffset().y, 20.0f);
}

// A hero aimed at (1000, 50) gives the plain target (-760, 110), that is (240 - 1000, 160 - 50).
// Gunslinger left and right move the target by +150 or -150 on both axes, and an unavailable hero
// cancels the move. A hangman right of the arena middle acts like gunslinger right, and one left
// of it like gunslinger left. Carrying the hero gives (-1260, 60), with x = 240 - 1500, except in
// slow motion, which gives the plain target. Finishing moves the target by -100 on both axes and
// wins over the fixed camera.
TEST_F(LevelObjectTest, CameraTargetShifts) {
    struct Case {
        const char* what;
        void (*set)(test::PlaceAnswers&);
        Vec2<float> target;
    } cases[] = {
        {"plain", [](test::PlaceAnswers&) {}, {-760, 110}},
        {"gunslinger left", [](test::PlaceAnswers& a) { a.gunslingerLeft = true; }, {-610, 260}},
        {"gunslinger right", [](test::PlaceAnswers& a) { a.gunslingerRight = true; }, {-910, -40}},
        {"gunslinger, hero unavailable",
         [](test::PlaceAnswers& a) {
             a.gunslingerLeft = true;
             a.unavailable = true;
         },
         {-760, 110}},
        {"hangman right of the arena middle",
         [](test::PlaceAnswers& a) {
             a.boss = 26;
             a.bossAt = {1500, 100};
         },
         {-910, -40}},
        {"hangman left of the arena middle",
         [](test::PlaceAnswers& a) {
             a.boss = 26;
             a.bossAt = {500, 100};
         },
         {-610, 260}},
        {"hangman carrying the hero",
         [](test::PlaceAnswers& a) {
             a.boss = 26;
             a.bossAt = {1500, 100};
             a.unavailable = true;
             a.bossHolds = true;
         },
         {-1260, 60}},
        {"hangman carrying the hero in slow motion",
         [](test::PlaceAnswers& a) {
             a.boss = 26;
             a.bossAt = {1500, 100};
             a.unavailable = true;
             a.bossHolds = true;
             a.slowMotion = a.heroesSlowMotion = true;
         },
         {-760, 110}},
        {"finishing", [](test::PlaceAnswers& a) { a.finishing = true; }, {-860, 10}},
        {"fixed camera",
         [](test::PlaceAnswers& a) {
             // The fixed camera centres on the arena: 240 - (400 + 1000) / 2 = -460.
             a.fixedCamera = true;
             a.arenaLeft = 400;
             a.arenaRight = 1000;
         },
         {-460, 110}},
        {"fixed camera while finishing",
         [](test::PlaceAnswers& a) {
             a.fixedCamera = true;
             a.finishing = true;
         },
         {-860, 10}},
        {"right margin",
         [](test::PlaceAnswers& a) {
             // With aim 1740 the plain target would be -1500, and the right margin moves it to
             // -1440.
             a.aim = {1740, 50};
             a.rightMargin = true;
         },
         {-1440, 110}},
        {"right margin while finishing",
         [](test::PlaceAnswers& a) {
             // While finishing at 1640, the target is -1500, the value finishing alone gives (240
             // - 1640 - 100).
             a.aim = {1640, 50};
             a.rightMargin = true;
             a.finishing = true;
         },
         {-1500, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for every case so that one case's shifts never reach the next level built.
        answers = test::PlaceAnswers();
        answers.aim = {1000, 50};
        // Limits this wide keep the vertical limits from clipping any target.
        answers.cameraHigh = 1000;
        answers.cameraLow = -1000;
        c.set(answers);
        auto level = makeInspected(1);
        level->updateCamera(1.0f / 30);
        EXPECT_EQ(level->target(), c.target);
    }
}

// Every case fits dy as the draw minus 10, 4 or 2, taken from the strongest shake that is on
// (strong, then medium, then small). With no shake on, dy is 0. A draw passed true is never
// shaken, and the view offset itself never moves.
TEST_F(LevelObjectTest, ShakeMovesOnlyTheDrawnOffsetAndNotWhenStopped) {
    struct Case {
        bool strong, medium, small;
        long draw;
        float dy;
    } cases[] = {
        {true, true, true, 0, -10},  {true, false, false, 10, 0}, {false, true, true, 0, -4},
        {false, true, false, 4, 0},  {false, false, true, 0, -2}, {false, false, true, 2, 0},
        {false, false, false, 0, 0},
    };
    answers.aim = {1000, 50};
    auto level = makeLevel(1);
    const Vec2<float> offset = level->viewOffset();
    for (const Case& c : cases) {
        map().shakeStrong = c.strong;
        map().shakeMediumNow = c.medium;
        map().shakeSmall = c.small;
        // One scripted draw per case, taken by the unstopped draw.
        ScriptedRandom draws({c.draw});
        map().drawOffsets.clear();
        level->draw(Rect<float>(0, 0, 480, 320), Transform(), false);
        level->draw(Rect<float>(0, 0, 480, 320), Transform(), true);
        ASSERT_EQ(map().drawOffsets.size(), 2u);
        EXPECT_EQ(map().drawOffsets[0], Vec2<float>(offset.x, offset.y + c.dy)) << c.draw;
        EXPECT_EQ(map().drawOffsets[1], offset);
        EXPECT_EQ(level->viewOffset(), offset);
    }
}

// Once the heroes go down, update keeps returning 1 even after down clears, while kills and
// survival time are still copied to the profile each step.
TEST_F(LevelObjectTest, ResultIsLatchedOnceTheHeroesAreDown) {
    auto level = makeLevel(1);
    map().heroes.kills = 4;
    map().heroes.survived = 12.5f;
    EXPECT_EQ(level->update(0.03f), 0);
    EXPECT_EQ(profile().play.killCount, 4);
    EXPECT_EQ(profile().play.survivalTime, 12.5f);
    map().heroes.down = true;
    EXPECT_EQ(level->update(0.03f), 1);
    map().heroes.down = false;
    EXPECT_EQ(level->update(0.03f), 1);
    // The map and its counters still run; the loop sounds stopped once.
    map().heroes.kills = 5;
    EXPECT_EQ(level->update(0.03f), 1);
    EXPECT_EQ(profile().play.killCount, 5);
    // Loop sounds are stopped once, at the moment the result latches, not on every later step.
    EXPECT_EQ(std::count(map().log.begin(), map().log.end(), "stopHeroLoopSounds"), 1);
}

// Each event the world reports during a step becomes, once the step is over, the game's
// screen or record that it names.
TEST_F(LevelObjectTest, TheWorldsEventsTurnIntoScreensAndRecordsAfterTheStep) {
    struct Case {
        const char* name;
        WorldEvent event;
        ScreenKind screen;
        int arg;  // the screen's chapter, picture, story event or cutscene folder
    } cases[] = {
        {"upgrade hint", WorldEvent::upgradeHint(), ScreenKind::UpgradeHint, 0},
        {"chapter summary", WorldEvent::chapterSummary(3), ScreenKind::ChapterSummary, 3},
        {"chapter picture", WorldEvent::chapterPicture(4), ScreenKind::ChapterPicture, 4},
        {"story event", WorldEvent::storyEvent(-9998, 2), ScreenKind::StoryEvent, -9998},
        {"cutscene", WorldEvent::cutscene(86, 3, 0, 0, -1), ScreenKind::Cutscene, 86},
        {"quest menu", WorldEvent::questMenu(), ScreenKind::QuestMenu, 0},
        {"level complete", WorldEvent::levelComplete(), ScreenKind::LevelComplete, 0},
    };
    // Quest mode is set so that every event in the table yields its screen.
    profile().play.gameMode = GameMode::Quest;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = makeLevel(1);
        screens->made.clear();
        app->worldContext().post(c.event);
        level->update(0.03f);
        // The screen is made only on the app's next frame, after the level step that handled the
        // event.
        frame();
        ASSERT_EQ(screens->made.size(), 1u);
        const test::RecordingScreens::Made& made = screens->made[0];
        EXPECT_EQ(made.kind, c.screen);
        // Summing the argument fields works because each case expects only the one field its
        // screen uses, and the other fields add 0.
        const int shown =
            made.args.chapter + made.args.picture + made.args.event + made.args.folder;
        EXPECT_EQ(shown, c.arg);
    }

    // The hint comes before the step's other screens, as when it was posted the moment the XP
    // crossed the mark; the game takes the first post of a frame.
    {
        auto level = makeLevel(1);
        screens->made.clear();
        app->worldContext().post(WorldEvent::chapterSummary(3));
        // Although the hint is posted second, it is the one screen made.
        app->worldContext().post(WorldEvent::upgradeHint());
        level->update(0.03f);
        frame();
        ASSERT_EQ(screens->made.size(), 1u);
        EXPECT_EQ(screens->made[0].kind, ScreenKind::UpgradeHint);
    }

    auto level = makeLevel(1);
    // Counters are zeroed so the asserts count only these events. Kills with last value 0 go to
    // the first player and with 1 to the second, giving 1 and 2.
    profile().twoPlayer.firstPlayerKills = profile().twoPlayer.secondPlayerKills = 0;
    for (const WorldEvent& e : {WorldEvent::kill(3, 0), WorldEvent::kill(3, 1),
                                WorldEvent::kill(4, 1), WorldEvent::message("+10XP", 2)})
        app->worldContext().post(e);
    level->update(0.03f);
    EXPECT_EQ(profile().twoPlayer.firstPlayerKills, 1);
    EXPECT_EQ(profile().twoPlayer.secondPlayerKills, 2);
    EXPECT_EQ(profile().messageText(0), "+10XP");
}

// Power buttons reach the map only with the third power active and not in mode 3: mode 0 without
// that power, and mode 3 with it, log nothing.
TEST_F(LevelObjectTest, PowerButtonsNeedTheThirdPowerAndNoHardcore) {
    struct Case {
        int mode;
        bool third;
        bool fires;
    } cases[] = {{0, true, true}, {0, false, false}, {3, true, false}, {2, true, true}};
    for (const Case& c : cases) {
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().upgrades.powerActive[2] = c.third;
        auto level = makeLevel(1);
        level->powerButtonA();
        level->powerButtonB();
        const Log expected = c.fires ? Log{"powerButtonA", "powerButtonB"} : Log{};
        EXPECT_EQ(map().log, expected) << c.mode;
    }
}

TEST_F(LevelObjectTest, InputAndQueriesReachTheMapHeroesAndPool) {
    answers.aim = {1000, 50};
    auto level = makeLevel(3);
    RecordingMap& m = map();
    const Vec2<float> offset = level->viewOffset();
    // The aim at 1000 gives an offset of -760, which every touch below carries.
    ASSERT_EQ(offset, Vec2<float>(-760, 0));
    level->leftButton(true);
    level->rightButton(false);
    level->touchBegan(10, 20, 0);
    level->touchMoved(11, 21, 1);
    level->touchEnded(12, 22, 0);
    level->runTowardTouch(13, 23, 1);
    level->stopHeroSounds(true);
    level->refreshHeroSounds();
    // The offset -760 puts the view between 760 and 1240, so widening it by 30 on each side gives
    // 730 and 1270.
    level->enemiesOutsideView();
    EXPECT_EQ(m.log, (Log{
                         "leftButton 1 0",
                         "rightButton 0 0",
                         "touchBegan (10,20) (-760,0) 0",
                         "touchMoved (11,21) (-760,0) 1",
                         "touchEnded (12,22) (-760,0) 0",
                         "runTowardTouch (13,23) (-760,0) 1",
                         "stopHeroLoopSounds",
                         "refreshHeroLoopSounds",
                         // The view's stretch widened by 30 on both sides.
                         "countEnemiesOutside 730 1270",
                     }));

    int heroTag = 0;
    RecordingPool& pool = m.recordingPool;
    FakeHeroManager& heroes = m.heroes;
    pool.outside = {2, 5};
    pool.summons = true;
    m.wave = 6;
    heroes.kills = 9;
    heroes.survived = 33.5f;
    m.setPlace(PlaceId::ShipCargo);
    m.step = 4;
    m.timer = 0.4f;
    heroes.health = 0.3f;
    m.heroStamina = 0.6f;
    heroes.thirdPower = true;
    heroes.entering = true;
    heroes.unavailable = true;
    // The address is only compared, never dereferenced.
    heroes.first = reinterpret_cast<Hero*>(&heroTag);
    heroes.lastBonus = 150;
    heroes.comboTimer = 0.7f;
    heroes.combo = 8;
    heroes.healthPoints = 44;
    heroes.maxHealth = 0.9f;
    heroes.staminaCap = 0.8f;
    pool.bossHealth = 0.2f;
    pool.boss = 18;
    m.arenaNo = 7;
    EXPECT_EQ(level->enemiesOutsideView(), std::make_pair(2, 5));
    EXPECT_TRUE(level->anyLiveSummons());
    EXPECT_EQ(level->currentWave(), 6);
    EXPECT_EQ(level->killCount(), 9);
    EXPECT_EQ(level->survivalTime(), 33.5f);
    EXPECT_EQ(level->tutorialStep(), 4);
    EXPECT_TRUE(level->hasStoryPanels());
    EXPECT_EQ(level->bannerFraction(), 0.4f);
    EXPECT_EQ(level->healthRatio(), 0.3f);
    EXPECT_EQ(level->staminaRatio(), 0.6f);
    EXPECT_TRUE(level->isThirdPowerActive());
    EXPECT_TRUE(level->isHeroEntering());
    EXPECT_TRUE(level->isHeroUnavailable());
    EXPECT_EQ(level->firstPlayerHero(), heroes.first);
    EXPECT_EQ(level->lastComboBonus(), 150);
    EXPECT_EQ(level->comboTimerRatio(), 0.7f);
    EXPECT_EQ(level->comboCount(), 8);
    EXPECT_EQ(level->heroHealth(), 44.0f);
    EXPECT_EQ(level->maxHealthRatio(), 0.9f);
    EXPECT_EQ(level->staminaCapRatio(), 0.8f);
    EXPECT_EQ(level->bossHealthFraction(), 0.2f);
    EXPECT_EQ(level->bossType(), 18);
    EXPECT_FALSE(level->canRevive());
    // The number of the entry being played, from the mode's table.
    EXPECT_EQ(level->arenaEntryCount(), 8);
    // An arena number past the 20 entries gives 0.
    m.arenaNo = 400;
    EXPECT_EQ(level->arenaEntryCount(), 0);
    // The tutorial never makes the hero unavailable.
    m.setPlace(PlaceId::Tutorial);
    EXPECT_FALSE(level->isHeroUnavailable());
}

// In challenge mode the count is 0 even though the map reports arena 3.
TEST_F(LevelObjectTest, ChallengeModeHasNoArenaEntryCount) {
    profile().play.gameMode = GameMode::Challenge;
    profile().play.challengeIndex = 1;
    answers.arenaNo = 3;
    auto level = makeLevel(1);
    EXPECT_EQ(level->arenaEntryCount(), 0);
}

TEST_F(LevelObjectTest, DestroyingTheLevelDestroysItsMap) {
    const int before = RecordingMap::destroyed();
    // Resetting the unique_ptr destroys the level, which must destroy exactly one map with it.
    makeLevel(1).reset();
    EXPECT_EQ(RecordingMap::destroyed(), before + 1);
}

TEST_F(LevelObjectTest, WithoutAPlaceTheLevelRunsAndAnswersEmpty) {
    // A place whose class is not built yet.
    for (ArenaTable& table : app->tables().arenaTables)
        table.entries[1].group = 2;
    LogCapture log;
    // An empty MapMaker builds no map. The level logs an error naming the class, level and arena,
    // then runs with default answers: update returns 0, the offset is zero, the boss type is -1,
    // no enemies are outside the view, and there is no hero. Calls such as draw, touchBegan and
    // powerButtonA do nothing.
    Level level(*app, 1, MapMaker());
    EXPECT_TRUE(
        log.has("ERROR", "No map maker is given: VillageMap (level 1, arena 3) is not built"));
    EXPECT_EQ(level.update(0.03f), 0);
    level.draw(Rect<float>(0, 0, 480, 320), Transform(), false);
    level.touchBegan(1, 2, 0);
    level.powerButtonA();
    EXPECT_EQ(level.viewOffset(), Vec2<float>(0, 0));
    EXPECT_EQ(level.bossType(), -1);
    EXPECT_EQ(level.enemiesOutsideView(), std::make_pair(0, 0));
    EXPECT_EQ(level.firstPlayerHero(), nullptr);
}

}  // namespace
}  // namespace vosk
