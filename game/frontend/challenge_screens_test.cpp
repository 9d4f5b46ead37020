/*
 * Runs the challenge screens through the front end's test fixture. ChallengeTest fills a table of
 * named challenges and records the alerts raised through the bridge hook. It also has helpers that
 * open the select, drag and tap the list, and read labels by layout key. The tests cover the rows,
 * the list's height and opening offset, taps on locked and open rows, the intro, the completed
 * screen's star reveal, button delay and NEXT rule, and the failed dialog. ChallengeLayoutTest
 * writes layouts that lack parts, and ChallengeDataTest checks the data the build wrote.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/label.h"
#include "engine/scene/manager.h"
#include "game/app/checked_number.h"
#include "game/app/social_bridge.h"
#include "game/frontend/challenge_intro_view.h"
#include "game/frontend/challenge_list_view.h"
#include "game/frontend/challenge_results_view.h"
#include "game/frontend/challenge_select_view.h"
#include "game/frontend/front_end_test_fixture.h"
#include "tests/support/log_capture.h"
#include "tools/democontent/challenge_content.h"
#include "tools/democontent/layout_pack.h"

namespace vosk::test {
namespace {

using Stack = std::vector<std::string>;

// The row layout's height in the demo content; row positions and content heights below are whole
// multiples of it.
constexpr float kRow = tools::democontent::kChallengeRowHeight;

// The alerts the game raised, as the platform's bridge would have shown them.
struct Alert {
    int id;
    std::string title, message;
    bool hasCancel;
    std::string cancel;
    bool hasFirst;
    std::string first;
    bool hasSecond;
    std::string second;
};
// Shared by every test: the fixture clears it and hooks recordAlert in, then unhooks it on
// teardown so no later test writes into it.
std::vector<Alert> alerts;
void recordAlert(int id, const char* title, const char* message, bool hasCancel, const char* cancel,
                 bool hasFirst, const char* first, bool hasSecond, const char* second) {
    // Each text is copied into a std::string, so a record stays valid after the call returns.
    alerts.push_back({id, title, message, hasCancel, cancel, hasFirst, first, hasSecond, second});
}

// The challenge screens over the front end's, with a table of `count` challenges named
// "Trial 1" ... and the stars' pictures of pack 2.
class ChallengeTest : public MenuFlowTest {
  public:
    ChallengeTest() {
        copyBuiltPack("2");
        copyBuiltPack("2@2x");
        alerts.clear();
        GameBridge::startPopUp = &recordAlert;
        // Six challenges by default; tests that need another count call setChallenges again before
        // they open a screen.
        setChallenges(6);
    }
    ~ChallengeTest() override { GameBridge::startPopUp = nullptr; }

    void setChallenges(int count) {
        // Only the first count records are rewritten; records past it keep whatever an earlier
        // call left in them.
        app->tables().challengeCount = count;
        for (int i = 0; i < count; ++i) {
            ChallengeRecord& c = app->tables().challenges[i];
            c.title = "Trial " + std::to_string(i + 1);
            c.text = "Do thing " + std::to_string(i + 1);
            c.failText = "Failed " + std::to_string(i + 1);
            c.unitText = "kills";
            c.rankThresholds[0] = 1;
            c.rankThresholds[1] = 2;
            c.rankThresholds[2] = 3;
            // storyLevel i means challenge i opens for NEXT once the story reaches level i - 1.
            c.storyLevel = i;
            // bestRank -1 gives a row with no stars; every row set here starts unlocked.
            c.bestRank = -1;
            profile().challenges.results[i].locked = false;
        }
    }

    // Opens the challenge select as the main menu does.
    void openSelect() {
        app->postChallengeSelect();
        settle();
    }
    ChallengeSelectView* select() { return dynamic_cast<ChallengeSelectView*>(below(0)); }
    ChallengeListWidget* list() {
        // The list view lies under the select, so the stack is searched instead of indexed.
        for (View& v : views().views()) {
            if (auto* l = dynamic_cast<ChallengeListView*>(&v))
                return l->list();
        }
        return nullptr;
    }
    // Row i's root: the widget's scene node i.
    Node* row(int i) { return list()->nodes()[i].get(); }
    static std::string labelText(Node* row, int key) {
        Node* n = row->findChild(key);
        auto* label = n ? dynamic_cast<const Label*>(n->drawable.get()) : nullptr;
        return label ? textOf(*label) : "<none>";
    }
    // Unlike labelText this has no null checks, so the key must hold a label.
    static bool white(Node* row, int key) {
        auto* label = dynamic_cast<const Label*>(row->findChild(key)->drawable.get());
        return label->bottomColor == kWhiteCaption.colour;
    }
    // A finger drawn up the list's middle by dy, which scrolls the rows below into sight.
    void dragList(float dy) {
        const Rect<float>& r = list()->rect();
        // The finger starts 10 in from the list's left edge at half its height and ends dy further
        // along; one frame then handles all three touches.
        const float x = r.origin.x + 10, y = r.origin.y + r.size.y / 2;
        queue.touch(Event::TOUCH_BEGAN, 0, x, y);
        queue.touch(Event::TOUCH_MOVED, 0, x, y + dy);
        queue.touch(Event::TOUCH_ENDED, 0, x, y + dy);
        frame();
    }
    // A tap at the centre of row i's entry button, in screen coordinates.
    void tapRow(int i) {
        ImageButton* b = list()->rowButtons()[i].get();
        const Rect<float>& r = b->rect();
        // The button's rect is in the list's own coordinates, and toParent maps its centre out for
        // tapAt.
        const Vec2<float> p =
            list()->toParent(r.origin.x + r.size.x / 2, r.origin.y + r.size.y / 2);
        tapAt(p.x, p.y);
        // Two frames and a settle give the tap's action, and any screen it pushes, time to take
        // effect.
        frame();
        frame();
        settle();
    }
    void runFor(FrontEndView* screen, float seconds) {
        // Steps of 0.1 s; the 1e-4 margin keeps float drift from adding a step, so 1.0 runs
        // exactly ten updates.
        for (float t = 0; t < seconds - 1e-4f; t += kFrameStep)
            screen->update(kFrameStep, true);
    }
    ChallengeCompletedView* openCompleted(int challenge, int rank) {
        // Set before the screen is built, because its constructor reads the mode, the index and
        // the rank.
        profile().play.gameMode = GameMode::Challenge;
        profile().play.challengeIndex = challenge;
        profile().challenges.lastRank = rank;
        return open<ChallengeCompletedView>();
    }
    // The texts of a screen's labels by key of the spots they replaced, through their place.
    std::string textAt(FrontEndView* screen, int key) {
        const std::optional<Spot> spot = element(screen->layout(), key);
        if (!spot)
            return "<no spot>";
        // Labels sit 4 higher on the larger displays.
        const float lift = app->displayType_ != 0 ? 4 : 0;
        for (const Node& node : screen->root()->children()) {
            auto* label = dynamic_cast<const Label*>(node.drawable.get());
            // Exact float equality: a label counts only if it sits at the spot's own place plus
            // the lift.
            if (label && node.x == spot->x && node.y == spot->y + lift)
                return textOf(*label);
        }
        return "<none>";
    }

    static constexpr float kFrameStep = 0.1f;
};

TEST_F(ChallengeTest, RowsShowNumberTitleOrLockAndOneStarPerRankReached) {
    // Row 0 is locked even though it has a best rank, so it shows no stars and no decor; every
    // other row shows bestRank + 1 stars.
    const struct {
        bool locked;
        int bestRank;
        const char* title;
        int stars;
        bool decor;
    } cases[] = {
        {true, 2, "LOCKED", 0, false},  {false, -1, "Trial 2", 0, true},
        {false, 0, "Trial 3", 1, true}, {false, 1, "Trial 4", 2, true},
        {false, 2, "Trial 5", 3, true},
    };
    setChallenges(5);
    for (int i = 0; i < 5; ++i) {
        profile().challenges.results[i].locked = cases[i].locked;
        app->tables().challenges[i].bestRank = cases[i].bestRank;
    }
    openSelect();
    ASSERT_NE(list(), nullptr);
    ASSERT_EQ(list()->nodes().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Node* r = row(i);
        // Key 3 holds the number, key 8 the title, keys 4 to 6 the stars and keys 0 to 2 the decor
        // that locked rows lack.
        EXPECT_EQ(labelText(r, 3), std::to_string(i + 1) + ".");
        EXPECT_EQ(labelText(r, 8), cases[i].title);
        EXPECT_EQ(white(r, 3), cases[i].locked);
        EXPECT_EQ(white(r, 8), cases[i].locked);
        int stars = 0;
        for (int key : {4, 5, 6})
            stars += r->findChild(key) != nullptr;
        EXPECT_EQ(stars, cases[i].stars);
        // The stars that stay are the first ones.
        EXPECT_EQ(r->findChild(4) != nullptr, cases[i].stars >= 1);
        for (int key : {0, 1, 2})
            EXPECT_EQ(r->findChild(key) != nullptr, cases[i].decor);
        // Row 0 on top, each next one a row lower.
        EXPECT_FLOAT_EQ(r->y, row(0)->y - i * kRow);
    }
    EXPECT_EQ(list()->rowButtons().size(), 5u);
}

TEST_F(ChallengeTest, ListIsOneRowTallerThanItsRowsAndShowsTheCurrentChallenge) {
    // Counts from none to sixty, with the current challenge at the start, middle and end; count 0
    // with current 3 puts the current index past the table.
    const struct {
        int count;
        int current;
    } cases[] = {{0, 3}, {1, 0}, {3, 2}, {4, 0}, {30, 0}, {30, 12}, {30, 29}, {60, 59}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " challenges, current " << c.current);
        setChallenges(c.count);
        profile().play.challengeIndex = c.current;
        openSelect();
        ChallengeListWidget* l = list();
        ASSERT_NE(l, nullptr);
        const float h = l->rect().size.y;
        const Rect<float>& content = l->contentRect();
        // One spare row: 30 challenges give 31 * kRow, worked in double before it is narrowed.
        const float hc = static_cast<float>((c.count + 1) * static_cast<double>(kRow));
        EXPECT_FLOAT_EQ(content.size.y, hc);
        EXPECT_EQ(l->nodes().size(), static_cast<size_t>(c.count));
        if (hc < h) {
            // Short: centred, whatever the current challenge.
            EXPECT_FLOAT_EQ(content.origin.y, h * 0.5f - hc * 0.5f);
        } else {
            // Long: covering the list, and at the asked offset from the list's own origin when
            // that covers it.
            EXPECT_LE(content.origin.y, 0.0f);
            EXPECT_GE(content.origin.y + hc, h - 0.01f);
            // For 30 challenges and current 0, hc is 31 rows and h is 4, so the asked offset is
            // -29 rows; it is clamped up to h - hc, -27 rows.
            const double asked =
                -static_cast<double>(hc) + static_cast<double>(c.current) * kRow + h * 0.5;
            const float expected = std::min(0.0f, std::max(h - hc, static_cast<float>(asked)));
            EXPECT_FLOAT_EQ(content.origin.y, expected);
            // The list is four rows high: it opens on whole rows, none cut at its edges.
            EXPECT_FLOAT_EQ(h, 4 * kRow);
            EXPECT_FLOAT_EQ(std::fmod(content.origin.y + hc - h, kRow), 0.0f);
        }
    }
}

TEST_F(ChallengeTest, ScrollPositionOutlivesAnIntroOverIt) {
    setChallenges(30);
    openSelect();
    ChallengeListWidget* l = list();
    // Drag the list down by two rows.
    const float before = l->contentRect().origin.y;
    dragList(2 * kRow);
    const float dragged = l->contentRect().origin.y;
    EXPECT_FLOAT_EQ(dragged, std::min(0.0f, before + 2 * kRow));
    // Row 3 is in sight now.
    tapRow(3);
    ASSERT_TRUE(dynamic_cast<ChallengeIntroView*>(below(0)));
    // Key 24 is the intro's back button; popping the intro must leave the same list widget at its
    // dragged offset.
    press(dynamic_cast<FrontEndView*>(below(0)), 24);
    EXPECT_EQ(stack(), (Stack{"ChallengeSelectView", "ChallengeListView"}));
    EXPECT_EQ(list(), l);
    EXPECT_FLOAT_EQ(l->contentRect().origin.y, dragged);
}

TEST_F(ChallengeTest, TouchesMissingTheButtonsReachTheListBelow) {
    openSelect();
    ChallengeSelectView* top = select();
    ASSERT_NE(top, nullptr);
    ChallengeListWidget* l = list();
    const Rect<float>& r = l->rect();
    // The select on top lets through touches that miss its buttons, so the list under it gets
    // them.
    EXPECT_EQ(top->hitTest(r.origin.x + 5, r.origin.y + 5), nullptr);
    View* back = top->backButton();
    const Rect<float>& b = back->rect();
    EXPECT_EQ(top->hitTest(b.origin.x + 2, b.origin.y + 2), back);
    EXPECT_EQ(l->parent()->hitTest(r.origin.x + 5, r.origin.y + 5), l);

    // BACK: the main menu alone.
    EXPECT_EQ(pressAndLook(top, 5), (Stack{"MainMenuView"}));
}

TEST_F(ChallengeTest, LockedRowRaisesTheAlertAndChangesNothing) {
    profile().challenges.results[2].locked = true;
    // Nonzero values, so the test can see that a locked tap leaves the difficulty and the index as
    // they were.
    profile().play.difficulty = 2;
    profile().play.challengeIndex = 0;
    openSelect();
    EXPECT_EQ(profile().play.gameMode, GameMode::None);
    tapRow(2);
    ASSERT_EQ(alerts.size(), 1u);
    const Alert& a = alerts[0];
    // One alert: id 0, the fixed title, the locked text and a single OK button with no cancel.
    EXPECT_EQ(a.id, 0);
    EXPECT_EQ(a.title, "Inkblade: The Quest");
    EXPECT_EQ(a.message, res::getText(ChallengeListWidget::kLockedText).bytes());
    EXPECT_FALSE(a.message.empty());
    EXPECT_FALSE(a.hasCancel);
    EXPECT_EQ(a.cancel, "");
    EXPECT_TRUE(a.hasFirst);
    EXPECT_EQ(a.first, "OK");
    EXPECT_FALSE(a.hasSecond);
    EXPECT_EQ(profile().play.gameMode, GameMode::None);
    EXPECT_EQ(profile().play.challengeIndex, 0);
    EXPECT_EQ(profile().play.difficulty, 2);
    EXPECT_EQ(stack().size(), 2u);
    // The player's answer changes nothing either.
    app->popUpButton(0, 0);
    frame();
    EXPECT_EQ(stack().size(), 2u);
}

TEST_F(ChallengeTest, OpenRowEntersChallengeModeAndShowsItsIntro) {
    openSelect();
    // The list shows four rows: the fifth comes into sight a row further on.
    dragList(kRow);
    tapRow(4);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(profile().play.gameMode, GameMode::Challenge);
    EXPECT_EQ(profile().play.challengeIndex, 4);
    // Entering through an open row leaves the difficulty at 1.
    EXPECT_EQ(profile().play.difficulty, 1);
    auto* intro = dynamic_cast<ChallengeIntroView*>(below(0));
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->challenge(), 4);
    EXPECT_EQ(textAt(intro, 2), "5. Trial 5");
    EXPECT_EQ(textAt(intro, 3), "Do thing 5");
    EXPECT_EQ(stack().size(), 3u);

    // proceed: that challenge's level.
    profile().play.challengeIndex = 0;
    press(intro, 4);
    EXPECT_EQ(profile().play.challengeIndex, 4);
    EXPECT_EQ(stack(), (Stack{"GameView"}));
    // The game screen is made for level 4, the challenge's own index.
    EXPECT_EQ(screensMade().of(ScreenKind::Game).back().level, 4);
}

TEST_F(ChallengeTest, SkinToggleOnlyOnceTheStoryIsPlayedThrough) {
    app->tables().arenaTables[0].entryCount = 20;
    // The toggle shows once globalLevelMax reaches 20, the entry count of arena table 0. It is
    // checked only for skin 1. A press switches between 0 and 1 and leaves skin 2 as it is.
    const struct {
        int storyMax;
        int skin;
        bool shown;
        bool checked;
        int afterPress;
    } cases[] = {{19, 0, false, false, 0},
                 {20, 0, true, false, 1},
                 {20, 1, true, true, 0},
                 {25, 2, true, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "story " << c.storyMax << " skin " << c.skin);
        profile().story.globalLevelMax = c.storyMax;
        profile().settings.heroSkin = c.skin;
        openSelect();
        ImageButton* toggle = select()->skinToggle();
        EXPECT_EQ(toggle != nullptr, c.shown);
        EXPECT_EQ(select()->root()->findChild(9) != nullptr, c.shown);
        // The list below builds the same layout: it must not draw the toggle's tile itself.
        int toggleTiles = 0;
        for (View& v : views().views()) {
            if (auto* screen = dynamic_cast<FrontEndView*>(&v))
                toggleTiles += screen->root()->findChild(9) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(toggleTiles, c.shown ? 1 : 0);
        if (!toggle)
            continue;
        auto* controller = dynamic_cast<ToggleButtonController*>(toggle->controller());
        EXPECT_EQ(controller->checked(), c.checked);
        press(select(), 9);
        EXPECT_EQ(profile().settings.heroSkin, c.afterPress);
    }
}

TEST_F(ChallengeTest, IntroShowsTheStarResultsAsWholeNumbers) {
    ChallengeRecord& c = app->tables().challenges[1];
    // 12.9 shows as 12 and -1.5 as -1: thresholds are cut toward zero, not rounded.
    c.rankThresholds[0] = 12.9f;
    c.rankThresholds[1] = 25.0f;
    c.rankThresholds[2] = -1.5f;
    c.unitText = "kills";
    pushScreen(*app, views(), ScreenKind::ChallengeIntro, [] {
        ScreenArgs a;
        a.challenge = 1;
        return a;
    }());
    auto* intro = dynamic_cast<ChallengeIntroView*>(below(0));
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(textAt(intro, 6), "12 kills");
    EXPECT_EQ(textAt(intro, 7), "25 kills");
    EXPECT_EQ(textAt(intro, 8), "-1 kills");
    EXPECT_EQ(textAt(intro, 2), "2. Trial 2");
}

TEST(ChallengeThresholds, OutsideNumbersBecomeInts) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        int expected;
    } cases[] = {{12.9f, 12},    {-1.5f, -1},      {0.0f, 0},
                 {nan, 0},       {1e30f, INT_MAX}, {-1e30f, INT_MIN},
                 {inf, INT_MAX}, {-inf, INT_MIN},  {2147483520.0f, 2147483520}};
    for (const auto& c : cases)
        EXPECT_EQ(checkedInt(c.value), c.expected) << c.value;
    // The same saturation reaches the threshold text: 1e30 prints as INT_MAX.
    EXPECT_EQ(ChallengeIntroView::thresholdText(1e30f, "s"), "2147483647 s");
}

TEST_F(ChallengeTest, IntroBackPopsOnlyItselfAndReturnsToTheResult) {
    // Story level 5 is past the 1 that challenge 2 needs, so NEXT is built.
    profile().story.globalLevelMax = 5;
    ChallengeCompletedView* done = openCompleted(1, 0);
    // One second of updates, so the buttons act.
    runFor(done, 1.0f);
    // NEXT: the next challenge's intro over the result.
    press(done, 7);
    auto* intro = dynamic_cast<ChallengeIntroView*>(below(0));
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->challenge(), 2);
    EXPECT_EQ(below(1), done);
    press(intro, 24);
    EXPECT_EQ(below(0), done);
}

TEST_F(ChallengeTest, CompletedStarsPopInUpToTheRank) {
    const struct {
        int rank;
        float at;
        int shown;
    } cases[] = {{2, 0.4f, 0}, {2, 0.5f, 1}, {2, 1.0f, 2}, {2, 1.5f, 3},
                 {1, 2.0f, 2}, {0, 2.0f, 1}, {-1, 3.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rank " << c.rank << " at " << c.at);
        ChallengeCompletedView* done = openCompleted(0, c.rank);
        // The three empty frames are there from the start, smaller, a little apart from the
        // places the stars land on.
        int frames = 0;
        for (const Node& n : done->root()->children()) {
            // The frames are told apart from the root's other drawn children by their 0.7 scale.
            if (n.drawable && n.scaleX == 0.7f)
                ++frames;
        }
        EXPECT_EQ(frames, 3);
        runFor(done, c.at);
        int shown = 0;
        for (int i = 0; i < 3; ++i) {
            shown += done->starShown(i);
            // A shown star's node is now a child of the root; an unshown one is not.
            EXPECT_EQ(done->starNode(i)->parent() == done->root(), done->starShown(i));
        }
        EXPECT_EQ(shown, c.shown);
        if (shown > 0) {
            const std::optional<Spot> place = element(ChallengeCompletedView::kLayout, 10);
            EXPECT_FLOAT_EQ(done->starNode(0)->x, place->x);
            EXPECT_FLOAT_EQ(done->starNode(0)->y, place->y);
            EXPECT_FALSE(done->starNode(0)->children().empty());
        }
        // Each case pops its screen so that the next case opens a fresh one.
        views().pop();
    }
    // One long step reveals every star it reaches.
    ChallengeCompletedView* done = openCompleted(0, 2);
    // 1.6 s in one update passes all three reveal times at once.
    done->update(1.6f, true);
    EXPECT_TRUE(done->starShown(0) && done->starShown(1) && done->starShown(2));
}

TEST_F(ChallengeTest, CompletedButtonsWaitASecond) {
    const struct {
        int key;
        float after;
        Stack stack;
    } cases[] = {
        {3, 0.9f, {"ChallengeCompletedView", "GameView"}},
        {3, 1.0f, {"ChallengeSelectView", "ChallengeListView"}},
        {5, 0.9f, {"ChallengeCompletedView", "GameView"}},
        {5, 1.0f, {"GameView"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << " after " << c.after);
        resetViews(views());
        // A recorded game screen sits under the result, as it does after a fight.
        views().push(std::make_unique<RecordedScreen>(ScreenKind::Game, ScreenArgs{}));
        ChallengeCompletedView* done = openCompleted(2, 1);
        // Set after the screen is built, so it has no bearing on whether NEXT was built.
        profile().story.globalLevelMax = 10;
        done->update(c.after, true);
        tap(button(done, c.key));
        frame();
        frame();
        settle();
        EXPECT_EQ(stack(), c.stack);
        if (c.after < 1.0f) {
            EXPECT_EQ(below(0), done);
        } else if (c.key == 5) {
            // TRY AGAIN: the same challenge, still in challenge mode.
            EXPECT_EQ(screensMade().of(ScreenKind::Game).back().level, 2);
            EXPECT_EQ(profile().play.gameMode, GameMode::Challenge);
        }
    }
}

TEST_F(ChallengeTest, NextOnlyWhenTheNextChallengeIsOpen) {
    // Challenge i + 1 unlocks at story level i + 1 - 1 = i.
    const struct {
        int challenge;
        int storyMax;
        bool next;
    } cases[] = {{2, 2, true}, {2, 1, false}, {2, 9, true}, {5, 99, false}, {4, 4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.challenge << " at story " << c.storyMax);
        profile().story.globalLevelMax = c.storyMax;
        ChallengeCompletedView* done = openCompleted(c.challenge, 0);
        EXPECT_EQ(done->nextButton() != nullptr, c.next);
        EXPECT_EQ(done->root()->findChild(7) != nullptr, c.next);
        EXPECT_EQ(textAt(done, 8) == "NEXT", c.next);
        views().pop();
    }
}

TEST_F(ChallengeTest, CompletedScreenTitlesAndSound) {
    // lastResult 27 with unit "kills" gives the score line checked below.
    profile().challenges.lastResult = 27;
    ChallengeCompletedView* done = openCompleted(2, 2);
    EXPECT_EQ(textAt(done, 1), "3. Trial 3");
    EXPECT_EQ(textAt(done, 2), "CHALLENGE COMPLETED");
    EXPECT_EQ(textAt(done, 9), "SCORE: 27 kills") << "the attempt's result under its heading";
    EXPECT_EQ(textAt(done, 4), "MENU");
    EXPECT_EQ(textAt(done, 6), "TRY AGAIN");
    const Node* completed =
        labelNodeAt(done, element(done->layout(), 2)->x, element(done->layout(), 2)->y);
    EXPECT_EQ(dynamic_cast<const Label*>(completed->drawable.get())->font(),
              res::getFont(ChallengeCompletedView::kCompletedFont));
    // Only the screen's own sound is playing once it opens.
    EXPECT_EQ(app->soundManager().playerCount(), 1);
}

TEST_F(ChallengeTest, FailedDialogOffersTryAgainAndMenu) {
    profile().play.gameMode = GameMode::Challenge;
    profile().play.challengeIndex = 3;
    views().push(std::make_unique<RecordedScreen>(ScreenKind::Game, ScreenArgs{}));
    // A lost result in challenge mode brings up the failed dialog over the game.
    app->postResultScreen(false);
    settle();
    auto* failed = dynamic_cast<ChallengeFailedDialog*>(below(0));
    ASSERT_NE(failed, nullptr);
    // The texts include the failure text of index 3, "Failed 4".
    EXPECT_EQ(shown(failed),
              (std::vector<std::string>{"CHALLENGE FAILED", "Failed 4", "MENU", "TRY AGAIN"}));
    EXPECT_EQ(app->soundManager().playerCount(), 1);
    // Key 3 is TRY AGAIN: the game restarts at challenge 3, still in challenge mode.
    press(failed, 3);
    EXPECT_EQ(stack(), (Stack{"GameView"}));
    EXPECT_EQ(screensMade().of(ScreenKind::Game).back().level, 3);
    EXPECT_EQ(profile().play.gameMode, GameMode::Challenge);

    app->postResultScreen(false);
    settle();
    // Key 5 is MENU: back to the challenge select with its list.
    press(dynamic_cast<FrontEndView*>(below(0)), 5);
    EXPECT_EQ(stack(), (Stack{"ChallengeSelectView", "ChallengeListView"}));
}

TEST_F(ChallengeTest, ChallengeOutsideTheTableShowsEmptyTextsWithOneWarning) {
    // An empty table leaves index 3 out of range on every screen, which then falls back to the
    // number alone and empty texts.
    setChallenges(0);
    profile().play.gameMode = GameMode::Challenge;
    profile().play.challengeIndex = 3;
    {
        LogCapture log;
        ScreenArgs args;
        args.challenge = 3;
        pushScreen(*app, views(), ScreenKind::ChallengeIntro, args);
        auto* intro = dynamic_cast<ChallengeIntroView*>(below(0));
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(textAt(intro, 2), "4.");
        EXPECT_EQ(textAt(intro, 3), "");
        EXPECT_EQ(textAt(intro, 6), "");
        // Each screen logs the miss exactly once.
        EXPECT_EQ(log.count("WARNING", "no challenge 3"), 1);
    }
    {
        LogCapture log;
        ChallengeCompletedView* done = openCompleted(3, 1);
        // offersNext turns down an index past the count, so there is no NEXT.
        EXPECT_EQ(done->nextButton(), nullptr);
        EXPECT_EQ(textAt(done, 1), "4.");
        EXPECT_EQ(log.count("WARNING", "no challenge 3"), 1);
    }
    {
        LogCapture log;
        auto* failed = open<ChallengeFailedDialog>();
        EXPECT_EQ(shown(failed),
                  (std::vector<std::string>{"", "CHALLENGE FAILED", "MENU", "TRY AGAIN"}));
        EXPECT_EQ(log.count("WARNING", "no challenge 3"), 1);
    }
}

TEST_F(ChallengeTest, ClosingTheCompletedScreenMidRevealFreesEveryStar) {
    // Run under LeakSanitizer: stars 2 and 3 are still held, star 1 is in the scene.
    ChallengeCompletedView* done = openCompleted(0, 2);
    // 0.7 s passes only the first reveal time of 0.5.
    runFor(done, 0.7f);
    EXPECT_TRUE(done->starShown(0));
    EXPECT_FALSE(done->starShown(1));
    EXPECT_FALSE(done->starShown(2));
    // Popping runs the destructor while two stars are still held.
    views().pop();
    EXPECT_TRUE(views().empty());
}

// Layouts the packs may lack parts of.
class ChallengeLayoutTest : public ChallengeTest {
  public:
    void writeLayouts(const tools::democontent::LayoutPack::Layout& select,
                      const tools::democontent::LayoutPack::Layout& row) {
        tools::democontent::LayoutPack pack;
        pack.add(7, select);
        // The row layout is added with width 400 and height kRow, so rows keep the spacing of the
        // built packs.
        pack.add(8, row, 400, kRow);
        const std::vector<uint8_t> bytes = pack.build(3, 1);
        // Both display kinds read the same bytes, written as pack 3.
        bundle.writeFile("3", "mp", bytes);
        bundle.writeFile("3@2x", "mp", bytes);
    }
};

TEST_F(ChallengeLayoutTest, ListWithoutItsFrameTakesTheWholeScreen) {
    // The select layout has only a backdrop quad and no node 1, so the list takes the whole view
    // and warns once.
    writeLayouts([](tools::democontent::LayoutBuilder& l) { l.quad(0, 0, 480, 320, {}); },
                 [](tools::democontent::LayoutBuilder& l) {
                     // Nine spots per row keep each row's entry button: six rows give six buttons.
                     for (int key = 0; key < 9; ++key)
                         l.spot(0, 20, 100, 30);
                 });
    LogCapture log;
    openSelect();
    ASSERT_NE(list(), nullptr);
    const Rect<float> screen = GameApp::screenRect();
    EXPECT_FLOAT_EQ(list()->rect().origin.x, 0);
    EXPECT_FLOAT_EQ(list()->rect().origin.y, 0);
    EXPECT_FLOAT_EQ(list()->rect().size.x, screen.size.x);
    EXPECT_FLOAT_EQ(list()->rect().size.y, screen.size.y);
    EXPECT_EQ(log.count("WARNING", "has no node 1"), 1);
    EXPECT_EQ(list()->rowButtons().size(), 6u);
}

TEST_F(ChallengeLayoutTest, RowWithoutItsEntryButtonTakesNoTap) {
    writeLayouts(
        [](tools::democontent::LayoutBuilder& l) {
            l.quad(0, 0, 480, 320, {});
            l.spot(0, 0, 400, 200);
        },
        [](tools::democontent::LayoutBuilder& l) {
            // Seven spots leave out the entry button, so each of the six rows warns once and no
            // button is made.
            for (int key = 0; key < 7; ++key)
                l.spot(0, 20, 100, 30);
        });
    LogCapture log;
    openSelect();
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->nodes().size(), 6u);
    EXPECT_TRUE(list()->rowButtons().empty());
    EXPECT_EQ(log.count("WARNING", "takes no tap"), 6);
    // A tap on the rows lands on the list and changes nothing.
    const Rect<float>& r = list()->rect();
    tapAt(r.origin.x + r.size.x / 2, r.origin.y + r.size.y / 2);
    frame();
    frame();
    // The tap lands on the list with no button under it, so no mode is entered and no screen is
    // pushed.
    EXPECT_EQ(profile().play.gameMode, GameMode::None);
    EXPECT_EQ(stack().size(), 2u);
}

// The data the build wrote for the challenge screens.
class ChallengeDataTest : public FrontEndTest {
  public:
    // The rows' and the intro's stars are the HUD's.
    ChallengeDataTest() {
        copyBuiltPack("2");
        copyBuiltPack("2@2x");
    }
};

void expectEveryKey(float scale) {
    const struct {
        uint16_t layout;
        int keys;
    } layouts[] = {{7, 10}, {8, 9}, {18, 26}, {19, 13}};
    for (const auto& l : layouts) {
        const std::shared_ptr<Composition> c = getComposition(res::Id(3, l.layout));
        ASSERT_NE(c, nullptr) << l.layout;
        EXPECT_GE(static_cast<int>(c->elements.size()), l.keys) << l.layout;
    }
    // The row layout's height scales with the display: kRow at scale 1, twice that at scale 2.
    EXPECT_FLOAT_EQ(getComposition(ChallengeListWidget::kRowLayout)->height, kRow * scale);
    EXPECT_NE(res::getFont(ChallengeCompletedView::kCompletedFont), nullptr);
    EXPECT_NE(res::getFont(kTitleFont), nullptr);
    EXPECT_NE(res::getFont(kCaptionFont), nullptr);
    EXPECT_FALSE(res::getText(ChallengeListWidget::kLockedText).empty());
}

TEST_F(ChallengeDataTest, BuiltLayoutsHoldEveryKeyTheScreensUse) {
    expectEveryKey(1);
}

TEST_F(ChallengeDataTest, BuiltHighResolutionLayoutsHoldEveryKeyTheScreensUse) {
    // Display 1 reads the high-resolution layouts, where the row height doubles.
    useDisplay(1);
    expectEveryKey(2);
}

TEST_F(ChallengeDataTest, FirstChallengeIsOpenAndTheSecondOpensAtStoryLevelOne) {
    std::ifstream in(std::string(VOSK_BUILT_DATA_DIR) + "/singleplayer_challenges.csv");
    ASSERT_TRUE(in);
    bundle.writeFile("singleplayer_challenges", "csv",
                     std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    // Every result locked and story level 0 first, so that reading the table must open the first
    // challenge by itself.
    for (ChallengeResult& r : profile().challenges.results)
        r.locked = true;
    profile().story.globalLevelMax = 0;
    app->readChallenges("singleplayer_challenges");
    ASSERT_GE(app->tables().challengeCount, 2);
    const ChallengeRecord& first = app->tables().challenges[0];
    EXPECT_EQ(first.goal, 0);   // KILL
    EXPECT_EQ(first.group, 1);  // the bamboo forest
    EXPECT_LE(first.timeLimit, 30.0f);
    EXPECT_GT(app->tables().challengeWaveRowCounts[0], 0);
    EXPECT_FALSE(profile().challenges.results[0].locked);
    EXPECT_TRUE(profile().challenges.results[1].locked);
    profile().story.globalLevelMax = 1;
    // Story level 1 opens the second challenge by the same unlock rule.
    profile().unlockChallengesByStory();
    EXPECT_FALSE(profile().challenges.results[1].locked);
}

}  // namespace
}  // namespace vosk::test
