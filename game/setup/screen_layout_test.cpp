#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/view_stack.h"
#include "engine/render/engine.h"
#include "engine/render/gl.h"
#include "engine/render/gl_canvas.h"
#include "engine/sound/audio_device.h"
#include "game/app/game_app.h"
#include "game/app/social_bridge.h"
#include "game/config/pack_numbers.h"
#include "game/frontend/chapter_select_view.h"
#include "game/frontend/front_end_view.h"
#include "game/frontend/jutsu_card.h"
#include "game/frontend/ninjutsu_panel.h"
#include "game/frontend/pause_menu_view.h"
#include "game/frontend/upgrade_view.h"
#include "game/hero/hero.h"
#include "game/hero/hero_test_access.h"
#include "game/ingame/cutscene_view.h"
#include "game/ingame/game_view.h"
#include "game/ingame/story_event_view.h"
#include "game/ingame/tutorial_game_view.h"
#include "game/level/level.h"
#include "game/maps/orb_pool.h"
#include "game/maps/tutorial_map.h"
#include "game/setup/demo_level_test_support.h"
#include "game/setup/demo_story.h"
#include "game/setup/layout_check_test_support.h"
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

const char* displayName(int display) {
    return display == kTabletDisplay           ? "tablet"
           : display == kHighResolutionDisplay ? "high"
                                               : "phone";
}

// The platform's matchmaking still looking for a second player while it lives.
struct StillWaiting {
    StillWaiting() {
        GameBridge::matchmakingState = [] { return int(GameBridge::MATCHMAKING_WAITING); };
    }
    ~StillWaiting() { GameBridge::matchmakingState = nullptr; }
    StillWaiting(const StillWaiting&) = delete;
    StillWaiting& operator=(const StillWaiting&) = delete;
};

class ScreenLayoutTest : public testing::TestWithParam<int>, public test::DemoGame {
  protected:
    // With the game centre, as the program starts by default: the extras panel's full row.
    ScreenLayoutTest() : DemoGame(GetParam(), INKBLADE_DATA_DIR) {
        app->gameCenterAvailable_ = true;
    }

    // A failure met while the console was captured is shown with what was captured.
    void TearDown() override {
        const std::string& captured = console.text();
        if (HasFailure())
            std::fputs(captured.c_str(), stdout);
    }

    static void SetUpTestSuite() { device = new snd::AudioDevice(); }
    static void TearDownTestSuite() {
        delete device;
        device = nullptr;
    }

    ViewStack& views() { return app->viewStack_; }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app->frame(1.0f / 60);
    }
    void settle() {
        for (int i = 0; i < 10 && app->callPending(); ++i)
            frames(1);
        frames(2);
    }
    // A screen pushed over whatever is shown, with the panel it posts.
    void push(ScreenKind kind, ScreenArgs args = ScreenArgs()) {
        pushScreen(*app, views(), kind, args);
        settle();
    }
    void menus() {
        resetViews(views());
        app->profile().play.gameMode = GameMode::None;
    }
    // A level of that mode, past its opening, as the screen under the overlays looked at.
    void playMode(GameMode mode, int level) {
        resetViews(views());
        app->profile().play.gameMode = mode;
        if (mode == GameMode::Challenge)
            app->profile().play.challengeIndex = level;
        play(level, 180);
    }
    // Pops the overlays over the level's screen.
    void backToGame() {
        while (!views().empty() && !dynamic_cast<GameView*>(views().top()))
            views().pop();
        settle();
    }
    // The lowest view of that kind on the stack.
    template <class Kind>
    Kind* bottomView() {
        Kind* found = nullptr;
        for (View& view : views().views()) {
            if (auto* v = dynamic_cast<Kind*>(&view))
                found = v;
        }
        return found;
    }
    // The view of that screen on the stack, the topmost; null when there is none.
    template <typename Screen>
    Screen* shown() {
        for (View& view : views().views()) {
            if (auto* screen = dynamic_cast<Screen*>(&view))
                return screen;
        }
        return nullptr;
    }
    GameView* game() {
        for (View& view : views().views()) {
            if (auto* g = dynamic_cast<GameView*>(&view))
                return g;
        }
        return nullptr;
    }

    // Looks at the screen shown now and notes its faults under its name.
    void look(const std::string& screen, const std::vector<test::LevelMark>& marks = {}) {
        const Rect<float> canvas(0, 0, static_cast<float>(w), static_cast<float>(h));
        const std::string where = screen + " on the " + displayName(display) + " display";
        ASSERT_FALSE(views().empty()) << where << " is not shown";
        const std::vector<View*> shown = test::shownScreen(views(), canvas);
        for (const std::string& f : test::layoutFaults(shown, canvas, where, marks))
            faults.push_back(f);
        for (const std::string& f : test::playFaults(shown, canvas, where))
            faults.push_back(f);
        ++looked;
        keepFrame(screen);
    }
    // A moment of something moving across the screen: what it passes over, not where it
    // stands (it may come in across the screen's edge).
    void lookInMotion(const std::string& screen) {
        const Rect<float> canvas(0, 0, static_cast<float>(w), static_cast<float>(h));
        const std::string where = screen + " on the " + displayName(display) + " display";
        for (const std::string& f :
             test::layoutFaults(test::shownScreen(views(), canvas), canvas, where))
            faults.push_back(f);
        keepFrame(screen);
    }
    // VOSK_LAYOUT_PPM=<path> keeps each screen looked at (its name and display appended).
    void keepFrame(std::string name) {
        const char* keep = std::getenv("VOSK_LAYOUT_PPM");
        if (!keep)
            return;
        if (display != kNormalDisplay)
            redrawInOnePass();
        std::replace(name.begin(), name.end(), ' ', '-');
        std::ofstream out(std::string(keep) + "." + name + "." + displayName(display) + ".ppm",
                          std::ios::binary);
        out << "P6\n" << w << " " << h << "\n255\n";
        const std::vector<Rgba> pixels = gl.readPixels(0, 0, w, h);
        for (int y = h - 1; y >= 0; --y) {
            for (int x = 0; x < w; ++x) {
                const Rgba& px = pixels[static_cast<size_t>(y) * w + x];
                out.put(static_cast<char>(px.r))
                    .put(static_cast<char>(px.g))
                    .put(static_cast<char>(px.b));
            }
        }
    }
    // The high and tablet displays draw the level in an offscreen pass at half their pixels,
    // which the device stretches under the screen pass; the test's canvas keeps no such pass.
    // For a kept picture the frame is drawn again in one pass: what the views draw offscreen
    // at twice its size, then the views over it.
    void redrawInOnePass() {
        const Rect<float> full(0, 0, static_cast<float>(w), static_cast<float>(h));
        std::vector<View*> bottomUp;
        for (View& view : views().views())
            bottomUp.insert(bottomUp.begin(), &view);
        vre::Engine& engine = app->engine_;
        app->canvas_->applyOrientation();
        engine.setViewport(full);
        vre::gl::clearColor(0, 0, 0, 1);
        vre::gl::clear(GL_COLOR_BUFFER_BIT);
        Transform doubled;
        doubled.a = doubled.d = 2;
        for (View* view : bottomUp)
            view->drawOffscreenIfVisible(full, doubled);
        engine.flush();
        engine.setViewport(full);
        for (View* view : bottomUp)
            view->drawIfVisible(full, Transform());
        engine.flush();
    }
    void expectNoFaults() {
        std::string all;
        for (const std::string& f : faults)
            all += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << all;
        EXPECT_GT(looked, 0);
        // A player's console stays quiet on every screen: a missing picture, layout or text
        // is told there before it shows as a gap.
        std::string warned;
        for (const std::string& line : console.lines()) {
            if (line.rfind("[WARNING]", 0) == 0 || line.rfind("[ERROR]", 0) == 0)
                warned += "\n  " + line;
        }
        EXPECT_TRUE(warned.empty())
            << "the console on the " << displayName(display) << " display:" << warned;
    }

    std::vector<std::string> faults;
    int looked = 0;
    // Everything the screens log from the game's start on.
    test::LogCapture console;
    static inline snd::AudioDevice* device = nullptr;
};

TEST_P(ScreenLayoutTest, FrontEndScreensKeepTheirItemsApart) {
    app->postMainMenu();
    settle();
    look("main menu");
    const std::pair<const char*, ScreenKind> menuScreens[] = {
        {"quest menu", ScreenKind::QuestMenu},
        {"difficulty menu", ScreenKind::DifficultyMenu},
        {"survival menu", ScreenKind::SurvivalMenu},
        {"multiplayer menu", ScreenKind::MultiplayerMenu},
        {"competitive menu", ScreenKind::CompetitiveMenu},
        {"chapter select", ScreenKind::ChapterSelect},
        {"skip tutorial question", ScreenKind::SkipTutorialDialog},
        {"no page of more games", ScreenKind::NoMoreGamesDialog},
    };
    for (const auto& [name, kind] : menuScreens) {
        menus();
        push(kind);
        look(name);
    }
    // The questions over the menus that ask them.
    menus();
    push(ScreenKind::QuestMenu);
    push(ScreenKind::NewGameConfirmDialog);
    look("new game question");
    // The first chapter open to play.
    menus();
    app->profile().story.activeLevelMax = firstForestLevel(app->tables().arenaTables[0]);
    push(ScreenKind::ChapterSelect);
    auto* chapters = shown<ChapterSelectView>();
    ASSERT_NE(chapters, nullptr);
    chapters->onPlay(views());
    settle();
    ASSERT_NE(shown<ChapterConfirmDialog>(), nullptr);
    look("chapter question");
    // Options over the main menu, and the credits over both, as the main menu opens them.
    menus();
    app->postMainMenu();
    settle();
    push(ScreenKind::Options);
    look("options");
    push(ScreenKind::Credits);
    look("credits");
    // The wait for a second player over the multiplayer menu and its extras, kept up as
    // while the platform looks for one.
    menus();
    push(ScreenKind::MultiplayerMenu);
    {
        const StillWaiting waiting;
        push(ScreenKind::WaitingForPlayerDialog);
        look("waiting for a player");
        resetViews(views());
    }
    for (int picture = 0; picture < 2; ++picture) {
        menus();
        ScreenArgs shown;
        shown.picture = picture;
        push(ScreenKind::ChapterPicture, shown);
        // Once its picture has come in.
        frames(90);
        look("chapter picture " + std::to_string(picture));
    }
    const std::pair<const char*, GameMode> survivalModes[] = {
        {"tower intro", GameMode::Tower},
        {"waves intro", GameMode::Waves},
        {"hardcore intro", GameMode::Hardcore},
    };
    // Each intro over the menu that opens it, as the menu's mode button pushes it.
    for (const auto& [name, mode] : survivalModes) {
        menus();
        push(ScreenKind::SurvivalMenu);
        app->profile().play.gameMode = mode;
        push(ScreenKind::SurvivalIntro);
        look(name);
    }
    // The challenge list and the select over it, as the game opens them, then an intro.
    menus();
    app->postChallengeSelect();
    settle();
    look("challenge select");
    ScreenArgs intro;
    intro.challenge = 0;
    push(ScreenKind::ChallengeIntro, intro);
    look("challenge intro");

    menus();
    ScreenArgs fromMenu;
    fromMenu.upgradeOpener = UpgradeOpener::Menu;
    push(ScreenKind::Upgrade, fromMenu);
    look("DOJO's HERO tab");
    auto* dojo = bottomView<UpgradeView>();
    ASSERT_NE(dojo, nullptr);
    dojo->showNinjutsuPanel(views());
    settle();
    look("DOJO's NINJUTSU tab");
    // Once its cards have come to rest, the swipe arrows still up beside them.
    frames(60);
    look("DOJO's NINJUTSU tab at rest");
    // Pictures over pictures are no fault to the check; the arrows over a card's corner are.
    auto* panel = bottomView<NinjutsuPanel>();
    ASSERT_NE(panel, nullptr);
    test::LayoutCollector drawn(Rect<float>(0, 0, static_cast<float>(w), static_cast<float>(h)));
    drawn.addView(*panel);
    // The key of the panel's part a picture belongs to: a child of the panel's root.
    const auto partOf = [](const Node* n) {
        while (n && n->parent() && n->parent()->parent())
            n = n->parent();
        return n ? n->key : -1;
    };
    std::vector<Rect<float>> arrows, cards;
    for (const test::LayoutItem& item : drawn.items()) {
        const int part = partOf(item.node);
        if (part == SwipeHint::kArrowKeys[0] || part == SwipeHint::kArrowKeys[1])
            arrows.push_back(item.box);
        else if (part >= JutsuCard::kFirstNodeKey)
            cards.push_back(item.box);
    }
    ASSERT_FALSE(arrows.empty());
    ASSERT_GE(cards.size(), 3u) << "the front card and its two neighbours";
    for (const Rect<float>& arrow : arrows) {
        for (const Rect<float>& card : cards)
            EXPECT_FALSE(test::overlap(arrow, card, 0))
                << "a swipe arrow's bar " << test::boxText(arrow) << " over a card "
                << test::boxText(card) << " on the " << displayName(display) << " display";
    }
    expectNoFaults();
}

TEST_P(ScreenLayoutTest, InGameScreensKeepTheirItemsApart) {
    const int first = firstForestLevel(app->tables().arenaTables[0]);
    ASSERT_GE(first, 0);
    playMode(GameMode::Quest, first);
    ASSERT_NE(game(), nullptr);
    look("story level");

    app->postPauseMenu();
    settle();
    look("pause menu");
    PauseMenuView* pause = nullptr;
    for (View& view : views().views()) {
        if (auto* p = dynamic_cast<PauseMenuView*>(&view))
            pause = p;
    }
    ASSERT_NE(pause, nullptr);
    pause->onRestart(views());
    settle();
    look("restart question");
    backToGame();

    push(ScreenKind::LevelComplete);
    look("level complete");
    backToGame();
    ScreenArgs chapter;
    chapter.chapter = 1;
    push(ScreenKind::ChapterSummary, chapter);
    look("chapter summary");
    backToGame();
    push(ScreenKind::GameOverDialog);
    look("game over");
    backToGame();
    push(ScreenKind::MultiplayerSurvivalResult);
    look("two-player survival result");
    backToGame();
    ScreenArgs fromGame;
    fromGame.opener = game();
    push(ScreenKind::Upgrade, fromGame);
    look("DOJO over a level");
    backToGame();
    push(ScreenKind::UpgradeHint);
    look("upgrade hint");

    const struct {
        const char* level;
        const char* summary;
        GameMode mode;
    } survival[] = {
        {"tower level", "tower summary", GameMode::Tower},
        {"waves level", "waves summary", GameMode::Waves},
        {"hardcore level", "hardcore summary", GameMode::Hardcore},
    };
    for (const auto& s : survival) {
        playMode(s.mode, 0);
        ASSERT_NE(game(), nullptr) << s.level;
        look(s.level);
        app->postResultScreen(false);
        settle();
        look(s.summary);
    }

    // A boss fight's HUD with a running slash count: the boss bar, the count and the
    // status bars at once.
    playMode(GameMode::Quest, first);
    ASSERT_NE(game(), nullptr);
    Hero* hero = game()->firstPlayerHero();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(pool(), nullptr);
    ASSERT_TRUE(pool()->spawnGorilla({hero->position().x + 160, hero->position().y}));
    frames(30);
    HeroTestAccess::score(*hero).combo.count = 2;
    HeroTestAccess::score(*hero).combo.timer = 0;
    frames(2);
    look("boss fight");

    playMode(GameMode::Challenge, 0);
    ASSERT_NE(game(), nullptr);
    look("challenge level");
    app->postResultScreen(true);
    settle();
    look("challenge completed");
    backToGame();
    app->postResultScreen(false);
    settle();
    look("challenge failed");
    expectNoFaults();
}

// The tutorial's screens: its HUD with the skip button and the lesson's words the level draws
// under it, the XP orb lesson, the later lessons with the pause sign, and the power lesson with
// the gauge. The bars stand at their longest, as for a player who has bought every life and
// stamina level.
TEST_P(ScreenLayoutTest, TutorialScreensKeepTheirItemsApart) {
    app->profile().play.gameMode = GameMode::Quest;
    play(0, 90);
    ASSERT_NE(game(), nullptr);
    auto* level = dynamic_cast<Level*>(game()->level());
    auto* tutorial = level ? dynamic_cast<TutorialMap*>(level->map()) : nullptr;
    ASSERT_NE(tutorial, nullptr);
    // A foe in the field keeps the first fight's step, where the HUD comes in.
    Hero* pupil = game()->firstPlayerHero();
    ASSERT_NE(pupil, nullptr);
    ASSERT_NE(pool(), nullptr);
    ASSERT_TRUE(pool()->spawnSkipper({pupil->position().x + 120, pupil->position().y}, false));
    HeroVitals& vitals = HeroTestAccess::vitals(*pupil);
    vitals.maxHealth = vitals.health = vitals.topMaxHealth;
    vitals.maxStamina = vitals.stamina = vitals.topStamina;
    tutorial->setStep(10);
    frames(60);
    auto* lessons = dynamic_cast<TutorialGameView*>(game());
    ASSERT_NE(lessons, nullptr);
    const auto linked = [&](const Node* node) {
        for (const std::unique_ptr<Node>& n : lessons->nodes())
            if (n.get() == node)
                return true;
        return false;
    };
    ASSERT_TRUE(linked(lessons->controlsPanel())) << "the HUD comes in with the first fight";
    const float levelScale = static_cast<float>(w) / tutorial->screenWidth();
    // The tablet draws the level above a black bar.
    const float rise = display == kTabletDisplay ? GameView::kTabletShift : 0;
    const Vec2<float> clipAt(
        display == kTabletDisplay ? TutorialMap::kTabletClipX : TutorialMap::kClipX,
        (display == kTabletDisplay ? TutorialMap::kTabletClipY : TutorialMap::kClipY) + rise);
    const test::LevelMark lesson{tutorial->pictureNode(), clipAt, levelScale};
    look("tutorial", {lesson});
    // The XP orb lesson once the hero has walked in, the orb waiting at its stop mid-screen,
    // its pointer's tag beside it toward the right edge.
    tutorial->setStep(13);
    frames(150);
    const Vec2<float> offset = level->viewOffset();
    const float orbX = tutorial->screenWidth() * 0.5f - offset.x;
    ASSERT_TRUE(tutorial->xpOrbs()->spawn({orbX, 60}, OrbPool::kXp));
    frames(150);
    ASSERT_EQ(tutorial->tutorialStep(), 13);
    const Vec2<float> orb = tutorial->orbPointerPosition();
    ASSERT_NEAR(orb.x, orbX, 40) << "the pointer stands over the orb";
    const test::LevelMark pointer{
        tutorial->orbPointerNode(),
        {orb.x + offset.x, orb.y + TutorialMap::kOrbPointerRise + offset.y + rise},
        levelScale};
    look("tutorial's XP orb lesson", {lesson, pointer});
    // Its later lessons, where the pause sign is back beside the skip button.
    tutorial->setStep(29);
    frames(60);
    look("tutorial's later lessons", {lesson});
    // The power lesson: the HUD back with the gauge beside the portrait, the skip button gone.
    tutorial->setStep(31);
    frames(30);
    tutorial->setStep(34);
    frames(30);
    ASSERT_FALSE(linked(lessons->skipPanel())) << "no skip past the first lessons";
    ASSERT_TRUE(linked(lessons->controlsPanel())) << "the HUD is back for the power lesson";
    // Its words once they have risen into place: how a pinch fires the power.
    tutorial->setStep(36);
    frames(90);
    look("tutorial's power lesson", {lesson});
    expectNoFaults();
}

// The HUD's passing words (a combo's name, a story event's award) and the cutscenes' figures
// where their picture holds: each stays whole on the screen and clear of its edges, and a combo's
// name on its way in from the left passes over no picture of the HUD.
TEST_P(ScreenLayoutTest, PassingWordsAndStoryFiguresStayInSight) {
    const int first = firstForestLevel(app->tables().arenaTables[0]);
    ASSERT_GE(first, 0);
    playMode(GameMode::Quest, first);
    ASSERT_NE(game(), nullptr);
    Hero* hero = game()->firstPlayerHero();
    ASSERT_NE(hero, nullptr);
    const std::pair<int, const char*> combos[] = {
        {3, "Good"}, {6, "Great"}, {10, "Superb"}, {20, "Legendary"}};
    for (const auto& [count, name] : combos) {
        HeroTestAccess::score(*hero).combo.count = count;
        HeroTestAccess::score(*hero).combo.timer = 0;
        // The name slides in from a screen's width to the left in half a second.
        for (int f = 3; f <= 30; f += 3) {
            frames(3);
            lookInMotion(std::string("combo ") + name + " sliding in " + std::to_string(f));
        }
        frames(12);
        look(std::string("combo ") + name);
        // It fades out before the next one comes.
        frames(90);
    }

    app->postStoryEvent(-10000, 0);
    settle();
    auto* event = dynamic_cast<StoryEventView*>(views().top());
    ASSERT_NE(event, nullptr);
    // Its prompt while the bar waits for the stroke, then its award.
    frames(70);
    ASSERT_EQ(event->state(), StoryEventState::Slashing);
    look("story event");
    event->setState(StoryEventState::Rewarding);
    frames(6);
    look("story event's award");

    // Every cutscene that stops for a tap, at each of its holds: the long stretches a tap
    // skips are skipped.
    const std::pair<int, int> cutscenes[] = {
        {pack::kOpeningFolder, pack::kForestBossPart},
        {pack::kVillageStoryFolder, pack::kVillageOpeningPart},
        {pack::kVillageStoryFolder, pack::kVillageArrivalPart},
        {pack::kVillageStoryFolder, pack::kVillageEndPart},
        {pack::kShipStoryFolder, pack::kShipOpeningPart},
        {pack::kBelowDeckStoryFolder, pack::kBelowDeckOpeningPart},
        {pack::kBelowDeckStoryFolder, pack::kBelowDeckEndPart},
        {pack::kBelowDeckStoryFolder, pack::kCargoEndPart},
        {pack::kBelowDeckStoryFolder, pack::kCargoLastPart},
        {pack::kStairwayStoryFolder, pack::kStairwayOpeningPart},
        {pack::kSakuraStoryFolder, pack::kDuelWonPart},
        {pack::kSakuraStoryFolder, pack::kDuelLostPart},
        {pack::kEndingStoryFolder, pack::kEndingAfterWinPart},
        {pack::kEndingStoryFolder, pack::kEndingAfterLossPart},
    };
    for (const auto& [folder, part] : cutscenes) {
        resetViews(views());
        app->profile().play.gameMode = GameMode::Quest;
        app->postCutscene(folder, part, -1, -1, -1);
        settle();
        // Once the chapter's summary over it is closed.
        while (!views().empty() && !dynamic_cast<CutsceneView*>(views().top()))
            views().pop();
        auto* cutscene = dynamic_cast<CutsceneView*>(views().top());
        ASSERT_NE(cutscene, nullptr) << folder << " part " << part;
        ASSERT_GT(cutscene->stepCount(), 0) << folder << " part " << part;
        const std::string name = "cutscene " + std::to_string(folder) + "-" + std::to_string(part);
        for (int taps = 0; taps < 40 && cutscene->stepIndex() < cutscene->stepCount(); ++taps) {
            const int step = cutscene->stepIndex();
            if (cutscene->step(step).hold) {
                char at[16];
                std::snprintf(at, sizeof at, "%.2f", cutscene->step(step).time);
                look(name + " hold at " + at);
                cutscene->skip(views());
                frames(1);
                continue;
            }
            // A stretch of play: to its end, or as far as a tap takes it once taps count.
            for (int f = 0; f <= CutsceneView::kTapDelay * 60 && cutscene->stepIndex() == step; ++f)
                frames(1);
            if (cutscene->stepIndex() == step) {
                cutscene->skip(views());
                frames(1);
            }
        }
        EXPECT_EQ(cutscene->stepIndex(), cutscene->stepCount()) << name << " holds to its end";
    }
    expectNoFaults();
}

INSTANTIATE_TEST_SUITE_P(Displays, ScreenLayoutTest,
                         testing::Values(kNormalDisplay, kHighResolutionDisplay, kTabletDisplay),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(displayName(info.param));
                         });

}  // namespace
}  // namespace vosk
