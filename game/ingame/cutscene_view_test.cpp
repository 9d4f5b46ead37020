/*
 * Tests for CutsceneView and for the story chain around it, both on the StoryOverlayTest fixture.
 * CutsceneTest pushes a cutscene above the fixture's `below` view, advances it with frame(), and
 * either taps it (the skip then runs as the app's deferred call) or calls skip directly to see its
 * effect at once. Each test checks the clock, the step index, the cue list and what
 * RecordingSounds saw. Loops over several cases reuse one app, so each case first clears the
 * recorders it reads. StoryFlowTest starts cutscenes with postCutscene and follows the view stack
 * once they end.
 */
#include "game/ingame/cutscene_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/color_quad_drawable.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/key_value.h"
#include "engine/scene/node.h"
#include "game/ingame/bound_calls.h"
#include "game/ingame/story_overlay_test_support.h"
#include "tests/support/log_capture.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk {
namespace {

using test::RecordingSounds;

class CutsceneTest : public test::StoryOverlayTest {
  protected:
    // Builds a 480×320 view at the origin, then hides and disables `below` so only the cutscene
    // draws and takes taps, then pushes it. The returned pointer is valid only while the stack
    // owns the view. With the default -1 follow-ups, the tests expect `below` back on top when the
    // cutscene ends.
    CutsceneView* open(int folder, int part, int nextFolder = -1, int nextPart = -1,
                       int next = -1) {
        auto view = std::make_unique<CutsceneView>(*app, 0, 0, 480, 320, folder, part, nextFolder,
                                                   nextPart, next);
        CutsceneView* raw = view.get();
        below->hide();
        below->disable();
        app->viewStack_.push(std::move(view));
        return raw;
    }
    // Runs frames until the view's clock reaches t.
    void runTo(CutsceneView& view, float t) {
        // The 1e-4 slack stops the loop at the frame that reaches t, even when summed 1/60 steps
        // land a rounding error short of it; without it one more frame would run.
        while (view.time() + 1e-4f < t)
            frame();
    }
    // The recorder's strings have the form "play 99/0 loop" or "stop 99/0 loop"; "loop" appears
    // only for looping players.
    std::vector<std::string> events() const { return RecordingSounds::events(); }
};

// Compared exactly: during a hold, a child outside the step's childKeys must keep the very same
// values, not merely close ones.
struct Pose {
    float x, y, rotation, scaleX, scaleY;
    bool operator==(const Pose& o) const {
        return x == o.x && y == o.y && rotation == o.rotation && scaleX == o.scaleX &&
               scaleY == o.scaleY;
    }
};

// Snapshots are listed in child order, so two of them can be compared index by index as long as no
// child is added or removed between them.
std::vector<std::pair<int, Pose>> poses(Node& node) {
    std::vector<std::pair<int, Pose>> out;
    for (const Node& c : node.children())
        out.push_back({c.key, {c.x, c.y, c.rotation, c.scaleX, c.scaleY}});
    return out;
}

// On the normal display the node sits at (240, 160) at scale 1; on the high-resolution display at
// (120, 80). Only the tablet adds two ColorQuadDrawable bars of 512×21 at y 10.5 and 373.5, so
// nodes() holds 3.
TEST_F(CutsceneTest, ConstructionFollowsTheDisplay) {
    struct Case {
        int display;
        float x, y, scale;
        size_t nodes;
    };
    const Case cases[] = {{kNormalDisplay, 240, 160, 1, 1},
                          {kHighResolutionDisplay, 120, 80, 1, 1},
                          {kTabletDisplay, 120, 80, 1.07f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        // Each case builds its view on the same app, so the preload list and the load record are
        // emptied first.
        app->displayType_ = c.display;
        app->preloadList().clear();
        RecordingSounds::loaded().clear();
        CutsceneView view(*app, 0, 0, 480, 320, 86, 3, -1, -1, -1);
        EXPECT_FLOAT_EQ(view.node()->x, c.x);
        EXPECT_FLOAT_EQ(view.node()->y, c.y);
        EXPECT_FLOAT_EQ(view.node()->scaleX, c.scale);
        EXPECT_FLOAT_EQ(view.node()->scaleY, c.scale);
        ASSERT_EQ(view.nodes().size(), c.nodes);
        EXPECT_EQ(view.nodes()[0].get(), view.node());
        for (size_t i = 1; i < c.nodes; ++i) {
            const Node& bar = *view.nodes()[i];
            EXPECT_FLOAT_EQ(bar.x, 256);
            EXPECT_FLOAT_EQ(bar.y, i == 1 ? 10.5f : 373.5f);
            EXPECT_FLOAT_EQ(bar.scaleX, 512);
            EXPECT_FLOAT_EQ(bar.scaleY, 21);
            ASSERT_TRUE(bar.drawable && bar.drawable->isKindOf(ColorQuadDrawable::classTypeId));
        }
        // The cue sounds are read in cue order, each once.
        const std::vector<res::Id> expected = {{87, 3},  {119, 11}, {119, 16}, {129, 4}, {129, 0},
                                               {120, 9}, {120, 11}, {120, 10}, {119, 13}};
        // Nine loads come from thirteen cues, so cues and loaded sounds do not pair one to one.
        EXPECT_EQ(RecordingSounds::loaded(), expected);
        // One skip button over the whole view.
        ASSERT_EQ(view.children().size(), 1u);
        EXPECT_EQ(view.skipButton()->rect().size.x, 480);
        EXPECT_EQ(view.skipButton()->rect().size.y, 320);
        // A hit near the far corner lands on the button, which shows it spans the whole view and
        // not just its size field.
        EXPECT_EQ(view.hitTest(470, 310), view.skipButton());
        EXPECT_EQ(view.stepCount(), 2);
        EXPECT_EQ(view.cueCount(), 13);
    }
}

// Every cutscene, played through at 1/60 s with each hold tapped after 0.2 s.
TEST_F(CutsceneTest, EveryTimelinePlaysItsCuesAndHoldsThenHandsOn) {
    // The {folder, part} pairs of every story cutscene that this test plays through from start to
    // end.
    const std::pair<int, int> cutscenes[] = {{86, 0},  {86, 3},  {89, 0},  {89, 1},  {89, 4},
                                             {92, 0},  {92, 1},  {95, 0},  {95, 3},  {98, 0},
                                             {98, 1},  {98, 2},  {98, 3},  {101, 0}, {104, 0},
                                             {104, 2}, {104, 3}, {107, 0}, {107, 1}};
    for (const auto& [folder, part] : cutscenes) {
        SCOPED_TRACE(std::to_string(folder) + "/" + std::to_string(part));
        RecordingSounds::played().clear();
        CutsceneView* view = open(folder, part);
        // A zero-length animation would end at once and leave the loop below with nothing to
        // check.
        ASSERT_GT(AnimationControl(view->node()).length(), 0);
        std::vector<bool> seen(static_cast<size_t>(view->cueCount()), false);
        int playable = 0;
        // Only cues with folder >= 0 count. The final check expects exactly this many sounds, so
        // cues with a negative folder must play nothing.
        for (int i = 0; i < view->cueCount(); ++i)
            playable += view->cue(i).folder >= 0;
        // The 3000-frame cap (50 s at 1/60) keeps a stuck cutscene from hanging the test. The loop
        // also ends as soon as the view leaves the top.
        for (int n = 0; n < 3000 && top() == view; ++n) {
            const int step = view->stepIndex();
            const bool holding = step < view->stepCount() && view->step(step).hold;
            // The tap waits until no app call is pending; ATapWhileACallIsPendingIsLost shows a
            // tap made then does nothing.
            if (holding && view->stepTime() >= 0.2f && !app->callPending()) {
                tap(*view);
                frame();  // the skip runs; nothing is updated
                continue;
            }
            // Clock, poses and sound count are snapshotted before the frame so the hold and cue
            // checks can compare against them.
            const float before = view->time();
            const auto posed = poses(*view->node());
            const size_t played = RecordingSounds::played().size();
            frame();
            if (top() != view)
                break;
            // Only while the same hold is still current after the frame: the clock must stand
            // still and every child not named in childKeys must keep its pose; named children may
            // move.
            if (holding && view->stepIndex() == step) {
                EXPECT_EQ(view->time(), before);
                const auto& keys = view->step(step).childKeys;
                const auto now = poses(*view->node());
                for (size_t c = 0; c < now.size(); ++c) {
                    if (std::find(std::begin(keys), std::end(keys), now[c].first) ==
                        std::end(keys)) {
                        EXPECT_TRUE(now[c].second == posed[c].second) << "child " << now[c].first;
                    }
                }
            }
            // Each new sound belongs to a cue timed within 0.05 s of the clock.
            for (size_t p = played; p < RecordingSounds::played().size(); ++p) {
                const res::Id id = RecordingSounds::played()[p];
                bool matched = false;
                for (int i = 0; i < view->cueCount() && !matched; ++i) {
                    const CutsceneCue& c = view->cue(i);
                    // A sound matches a cue only if that cue has not matched before, has the same
                    // folder and res, and is timed within 0.05 s of the clock. The 1e-6 absorbs
                    // float error, so each cue accounts for at most one sound.
                    if (seen[i] || c.folder != id.folder || c.res != id.res ||
                        std::fabs(c.time - view->time()) > 0.05 + 1e-6)
                        continue;
                    seen[i] = matched = true;
                }
                EXPECT_TRUE(matched) << id.folder << "/" << id.res << " at " << view->time();
            }
            // Past the end the follow-up is posted.
            if (view->stepIndex() >= view->stepCount() &&
                view->time() - 1.0f / 60 > AnimationControl(view->node()).length() + 1e-4f) {
                // One frame of slack (1/60 s) past the animation's length: the follow-up is
                // required only from the frame after the clock passes the end.
                EXPECT_TRUE(app->callPending());
            }
        }
        // After the loop the cutscene must be gone, `below` on top and enabled again, though
        // open() disabled it.
        EXPECT_NE(top(), view) << "still playing at " << view->time();
        EXPECT_EQ(top(), below);
        EXPECT_TRUE(below->enabled());
        // Together with the per-sound matching, every playable cue sounded exactly once.
        EXPECT_EQ(static_cast<int>(RecordingSounds::played().size()), playable);
    }
}

// At 0.32 s this cutscene is in a hold, and child 0 of child 9 keeps animating while the clock
// stays frozen.
TEST_F(CutsceneTest, TheRunnerOfTheCargoCutsceneMovesAtItsHolds) {
    CutsceneView* view = open(98, 2);
    runTo(*view, 0.32f);
    ASSERT_TRUE(view->step(view->stepIndex()).hold);
    Node* runner = view->node()->findChild(9)->findChild(0);
    ASSERT_NE(runner, nullptr);
    const float rotation = runner->rotation, y = runner->y;
    for (int i = 0; i < 6; ++i)
        frame();
    // A change in either rotation or y over six frames counts as movement.
    EXPECT_TRUE(runner->rotation != rotation || runner->y != y);
    EXPECT_FLOAT_EQ(view->time(), 0.32f);
}

TEST_F(CutsceneTest, LoopingCuesHandTheTrackOn) {
    // 98/0: the first track, then at 1 s the second replaces it.
    CutsceneView* view = open(98, 0);
    frame();
    // The first update starts the zero-time track as a looping player.
    EXPECT_EQ(events(), (std::vector<std::string>{"play 99/0 loop"}));
    runTo(*view, 0.68f);  // the hold
    tap(*view);
    frame();
    runTo(*view, 1.0f);
    // The second track's cue stops the first before starting its own, in that order.
    EXPECT_EQ(events(),
              (std::vector<std::string>{"play 99/0 loop", "stop 99/0 loop", "play 99/1 loop"}));
    // Destruction stops the track.
    app->viewStack_.pop();
    EXPECT_EQ(events().back(), "stop 99/1 loop");
}

// Cutscene 107/0: four holds are tapped through. The stop cue at 11 s then ends the looping track
// and records a stop but no new play. The plain cue at 19.8 s plays 121/3 without looping, and its
// player is gone by the time that cue has fired.
TEST_F(CutsceneTest, AStopCueOnlyStopsAndAPlainCueIsLetGo) {
    CutsceneView* view = open(107, 0);
    frame();
    EXPECT_TRUE(view->track().isPlaying());
    for (int hold = 0; hold < 4; ++hold) {
        while (!view->step(view->stepIndex()).hold)
            frame();
        tap(*view);
        frame();
    }
    // 11.05 s lies just past the stop cue timed at 11 s.
    runTo(*view, 11.05f);
    EXPECT_FALSE(view->track().isPlaying());
    EXPECT_EQ(events(), (std::vector<std::string>{"play 108/0 loop", "stop 108/0 loop"}));
    runTo(*view, 19.85f);
    EXPECT_EQ(events().back(), "play 121/3");
    EXPECT_EQ(app->soundManager().playerCount(), 0);  // the plain cue's player went
}

// The clock starts at 0, yet a cue timed at 0 still fires within the first frame.
TEST_F(CutsceneTest, ACueAtZeroFiresOnTheFirstUpdate) {
    open(98, 2);
    frame();
    ASSERT_FALSE(RecordingSounds::played().empty());
    EXPECT_EQ(RecordingSounds::played()[0], res::Id(133, 1));
}

// Eleven looping players are started before the cutscene opens. Its first cue is then marked fired
// although no track is alive and no event is recorded.
TEST_F(CutsceneTest, OverTenPlayersASoundIsSkipped) {
    RecordingSounds::withPlayers() = true;
    std::vector<snd::Remote> held;
    // Eleven players held by the game: the cue's sound cannot start.
    for (int i = 0; i < 11; ++i)
        held.push_back(app->playSound(res::getFile(res::Id(87, 3)), true, true));
    // The eleven plays above were recorded too; clearing them leaves only what the cutscene does.
    RecordingSounds::events().clear();
    CutsceneView* view = open(86, 0);
    frame();
    EXPECT_TRUE(view->cue(0).fired);
    EXPECT_FALSE(view->track().alive());
    EXPECT_EQ(events(), (std::vector<std::string>{}));
}

TEST_F(CutsceneTest, TapsJumpAsTheTablesSay) {
    struct Case {
        int folder, part;
        float tapAt, expected;
    };
    const Case cases[] = {
        {86, 0, 1.0f, 2.0f},
        {86, 3, 4.0f, 4.48f},
        {95, 3, 1.0f, 2.92f},
        {107, 0, 8.0f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.folder) + "/" + std::to_string(c.part));
        CutsceneView* view = open(c.folder, c.part);
        // Holds met on the way are tapped so the clock can reach tapAt. The 2000-frame cap stops a
        // case that never gets there.
        for (int n = 0; n < 2000 && view->time() + 1e-4f < c.tapAt; ++n) {
            if (view->stepIndex() < view->stepCount() && view->step(view->stepIndex()).hold)
                tap(*view);
            frame();
        }
        const int step = view->stepIndex();
        const float stepTime = view->stepTime();
        // Called directly rather than tapped, so the jump is visible before any frame runs.
        view->skip(app->viewStack_);
        EXPECT_NEAR(view->time(), c.expected, 1e-5);
        EXPECT_EQ(view->stepIndex(), step);
        EXPECT_FLOAT_EQ(view->stepTime(), stepTime);
        // Popping destroys the view, so the next case starts with `below` back on top.
        app->viewStack_.pop();
    }
}

// The jump from 8 s to 20 s passes the stop cue at 11 s and the plain cue at 19.8 s without firing
// either, so the track started at the beginning keeps playing.
TEST_F(CutsceneTest, TheJumpOverTheStopCueLeavesTheTrackPlaying) {
    CutsceneView* view = open(107, 0);
    for (int hold = 0; hold < 4; ++hold) {
        while (!view->step(view->stepIndex()).hold)
            frame();
        tap(*view);
        frame();
    }
    runTo(*view, 8);
    view->skip(app->viewStack_);
    ASSERT_NEAR(view->time(), 20, 1e-5);
    runTo(*view, 21.0f);
    EXPECT_TRUE(view->track().isPlaying());
    for (int i = 0; i < view->cueCount(); ++i) {
        // Exact float comparison works because the test uses the same float literals as the cue
        // times it looks for.
        if (view->cue(i).time == 11 || view->cue(i).time == 19.8f) {
            EXPECT_FALSE(view->cue(i).fired) << view->cue(i).time;
        }
    }
}

TEST_F(CutsceneTest, TheGeneralRuleWaitsHalfASecondInPlay) {
    // 86/0 at 2.005 s lies between its ranges: past the last step the tap needs 0.5 s.
    CutsceneView* view = open(86, 0);
    runTo(*view, 1.98f);
    // A single frame of the exact remaining dt lands the clock on 2.005 s, which 1/60 steps would
    // miss.
    frame(2.005f - view->time());
    ASSERT_FLOAT_EQ(view->time(), 2.005f);
    // More than 0.5 s into the current step, the wait the general rule needs has passed, so skip
    // runs the clock to the animation's end.
    ASSERT_GT(view->stepTime(), 0.5f);
    view->skip(app->viewStack_);
    EXPECT_FLOAT_EQ(view->time(), AnimationControl(view->node()).length());

    // 89/1: a tap in the first 0.5 s of a play section does nothing; later it jumps to the hold.
    view = open(89, 1);
    runTo(*view, 0.3f);
    const float early = view->time();
    view->skip(app->viewStack_);
    // At 0.3 s into the first play section the tap changes nothing.
    EXPECT_EQ(view->time(), early);
    runTo(*view, 0.6f);
    view->skip(app->viewStack_);
    EXPECT_FLOAT_EQ(view->time(), 1.08f);
    // The jump puts the clock at the hold's time; the step index only advances to the hold on the
    // next frame.
    frame();
    ASSERT_TRUE(view->step(view->stepIndex()).hold);
    // A hold releases at once, without waiting.
    view->skip(app->viewStack_);
    EXPECT_FALSE(view->step(view->stepIndex()).hold);
    // Releasing a hold moves to the following play section, with its step time restarted at 0.
    EXPECT_EQ(view->stepTime(), 0);
}

TEST_F(CutsceneTest, ATapWhileACallIsPendingIsLost) {
    CutsceneView* view = open(89, 0);
    runTo(*view, 0.875f);
    ASSERT_TRUE(view->step(view->stepIndex()).hold);
    struct Noop {
        void run(ViewStack&) {}
    } noop;
    // The no-op call is left pending when the tap comes, and two frames later the hold still
    // stands, so the tap's skip never ran.
    ASSERT_TRUE(app->post(App::Call(boundCall(&noop, &Noop::run))));
    tap(*view);
    frame();
    frame();
    EXPECT_TRUE(view->step(view->stepIndex()).hold);
}

// A full-screen view pushed above takes the focus. For thirty frames the cutscene's clock stays at
// 0 and no cue plays; one frame after the cover is popped the clock moves.
TEST_F(CutsceneTest, UnfocusedNothingAdvances) {
    CutsceneView* view = open(98, 2);
    auto cover = std::make_unique<View>(Rect<float>(0, 0, 480, 320), nullptr, true, true);
    app->viewStack_.push(std::move(cover));
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_EQ(view->time(), 0);
    EXPECT_TRUE(RecordingSounds::played().empty());
    app->viewStack_.pop();
    frame();
    EXPECT_GT(view->time(), 0);
}

// Part 900 has no animation: within three frames the cutscene is gone, and exactly one warning
// names it.
TEST_F(CutsceneTest, AMissingAnimationEndsAtOnce) {
    test::LogCapture log;
    open(92, 900, -1, -1, -1);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(top(), below);
    EXPECT_EQ(log.count("WARNING", "animation {92, 900} is missing"), 1);
}

// Cargo cutscenes of one still quad: no child for the holds' keys, no runner under child 9.
TEST_F(CutsceneTest, HoldKeysNamingNoChildAreSkipped) {
    // The packs written here replace folder 98 in the test bundle with the same plain animation
    // for each of four parts. Parts 2 and 3 then lack the children their hold keys and runner
    // refer to, and must still play to the end.
    tools::PackWriter pack;
    for (int part = 0; part < 4; ++part) {
        tools::RecordBuilder clip;
        clip.f32(2.5f).u32(1).u16(0).u16(1).u32(1);
        clip.f32(0)
            .element(ELEMENT_COLOR, 0, ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND)
            .f32s({0, 0, 10, 10, 1, 1, 1, 1});
        pack.addAnimation(480, 320, false, clip);
    }
    bundle.writePack("98", pack);
    for (int part : {2, 3}) {
        CutsceneView* view = open(98, part);
        EXPECT_TRUE(playThrough());
        EXPECT_EQ(top(), below);
        (void)view;
    }
}

// On each display type the return value alone is checked: only the normal display draws nothing
// offscreen.
TEST_F(CutsceneTest, DrawingGoesOffscreenOnTheLargerDisplays) {
    for (int display : {kNormalDisplay, kHighResolutionDisplay, kTabletDisplay}) {
        app->displayType_ = display;
        CutsceneView view(*app, 0, 0, 480, 320, 92, 0, -1, -1, -1);
        Transform t;
        EXPECT_EQ(view.drawOffscreen(Rect<float>(0, 0, 480, 320), t), display != kNormalDisplay);
    }
}

}  // namespace
}  // namespace vosk

namespace vosk {
namespace {

// The story chains through the game application's own calls.
class StoryFlowTest : public test::StoryOverlayTest {
  protected:
    // Null when the top view is not a V, so tests can ASSERT_NE before using it.
    template <typename V>
    V* topAs() {
        return dynamic_cast<V*>(top());
    }
    // Three frames give the calls posted when a cutscene ends time to run and push what follows.
    void settle() {
        for (int i = 0; i < 3; ++i)
            frame();
    }
};

// Next value -9995 with no follow-up cutscene: the end of the cutscene opens a story event screen
// carrying that value as its event.
TEST_F(StoryFlowTest, TheShipCutsceneLeadsIntoItsStoryEvent) {
    app->postCutscene(95, 0, -1, -1, -9995);
    frame();
    ASSERT_NE(topAs<CutsceneView>(), nullptr);
    // postCutscene leaves the view underneath disabled while the cutscene plays.
    EXPECT_FALSE(below->enabled());
    ASSERT_TRUE(playThrough());
    settle();
    ASSERT_NE(topAs<StoryEventView>(), nullptr);
    EXPECT_EQ(screens->made.back().kind, ScreenKind::StoryEvent);
    EXPECT_EQ(screens->made.back().args.event, -9995);
}

// 98/2 chains to 98/3 with level 5. After 98/2 a chapter summary (chapter 6) sits above 98/3; 98/3
// stays at time 0 until the summary is popped, then plays its eight steps and opens the game
// screen for level 5.
TEST_F(StoryFlowTest, TheCargoCutsceneGoesOnUnderTheSummaryThenToTheLevel) {
    app->tables().arenaTables[app->modeSlot()].entryCount = 9;
    app->postCutscene(98, 2, 98, 3, 5);
    frame();
    ASSERT_TRUE(playThrough());
    frame();
    // 98/3 under the chapter summary: it stands still until the summary is gone.
    auto* summary = dynamic_cast<test::RecordedScreen*>(top());
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->kind, ScreenKind::ChapterSummary);
    EXPECT_EQ(summary->args.chapter, 6);
    // Keeping the popped summary in `taken` keeps it alive until the test ends.
    std::unique_ptr<View> taken = app->viewStack_.pop();
    auto* cutscene = topAs<CutsceneView>();
    ASSERT_NE(cutscene, nullptr);
    EXPECT_EQ(cutscene->time(), 0);
    EXPECT_EQ(cutscene->stepCount(), 8);
    ASSERT_TRUE(playThrough());
    settle();
    auto* level = dynamic_cast<test::RecordedScreen*>(top());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->kind, ScreenKind::Game);
    EXPECT_EQ(level->args.level, 5);
}

}  // namespace
}  // namespace vosk
