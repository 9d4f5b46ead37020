/*
 * Tests StoryEventView in a test app. A scripted hero logs each call the view makes, and sounds
 * and created screens are recorded; the view opens on the stack over a hidden, disabled view named
 * below. frame() advances the app one frame at a time, so timings count 1/60 s frames, and
 * writeGuidePack swaps in a known quad where the geometry matters. The cases cover the event
 * table, guide geometry, time limits, awards and flags, the final duel's cutscenes, touch slots,
 * scaling, drawing and focus.
 */
#include "game/ingame/story_event_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/key_value.h"
#include "engine/scene/label.h"
#include "engine/scene/node.h"
#include "game/ingame/bound_calls.h"
#include "game/ingame/game_view_test_support.h"
#include "game/ingame/scripted_hero_test_support.h"
#include "game/ingame/story_overlay_test_support.h"
#include "tests/support/log_capture.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk {
namespace {

using test::RecordingSounds;
using test::ScriptedHero;

class StoryEventTest : public test::StoryOverlayTest {
  protected:
    StoryEventView* open(int event, float value = 0) {
        // below is hidden and disabled first so the view is the focused top; the raw pointer stays
        // valid only while the stack holds the view.
        below->hide();
        below->disable();
        auto view = std::make_unique<StoryEventView>(*app, 0, 0, 480, 320, &hero, event, value);
        StoryEventView* raw = view.get();
        app->viewStack_.push(std::move(view));
        return raw;
    }
    // Frames until the view reaches state (or limit frames).
    void runUntil(StoryEventView& view, StoryEventState state, int limit = 1000) {
        // top() is checked before view.state(): once the view closes and the stack drops it, the
        // loop stops without reading the destroyed view.
        for (int n = 0; n < limit && top() == &view && view.state() != state; ++n)
            frame();
    }
    static void setXp(const char* config, float xp) {
        auto* field = dynamic_cast<ConfigField<float>*>(
            ConfigRegistry::instance().find(config)->findField("xp_kill"));
        // An ASSERT here returns only from this helper, not from the calling test.
        ASSERT_NE(field, nullptr) << config;
        field->setValue(xp);
    }
    // An opening of one indexed quad at (10, 20), turned 90 degrees, 100 x 4, over a plain
    // backdrop, and a closing of one second.
    void writeGuidePack(bool withGuide = true) {
        tools::PackWriter pack;
        // Three animations in folder 86, for resources 0 to 2. Only entry 1, the opening of
        // -10000, gets the second track with the guide quad; withGuide false leaves it with only
        // the backdrop.
        for (int entry = 0; entry < 3; ++entry) {
            tools::RecordBuilder clip;
            const int tracks = entry == 1 && withGuide ? 2 : 1;
            clip.f32(1).u32(static_cast<uint32_t>(tracks));
            clip.u16(0).u16(1).u32(1).f32(0).element(ELEMENT_COLOR, 0, ELEMENT_NO_BLEND);
            clip.f32s({0, 0, 0, 480, 320, 0.2f, 0.2f, 0.2f, 1});
            if (tracks == 2) {
                clip.u16(0).u16(1).u32(1).f32(0).element(ELEMENT_COLOR, 1, ELEMENT_NO_BLEND);
                clip.f32s({10, 20, 90, 100, 4, 1, 1, 0, 1});
            }
            pack.addAnimation(480, 320, false, clip);
        }
        bundle.writePack("86", pack);
    }

    ScriptedHero hero;
};

TEST_F(StoryEventTest, EachEventPlaysItsOwnAnimationsAndCues) {
    struct Case {
        int event, folder, opening, closing, openingCues, closingCues;
        res::Id firstLoaded;
    };
    // The -5 row matches no event in the table, so it keeps the defaults (folder 86, resources 1
    // and 2) with no cues and nothing preloaded. firstLoaded is the first cue's resource in
    // preload order.
    const Case cases[] = {
        {-10000, 86, 1, 2, 6, 6, {122, 2}},  {-9999, 86, 4, 5, 4, 6, {129, 3}},
        {-9998, 86, 6, 7, 4, 6, {129, 3}},   {-9997, 89, 2, 3, 3, 5, {130, 2}},
        {-9996, 89, 5, 6, 3, 5, {130, 2}},   {-9995, 95, 1, 2, 2, 6, {96, 1}},
        {-9994, 104, 1, -1, 3, 0, {105, 0}}, {-5, 86, 1, 2, 0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        app->preloadList().clear();
        RecordingSounds::loaded().clear();
        hero = ScriptedHero();
        // An old message is pushed so the last check shows the constructor clears messages.
        profile().pushMessage("old", 2);
        StoryEventView view(*app, 0, 0, 480, 320, &hero, c.event, 0);
        EXPECT_EQ(view.folder(), c.folder);
        EXPECT_EQ(view.openingRes(), c.opening);
        EXPECT_EQ(view.closingRes(), c.closing);
        EXPECT_EQ(view.openingCueCount(), c.openingCues);
        EXPECT_EQ(view.closingCueCount(), c.closingCues);
        if (c.openingCues > 0) {
            ASSERT_FALSE(RecordingSounds::loaded().empty());
            EXPECT_EQ(RecordingSounds::loaded()[0], c.firstLoaded);
        }
        // The hero's loops stop first, then it stands, and its guides come from the opening.
        ASSERT_GE(hero.log.size(), 2u);
        EXPECT_EQ(hero.log[0], "stop loops");
        EXPECT_EQ(hero.log[1], "reset");
        // Two segments per quad.
        EXPECT_EQ(static_cast<int>(hero.guides.size()), 2 * view.guideCount());
        EXPECT_GE(view.guideCount(), 1);
        EXPECT_EQ(view.state(), StoryEventState::Opening);
        EXPECT_EQ(profile().messageText(0), "");
    }
}

TEST_F(StoryEventTest, GuidesAreTheQuadsLongEdgesUnderTheComposedTransform) {
    writeGuidePack();
    struct Case {
        int display;
        float x0, x1, yFrom, yTo;
    };
    // Edge 1 -> 4 then 2 -> 3, from the quad's -x end to its +x end; the node turns clockwise
    // as it is drawn, so the quad's x axis runs down the screen.
    const Case cases[] = {{kNormalDisplay, 248, 252, 230, 130},
                          {kTabletDisplay, 128.56f, 132.84f, 154.9f, 47.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        app->displayType_ = c.display;
        hero = ScriptedHero();
        StoryEventView view(*app, 0, 0, 480, 320, &hero, -10000, 0);
        ASSERT_EQ(hero.guides.size(), 2u);
        const float xs[2] = {c.x0, c.x1};
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(hero.guides[i].from.x, xs[i], 1e-3);
            EXPECT_NEAR(hero.guides[i].from.y, c.yFrom, 1e-3);
            EXPECT_NEAR(hero.guides[i].to.x, xs[i], 1e-3);
            EXPECT_NEAR(hero.guides[i].to.y, c.yTo, 1e-3);
        }
        const size_t nodes = c.display == kTabletDisplay ? 4 : 2;  // node, bars, centre
        EXPECT_EQ(view.nodes().size(), nodes);
    }
}

TEST_F(StoryEventTest, AnOpeningWithoutGuidesWarnsOnceAndCountsAsTraced) {
    // The opening then has only the backdrop, so addGuides finds no quad; the hero, set to cross
    // guides, still reaches Slashed.
    writeGuidePack(false);
    test::LogCapture log;
    hero.crossGuides = true;
    StoryEventView* view = open(-10000);
    runUntil(*view, StoryEventState::Slashed);
    EXPECT_EQ(view->state(), StoryEventState::Slashed);
    EXPECT_EQ(log.count("WARNING", "has no guide line"), 1);
}

TEST_F(StoryEventTest, AllGuidesHitOnHardThenTheRewardAndTheClose) {
    profile().play.difficulty = 2;
    StoryEventView* view = open(-10000, 2.5f);
    runUntil(*view, StoryEventState::Slashing);
    ASSERT_EQ(view->state(), StoryEventState::Slashing);
    // Hard allows 2 s, so at 1.9 s the event is still open; the stroke lands on the next frame.
    while (view->stateTime() < 1.9f - 1e-4f)
        frame();
    EXPECT_EQ(view->state(), StoryEventState::Slashing);
    hero.traced = true;
    frame();
    EXPECT_EQ(view->state(), StoryEventState::Slashed);
    // Fifteen more frames (0.25 s) are not past kSlashedTime; the sixteenth enters Rewarding,
    // which pays at once: 100 XP for -10000.
    for (int i = 0; i < 15; ++i)
        frame();
    EXPECT_EQ(view->state(), StoryEventState::Slashed);
    frame();
    ASSERT_EQ(view->state(), StoryEventState::Rewarding);
    EXPECT_EQ(hero.xp, (std::vector<float>{100}));
    EXPECT_EQ(profile().messageText(0), "100XP");
    // The hero is told only when the closing animation ends.
    EXPECT_TRUE(hero.storyEvents.empty());
    // The closing plays with its cues timed from the state's start; the label shows the award.
    frame();
    EXPECT_EQ(RecordingSounds::played().back(), res::Id(119, 18));
    ASSERT_NE(view->xpLabel(), nullptr);
    // Six glyph placements, one for each character of "+100XP".
    EXPECT_EQ(view->xpLabel()->placements().size(), 6u);  // +100XP
    EXPECT_EQ(view->xpLabel()->color.a, 255);
    while (view->stateTime() < 1.5f)
        frame();
    // By 1.5 s into Rewarding the message has faded below full opacity, but not to nothing.
    EXPECT_LT(view->xpLabel()->color.a, 255);
    EXPECT_GT(view->xpLabel()->color.a, 0);
    // TimedOut is never reached; runUntil stops when the view leaves the top after the closing
    // ends and the overlay closes.
    runUntil(*view, StoryEventState::TimedOut, 200);
    EXPECT_EQ(top(), below);
    ASSERT_EQ(hero.storyEvents.size(), 1u);
    EXPECT_EQ(hero.storyEvents[0].event, -10000);
    EXPECT_TRUE(hero.storyEvents[0].finished);
    // The value passed at open comes back to the hero unchanged.
    EXPECT_EQ(hero.storyEvents[0].value, 2.5f);
    EXPECT_TRUE(below->enabled());
}

// The label's characters, in order, without blanks.
std::string said(const Label& label) {
    std::string out;
    // Spaces are skipped, so prompts are compared without blanks.
    for (const GlyphPlacement& g : label.placements())
        if (g.code != ' ')
            out += static_cast<char>(g.code);
    return out;
}

TEST_F(StoryEventTest, WhileTheBarsAreUpTheLabelSaysToSlashThem) {
    StoryEventView* view = open(-10000);
    ASSERT_NE(view->xpLabel(), nullptr);
    EXPECT_EQ(said(*view->xpLabel()), "") << "nothing while the foe comes in";
    runUntil(*view, StoryEventState::Slashing);
    ASSERT_EQ(view->state(), StoryEventState::Slashing);
    const std::string prompt =
        view->guideCount() > 1 ? "Slashacrossthebars!" : "Slashacrossthebar!";
    EXPECT_EQ(said(*view->xpLabel()), prompt);
    EXPECT_EQ(view->xpLabel()->color.a, 255);
    // Centred at the top, clear of the bars in the middle.
    const Polygon box = view->xpLabel()->outline(Transform());
    float left = 1e9f, right = -1e9f;
    for (const Vec2<float>& p : box.points()) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    // The label's left and right extents nearly cancel, within 5% of its width, so it is centred
    // on the view's middle.
    EXPECT_LT(std::abs(left + right), (right - left) * 0.05f);
    hero.traced = true;
    frame();
    EXPECT_EQ(said(*view->xpLabel()), prompt) << "still up in the moment the stroke lands";
    runUntil(*view, StoryEventState::Rewarding);
    frame();
    EXPECT_EQ(said(*view->xpLabel()), "+100XP") << "the award takes its place";
}

TEST_F(StoryEventTest, ATimedOutEventTakesThePromptAway) {
    // Hard gives a 2 s limit, so the time-out comes quickly.
    profile().play.difficulty = 2;
    StoryEventView* view = open(-9997);
    runUntil(*view, StoryEventState::Slashing);
    ASSERT_NE(view->xpLabel(), nullptr);
    EXPECT_NE(said(*view->xpLabel()), "");
    runUntil(*view, StoryEventState::TimedOut);
    EXPECT_EQ(said(*view->xpLabel()), "");
}

TEST_F(StoryEventTest, TheTimeLimitFollowsTheDifficulty) {
    struct Case {
        int difficulty;
        float limit;
    };
    // Difficulty 3 has no limit: eight seconds of frames leave the view slashing, and it is popped
    // by hand.
    for (const Case& c : {Case{0, 5}, Case{1, 3}, Case{2, 2}, Case{3, 0}}) {
        SCOPED_TRACE(c.difficulty);
        hero = ScriptedHero();
        profile().play.difficulty = c.difficulty;
        StoryEventView* view = open(-9998);
        runUntil(*view, StoryEventState::Slashing);
        const int resets = hero.resets;
        for (int n = 0; n < 60 * 8 && view->state() == StoryEventState::Slashing; ++n)
            frame();
        if (c.limit == 0) {
            EXPECT_EQ(view->state(), StoryEventState::Slashing);
            app->viewStack_.pop();
            continue;
        }
        // stateTime is 0 because entering TimedOut reset it on the frame the loop stopped. That
        // entry also reset the hero once, told it the event is unfinished and paid nothing; the
        // next frame runs the posted close.
        EXPECT_NEAR(view->stateTime(), 0, 1e-6);
        EXPECT_EQ(view->state(), StoryEventState::TimedOut);
        EXPECT_EQ(hero.resets, resets + 1);
        ASSERT_EQ(hero.storyEvents.size(), 1u);
        EXPECT_FALSE(hero.storyEvents[0].finished);
        EXPECT_TRUE(hero.xp.empty());
        EXPECT_TRUE(hero.kills.empty());
        frame();
        EXPECT_EQ(top(), below);
    }
}

TEST_F(StoryEventTest, AwardsByEventDifficultyAndMode) {
    // The fractions test truncation; config_gunslinger_hard is set only to show that the
    // gunslinger events never read it.
    setXp("config_gorilla_easy", 150.7f);
    setXp("config_gorilla_medium", 250.9f);
    setXp("config_gorilla_hard", 350.2f);
    setXp("config_gunslinger_easy", 80.6f);
    setXp("config_gunslinger_hard", 999);
    setXp("config_samurai_easy", 500.5f);
    struct Case {
        int event, difficulty;
        GameMode mode;
        int xp;
        std::vector<int> kills;
    };
    // Difficulty 7 falls to the hard gorilla record (350). Tower and Hardcore count the kill but
    // pay no XP, and -5 pays nothing and counts no kill.
    const Case cases[] = {
        {-10000, 0, GameMode::Quest, 100, {}},   {-9995, 2, GameMode::Quest, 100, {}},
        {-9999, 0, GameMode::Quest, 150, {2}},   {-9998, 1, GameMode::Quest, 250, {2}},
        {-9998, 2, GameMode::Quest, 350, {2}},   {-9999, 7, GameMode::Quest, 350, {2}},
        {-9997, 0, GameMode::Quest, 80, {18}},   {-9996, 2, GameMode::Quest, 80, {18}},
        {-9994, 1, GameMode::Quest, 500, {32}},  {-9998, 1, GameMode::Tower, 0, {2}},
        {-9996, 0, GameMode::Hardcore, 0, {18}}, {-5, 0, GameMode::Quest, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.event) + " at " + std::to_string(c.difficulty));
        hero = ScriptedHero();
        profile().play.difficulty = c.difficulty;
        profile().play.gameMode = c.mode;
        profile().clearMessages();
        std::vector<std::string> levelCalls;
        test::ScriptedLevel level(&levelCalls);
        StoryEventView view(*app, 0, 0, 480, 320, &hero, c.event, 0, &level);
        view.setState(StoryEventState::Rewarding);
        EXPECT_EQ(hero.kills, c.kills);
        // The level below carries out what the award asked of the game (the upgrade hint) at
        // once: it stands still under the overlay.
        EXPECT_EQ(levelCalls,
                  c.xp == 0 ? std::vector<std::string>{} : std::vector<std::string>{"drain"});
        if (c.xp == 0) {
            EXPECT_TRUE(hero.xp.empty());
            EXPECT_EQ(profile().messageText(0), "");
        } else {
            EXPECT_EQ(hero.xp, (std::vector<float>{static_cast<float>(c.xp)}));
            EXPECT_EQ(profile().messageText(0), std::to_string(c.xp) + "XP");
            EXPECT_FLOAT_EQ(profile().messageAlpha(0), 1.0f);  // half of 2 s
        }
    }
}

TEST_F(StoryEventTest, AZeroAwardCountsTheKillOnly) {
    // 0.4 truncates to 0, so only the kill is counted.
    setXp("config_gunslinger_easy", 0.4f);
    StoryEventView view(*app, 0, 0, 480, 320, &hero, -9997, 0);
    view.setState(StoryEventState::Rewarding);
    EXPECT_EQ(hero.kills, (std::vector<int>{18}));
    EXPECT_TRUE(hero.xp.empty());
    EXPECT_EQ(profile().messageText(0), "");
}

TEST_F(StoryEventTest, QuestFlagsAndTheFinalBossUnderNinetySeconds) {
    struct Case {
        int event;
        GameMode mode;
        float playTime;
        int forest, village, finalBoss;
    };
    // 89 s is under the 90 s mark and 90 s is not; modes other than Quest set no flag.
    const Case cases[] = {
        {-9999, GameMode::Quest, 200, 1, 0, 0}, {-9997, GameMode::Quest, 10, 0, 1, 0},
        {-9999, GameMode::Tower, 10, 0, 0, 0},  {-9994, GameMode::Quest, 89, 0, 0, 1},
        {-9994, GameMode::Quest, 90, 0, 0, 0},  {-9994, GameMode::Waves, 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Profile& p = profile();
        p.play.gameMode = c.mode;
        p.achievements.completeQuestBambooForest = 0;
        p.achievements.completeQuestVillage = 0;
        p.achievements.killFinalBossInLessThan90Seconds = 0;
        hero.playTime = c.playTime;
        StoryEventView view(*app, 0, 0, 480, 320, &hero, c.event, 0);
        view.setState(StoryEventState::Rewarding);
        EXPECT_EQ(p.achievements.completeQuestBambooForest, c.forest);
        EXPECT_EQ(p.achievements.completeQuestVillage, c.village);
        EXPECT_EQ(p.achievements.killFinalBossInLessThan90Seconds, c.finalBoss);
    }
}

TEST_F(StoryEventTest, TheFinalDuelLeadsIntoTheLastCutscenes) {
    const int slot = app->modeSlot();
    // Seven entries in the mode's arena table, expected back as the cutscene's next.
    app->tables().arenaTables[slot].entryCount = 7;
    setXp("config_samurai_easy", 500);
    for (bool success : {true, false}) {
        SCOPED_TRACE(success);
        hero = ScriptedHero();
        profile().clearMessages();
        screens->made.clear();
        // Each pass starts from an empty stack with a fresh below, since the previous pass's
        // cutscene replaced the views.
        while (top())
            app->viewStack_.pop();
        auto base = std::make_unique<View>(Rect<float>(0, 0, 480, 320), nullptr, true, true);
        below = base.get();
        app->viewStack_.push(std::move(base));
        StoryEventView* view = open(-9994);
        frame();
        // The final duel's first cue, at 0.01 s, starts its track looping.
        EXPECT_EQ(RecordingSounds::events().back(), "play 105/0 loop");
        runUntil(*view, StoryEventState::Slashing);
        const int resets = hero.resets;
        if (success)
            hero.traced = true;
        const StoryEventState end =
            success ? StoryEventState::Rewarding : StoryEventState::TimedOut;
        runUntil(*view, end, 600);
        // The final duel never resets the hero or tells it the outcome.
        EXPECT_EQ(hero.resets, resets);
        EXPECT_TRUE(hero.storyEvents.empty());
        EXPECT_EQ(hero.xp.empty(), !success);
        EXPECT_EQ(profile().messageText(0), success ? "500XP" : "");
        frame();  // the cutscene call clears every view and opens the chain's first
        ASSERT_FALSE(screens->made.empty());
        const test::RecordingScreens::Made& made = screens->made.back();
        EXPECT_EQ(made.kind, ScreenKind::Cutscene);
        EXPECT_EQ(made.args.folder, 104);
        // A win gives part 2 and then part 0 of the next folder; a loss gives part 3 and then part
        // 1.
        EXPECT_EQ(made.args.part, success ? 2 : 3);
        EXPECT_EQ(made.args.nextFolder, 107);
        EXPECT_EQ(made.args.nextPart, success ? 0 : 1);
        EXPECT_EQ(made.args.next, 7);
        // The event's track stopped with it; the cutscene starts its own.
        const auto& ev = RecordingSounds::events();
        EXPECT_NE(std::find(ev.begin(), ev.end(), "stop 105/0 loop"), ev.end());
        EXPECT_NE(dynamic_cast<CutsceneView*>(top()), nullptr);
    }
}

TEST_F(StoryEventTest, TouchesReachTheHeroOnlyWhileSlashing) {
    StoryEventView* view = open(-10000);
    // Begun during Opening, so finger 1 takes no slot and its later move and end are ignored.
    view->touchBegan(1, 100, 100);  // begun in the opening: never the hero's
    runUntil(*view, StoryEventState::Slashing);
    view->touchMoved(1, 120, 100);
    view->touchEnded(1, 120, 100);
    EXPECT_TRUE(hero.log.size() == 2u);  // stop loops, reset
    view->touchBegan(2, 10, 20);
    view->touchBegan(3, 30, 40);
    // Both slots are taken, so finger 4 is ignored and its move never reaches the hero.
    view->touchBegan(4, 50, 60);  // a third finger
    view->touchMoved(3, 35, 45);
    view->touchMoved(4, 55, 65);
    view->touchEnded(2, 11, 21);
    EXPECT_EQ(view->slot(0).finger, -1);
    EXPECT_EQ(view->slot(1).finger, 3);
    // The move reset finger 3's hold timer to holdDelay_.
    EXPECT_FLOAT_EQ(view->slot(1).holdTimer, 0.1f);
    const std::vector<std::string> expected = {"stop loops",     "reset",          "began 10,20 #0",
                                               "began 30,40 #1", "moved 35,45 #1", "end 11,21 #0"};
    EXPECT_EQ(hero.log, expected);
}

TEST_F(StoryEventTest, TouchesAreHalvedOnTheLargerDisplays) {
    app->displayType_ = kHighResolutionDisplay;
    StoryEventView* view = open(-10000);
    runUntil(*view, StoryEventState::Slashing);
    view->touchBegan(1, 100, 60);
    EXPECT_EQ(hero.log.back(), "began 50,30 #0");
}

// A deferred call that runs mid-stroke cancels the touch: the slot comes free and the stroke
// ends, so the next stroke is a stroke of its own and traces the guides.
TEST_F(StoryEventTest, ACallMidStrokeEndsItAndAFreshStrokeTracesTheGuides) {
    writeGuidePack();
    hero.crossGuides = true;
    StoryEventView* view = open(-10000);
    runUntil(*view, StoryEventState::Slashing);
    queue.touch(0, 5, 200, 150);
    frame();
    frame();
    ASSERT_EQ(view->slot(0).finger, 5);
    struct Noop {
        void run(ViewStack&) {}
    } noop;
    // Posting any call makes the app cancel every touch before the call runs on the next frame.
    ASSERT_TRUE(app->post(App::Call(boundCall(&noop, &Noop::run))));
    frame();
    EXPECT_EQ(view->slot(0).finger, -1);
    EXPECT_EQ(hero.log.back().rfind("end", 0), 0u) << hero.log.back();
    // The old finger's late moves and end belong to no slot.
    view->touchMoved(5, 260, 150);
    view->touchEnded(5, 260, 150);
    EXPECT_EQ(hero.log.back().rfind("end", 0), 0u);
    // A fresh stroke across both edges of the guide.
    queue.touch(0, 6, 225, 170);
    frame();
    frame();
    for (float x : {235.0f, 245.0f, 255.0f, 265.0f}) {
        queue.touch(1, 6, x, 170);
        frame();
        frame();
    }
    EXPECT_EQ(view->slot(0).finger, 6);
    EXPECT_EQ(view->state(), StoryEventState::Slashed);
}

// The frame draws the overlay (in the offscreen pass on the tablet) with the trail over it
// while the player slashes.
TEST_F(StoryEventTest, DrawingPutsTheTrailOverTheOverlay) {
    for (int display : {kNormalDisplay, kTabletDisplay}) {
        SCOPED_TRACE(display);
        app->displayType_ = display;
        hero = ScriptedHero();
        StoryEventView* view = open(-10000);
        frame();
        // No trail is drawn during Opening; one is drawn per frame once slashing begins.
        EXPECT_EQ(hero.storyTrails, 0);
        runUntil(*view, StoryEventState::Slashing);
        const int before = hero.storyTrails;
        frame();
        EXPECT_EQ(hero.storyTrails, before + 1);
        app->viewStack_.pop();
    }
}

TEST_F(StoryEventTest, UnfocusedNothingAdvances) {
    StoryEventView* view = open(-10000);
    auto cover = std::make_unique<View>(Rect<float>(0, 0, 480, 320), nullptr, true, true);
    // The cover on top leaves the event unfocused, so neither its time nor its cues advance.
    app->viewStack_.push(std::move(cover));
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_EQ(view->stateTime(), 0);
    EXPECT_TRUE(RecordingSounds::played().empty());
}

}  // namespace
}  // namespace vosk
