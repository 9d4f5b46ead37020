/*
 * Drives GameApp's screen changes through a recording screen factory, so each screen made is a
 * test::RecordedScreen whose kind and arguments the checks read back. A post records one pending
 * call, and frame() runs it against the view stack. The fixture builds a starting stack from names
 * and reads the stack back as names, bottom first. The tests cover each post's screen, the
 * arguments and canvas rect handed over, the first post in a frame winning, a match start owed
 * across a pending change, two-player results and session end, chapter pictures shown once, the
 * fallback to the main menu, and the preload list emptied with the views.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/app/game_app_test_fixture.h"
#include "tests/support/sound_test_support.h"

namespace vosk {
namespace {

using Names = std::vector<std::string>;

// The fixture keeps a raw pointer to the plain game view it pushed, so checks can tell it apart
// from recorded screens and test its visibility.
class ScreenFlowTest : public test::GameAppTest {
  protected:
    // Builds the stack from names: "game" is a plain view standing for the game screen,
    // anything else a recorded screen of that name.
    void build(const Names& names) {
        // Names are pushed in order, so the first name is the bottom of the stack.
        for (const std::string& name : names) {
            if (name == "game") {
                // The view is sized like the 480 by 320 canvas that the rect check below expects
                // from makeScreen.
                game = new View(Rect<float>(0, 0, 480, 320), nullptr, true, true);
                // The stack owns the view; game is only an observer and dangles once the stack is
                // cleared, which is why the case loop resets it.
                views().push(std::unique_ptr<View>(game));
                continue;
            }
            // Only kinds from the first enumerator through Cutscene are searched. A name of a
            // later kind, or an unknown name, pushes nothing and makes the size assertion below
            // fail.
            for (int k = 0; k <= static_cast<int>(ScreenKind::Cutscene); ++k) {
                if (name == screenKindName(static_cast<ScreenKind>(k)))
                    push(static_cast<ScreenKind>(k));
            }
        }
        // In a void helper, ASSERT_EQ returns from build only, not from the calling test.
        ASSERT_EQ(stack().size(), names.size());
    }
    // The stack's names with "game" for the game screen.
    Names names() {
        // Iteration yields the top first, so inserting each name at the front gives bottom-first
        // order, matching build's input.
        Names out;
        for (View& v : views().views()) {
            auto* r = dynamic_cast<test::RecordedScreen*>(&v);
            // Recorded screens give their kind's name, the fixture's game view gives "game", and
            // any other plain view gives "view".
            out.insert(out.begin(), r ? screenKindName(r->kind) : &v == game ? "game" : "view");
        }
        return out;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Takes the arguments of the most recently made screen; made keeps every screen in creation
    // order.
    const ScreenArgs& lastArgs() { return screens->made.back().args; }

    View* game = nullptr;
};

// Each case sets the game mode, builds a stack, posts one change and lets frames run before
// comparing. The mode integers are cast to GameMode, and the case names pair 0 with quest, 1 with
// tower, 2 with waves, 3 with hardcore and 4 with challenge.
TEST_F(ScreenFlowTest, EachPostOpensItsScreen) {
    struct Case {
        const char* what;
        int mode;
        Names before;
        std::function<void(GameApp&)> post;
        Names after;
    };
    // A pause menu over the game screen, used as the starting stack where a change must clear or
    // pop it.
    const Names overGame = {"game", "PauseMenuView"};
    // "cutscene step to a level" ends in the main menu because startLevel clears the stack and
    // plays no level 5 here, so the empty stack falls back. In the last case, runStoryStep posts
    // the story event first, and the follow-up cutscene's post is refused.
    const Case cases[] = {
        {"main menu clears", 1, overGame, [](GameApp& a) { a.postMainMenu(); }, {"MainMenuView"}},
        {"quest menu clears",
         0,
         overGame,
         [](GameApp& a) { a.postQuestMenu(); },
         {"QuestMenuView"}},
        {"challenge select over its list",
         4,
         overGame,
         [](GameApp& a) { a.postChallengeSelect(); },
         {"ChallengeListView", "ChallengeSelectView"}},
        {"pause", 0, {"game"}, [](GameApp& a) { a.postPauseMenu(); }, overGame},
        {"power gestures",
         0,
         {"game"},
         [](GameApp& a) { a.postPowerGestureView(); },
         {"game", "PowerGestureView"}},
        {"upgrade hint",
         0,
         {"game"},
         [](GameApp& a) { a.postUpgradeHint(); },
         {"game", "UpgradeHintView"}},
        {"level complete",
         1,
         {"game"},
         [](GameApp& a) { a.postLevelComplete(); },
         {"game", "LevelCompleteView"}},
        {"extras panel",
         0,
         {"MainMenuView"},
         [](GameApp& a) { a.postExtrasPanel(3, 4); },
         {"MainMenuView", "ExtrasPanelView"}},
        {"chapter summary in quest",
         0,
         {"game"},
         [](GameApp& a) { a.postChapterSummary(2); },
         {"game", "ChapterSummaryView"}},
        {"no chapter summary in tower",
         1,
         {"game"},
         [](GameApp& a) { a.postChapterSummary(2); },
         {"game"}},
        {"chapter picture",
         0,
         {"game"},
         [](GameApp& a) { a.postChapterPicture(3); },
         {"game", "ChapterPictureView"}},
        {"pop", 0, overGame, [](GameApp& a) { a.postPopView(); }, {"game"}},
        {"close overlay", 0, overGame, [](GameApp& a) { a.postCloseOverlay(); }, {"game"}},
        // Results go over the game screen.
        {"quest lost",
         0,
         {"game"},
         [](GameApp& a) { a.postResultScreen(false); },
         {"game", "GameOverDialog"}},
        {"quest won is game over too",
         0,
         {"game"},
         [](GameApp& a) { a.postResultScreen(true); },
         {"game", "GameOverDialog"}},
        {"tower",
         1,
         {"game"},
         [](GameApp& a) { a.postResultScreen(true); },
         {"game", "TowerSummaryView"}},
        {"waves",
         2,
         {"game"},
         [](GameApp& a) { a.postResultScreen(false); },
         {"game", "WavesSummaryView"}},
        {"hardcore",
         3,
         {"game"},
         [](GameApp& a) { a.postResultScreen(false); },
         {"game", "HardcoreSummaryView"}},
        {"challenge won",
         4,
         {"game"},
         [](GameApp& a) { a.postResultScreen(true); },
         {"game", "ChallengeCompletedView"}},
        {"challenge failed",
         4,
         {"game"},
         [](GameApp& a) { a.postResultScreen(false); },
         {"game", "ChallengeFailedDialog"}},
        {"no result in mode 6 without a match",
         6,
         {"game"},
         [](GameApp& a) { a.postResultScreen(true); },
         {"game"}},
        {"no session to end",
         5,
         {"game"},
         [](GameApp& a) { a.postEndMultiplayerSession(); },
         {"game"}},
        {"story event in quest",
         0,
         {"game"},
         [](GameApp& a) { a.postStoryEvent(-10000, 0.5f); },
         {"game", "StoryEventView"}},
        {"quest-only event elsewhere",
         2,
         {"game"},
         [](GameApp& a) { a.postStoryEvent(-9995, 0); },
         {"game"}},
        {"other event elsewhere",
         2,
         {"game"},
         [](GameApp& a) { a.postStoryEvent(-9998, 0); },
         {"game", "StoryEventView"}},
        {"cutscene over the game",
         0,
         {"game"},
         [](GameApp& a) { a.postCutscene(90, 1, -1, -1, -1); },
         {"game", "CutsceneView"}},
        {"cutscene before a level clears",
         0,
         overGame,
         [](GameApp& a) { a.postCutscene(90, 1, -1, -1, 4); },
         {"CutsceneView"}},
        {"no cutscene outside the quest",
         3,
         {"game"},
         [](GameApp& a) { a.postCutscene(90, 1, -1, -1, -1); },
         {"game"}},
        {"chapter 6 ends with its summary",
         0,
         {"game"},
         [](GameApp& a) { a.postCutscene(98, 3, -1, -1, -1); },
         {"game", "CutsceneView", "ChapterSummaryView"}},
        {"other parts of folder 98 do not",
         0,
         {"game"},
         [](GameApp& a) { a.postCutscene(98, 2, -1, -1, -1); },
         {"game", "CutsceneView"}},
        {"chapter 9 ends with its summary",
         0,
         {},
         [](GameApp& a) { a.postCutscene(107, 0, -1, -1, 3); },
         {"CutsceneView", "ChapterSummaryView"}},
        {"back from the cutscene",
         0,
         {"game", "CutsceneView"},
         [](GameApp& a) { a.postStoryStep(-1, -1, -1); },
         {"game"}},
        // The level start clears the stack; a quest without story levels ends in the menu.
        {"cutscene step to a level starts it",
         0,
         {"game", "CutsceneView"},
         [](GameApp& a) { a.postStoryStep(-1, -1, 5); },
         {"MainMenuView"}},
        {"step to a follow-up cutscene",
         0,
         {"game", "CutsceneView"},
         [](GameApp& a) { a.postStoryStep(91, 2, -1); },
         {"game", "CutsceneView"}},
        {"step to a story event",
         0,
         {"game", "CutsceneView"},
         [](GameApp& a) { a.postStoryStep(-1, -1, -9998); },
         {"game", "StoryEventView"}},
        // The story event's post takes the slot; the follow-up cutscene is dropped.
        {"event and cutscene: the event only",
         0,
         {"game", "CutsceneView"},
         [](GameApp& a) { a.postStoryStep(91, 2, -9998); },
         {"game", "StoryEventView"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // clearViews also drops owed posts and the preload list, so no case inherits another's
        // state.
        app->clearViews(views());
        game = nullptr;
        screens->made.clear();
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        build(c.before);
        c.post(*app);
        // Four frames let chained posts run out, for example a story step that posts a cutscene or
        // a level start.
        frames(4);
        EXPECT_EQ(names(), c.after);
        // No case may leave a change still pending once its frames are done.
        EXPECT_FALSE(app->callPending());
        // When the game view ends on top, whatever covered it must not have left it hidden or
        // disabled.
        if (game && !c.after.empty() && c.after.back() == "game") {
            EXPECT_TRUE(game->visible());
            EXPECT_TRUE(game->enabled());
        }
    }
}

TEST_F(ScreenFlowTest, ScreensGetTheirArgumentsAndTheWholeCanvas) {
    build({"game"});
    // Quest mode is needed because openCutscene shows nothing in other modes.
    profile().play.gameMode = GameMode::Quest;

    app->openExtrasPanel(views(), 12.5f, -3);
    EXPECT_EQ(lastArgs().x, 12.5f);
    EXPECT_EQ(lastArgs().y, -3);
    // makeScreen overwrites the rect with the whole canvas, whatever the caller passed.
    EXPECT_EQ(lastArgs().rect, Rect<float>(0, 0, 480, 320));
    app->openChapterPicture(views(), 4);
    EXPECT_EQ(lastArgs().picture, 4);
    app->openChapterSummary(views(), 7);
    EXPECT_EQ(lastArgs().chapter, 7);

    // Rebuilding gives game a fresh view, since clearing destroyed the old one.
    app->clearViews(views());
    build({"game"});
    // The overlay's opener is whatever is on top when it opens, here the game view.
    app->openPowerGestureView(views());
    // The overlay's hero is the first player's of the game screen it opens over.
    EXPECT_EQ(lastArgs().opener, game);

    app->clearViews(views());
    build({"game"});
    app->openStoryEvent(views(), -9996, 2.5f);
    EXPECT_EQ(lastArgs().opener, game);
    EXPECT_EQ(lastArgs().event, -9996);
    EXPECT_EQ(lastArgs().value, 2.5f);
    // The game screen stays below, hidden and deaf.
    EXPECT_FALSE(game->visible());
    EXPECT_FALSE(game->enabled());

    app->clearViews(views());
    build({"game"});
    // next is -1, so the game screen stays below the cutscene, hidden and disabled, instead of
    // being cleared.
    app->openCutscene(views(), 93, 2, 94, 1, -1);
    const ScreenArgs& a = screens->made.back().args;
    EXPECT_EQ(screens->made.back().kind, ScreenKind::Cutscene);
    EXPECT_EQ(a.folder, 93);
    EXPECT_EQ(a.part, 2);
    EXPECT_EQ(a.nextFolder, 94);
    EXPECT_EQ(a.nextPart, 1);
    EXPECT_EQ(a.next, -1);
    EXPECT_FALSE(game->visible());
    EXPECT_FALSE(game->enabled());

    // Folder 107 brings chapter 9's summary right after the cutscene, so the summary is the last
    // screen made.
    app->openCutscene(views(), 107, 5, -1, -1, -1);
    EXPECT_EQ(screens->made.back().kind, ScreenKind::ChapterSummary);
    EXPECT_EQ(screens->made.back().args.chapter, 9);
}

// Only one call can be pending: a second post in the same frame is refused, and a post made while
// a call runs waits for the next frame.
TEST_F(ScreenFlowTest, FirstPostOfAFrameWinsAndAPostFromACallRunsLater) {
    build({"game"});
    profile().play.gameMode = GameMode::Quest;
    app->postPauseMenu();
    app->postUpgradeHint();  // dropped
    frame();
    EXPECT_EQ(names(), (Names{"game", "PauseMenuView"}));
    // The refused post is not replayed on later frames.
    frames(3);
    EXPECT_EQ(names(), (Names{"game", "PauseMenuView"}));

    // The step posts the follow-up cutscene while it runs; that runs on the next frame.
    app->postStoryStep(95, 1, -1);
    // runStoryStep with next -1 closes the pause menu as an overlay, then posts the cutscene,
    // which stays pending until the next frame.
    frame();
    EXPECT_EQ(names(), (Names{"game"}));
    EXPECT_TRUE(app->callPending());
    frame();
    EXPECT_EQ(names(), (Names{"game", "CutsceneView"}));
    EXPECT_EQ(lastArgs().folder, 95);
    EXPECT_EQ(lastArgs().part, 1);
    EXPECT_EQ(lastArgs().next, -1);

    // A level start posted from the step waits its turn without popping the cutscene.
    app->postStoryStep(-1, -1, 5);
    frame();
    EXPECT_EQ(names(), (Names{"game", "CutsceneView"}));
    EXPECT_TRUE(app->callPending());
}

// A match's start handed over from the platform while another change is pending is owed, not
// lost: after a panel opens the level starts; a change that replaces the screens (the player
// left for the menu) wins over it.
TEST_F(ScreenFlowTest, AMatchStartedDuringAPendingChangeIsOwedUntilItRuns) {
    struct Case {
        const char* what;
        std::function<void()> pending;
        Names after;
    };
    // In the panel case the level starts once the panel is open; in the menu case openMainMenu's
    // clearViews drops the owed level, so it never starts.
    const Case cases[] = {
        {"panel", [&] { app->postExtrasPanel(400, 30); }, Names{"GameView"}},
        {"menu", [&] { app->postMainMenu(); }, Names{"MainMenuView"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stack is popped directly rather than through clearViews, so owed posts are left as
        // the previous case left them.
        while (views().pop()) {
        }
        screens->made.clear();
        build({"MainMenuView"});
        c.pending();
        // startMultiplayer's match start arrives while the case's change is still pending, so it
        // is refused and owed.
        app->startMultiplayer(true);
        frames(4);
        EXPECT_FALSE(app->callPending());
        EXPECT_EQ(names(), c.after);
        if (c.after == Names{"GameView"}) {
            // The panel was made first, and the owed start followed with level 1000.
            EXPECT_EQ(lastArgs().level, 1000);
            EXPECT_EQ(screens->made.front().kind, ScreenKind::ExtrasPanel);
        }
        // Two more frames check that the owed start ran once and is not posted again.
        frames(2);
        EXPECT_EQ(names(), c.after) << "started once";
    }
}

// Private state is seeded with non-reset values, so each case can show whether the two-player
// reset touched it.
TEST_F(ScreenFlowTest, MenusAndResultsEndTheTwoPlayerGame) {
    app->host_ = true;
    app->silenceTimer_ = 3;
    app->nextActorId_ = 1234;
    app->frameQueueCount_ = 7;
    app->frameRecordCounts_[24] = 9;
    app->remoteInput_.left = 1;
    for (RemoteTouch& t : app->remoteInput_.touches)
        t.finger = 4;

    struct Case {
        const char* what;
        int level;  // of the running two-player game
        std::function<void(GameApp&)> post;
        Names after;
        bool resets;  // the guest's queue and input are reset
    } cases[] = {
        {"result",
         1002,
         [](GameApp& a) { a.postResultScreen(true); },
         {"game", "MultiplayerSurvivalResultView"},
         true},
        {"end of session",
         1002,
         [](GameApp& a) { a.postEndMultiplayerSession(); },
         {"game", "DoneDialog"},
         true},
        {"main menu", 1002, [](GameApp& a) { a.postMainMenu(); }, {"MainMenuView"}, false},
        {"quest menu", 1002, [](GameApp& a) { a.postQuestMenu(); }, {"QuestMenuView"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->clearViews(views());
        build({"game"});
        // Challenge mode would otherwise give a challenge result; the multiplayer branch comes
        // first in openResultScreen.
        profile().play.gameMode =
            GameMode::Challenge;  // whatever the mode, the two-player result wins
        app->multiplayerActive_ = true;
        app->multiplayerLevel_ = c.level;
        c.post(*app);
        frame();
        EXPECT_EQ(names(), c.after);
        EXPECT_FALSE(app->isMultiplayer());
        if (c.resets) {
            // After the reset the queue is empty, its capacity is 25, and the actor id counter is
            // back at 1000.
            EXPECT_EQ(app->nextActorId_, 1000);
            EXPECT_EQ(app->frameQueueCount_, 0);
            EXPECT_EQ(app->frameQueueCapacity_, 25);
            EXPECT_EQ(app->frameRecordCounts_[24], 0);
            EXPECT_EQ(app->silenceTimer_, 0);
            EXPECT_EQ(app->remoteInput_.left, 0);
            // The reset sets the first touch's finger to -1 but leaves the third's at 4, as these
            // two checks fix.
            EXPECT_EQ(app->remoteInput_.touches[0].finger, -1);
            EXPECT_EQ(app->remoteInput_.touches[2].finger, 4);
        }
    }
    // Results and menus clear the active flag but keep the level; only endMultiplayerSession sets
    // it to -1.
    EXPECT_EQ(app->multiplayerLevel_, 1002);  // only the session's end forgets the level
    app->multiplayerLevel_ = 1002;
    // With a level set, the end of the session runs in full and forgets it.
    app->postEndMultiplayerSession();
    frame();
    EXPECT_EQ(app->multiplayerLevel_, -1);
    // The two-player results the match's messages open.
    for (auto open : {&GameApp::openCoopResult, &GameApp::openTwoPlayerLevelResult,
                      &GameApp::openCompetitiveResult}) {
        // These members are called directly, not posted, and all three push the same result view.
        app->clearViews(views());
        (app.get()->*open)(views());
        EXPECT_EQ(names(), (Names{"MultiplayerSurvivalResultView"}));
    }
}

TEST_F(ScreenFlowTest, EachChapterPictureShowsOnceAndMarksItsPowerSlot) {
    build({"game"});
    // 2 opens and sets its flag, so the second 2 is dropped. 0 and 5 open. 6 and -1 lie outside
    // the slots. The last 2 is dropped again. Nothing pops a picture, so three of them stack up.
    for (int picture : {2, 2, 0, 5, 6, -1, 2}) {
        app->postChapterPicture(picture);
        frame();
    }
    Names expected = {"game", "ChapterPictureView", "ChapterPictureView", "ChapterPictureView"};
    EXPECT_EQ(names(), expected);
    std::vector<int> shown;
    for (const auto& m : screens->made)
        shown.push_back(m.args.picture);
    EXPECT_EQ(shown, (std::vector<int>{2, 0, 5}));
    for (int slot = 0; slot < Profile::kPowerSlots; ++slot)
        EXPECT_EQ(profile().upgrades.powerActive[slot], slot == 0 || slot == 2 || slot == 5)
            << slot;
    // A slot whose power is already there has nothing to introduce.
    profile().upgrades.powerActive[4] = true;
    // A flag already set means nothing is posted, so the stack stays as it was.
    app->postChapterPicture(4);
    frame();
    EXPECT_EQ(names(), expected);
}

TEST_F(ScreenFlowTest, AChangeThatLeavesNothingToShowFallsBackToTheMainMenu) {
    build({"game"});
    // Popping the only view leaves the stack empty with nothing pending, so ensureScreen opens the
    // main menu.
    app->postPopView();
    frame();
    EXPECT_EQ(names(), (Names{"MainMenuView"}));

    // A level number the level start does not play leaves the stack as it was: here empty.
    app->clearViews(views());
    // startLevel clears the stack, and with no level 3 to play it pushes nothing, so the same
    // fallback applies.
    app->postStartLevel(3);
    frame();
    EXPECT_EQ(names(), (Names{"MainMenuView"}));

    // A change that empties the stack but posts the next screen is not overruled.
    app->clearViews(views());
    build({"game", "CutsceneView"});
    profile().play.gameMode = GameMode::Quest;
    // next is 2, so the step skips closeOverlay and posts the cutscene. openCutscene then clears
    // the stack before pushing it, and because a call is pending at that moment, ensureScreen does
    // not step in.
    app->postStoryStep(96, 1, 2);
    frame();
    // After the first frame only the step has run; the cutscene's post is still waiting.
    EXPECT_TRUE(app->callPending());
    frame();
    EXPECT_EQ(names(), (Names{"CutsceneView"}));
}

TEST_F(ScreenFlowTest, ClearingTheViewsLetsGoOfTheLevelsResources) {
    tools::PackWriter pack;
    pack.addFile("wav", snd::test::makeWave(1, 8000, 80));
    bundle.writePack("40", pack);
    // Preloading the one wave file in pack 40 adds a single entry to the preload list.
    app->preload(res::Id(40, 0), true);
    ASSERT_EQ(app->preloadList().size(), 1u);
    build({"game"});
    app->postPauseMenu();
    frame();
    EXPECT_EQ(app->preloadList().size(), 1u);
    // Opening the main menu goes through clearViews, which empties the preload list; the pause
    // menu before it left the list alone.
    app->postMainMenu();
    frame();
    EXPECT_EQ(app->preloadList().size(), 0u);
}

}  // namespace
}  // namespace vosk
