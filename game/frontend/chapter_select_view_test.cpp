/*
 * Tests the chapter select and chapter picture screens on a fixture that writes a small story
 * table, a pack of long sounds and the built card packs, so the sound manager's player count can
 * count clicks. Touch scripts and button handlers are value-parameterised tables. Each script step
 * is fed into the view's touch methods or into whole frames, and the selection and click count are
 * checked at the end. Other tests strip one key from a built layout or card pack and check that
 * the screens still open and log a warning. A second block checks the build's own data on each
 * display type.
 */
#include "game/frontend/chapter_select_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/sprite_colour_override.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/image_value.h"
#include "engine/scene/manager.h"
#include "engine/scene/node_content.h"
#include "engine/scene/scalar_value.h"
#include "engine/scene/sprite_drawable.h"
#include "engine/sound/manager.h"
#include "game/frontend/chapter_picture_view.h"
#include "game/frontend/front_end_test_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/sound_test_support.h"

namespace vosk::test {
namespace {

using Stack = std::vector<std::string>;

// One frame at 60 a second. Waits and rest() advance the view in these steps, so a slide of three
// widths a second moves 1440 / 60 = 24 units per frame on the 480-wide view.
constexpr float kFrame = 1.0f / 60;

// The story table of these tests: three tutorial levels, the bamboo forest from 3, the
// village from 8, the port from 12; no ship, stairway or sakura.
void smallStory(GameApp& app) {
    // Slot 0 is the story. The cases below rely on this layout: group 1 starts at entry 3, group 2
    // at 8 and group 3 at 12, and no entry has any other group above 0.
    ArenaTable& story = app.tables().arenaTables[0];
    // Only the first 14 entries are read. Tests change this count to empty the table without
    // touching the groups.
    story.entryCount = 14;
    for (int i = 0; i < story.entryCount; ++i)
        story.entries[i].group = i < 3 ? 0 : i < 8 ? 1 : i < 12 ? 2 : 3;
}

// The chapter screens over the front end's screens, each sound long enough to be counted
// while a test runs: every sound played is one more player held.
class ChapterTest : public MenuFlowTest {
  public:
    ChapterTest() {
        tools::PackWriter sounds;
        for (int i = 0; i < 8; ++i)
            sounds.addFile("wav", snd::test::makeWave(1, 8000, 80000));
        // Pack 121 holds the eight sounds. Being long, each one played keeps its player alive
        // until stopAllSounds, which lets sounds() count clicks.
        bundle.writePack("121", sounds);
        // The built card compositions of folder 2, for both display types, so every card has its
        // real sprite.
        copyBuiltPack("2");
        copyBuiltPack("2@2x");
        smallStory(*app);
        // At highest level 4, chapter 0 (first level 3) is open and chapters 1 and 2 (first levels
        // 8 and 12) are locked. The three chapters with no entries start at 0 and are open.
        profile().story.activeLevelMax = 4;
    }

    // Each sound still playing holds one player, so this is the number of sounds started since the
    // last stopAllSounds.
    int sounds() { return app->soundManager().playerCount(); }
    GameApp& game() { return *app; }
    ViewStack& stackOfViews() { return views(); }

    // Opening may play sounds of its own. Stopping them here makes each script's click count start
    // at zero.
    ChapterSelectView* openSelect() {
        auto* select = open<ChapterSelectView>();
        app->stopAllSounds();
        return select;
    }
    // Lets the cards come to rest.
    void rest(ChapterSelectView* select) {
        // 120 frames are two seconds of updates, which the tests take as long enough for a slide
        // to finish.
        for (int i = 0; i < 120; ++i)
            select->update(kFrame, true);
    }
    // PLAY counts as shown only when the button is visible and enabled and its kept caption is
    // visible too.
    static bool playShown(ChapterSelectView* select) {
        return select->playButton()->visible() && select->playButton()->enabled() &&
               select->playLabel()->visible;
    }
    // Returns the chapter whose number centre equals p exactly, or -1. The exact match checks that
    // the layout puts the numbers where numberX says.
    static int numberAt(ChapterSelectView* select, Vec2<float> p) {
        for (int i = 0; i < ChapterSelectView::kChapters; ++i) {
            if (select->numberCentre(i) == p)
                return i;
        }
        return -1;
    }
};

TEST_F(ChapterTest, FirstLevelOfAGroupIsItsFirstEntryOrZero) {
    struct Case {
        int entries, slot, group, first;
    } cases[] = {
        {14, 0, 1, 3},  {14, 0, 2, 8},
        {14, 0, 3, 12}, {14, 0, 0, 0},                       // first matching
        {14, 0, 4, 0},  {14, 0, 8, 0},                       // missing group
        {0, 0, 1, 0},                                        // empty table
        {14, -1, 1, 0}, {14, GameTables::kModeSlots, 1, 0},  // no table
    };
    // For example, group 2 gives 8 because entries 3 to 7 are group 1 and entry 8 is the first of
    // group 2. Slots -1 and kModeSlots lie just outside the slot range and give 0.
    for (const Case& c : cases) {
        // Only the count changes between cases. The groups written by smallStory stay, so an empty
        // table means a count of 0.
        app->tables().arenaTables[0].entryCount = c.entries;
        EXPECT_EQ(ChapterSelectView::firstLevelOfGroup(*app, c.slot, c.group), c.first)
            << c.entries << " " << c.slot << " " << c.group;
    }
}

TEST_F(ChapterTest, ChaptersUnlockByTheRunsHighestLevelAndShowTheirCards) {
    struct Case {
        int levelMax;
        bool unlocked[ChapterSelectView::kChapters];
    } cases[] = {
        {-1, {false, false, false, false, false, false}},
        // The village's first level; the ship, stairway and sakura are missing and start at 0.
        {8, {true, true, false, true, true, true}},
        {7, {true, false, false, true, true, true}},
        {100000, {true, true, true, true, true, true}},
    };
    // A chapter unlocks when its first level is at most the highest level. At 7 the village (8)
    // stays locked while the forest (3) opens. At -1 even the chapters without entries, whose
    // first level is 0, are locked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelMax);
        profile().story.activeLevelMax = c.levelMax;
        profile().play.gameMode = GameMode::Quest;
        auto* select = openSelect();
        // Opening the select clears the game mode, so the Quest set just before must read None.
        EXPECT_EQ(profile().play.gameMode, GameMode::None);
        for (int i = 0; i < ChapterSelectView::kChapters; ++i) {
            EXPECT_EQ(select->unlocked(i), c.unlocked[i]) << i;
            // Each card is its look's composition, made afresh.
            const ChapterSelectView::Chapter& chapter = ChapterSelectView::kChapterTable[i];
            // The folder 2 composition the lock should pick: the unlocked card or the locked one.
            const res::Id look(2, c.unlocked[i] ? chapter.unlockedCard : chapter.lockedCard);
            ASSERT_NE(select->card(i), nullptr);
            ASSERT_EQ(select->card(i)->childCount(), 1);
            const Node& picture = select->card(i)->children().front();
            const auto* shown = dynamic_cast<const SpriteDrawable*>(picture.drawable.get());
            ASSERT_NE(shown, nullptr);
            // The shown sprite is compared by image id with the composition's first element, so a
            // card made from the other look fails.
            const std::shared_ptr<Composition> card = getComposition(look);
            ASSERT_NE(card, nullptr);
            const auto* element = dynamic_cast<const ImageValue*>(card->elements[0].get());
            ASSERT_NE(element, nullptr);
            EXPECT_EQ(shown->image().id, element->image.id) << i;
        }
        // PLAY shows at opening whatever chapter 0 is.
        EXPECT_TRUE(playShown(select));
        // Each case opens its own select. Resetting the stack keeps the next case from reading the
        // previous view.
        resetViews(views());
    }
}

// One step of a touch script: a touch phase for finger `id` at (x, y) in the view, or time.
struct Step {
    // Wait keeps its duration in seconds in x. y and id stay 0.
    enum Kind { Began, Moved, Ended, Cancelled, Wait } kind;
    float x = 0, y = 0;
    int id = 0;
};
Step began(float x, float y, int id = 0) {
    return {Step::Began, x, y, id};
}
Step moved(float x, float y, int id = 0) {
    return {Step::Moved, x, y, id};
}
Step ended(float x, float y, int id = 0) {
    return {Step::Ended, x, y, id};
}
Step cancelled(float x, float y, int id = 0) {
    return {Step::Cancelled, x, y, id};
}
Step wait(float seconds) {
    // The seconds land in x by aggregate order, after kind.
    return {Step::Wait, seconds};
}

// selected is the chapter expected at the end of the script. clicks is the number of sounds
// played, one per change of selection in these cases.
struct TouchCase {
    const char* name;
    std::vector<Step> steps;
    int selected;
    int clicks;
};
// Gives gtest the case name to print instead of the struct's raw bytes.
void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.name;
}

// Numbers sit at (90 + 60 i, 86) of the 480 x 320 view: number i + 1 is chapter i's.
float numberX(int chapter) {
    // Number 1 is at 90 and number 6 at 390, 60 apart. A tap closer than kTapRadius (50) to one
    // centre is therefore more than 10 from its neighbour.
    return 90.0f + 60.0f * chapter;
}
constexpr float kNumbersY = 86;
constexpr float kAbove = 200;  // a height with no number

// Replays each TouchCase on a freshly opened select.
class ChapterTouchTest : public ChapterTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(ChapterTouchTest, SwipesAndTapsSelectAsTheScriptSays) {
    const TouchCase& c = GetParam();
    auto* select = openSelect();
    // Guards the script geometry: if the layout moved the numbers, every tap below would miss.
    for (int i = 0; i < ChapterSelectView::kChapters; ++i)
        ASSERT_EQ(numberAt(select, Vec2<float>(numberX(i), kNumbersY)), i);
    for (const Step& s : c.steps) {
        switch (s.kind) {
            case Step::Began:
                select->touchBegan(s.id, s.x, s.y);
                break;
            case Step::Moved:
                select->touchMoved(s.id, s.x, s.y);
                break;
            case Step::Ended:
                select->touchEnded(s.id, s.x, s.y);
                break;
            case Step::Cancelled:
                select->touchCancelled(s.id, s.x, s.y);
                break;
            case Step::Wait:
                // Runs whole frames until the wait is used up. The small epsilon keeps the float
                // sum of kFrame from adding an extra frame, so wait(1) is 60 updates.
                for (float t = 0; t < s.x - 1e-4f; t += kFrame)
                    select->update(kFrame, true);
                break;
        }
    }
    EXPECT_EQ(select->selected(), c.selected);
    EXPECT_EQ(sounds(), c.clicks);
}

// Swipe51Left moves from 300 to 249, which is 51 units inside the 2.5 s window and past
// kSwipeLength; exactly 50 is not enough. LateSwipeEndsAsATap moves only after 3 s, so no swipe
// fires, and its end on number 4's centre taps chapter 3. SwipeEndingOnANumber first swipes to
// chapter 1 and then its end taps number 4, giving two clicks. TapAnotherNumber ends 20 right and
// 20 below number 2, about 28 away, inside the radius.
const TouchCase kTouchCases[] = {
    {"Swipe51Left", {began(300, kAbove), wait(1), moved(249, kAbove), ended(249, kAbove)}, 1, 1},
    {"Swipe50LeftIsNone", {began(300, kAbove), moved(250, kAbove), ended(250, kAbove)}, 0, 0},
    {"LateSwipeEndsAsATap",
     {began(numberX(3) + 61, kNumbersY), wait(3), moved(numberX(3), kNumbersY),
      ended(numberX(3), kNumbersY)},
     3,
     1},
    {"SwipeRightAtTheFirstChapter",
     {began(200, kAbove), moved(260, kAbove), ended(260, kAbove)},
     0,
     0},
    {"SwipeLeftAtTheLastChapter",
     {began(numberX(5), kNumbersY), ended(numberX(5), kNumbersY), wait(2), began(300, kAbove),
      moved(240, kAbove), ended(240, kAbove)},
     5,
     1},
    {"SwipeEndingOnANumber",
     {began(numberX(3) + 60, kNumbersY), moved(numberX(3), kNumbersY),
      ended(numberX(3), kNumbersY)},
     3,
     2},
    {"TapTheSelectedNumber", {began(numberX(0), kNumbersY), ended(numberX(0), kNumbersY)}, 0, 0},
    {"TapAnotherNumber",
     {began(numberX(1) + 20, kNumbersY), ended(numberX(1) + 20, kNumbersY + 20)},
     1,
     1},
    {"TapNearNoNumber", {began(470, 310), ended(470, 310)}, 0, 0},
    {"SecondFingerIgnored",
     {began(numberX(2), kNumbersY + 10), began(300, kAbove, 1), moved(200, kAbove, 1),
      ended(200, kAbove, 1), ended(numberX(2), kNumbersY)},
     2,
     1},
    {"MovesOutsideIgnoredEndHandled",
     {began(300, kAbove), moved(5000, kAbove), moved(300, -1), ended(230, kAbove)},
     1,
     1},
    {"CancelledSwipes", {began(300, kAbove), cancelled(249, kAbove)}, 1, 1},
    {"CancelledIsNeverATap",
     {began(numberX(4), kNumbersY), cancelled(numberX(4), kNumbersY)},
     0,
     0},
    {"SlidingTurnsSwipesOffNotTaps",
     {began(numberX(5), kNumbersY), ended(numberX(5), kNumbersY), wait(kFrame), began(300, kAbove),
      wait(kFrame), moved(240, kAbove), ended(numberX(1), kNumbersY)},
     1,
     2},
};

// In SecondFingerIgnored only finger 0, the first one down, is tracked, so finger 1's swipe does
// nothing. In MovesOutsideIgnoredEndHandled the moves to x 5000 and y -1 are dropped, and the end
// at 230, 70 left of the start, swipes. In SlidingTurnsSwipesOffNotTaps the cards are still
// sliding a frame after the tap on number 6, so the 60-unit swipe is ignored while the end on
// number 2 still taps.
INSTANTIATE_TEST_SUITE_P(Scripts, ChapterTouchTest, ::testing::ValuesIn(kTouchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChapterTest, CardsSlideAtThreeWidthsASecondAndPlayFollowsTheLock) {
    profile().story.activeLevelMax = 7;  // the village (chapter 1) is locked
    auto* select = openSelect();
    const float width = GameApp::screenRect().size.x;
    // Three view widths a second: 1440 units on the 480-wide view, or 24 per frame.
    EXPECT_EQ(select->slideSpeed(), 3 * width);
    const Vec2<float> step = select->slideStep();
    ASSERT_GT(step.x, 0);
    // Tapping number 2 selects the locked village, so every card's target moves one spacing left.
    select->touchBegan(0, numberX(1), kNumbersY);
    select->touchEnded(0, numberX(1), kNumbersY);
    select->update(kFrame, true);
    // Every card moved one frame's way toward its new place; the numbers show the choice.
    for (int i = 0; i < ChapterSelectView::kChapters; ++i) {
        // Each card starts at 240 plus i spacings, with chapter 0 centred, and has moved 24 units
        // left after one frame.
        EXPECT_NEAR(select->cardPosition(i).x, 240 + (i - 0) * step.x - 3 * width * kFrame, 1e-3)
            << i;
        EXPECT_EQ(select->card(i)->x, select->cardPosition(i).x);
        // Only the selected number is at full scale; the others are halved.
        EXPECT_EQ(select->numberNode(i)->scaleX, i == 1 ? 1.0f : 0.5f);
        EXPECT_EQ(select->numberNode(i)->scaleY, i == 1 ? 1.0f : 0.5f);
    }
    EXPECT_TRUE(playShown(select)) << "PLAY changes only once the card rests";
    rest(select);
    // A rested selection sits at the centre (240, 160) of the 480 x 320 view.
    EXPECT_EQ(select->cardPosition(1), Vec2<float>(240, 160));
    // Once the card rests on a locked chapter, the button, its enabled state and its caption are
    // all off together.
    EXPECT_FALSE(select->playButton()->visible());
    EXPECT_FALSE(select->playButton()->enabled());
    EXPECT_FALSE(select->playLabel()->visible);
    select->touchBegan(0, numberX(0), kNumbersY);
    select->touchEnded(0, numberX(0), kNumbersY);
    rest(select);
    EXPECT_TRUE(playShown(select));
}

TEST_F(ChapterTest, ACardThatLandsExactlyOnItsPlaceRefreshesPlay) {
    // One frame's step is exactly the card spacing: the card lands on its target with a
    // remaining distance of 0, and PLAY follows the new chapter's lock at once.
    struct Case {
        int levelMax, from, to;
        bool shown;
    } cases[] = {
        {8, 2, 1, true},   // from the locked port to the open village
        {7, 0, 1, false},  // from the open forest to the locked village
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        profile().story.activeLevelMax = c.levelMax;
        // Cards 180 apart: at 1440 units a second an eighth of a second is exactly one
        // spacing, in floating point too.
        const std::shared_ptr<Composition> layout = getComposition(ChapterSelectView::kLayout);
        ASSERT_NE(layout, nullptr);
        // Element 8 carries the card spacing. It is changed in the cached layout before opening,
        // and held by `layout` so the cache keeps the change, which makes the view read 180 as
        // asserted below.
        static_cast<TransformValue&>(*layout->elements[8]).scaleX = 150;
        auto* select = openSelect();
        select->touchBegan(0, numberX(c.from), kNumbersY);
        select->touchEnded(0, numberX(c.from), kNumbersY);
        rest(select);
        // Before the jump, PLAY shows the opposite of what the target chapter should give, so the
        // check after the update proves that it changed.
        EXPECT_EQ(playShown(select), !c.shown);
        const float spacing = select->slideStep().x, speed = select->slideSpeed();
        ASSERT_EQ(spacing, 180);
        const float dt = 0.125f;
        ASSERT_EQ(dt * speed, spacing);
        select->touchBegan(0, numberX(c.to), kNumbersY);
        select->touchEnded(0, numberX(c.to), kNumbersY);
        // One update of 0.125 s covers exactly 180 units. The card reaches its target with nothing
        // left to go, and PLAY must refresh in this same frame.
        select->update(dt, true);
        EXPECT_EQ(select->cardPosition(c.to), Vec2<float>(240, 160));
        EXPECT_EQ(playShown(select), c.shown);
        EXPECT_EQ(select->playButton()->visible(), c.shown);
        resetViews(views());
    }
}

TEST_F(ChapterTest, HighDisplaysSlideTwiceAsFastAndSpreadTheNumbers) {
    useDisplay(1);
    auto* select = openSelect();
    // Display 1 doubles the speed to six widths a second and spreads numbers 1 and 6 to node x
    // values of -300 and 300.
    EXPECT_EQ(select->slideSpeed(), 6 * GameApp::screenRect().size.x);
    EXPECT_EQ(select->numberNode(0)->x, -300);
    EXPECT_EQ(select->numberNode(5)->x, 300);
}

// act works on the settled select, after is the expected stack with its top first, and check reads
// the profile afterwards.
struct HandlerCase {
    const char* name;
    int levelMax;
    int chapter;
    std::function<void(ChapterTest&, ChapterSelectView*)> act;
    Stack after;
    std::function<void(const Profile&)> check;
};
void PrintTo(const HandlerCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs each HandlerCase from the quest menu through the select's buttons.
class ChapterHandlerTest : public ChapterTest, public ::testing::WithParamInterface<HandlerCase> {};

// Keys of the confirm dialog's YES and NO buttons, as the cases press them.
constexpr int kYes = 3, kNo = 5;

TEST_P(ChapterHandlerTest, ButtonsChangeTheStackAndTheStory) {
    const HandlerCase& c = GetParam();
    profile().story.activeLevelMax = c.levelMax;
    // Each value differs from what PLAY or YES should write, so every check below can see its
    // field being set.
    profile().story.activeDifficulty = 2;
    profile().play.difficulty = 0;
    profile().achievements.zombieKilledInQuestModeNumber = 77;
    profile().story.chapterStartXp = 5;
    profile().story.chapterTime = 40;
    profile().story.tutorialActive = true;
    profile().story.tutorialStep = 12;
    profile().story.checkpointHealth = 30;
    profile().story.checkpointPowerLevel = 20;
    app->postQuestMenu();
    settle();
    // below(0) is the stack top. After the quest menu settles, QuestMenuView is one under it, and
    // its key 2 puts the select on top.
    press(dynamic_cast<QuestMenuView*>(below(1)), 2);
    auto* select = dynamic_cast<ChapterSelectView*>(below(0));
    ASSERT_NE(select, nullptr);
    select->touchBegan(0, numberX(c.chapter), kNumbersY);
    select->touchEnded(0, numberX(c.chapter), kNumbersY);
    rest(select);
    // Clears the selection's click so that act counts only its own sounds.
    app->stopAllSounds();
    c.act(*this, select);
    EXPECT_EQ(stack(), c.after);
    c.check(profile());
}

// Builds an expected stack, top first, ending with the select and the two views it opened over.
Stack onSelect(std::initializer_list<const char*> top) {
    Stack s(top.begin(), top.end());
    for (const char* below : {"ChapterSelectView", "ExtrasPanelView", "QuestMenuView"})
        s.push_back(below);
    return s;
}

// The case's level is the highest reached and its chapter is tapped first. For example, at 8
// chapter 1 (the village) is open with first level 8, and at 7 it is locked.
const HandlerCase kHandlers[] = {
    {"PlayLockedDoesNothing", 7, 1,
     [](ChapterTest& t, ChapterSelectView* s) {
         // PLAY is hidden: its handler is run as a press would post it.
         t.game().post(
             App::Call(new BoundMemberFunctor<ChapterSelectView>(&ChapterSelectView::onPlay, s)));
         t.settle();
         EXPECT_EQ(t.sounds(), 0);
     },
     onSelect({}),
     [](const Profile& p) {
         // A refused PLAY leaves the story as it was.
         EXPECT_EQ(p.story.chapterStartXp, 5);
         EXPECT_EQ(p.play.gameMode, GameMode::None);
     }},
    {"PlayAsks", 8, 1,
     [](ChapterTest& t, ChapterSelectView* s) {
         t.press(s, 13);
         auto* dialog = dynamic_cast<ChapterConfirmDialog*>(t.below(0));
         ASSERT_NE(dialog, nullptr);
         EXPECT_EQ(dialog->levelNumber(), 8);
         EXPECT_EQ(t.sounds(), 1);
     },
     onSelect({"ChapterConfirmDialog"}),
     [](const Profile& p) {
         // Asking already records the chapter start: the quest-mode kill count becomes the
         // starting XP and the chapter time goes back to 0.
         EXPECT_EQ(p.story.chapterStartXp, 77);
         EXPECT_EQ(p.story.chapterTime, 0);
         EXPECT_EQ(p.play.gameMode, GameMode::None);
     }},
    {"YesStartsTheChapter",
     8,
     1,
     [](ChapterTest& t, ChapterSelectView* s) {
         t.press(s, 13);
         // YES on the dialog posts the game screen for level 8 in place of every front-end view.
         t.press(dynamic_cast<FrontEndView*>(t.below(0)), kYes);
         const auto started = t.screensMade().of(ScreenKind::Game);
         ASSERT_EQ(started.size(), 1u);
         EXPECT_EQ(started[0].level, 8);
     },
     {"GameView"},
     [](const Profile& p) {
         // YES sets Quest mode at the story's difficulty (2, not the play's 0), ends the tutorial,
         // sets checkpoint health to 0 and its power level to 100, and fills the powers.
         EXPECT_EQ(p.play.gameMode, GameMode::Quest);
         EXPECT_EQ(p.play.difficulty, 2);
         EXPECT_EQ(p.story.tutorialStep, -1);
         EXPECT_FALSE(p.story.tutorialActive);
         EXPECT_EQ(p.story.checkpointHealth, 0);
         EXPECT_EQ(p.story.checkpointPowerLevel, 100);
         EXPECT_EQ(p.powers.charge[0][0], p.powers.chargeMax[0][0]);
     }},
    {"MissingGroupStartsAtZero", 0, 5,
     [](ChapterTest& t, ChapterSelectView* s) {
         // Chapter 5 has no story entries. At highest level 0 its first level, 0, has been
         // reached, so it is open and PLAY asks for level 0.
         t.press(s, 13);
         EXPECT_EQ(dynamic_cast<ChapterConfirmDialog*>(t.below(0))->levelNumber(), 0);
     },
     onSelect({"ChapterConfirmDialog"}), [](const Profile&) {}},
    {"NoReturnsToTheSameSelection", 8, 1,
     [](ChapterTest& t, ChapterSelectView* s) {
         t.press(s, 13);
         t.press(dynamic_cast<FrontEndView*>(t.below(0)), kNo);
         // NO pops only the dialog. The select keeps chapter 1, resting in the centre.
         ASSERT_EQ(t.below(0), s);
         EXPECT_EQ(s->selected(), 1);
         EXPECT_EQ(s->cardPosition(1), Vec2<float>(240, 160));
     },
     onSelect({}), [](const Profile& p) { EXPECT_EQ(p.play.gameMode, GameMode::None); }},
    {"DojoOverTheSelect", 8, 2,
     [](ChapterTest& t, ChapterSelectView* s) {
         // Key 9 is DOJO: the upgrade screen is made with the select as its opener.
         t.press(s, 9);
         const auto dojo = t.screensMade().of(ScreenKind::Upgrade);
         ASSERT_EQ(dojo.size(), 1u);
         EXPECT_EQ(dojo[0].opener, s);
         EXPECT_EQ(dojo[0].upgradeOpener, UpgradeOpener::Menu);
         EXPECT_GE(t.sounds(), 1);
         // The DOJO's own way back pops it and its panel: the selection is as it was.
         while (t.below(0) && t.below(0) != s)
             t.stackOfViews().pop();
         // Popping back down to the select finds it still holding chapter 2.
         ASSERT_EQ(t.below(0), s);
         EXPECT_EQ(s->selected(), 2);
     },
     onSelect({}), [](const Profile& p) { EXPECT_EQ(p.play.gameMode, GameMode::None); }},
    {"BackToTheQuestMenu",
     8,
     1,
     [](ChapterTest& t, ChapterSelectView* s) { t.press(s, 11); },
     {"ExtrasPanelView", "QuestMenuView"},
     [](const Profile& p) { EXPECT_EQ(p.play.gameMode, GameMode::None); }},
};

// Each handler case runs under its name. BACK (key 11) pops just the select, leaving
// ExtrasPanelView over QuestMenuView.
INSTANTIATE_TEST_SUITE_P(Buttons, ChapterHandlerTest, ::testing::ValuesIn(kHandlers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChapterTest, ATapOnNoNumberThenPlayReadsNothingOutOfBounds) {
    profile().story.activeLevelMax = 8;
    auto* select = openSelect();
    // (1, 1) is near no number, so chapter 0 stays selected and PLAY asks for its first level, 3.
    select->touchBegan(0, 1, 1);
    select->touchEnded(0, 1, 1);
    EXPECT_EQ(select->selected(), 0);
    rest(select);
    press(select, 13);
    ASSERT_NE(dynamic_cast<ChapterConfirmDialog*>(below(0)), nullptr);
    EXPECT_EQ(dynamic_cast<ChapterConfirmDialog*>(below(0))->levelNumber(), 3);
}

// The built layout with element key taken out: it makes no node while the caller holds it
// (the resource cache keeps a layout only while someone does).
std::shared_ptr<Composition> dropKey(res::Id layout, int key) {
    // The layout is returned so the caller's hold keeps the altered copy in the cache. An IntValue
    // replaces the element so that the other keys keep their indices.
    const std::shared_ptr<Composition> c = getComposition(layout);
    EXPECT_NE(c, nullptr);
    // A key beyond the element count leaves the layout as built.
    if (c && key < static_cast<int>(c->elements.size()))
        c->elements[key] = std::make_unique<IntValue>();
    return c;
}

// The exact warning text for an absent key, built from the layout's folder and id.
std::string missing(res::Id layout, int key) {
    return "Layout {" + std::to_string(layout.folder) + ", " + std::to_string(layout.res) +
           "} has no node " + std::to_string(key);
}

TEST_F(ChapterTest, ASelectLayoutLackingAKeyStillWorks) {
    // Highest level 7 locks chapter 1, so the PLAY cases can watch PLAY stay hidden there.
    profile().story.activeLevelMax = 7;
    struct Case {
        int key;
        std::function<void(ChapterTest&, ChapterSelectView*)> check;
    } cases[] = {
        {2,
         [](ChapterTest&, ChapterSelectView* s) {
             // Number 1 is not made: a tap there selects nothing.
             EXPECT_EQ(s->numberNode(0), nullptr);
             // Tapping number 2 selects chapter 1. The tap on number 1's spot then finds no node,
             // and the selection stays 1.
             s->touchBegan(0, numberX(1), kNumbersY);
             s->touchEnded(0, numberX(1), kNumbersY);
             s->touchBegan(0, numberX(0), kNumbersY);
             s->touchEnded(0, numberX(0), kNumbersY);
             EXPECT_EQ(s->selected(), 1);
         }},
        {8,
         [](ChapterTest&, ChapterSelectView* s) {
             // Without the spacing the cards stand a view width apart.
             EXPECT_EQ(s->slideStep(), Vec2<float>(480, 0));
             // Chapter 1's card starts one 480 step right of the centre: 240 + 480.
             EXPECT_EQ(s->cardPosition(1), Vec2<float>(720, 160));
         }},
        {13,
         [](ChapterTest& t, ChapterSelectView* s) {
             // With no PLAY button made, the caption still hides on the locked chapter.
             EXPECT_EQ(s->playButton(), nullptr);
             s->touchBegan(0, numberX(1), kNumbersY);
             s->touchEnded(0, numberX(1), kNumbersY);
             t.rest(s);
             EXPECT_FALSE(s->playLabel()->visible);
         }},
        {14,
         [](ChapterTest& t, ChapterSelectView* s) {
             // With no caption made, the button still hides.
             EXPECT_EQ(s->playLabel(), nullptr);
             s->touchBegan(0, numberX(1), kNumbersY);
             s->touchEnded(0, numberX(1), kNumbersY);
             t.rest(s);
             EXPECT_FALSE(s->playButton()->visible());
         }},
        {9, [](ChapterTest&, ChapterSelectView* s) { EXPECT_NE(s->playButton(), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Held through the case; without it the cache could drop the altered layout and rebuild
        // the full one.
        const auto held = dropKey(ChapterSelectView::kLayout, c.key);
        LogCapture log;
        auto* select = openSelect();
        // Read before check runs, so only warnings from opening count.
        const bool warned = log.has("WARNING", missing(ChapterSelectView::kLayout, c.key));
        EXPECT_TRUE(warned);
        c.check(*this, select);
        resetViews(views());
    }
}

TEST_F(ChapterTest, AMissingCardLeavesItsSlotEmptyWhileTheOthersSlide) {
    // Replaces folder 2 with 50 plain 20 x 20 colour quads, except entry 40, which is text and no
    // composition.
    tools::PackWriter cards;
    for (int i = 0; i < 50; ++i) {
        if (i == 40) {
            cards.addText("not a card");
            continue;
        }
        tools::RecordBuilder quad;
        quad.u32(1)
            .element(ELEMENT_COLOR, 0, ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND)
            .f32s({0, 0, 20, 20, 1, 1, 1, 1});
        cards.addComposition(20, 20, quad);
    }
    bundle.writePack("2", cards);
    profile().story.activeLevelMax = 8;  // the village shows card 40
    auto* select = openSelect();
    // No node is made for that card, yet its tracked position keeps moving with the others.
    EXPECT_EQ(select->card(1), nullptr);
    select->touchBegan(0, numberX(2), kNumbersY);
    select->touchEnded(0, numberX(2), kNumbersY);
    rest(select);
    // With chapter 2 centred, chapter 0 is two spacings left and chapter 1's position is one
    // spacing left even though it has no node.
    EXPECT_EQ(select->card(2)->x, 240);
    EXPECT_EQ(select->card(0)->x, 240 - 2 * select->slideStep().x);
    EXPECT_EQ(select->cardPosition(1).x, 240 - select->slideStep().x);
}

// ---- The chapter picture ----

// A drawable that notes the sprite colour it would be drawn with.
class ColourWitness : public DrawableKind<ColourWitness, Drawable> {
  public:
    static inline const int classTypeId = Drawable::nextTypeId();
    Polygon outline(const Transform&) const override { return Polygon(); }
    // Records the alpha of the active sprite colour override when drawn, or -1 when none is set,
    // so the fade can be read frame by frame.
    void emit(const Transform&) override {
        const Rgba* c = SpriteColourOverride::current();
        seen.push_back(c ? int(c->a) : -1);
    }
    std::vector<int> seen;
};

// Picture number, the layout it should open, and the ids of its title and words in text folder
// 110.
struct PictureCase {
    int picture;
    res::Id layout;
    int title, words;
};

const PictureCase kPictures[] = {
    {0, {3, 23}, 50, 51}, {1, {3, 24}, 48, 49}, {2, {3, 26}, 46, 47},
    {3, {3, 25}, 52, 53}, {4, {3, 27}, 54, 55},
};

TEST_F(ChapterTest, PicturesFadeInOverHalfASecondAndDoneClosesOnlyThem) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.picture);
        resetViews(views());
        app->stopAllSounds();
        // Each picture opens over a game screen.
        push(ScreenKind::Game);
        profile().powers.chargeMax[0][0] = 50;
        profile().powers.charge[0][0] = 0;
        // Both powers fields are set just before, so the check below shows that opening fills the
        // charge to its maximum.
        app->postChapterPicture(c.picture);
        profile().upgrades.powerActive[c.picture] = false;  // each case shows its picture afresh
        frame();
        auto* picture = dynamic_cast<ChapterPictureView*>(below(0));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->layout(), c.layout);
        EXPECT_EQ(profile().powers.charge[0][0], 50) << "powers full";
        EXPECT_EQ(sounds(), 1) << "the chime, once";
        // The texts of the table, and DONE.
        Stack texts = shown(picture);
        Stack expected = {"DONE", res::getText(res::Id(110, c.title)).bytes(),
                          res::getText(res::Id(110, c.words)).bytes()};
        // Sorted to compare with shown(), so the order of the texts on screen does not matter.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(texts, expected);
        // The picture was taken out of the layout to where its node stood.
        ASSERT_NE(picture->picture(), nullptr);
        // Key 5 is gone from the layout root. The picture node instead stands at the view centre
        // (240, 160) plus that element's offset.
        EXPECT_EQ(picture->root()->findChild(5), nullptr);
        const auto spot = element(c.layout, 5);
        EXPECT_EQ(picture->picturePosition(), Vec2<float>(240 + spot->x, 160 + spot->y));
        // The witness is a child of the picture, so it draws under whatever override the picture
        // sets.
        auto witness = std::make_unique<Node>(std::make_unique<ColourWitness>());
        auto* seen = static_cast<ColourWitness*>(witness->drawable.get());
        picture->picture()->addChild(std::move(witness));
        // Its clip plays: the picture's own nodes move with the view's frames.
        const Node& art = picture->picture()->children().front();
        const float before = art.scaleX;
        for (int i = 0; i < 14; ++i)  // 0.25 s with the opening frame
            frame();
        EXPECT_NE(art.scaleX, before);
        // The override is switched off again once the picture has drawn, so the rest of the frame
        // is not faded.
        EXPECT_FALSE(app->overrideSpriteColour_) << "off after the picture";
        ASSERT_FALSE(seen->seen.empty());
        // A quarter second into the half-second fade the override alpha reads 127, about halfway.
        EXPECT_EQ(seen->seen.back(), 127);
        for (int i = 0; i < 20; ++i)  // past 0.5 s
            frame();
        EXPECT_EQ(seen->seen.back(), -1) << "its own colours";
        // Key 3 is DONE, and it pops only the picture.
        press(picture, 3);
        EXPECT_EQ(stack(), (Stack{"GameView"}));
    }
}

TEST_F(ChapterTest, APictureNumberWithoutACompositionShowsNothing) {
    // The program's screens: the picture that does not exist is no screen at all.
    app->setScreenFactory(std::make_unique<NotingScreens>());
    push(ScreenKind::Game);
    LogCapture log;
    // Pictures 0 to 4 exist, so 5 opens no screen and logs one warning.
    app->postChapterPicture(5);
    settle();
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(stack(), (Stack{"GameView"}));
    int warnings = 0;
    // Counts the lines that begin with the warning tag, so any second warning in the log fails the
    // test.
    for (const std::string& line : lines)
        warnings += line.rfind("[WARNING]", 0) == 0;
    EXPECT_EQ(warnings, 1) << ::testing::PrintToString(lines);
    EXPECT_TRUE(log.has("WARNING", "No chapter picture 5"));
}

TEST_F(ChapterTest, APictureLayoutWithoutItsPictureShowsTheTextsAndDone) {
    // Layout {3, 24} is picture 1's, here with its picture element removed.
    const auto held = dropKey(res::Id(3, 24), 5);
    push(ScreenKind::Game);
    LogCapture log;
    app->postChapterPicture(1);
    settle();
    frame();
    const bool warned = log.has("WARNING", missing(res::Id(3, 24), 5));
    auto* picture = dynamic_cast<ChapterPictureView*>(below(0));
    ASSERT_NE(picture, nullptr);
    // There is no picture node, yet the title, the words and DONE are still shown.
    EXPECT_EQ(picture->picture(), nullptr);
    EXPECT_EQ(shown(picture).size(), 3u);
    EXPECT_TRUE(warned);
    press(picture, 3);
    EXPECT_EQ(stack(), (Stack{"GameView"}));
}

}  // namespace
}  // namespace vosk::test

namespace vosk::test {
namespace {

// The chapter screens' data as the build wrote it, on each display type's packs.
class ChapterDataTest : public FrontEndTest, public ::testing::WithParamInterface<int> {};

// True when each key from 0 to count - 1 names a child; stops at the first missing one.
bool hasKeys(Node& root, int count) {
    for (int key = 0; key < count; ++key) {
        if (!root.findChild(key))
            return false;
    }
    return true;
}

// Builds a node tree from the composition at a default placement, or returns null when the id
// names none.
std::unique_ptr<Node> made(res::Id id) {
    const std::shared_ptr<Composition> c = getComposition(id);
    return c ? createNode(*c, Placement()) : nullptr;
}

TEST_P(ChapterDataTest, TheBuiltDataHoldsEveryKeyOfTheChapterScreens) {
    copyBuiltPack("2");
    copyBuiltPack("2@2x");
    // Runs once for each display type, 0 and 1.
    useDisplay(GetParam());
    const std::unique_ptr<Node> select = made(ChapterSelectView::kLayout);
    ASSERT_NE(select, nullptr);
    // The select layout needs keys 0 to 14.
    EXPECT_TRUE(hasKeys(*select, 15));
    // Numbers 2 to 7 give their height; 8 the spacing; the buttons their two pictures.
    for (int key = 2; key <= 8; ++key)
        EXPECT_GT(select->findChild(key)->scaleY, 0) << key;
    EXPECT_GT(select->findChild(8)->scaleX, 0);
    for (int key : {9, 11, 13})
        EXPECT_TRUE(hasKeys(*select->findChild(key), 2)) << key;
    for (const ChapterPictureView::Picture& p : ChapterPictureView::kPictureTable) {
        SCOPED_TRACE(p.layout.res);
        const std::unique_ptr<Node> picture = made(p.layout);
        ASSERT_NE(picture, nullptr);
        // Each picture layout holds keys 0 to 5, and DONE (key 3) holds two pictures.
        EXPECT_TRUE(hasKeys(*picture, 6));
        EXPECT_TRUE(hasKeys(*picture->findChild(3), 2));
        // The picture is a clip: it has its picture and moves.
        EXPECT_TRUE(picture->findChild(5)->isAnimated());
        EXPECT_GT(picture->findChild(5)->childCount(), 0);
        for (uint16_t text : {p.title, p.words})
            EXPECT_FALSE(res::getText(res::Id(110, text)).bytes().empty()) << text;
    }
    for (const ChapterSelectView::Chapter& c : ChapterSelectView::kChapterTable) {
        for (uint16_t card : {c.unlockedCard, c.lockedCard}) {
            const std::unique_ptr<Node> node = made(res::Id(2, card));
            ASSERT_NE(node, nullptr) << card;
            ASSERT_EQ(node->childCount(), 1) << card;
            const auto* sprite =
                dynamic_cast<const SpriteDrawable*>(node->children().front().drawable.get());
            ASSERT_NE(sprite, nullptr) << card;
            // Every card, in both its looks, is a single sprite wider than 100.
            EXPECT_GT(sprite->image().width, 100) << card;
        }
    }
    for (int text : {3, 4})
        EXPECT_FALSE(res::getText(res::Id(110, text)).bytes().empty()) << text;
    // The chime the picture plays must exist as a file.
    EXPECT_NE(res::getFile(ChapterPictureView::kSound), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Displays, ChapterDataTest, ::testing::Values(0, 1));

TEST_F(FrontEndTest, TheDemoStorysBambooForestHasAnArenaFive) {
    // Copies the built story CSV into the test bundle so that readStoryArenas parses the real file
    // into slot 0.
    std::ifstream in(std::string(VOSK_BUILT_DATA_DIR) + "/story_easy.csv", std::ios::binary);
    ASSERT_TRUE(in);
    bundle.writeFile("story_easy", "csv",
                     std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    app->readStoryArenas(0, "story_easy");
    const ArenaTable& story = app->tables().arenaTables[0];
    const int first = ChapterSelectView::firstLevelOfGroup(*app, 0, 1);
    ASSERT_GT(first, 0);
    int forestArenas = 0;
    // Counts group 1 entries from its first level onward and stops at the first entry of another
    // group.
    for (int i = first; i < story.entryCount && story.entries[i].group == 1; ++i)
        ++forestArenas;
    EXPECT_GE(forestArenas, 6) << "arenas 0 to 5";
}

}  // namespace
}  // namespace vosk::test
