/*
 * Tests TutorialMap through the TutorialPlace fixture, driving it by setting profile fields before
 * construction and reading posts, notes and recorder logs afterwards. A table of courses checks
 * the chosen kind, start arena, arena count, start step, opening post and ending. A table of gates
 * checks which actions pass and which steps they end. Frame tests check which parts of the world
 * move in each step and how orbs wait at the stop line and are taken. Drawing tests check the
 * dimming and where the pointers and clip land, and script tests check each row's entry notes and
 * ending condition.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/color_quad_drawable.h"
#include "game/maps/orb_pool.h"
#include "game/maps/tutorial_test_support.h"

namespace vosk::test {
namespace {

// ---- Courses ----

struct CourseCase {
    const char* name;
    // This is cast to GameMode. Cases with 0 get the quest's choice of course, and the case with 1
    // gets the full course from arena 0.
    int mode;
    bool thirdPower;
    bool fromMenu;
    int level;
    // Expected.
    int kind;
    int arena;
    int arenas;
    int step;
    const char* opening;  // what the constructor asks for, "" for nothing
    const char* ending;   // what leaving the last arena posts
};

class TutorialCourses : public TutorialTest, public ::testing::WithParamInterface<CourseCase> {};

TEST_P(TutorialCourses, ChooseStartAndEnding) {
    const CourseCase& c = GetParam();
    profile().play.gameMode = static_cast<GameMode>(c.mode);
    profile().upgrades.powerActive[2] = c.thirdPower;
    profile().story.tutorialActive = c.fromMenu;
    // Set to true so that the check below shows the constructor clears it.
    profile().story.resumeCheckpoint = true;
    TutorialPlace map(c.level, 1);
    EXPECT_EQ(map.tutorialKind(), c.kind);
    EXPECT_EQ(map.currentArena(), c.arena);
    EXPECT_EQ(map.levelNumber(), 0);
    EXPECT_EQ(map.arenaCount(), c.arenas);
    EXPECT_EQ(map.tutorialStep(), c.step);
    EXPECT_FALSE(profile().story.resumeCheckpoint);
    const std::vector<std::string> opening = posted();
    // An empty opening means neither the cutscene nor the chapter picture may be posted.
    // BasicSecondEntry starts in arena 1, so no cutscene is asked for there.
    if (*c.opening)
        EXPECT_TRUE(has(opening, c.opening)) << ::testing::PrintToString(opening);
    else
        EXPECT_FALSE(has(opening, "Cutscene 86/0") || has(opening, "ChapterPicture 2"))
            << ::testing::PrintToString(opening);

    // Leaving every arena ends the course; a later call posts the same again.
    while (map.currentArena() < map.arenaCount() - 1) {
        // Each call before the last arena only moves on, so the ending must not appear yet.
        map.goToNextArena();
        EXPECT_FALSE(has(posted(), c.ending));
    }
    // Example: Full has 4 arenas from arena 0, so this call posts StartLevel 0 + 4, and the next
    // call repeats the same post from posted_.
    map.goToNextArena();
    EXPECT_TRUE(has(posted(), c.ending));
    map.goToNextArena();
    EXPECT_TRUE(has(posted(), c.ending));
}

// FullFromMenu starts in arena 3 of 4, so one call ends it with the quest menu.
// PowerLessonFromMenu still starts the unlock level, since endCourse checks the power lesson
// before the menu flag. FullFromStep33 is the full course, yet level 2 makes it start at step 33.
INSTANTIATE_TEST_SUITE_P(
    Table, TutorialCourses,
    ::testing::Values(
        CourseCase{"Basic", 0, false, false, 0, 0, 0, 2, 0, "Cutscene 86/0", "StartLevel 3"},
        CourseCase{"BasicSecondEntry", 0, false, false, 1, 0, 1, 2, 0, "", "StartLevel 3"},
        CourseCase{"Full", 0, true, false, 0, 1, 0, 4, 0, "Cutscene 86/0", "StartLevel 4"},
        CourseCase{"PowerLesson", 0, false, false, 2, 2, 2, 4, 33, "ChapterPicture 2",
                   "StartLevel 5"},
        // Asked for whether or not the game then opens it (a cutscene only in the quest).
        CourseCase{"FullFromStep33", 0, true, false, 2, 1, 2, 4, 33, "ChapterPicture 2",
                   "StartLevel 4"},
        CourseCase{"BasicFromMenu", 0, false, true, 0, 0, 0, 2, 0, "", "QuestMenu"},
        CourseCase{"FullFromMenu", 0, true, true, 3, 1, 3, 4, 0, "", "QuestMenu"},
        CourseCase{"PowerLessonFromMenu", 0, false, true, 2, 2, 2, 4, 33, "ChapterPicture 2",
                   "StartLevel 5"},
        CourseCase{"OutsideTheQuest", 1, false, false, 5, 1, 0, 4, 0, "Cutscene 86/0",
                   "StartLevel 4"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Gates ----

struct GateCase {
    int step;
    TutorialMap::Input input;
    // The step time in seconds before the action; ending tests need it strictly above the row's
    // wait.
    float time;
    Vec2<float> point;
    // Whether admit lets the action through to the hero.
    bool passes;
    // The step expected after the action.
    int next;
};

TEST_F(TutorialTest, GatesPassOnlyWhatTheStepTeaches) {
    using M = TutorialMap;
    // At step 0, 0.19 s is under the 0.2 s wait, so the tap neither ends the step nor passes. At
    // 0.21 s the tap at (301, 159) ends it and passes. At step 16 a touch at exactly 0.5 s does
    // nothing, and at 0.51 s it ends the step but is held back.
    const GateCase cases[] = {
        {0, M::kTouchEnded, 0.19f, {301, 159}, false, 0},
        {0, M::kTouchEnded, 0.3f, {300, 159}, false, 0},
        {0, M::kTouchEnded, 0.3f, {301, 160}, false, 0},
        {0, M::kTouchEnded, 0.21f, {301, 159}, true, 1},
        {0, M::kTouchBegan, 0.3f, {400, 100}, false, 0},
        {0, M::kLeftButton, 0.3f, {}, false, 0},
        {3, M::kRunToward, 0, {159, 159}, true, 4},
        {3, M::kRunToward, 0, {160, 100}, false, 3},
        {3, M::kRunToward, 0, {100, 160}, false, 3},
        {3, M::kTouchEnded, 0, {100, 100}, false, 3},
        {16, M::kTouchBegan, 0.5f, {}, false, 16},
        {16, M::kTouchBegan, 0.51f, {}, false, 17},
        {22, M::kTouchBegan, 0.5f, {}, false, 22},
        {22, M::kTouchBegan, 0.51f, {}, false, 23},
        {29, M::kTouchBegan, 1.0f, {}, false, 29},
        {29, M::kTouchBegan, 1.01f, {}, false, 30},
        {34, M::kTouchBegan, 1.0f, {}, false, 34},
        {34, M::kTouchBegan, 1.01f, {}, false, 35},
        {36, M::kPowerA, 0, {}, true, 37},
        {36, M::kPowerB, 0, {}, true, 37},
        {36, M::kTouchBegan, 5, {}, false, 36},
        {36, M::kTouchMoved, 5, {}, false, 36},
        {36, M::kRunToward, 5, {}, true, 36},
        {36, M::kRightButton, 5, {}, true, 36},
        {25, M::kLeftButton, 1, {}, false, 25},
        {25, M::kTouchBegan, 1, {}, true, 25},
        {25, M::kTouchEnded, 1, {}, true, 25},
        {27, M::kRightButton, 0, {}, true, 27},
        {27, M::kTouchBegan, 0, {}, false, 27},
        {10, M::kTouchMoved, 0, {}, true, 10},
        {10, M::kPowerA, 0, {}, false, 10},
        {39, M::kPowerB, 0, {}, true, 39},
        {41, M::kTouchBegan, 9, {}, false, 41},
    };
    // Opened from the quest menu, so no opening cutscene is posted.
    profile().story.tutorialActive = true;
    TutorialPlace map(1, 1);
    for (const GateCase& c : cases) {
        map.at(c.step, c.time);
        EXPECT_EQ(map.admit(c.input, c.point), c.passes)
            << "step " << c.step << " input " << c.input << " at " << c.time << " s";
        EXPECT_EQ(map.tutorialStep(), c.next) << "step " << c.step << " input " << c.input;
    }
}

// ---- Frame ----

TEST_F(TutorialTest, FrameRunsWhatTheStepAllows) {
    profile().story.tutorialActive = true;
    TutorialPlace map(1, 1);
    std::vector<std::string> log;
    map.useRecorders(&log);
    map.holdScript = true;
    map.runWavesFinished = false;
    for (int step = 0; step < TutorialMap::kSteps; ++step) {
        if (step >= 6 && step <= 8)
            continue;
        map.at(step, 0.1f);
        const float clipBefore = map.pictureTime();
        log.clear();
        map.update(1.0f / 30);
        // The still rows are 16, 22 and 29: nothing in the world may log, but the picture clip
        // still advances.
        const bool still = step == 16 || step == 22 || step == 29;
        // These are the rows built with waveClock(): 0 to 9, 17, 18, 31 to 38 and 41.
        const bool clock =
            step <= 9 || step == 17 || step == 18 || (step >= 31 && step <= 38) || step == 41;
        if (still) {
            EXPECT_TRUE(log.empty()) << "step " << step << ": " << log.front();
            EXPECT_GT(map.pictureTime(), clipBefore) << "step " << step;
            continue;
        }
        EXPECT_EQ(has(log, "waves"), clock) << "step " << step;
        // Heroes run with the frame's own dt in every non-still step except 0, where heroesWaiting
        // holds them.
        EXPECT_EQ(has(log, "heroes " + num(1.0f / 30)), step != 0) << "step " << step;
        EXPECT_TRUE(has(log, "layers")) << "step " << step;
        // There is no slow motion here, so the actors get the same dt twice.
        EXPECT_TRUE(has(log, "actors " + num(1.0f / 30) + " " + num(1.0f / 30)));
        EXPECT_TRUE(has(log, "effects " + num(1.0f / 30) + " " + num(1.0f / 30)));
    }
}

TEST_F(TutorialTest, FrameLeavesOutHintTowerFlagAndCheckpoint) {
    profile().story.tutorialActive = true;
    profile().story.firstCaptain = 1;
    // The frame must leave this value unchanged, which is checked at the end.
    profile().play.level = -7;
    TutorialPlace map(1, 1);
    std::vector<std::string> log;
    map.useRecorders(&log);
    map.at(10);
    // One live enemy keeps step 10's fieldCleared from ending the step during the five frames.
    map.pool->enemies = 1;
    for (int i = 0; i < 5; ++i)
        map.update(1.0f / 30);
    EXPECT_EQ(map.hintState(), 0);
    EXPECT_EQ(profile().play.level, -7);
}

// Each orb waits at the stop line on its own: the others go on rising, an orb that is still
// appearing becomes takeable there, and a taken orb plays its clip and goes.
TEST_F(TutorialTest, EachOrbWaitsAtTheStopLineAndStillBecomesTakeable) {
    profile().story.tutorialActive = true;
    TutorialPlace map(1, 1);
    std::vector<std::string> log;
    map.useRecorders(&log);
    map.holdScript = true;
    map.at(10);
    map.pool->enemies = 1;
    OrbPool& xp = *map.xpOrbs();
    xp.spawn({300, 168}, OrbPool::kXp);  // reaches the line while appearing
    xp.spawn({200, 60}, OrbPool::kXp);   // far below it
    xp.spawn({100, 240}, OrbPool::kXp);  // dropped above the line
    map.healthOrbs()->spawn({300, 169}, OrbPool::kHealth);
    // 20 frames of 1/30 s are about 0.67 s.
    for (int i = 0; i < 20; ++i)
        map.update(1.0f / 30);
    // 168 is under the stop line at 170, so the orb climbs to it and is held there.
    EXPECT_EQ(xp.orb(0).y, 170) << "held at the line";
    EXPECT_EQ(xp.orb(0).state, Orb::kFloating) << "and takeable there";
    EXPECT_GT(xp.orb(1).y, 60 + 50 * 0.6f) << "rising, whatever the first orb does";
    EXPECT_EQ(xp.orb(1).state, Orb::kFloating);
    EXPECT_EQ(xp.orb(2).y, 240) << "an orb above the line does not climb on";
    EXPECT_EQ(xp.orb(2).state, Orb::kFloating);
    EXPECT_EQ(map.healthOrbs()->orb(0).y, 170);
    // Waiting at the line does not run out its ten seconds.
    for (int i = 0; i < 330; ++i)
        map.update(1.0f / 30);
    EXPECT_EQ(xp.orb(0).state, Orb::kFloating);
    EXPECT_EQ(xp.orb(2).state, Orb::kFloating);
    // Taken while another waits, the orb plays its clip and is gone.
    map.heroes->position = {300, 100};
    map.at(13);
    // Within 30 frames (1 s) step 13's 0.5 s wait passes, and its world moment takes the orb and
    // moves on to 14.
    for (int i = 0; i < 30 && map.tutorialStep() == 13; ++i)
        map.update(1.0f / 30);
    EXPECT_EQ(map.tutorialStep(), 14);
    // Another 3 s lets the taken orb's collect clip finish.
    for (int i = 0; i < 90; ++i)
        map.update(1.0f / 30);
    EXPECT_EQ(xp.orb(0).state, Orb::kFree) << "no orb stays drawn after it was taken";
    EXPECT_EQ(xp.orb(2).state, Orb::kFloating);
}

// Steps 14 and 15 last a frame each, so the still step after the XP lesson comes while the
// taken orb plays its collect clip: the clip stands still with the world and runs out after it.
TEST_F(TutorialTest, TheStillStepFollowsTheXpLessonAtOnce) {
    profile().story.tutorialActive = true;
    TutorialPlace map(1, 1);
    std::vector<std::string> log;
    map.useRecorders(&log);
    map.updateStep(1.1f);  // the opening clip has ended
    map.heroes->position = {200, 70};
    // 0.6 s is past step 13's 0.5 s wait, so the orb can be taken on the first frame.
    map.at(13, 0.6f);
    map.xpOrbs()->spawn({200, 90}, OrbPool::kXp);
    std::vector<int> frames;  // the step after each frame
    for (int i = 0; i < 120 && map.tutorialStep() < 16; ++i) {
        map.update(1.0f / 60);
        frames.push_back(map.tutorialStep());
    }
    ASSERT_GE(frames.size(), 3u);
    // Step 14 ends on its next clock moment because the picture clip already ended, and 15 ends on
    // the clock, so each lasts one frame.
    EXPECT_EQ(std::vector<int>(frames.end() - 3, frames.end()), (std::vector<int>{14, 15, 16}));
    // Every earlier frame is still step 13.
    EXPECT_EQ(static_cast<size_t>(std::count(frames.begin(), frames.end(), 13)) + 3, frames.size());
    EXPECT_TRUE(has(log, "xp orbs 1"));
    const Orb& orb = map.xpOrbs()->orb(0);
    ASSERT_EQ(orb.state, Orb::kCollected);
    const float clip = orb.time;
    for (int i = 0; i < 60; ++i)
        map.update(1.0f / 60);
    EXPECT_EQ(orb.state, Orb::kCollected) << "the world stands still";
    EXPECT_EQ(orb.time, clip);
    // Step 16 has had 1 s, past its 0.5 s wait, so the touch moves on to 17 but is not passed on.
    EXPECT_FALSE(map.admit(TutorialMap::kTouchBegan, {}));
    ASSERT_EQ(map.tutorialStep(), 17);
    for (int i = 0; i < 60; ++i)
        map.update(1.0f / 60);
    // In step 17 the world runs again and the collect clip finishes.
    EXPECT_EQ(orb.state, Orb::kFree);
}

struct OrbCase {
    int step;
    bool xpOrb;
    int frames;         // of 1/30 s
    const char* taken;  // the hero manager's note, "" none
    int next;
};

TEST_F(TutorialTest, OrbsAreTakenInTheirLessonsAndAfter) {
    // 10 frames of 1/30 s are 0.33 s, under step 13's 0.5 s wait, while 25 frames are 0.83 s. In
    // step 19 a health orb stays, because health orbs are only taken past step 25. In step 27 it
    // is taken by takeOrbsOfPastLessons.
    const OrbCase cases[] = {
        {13, true, 10, "", 13},                // not before 0.5 s
        {13, true, 25, "xp orbs 1", 14},       // the XP lesson
        {13, false, 25, "", 13},               // no health orb there
        {25, false, 25, "health orbs 1", 26},  // the health lesson
        {25, true, 25, "", 25},                // no XP orb there
        {10, true, 25, "", 10},                // no orb elsewhere
        {19, false, 25, "", 19},
        // Once a lesson is over its orbs are taken as on any map, none left hanging.
        {27, false, 25, "health orbs 1", 27},
        {14, true, 25, "xp orbs 1", 14},
        {39, true, 25, "xp orbs 1", 39},
    };
    profile().story.tutorialActive = true;
    for (const OrbCase& c : cases) {
        TutorialPlace map(1, 1);
        std::vector<std::string> log;
        map.useRecorders(&log);
        map.holdScript = true;
        // One enemy keeps fight steps 10, 19 and 39 from ending.
        map.pool->enemies = 1;
        map.heroes->position = {200, 70};
        map.at(c.step);
        if (c.xpOrb)
            map.xpOrbs()->spawn({200, 90}, OrbPool::kXp);
        else
            map.healthOrbs()->spawn({200, 90}, OrbPool::kHealth);
        // The loop stops once the step changes, so a lesson that ends does not run on into the
        // next row.
        for (int i = 0; i < c.frames && map.tutorialStep() == c.step; ++i)
            map.update(1.0f / 30);
        const bool tookXp = has(log, "xp orbs 1"), tookHealth = has(log, "health orbs 1");
        EXPECT_EQ(tookXp, std::string(c.taken) == "xp orbs 1") << "step " << c.step;
        EXPECT_EQ(tookHealth, std::string(c.taken) == "health orbs 1") << "step " << c.step;
        EXPECT_EQ(map.tutorialStep(), c.next) << "step " << c.step;
    }
}

// ---- Drawing ----

TEST_F(TutorialTest, DarkeningIsDeeperInEveryMode) {
    // Modes 0 and 5 give the same alpha, since dimAlpha ignores the mode.
    for (int mode : {0, 5}) {
        profile().play.gameMode = static_cast<GameMode>(mode);
        profile().story.tutorialActive = true;
        TutorialPlace map(1, 1);
        map.dimLevel_ = 0.5f;
        map.draw({0, 0}, Rect<float>(0, 0, 480, 320), Transform());
        EXPECT_EQ(map.dimQuad_->color.a, 77) << "mode " << mode;  // 0.5 x 155, truncated
    }
}

TEST_F(TutorialTest, PointersAndClipAreDrawnWhereTheStepSays) {
    profile().story.tutorialActive = true;
    TutorialPlace map(1, 1);
    std::vector<std::string> log;
    map.useRecorders(&log);
    // An enemy at (200, 70) with offset (-30, 5) puts the pointer at (170, 115), 40 above the
    // enemy.
    map.pool->enemy = {200, 70};
    const Vec2<float> offset(-30, 5);
    const auto drawn = [&](int step) {
        map.at(step);
        map.draws.clear();
        map.draw(offset, Rect<float>(0, 0, 480, 320), Transform());
        std::vector<std::string> out;
        for (const auto& d : map.draws)
            out.push_back(d.node + " " + num(d.at.x) + "," + num(d.at.y) + " " + num(d.rotation));
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(drawn(10), (V{"enemy pointer 170,115 25", "picture 240,160 0"}));
    EXPECT_EQ(drawn(19),
              (V{"enemy pointer 170,115 25", "enemy pointer 170,115 155", "picture 240,160 0"}));
    EXPECT_EQ(drawn(11), (V{"picture 240,160 0"}));

    // The orb pointer follows the first orb of the lesson's kind; the step after keeps its
    // place whatever the orbs do.
    map.xpOrbs()->spawn({150, 100}, OrbPool::kXp);
    map.healthOrbs()->spawn({60, 120}, OrbPool::kHealth);
    // An XP orb at (150, 100) plus the offset and the 85 rise gives (120, 190).
    EXPECT_EQ(drawn(13), (V{"picture 240,160 0", "orb pointer 120,190 0"}));
    // Step 26 keeps the position from the last draw, step 13's, even though step 26 belongs to the
    // health lesson.
    EXPECT_EQ(drawn(26), (V{"picture 240,160 0", "orb pointer 120,190 0"}));
    EXPECT_EQ(drawn(25), (V{"picture 240,160 0", "orb pointer 30,210 0"}));
    // Step 14 likewise keeps the health orb's place, which was drawn last in step 25.
    EXPECT_EQ(drawn(14), (V{"picture 240,160 0", "orb pointer 30,210 0"}));
    EXPECT_EQ(drawn(27), (V{"picture 240,160 0"}));
    // Step 27 has no orb pointer, so the position was reset to the sentinel.
    EXPECT_EQ(map.orbPointerPosition().y, -100000);
}

// ---- Script ----

struct EntryCase {
    int step;
    const char* notes;
};

TEST_F(TutorialTest, EachStepMakesItsEntryAction) {
    // Steps 6 to 8 are left out. Rows with no clip note nothing, and step 33's chapter post is not
    // a note.
    const EntryCase cases[] = {
        {0, "picture 9"},
        {1, "picture 10"},
        {2, "clear picture"},
        {3, "picture 11"},
        {4, "picture 12"},
        {5, "clear picture"},
        {9, ""},
        {10, "picture 15"},
        {11, "picture 16"},
        {12, ""},
        {13, "pointer 17"},
        {14, "pointer 18"},
        {15, "clear picture, clear pointer"},
        {16, "picture 21"},
        {17, "picture 22"},
        {18, "clear picture, picture 23, clear pointer"},
        {19, ""},
        {20, "picture 24"},
        {21, "clear picture"},
        {22, "picture 25"},
        {23, "picture 26"},
        {24, "clear picture"},
        {25, "pointer 27"},
        {26, "pointer 28"},
        {27, "clear picture, clear pointer"},
        {28, ""},
        {29, "picture 31"},
        {30, "picture 32"},
        {31, "clear picture"},
        {32, ""},
        {33, ""},
        {34, "picture 33"},
        {35, "picture 34"},
        {36, "picture 35"},
        {37, "picture 36"},
        {38, "clear picture"},
        {39, "picture 39"},
        {40, "picture 40"},
        {41, "clear picture"},
    };
    profile().story.tutorialActive = true;
    TutorialPlace map(1, 1);
    for (const EntryCase& c : cases) {
        map.notes.clear();
        map.setStep(c.step);
        std::string joined;
        for (const std::string& n : map.notes)
            joined += (joined.empty() ? "" : ", ") + n;
        EXPECT_EQ(joined, c.notes) << "step " << c.step;
        EXPECT_EQ(map.stepTime(), 0);
    }
}

TEST_F(TutorialTest, StepThirtyThreePostsTheChapterPicture) {
    profile().story.tutorialActive = true;
    TutorialPlace map(1, 1);
    posted();
    // Step 33 is the only row with an entry action, and that action posts chapter picture 2.
    map.setStep(33);
    EXPECT_TRUE(has(posted(), "ChapterPicture 2"));
}

struct EndCase {
    int step;
    // The world the test sets: enemies, hero unavailable; then frames of dt.
    int enemies;
    bool unavailable;
    // These frames are passed to updateStep in turn. Only clock moments are offered, so world and
    // action endings cannot fire.
    std::vector<float> dts;
    int next;
};

TEST_F(TutorialTest, EachStepEndsWhenItsConditionHolds) {
    // Step 2 waits 1 s, so 1.0 stays and 1.01 ends it. Step 5 at 0.51 s jumps to 9 and finishes
    // the waves once. Step 13 never ends here because xpOrbTaken looks only at world moments, and
    // step 41 has no ending.
    const EndCase cases[] = {
        {1, 0, false, {0.5f}, 1},    {1, 0, false, {0.5f, 0.6f}, 2}, {2, 0, false, {1.0f}, 2},
        {2, 0, false, {1.01f}, 3},   {4, 0, false, {1.1f}, 5},       {5, 0, false, {0.5f}, 5},
        {5, 0, false, {0.51f}, 9},   {9, 0, true, {1}, 9},           {9, 0, false, {0}, 10},
        {10, 1, false, {5}, 10},     {10, 0, false, {0}, 11},        {12, 0, false, {0.2f}, 12},
        {12, 0, false, {0.21f}, 13}, {13, 0, false, {20}, 13},       {14, 0, false, {0}, 15},
        {15, 0, false, {0}, 16},     {16, 0, false, {20}, 16},       {18, 0, false, {20}, 18},
        {18, 1, false, {0}, 19},     {19, 1, false, {20}, 19},       {19, 0, false, {0}, 20},
        {21, 0, false, {0}, 22},     {24, 0, false, {0}, 25},        {25, 0, false, {20}, 25},
        {26, 0, false, {0}, 27},     {27, 0, false, {0}, 28},        {28, 0, false, {1.01f}, 29},
        {29, 0, false, {20}, 29},    {31, 0, false, {20}, 31},       {31, 0, true, {0}, 32},
        {32, 0, true, {20}, 32},     {32, 0, false, {0}, 33},        {33, 0, false, {0}, 34},
        {34, 0, false, {20}, 34},    {36, 0, false, {20}, 36},       {38, 0, false, {1.01f}, 39},
        {39, 1, false, {20}, 39},    {39, 0, false, {0}, 40},        {40, 0, false, {1.1f}, 41},
        {41, 0, false, {100}, 41},
    };
    profile().story.tutorialActive = true;
    for (const EndCase& c : cases) {
        TutorialPlace map(1, 1);
        std::vector<std::string> log;
        map.useRecorders(&log);
        map.runWavesFinished = false;
        map.pool->enemies = c.enemies;
        map.heroes->unavailable = c.unavailable;
        map.updateStep(1.1f);  // the opening clip has ended
        map.at(c.step);
        for (float dt : c.dts)
            map.updateStep(dt);
        EXPECT_EQ(map.tutorialStep(), c.next)
            << "step " << c.step << " after " << ::testing::PrintToString(c.dts);
        // The waves are finished only by step 5's ending, and exactly once.
        EXPECT_EQ(map.wavesFinished, c.step == 5 && c.next == 9 ? 1 : 0) << "step " << c.step;
    }
}

TEST_F(TutorialTest, ClipDoneReadsThePictureNode) {
    profile().story.tutorialActive = true;
    TutorialPlace map(1, 1);
    map.at(13);  // the opening clip still plays on the picture node
    // Step 14 queues its clip on the orb pointer, so its end waits on the picture node's clip
    // instead.
    map.setStep(14);
    map.updateStep(0);
    EXPECT_EQ(map.tutorialStep(), 14);
    map.updateStep(1.1f);
    EXPECT_EQ(map.tutorialStep(), 15);
}

TEST_F(TutorialTest, AMissingClipEndsAtOnce) {
    // Pack 109 without entries: every clip is missing.
    bundle.writeFile("109", "mp", {});
    profile().story.tutorialActive = true;
    TutorialPlace map(1, 1);
    map.at(11);
    // With nothing queued, the picture node counts as done, so step 11 ends on a zero-length
    // frame.
    map.updateStep(0);
    EXPECT_EQ(map.tutorialStep(), 12);
}

}  // namespace
}  // namespace vosk::test
