#include "platform/ios/host/app_delegate.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/app/app_test_fixture.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/text_entry.h"
#include "engine/scene/ustring.h"
#include "engine/sound/manager.h"
#include "engine/sound/openal_player.h"
#include "game/app/progress_reports.h"
#include "game/app/social_bridge.h"
#include "platform/ios/host/host_test_support.h"
#include "platform/ios/iphone_event_queue.h"
#include "platform/ios/iphone_file_system.h"
#include "platform/ios/iphone_gl_canvas.h"
#include "platform/ios/movie_stage.h"
#include "platform/ios/news.h"
#include "platform/ios/reachability.h"
#include "platform/ios/user_defaults.h"
#include "tests/support/log_capture.h"
#include "tests/support/sound_test_support.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

// What the test's view and factory saw; outlives the App.
struct Record {
    std::mutex mutex;
    std::vector<std::thread::id> updateThreads;
    std::vector<std::string> touches;
    // Where each touch began, as a fraction of the view's size.
    std::vector<Vec2<float>> beganAt;
    std::atomic<int> quits{0};
    std::atomic<bool> destroyed{false};
    bool factoryHadCanvasAndQueue = false;
    int displayTypeAtCreation = -1;
    std::string savePath;
    // The game's sound effects, resumed with the views as the game does.
    snd::Manager* effects = nullptr;
    // Set by the test: the next update makes the waiting bridge call for the players' names.
    std::atomic<bool> askNames{false};
    std::atomic<bool> inNamesCall{false};
    std::atomic<bool> namesAnswered{false};
    // Set by the test: the next update makes a first save's reports (45 waiting calls).
    std::atomic<bool> report{false};
    std::atomic<bool> inReports{false};
    std::atomic<bool> reportsDone{false};

    int updatesOn(std::thread::id id, bool same) {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (std::thread::id t : updateThreads)
            n += (t == id) == same;
        return n;
    }
    std::vector<std::string> touchLines() {
        std::lock_guard<std::mutex> lock(mutex);
        return touches;
    }
};

Record* gRecord = nullptr;

class RecordingView : public View {
  public:
    RecordingView(const Rect<float>& rect, Record& record)
        : View(rect, nullptr, true, true), record_(record) {}
    ~RecordingView() override { record_.destroyed = true; }

    void update(float dt, bool focused) override {
        {
            std::lock_guard<std::mutex> lock(record_.mutex);
            record_.updateThreads.push_back(std::this_thread::get_id());
        }
        if (record_.askNames.exchange(false)) {
            record_.inNamesCall = true;
            GameBridge::getMultiplayerPlayers();
            record_.namesAnswered = true;
        }
        if (record_.report.exchange(false)) {
            record_.inReports = true;
            GameBridge::sendHighscores("410016", 150, true);
            for (int i = 0; i < kReportedAchievements; ++i)
                GameBridge::updateAchievement(achievementId(i), 100.0, true);
            record_.reportsDone = true;
        }
        View::update(dt, focused);
    }
    void resume() override {
        View::resume();
        if (record_.effects)
            record_.effects->resume();
    }
    void touchBegan(int id, float x, float y) override {
        note("began " + std::to_string(id));
        std::lock_guard<std::mutex> lock(record_.mutex);
        record_.beganAt.emplace_back(x / rect().size.x, y / rect().size.y);
    }
    void touchEnded(int id, float, float) override { note("ended " + std::to_string(id)); }
    void touchCancelled(int id, float, float) override { note("cancelled " + std::to_string(id)); }
    void onQuit() override {
        ++record_.quits;
        if (!record_.savePath.empty()) {
            const std::string text = "<save/>";
            PlatformFactory::fileSystem()->saveAtomically(
                record_.savePath, std::vector<uint8_t>(text.begin(), text.end()));
        }
    }

  private:
    void note(const std::string& line) {
        std::lock_guard<std::mutex> lock(record_.mutex);
        record_.touches.push_back(line);
    }
    Record& record_;
};

App* createRecordingApp(EventQueue* queue, GLCanvas* canvas) {
    auto* app = new test::TestApp(queue, canvas);
    gRecord->factoryHadCanvasAndQueue = queue != nullptr && canvas != nullptr;
    gRecord->displayTypeAtCreation = app->displayType_;
    app->firstViews = [app](ViewStack& stack) {
        stack.push(std::make_unique<RecordingView>(
            Rect<float>(0, 0, app->canvas_->width(), app->canvas_->height()), *gRecord));
        if (app->useDisplayLink_)
            app->handOverRequested_ = true;
    };
    return app;
}

// While it lives the program's caches folder (the social service's record) is a scratch folder
// of its own; the roots that were there are put back at its end.
class ScratchCaches {
  public:
    ScratchCaches() : roots_(IPhoneFileSystem::instance()->roots()) {
        IPhoneFileSystem::instance()->setCachesDirectory(dir_.path());
    }
    ~ScratchCaches() { IPhoneFileSystem::instance()->setRoots(roots_); }
    ScratchCaches(const ScratchCaches&) = delete;
    ScratchCaches& operator=(const ScratchCaches&) = delete;
    std::string operator/(const std::string& name) const { return dir_ / name; }

  private:
    test::TempDir dir_;
    FileSystemRoots roots_;
};

class AppDelegateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gRecord = &record_;
        App::registerFactory(&createRecordingApp);
    }
    void TearDown() override { gRecord = nullptr; }

    static HostOptions options(const char* display, bool es2, const char* model = nullptr) {
        HostOptions o;
        std::string error;
        const char* args[] = {"test", "--headless", "--frames", "1", "--display", display};
        EXPECT_TRUE(o.parse(6, args, error)) << error;
        o.frames = 0;
        o.device.openGLES2 = es2;
        if (model)
            o.device.model = model;
        return o;
    }

    template <typename Done>
    static bool runUntil(AppDelegate& d, Done done) {
        return test::runPassesUntil(d, done);
    }

    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    Record record_;
};

// The audio device waits for the first frame shown (its mixer's set-up is no part of the first
// frame), with frames from the App thread and from the display refresh.
TEST_F(AppDelegateTest, OpensTheAudioDeviceOnceAFrameIsShown) {
    for (bool es2 : {true, false}) {
        SCOPED_TRACE(es2 ? "display refresh" : "App thread");
        AppDelegate d(options("normal", es2));
        ASSERT_TRUE(d.didFinishLaunching());
        EXPECT_EQ(alcGetCurrentContext(), nullptr);
        ASSERT_TRUE(runUntil(d, [&] {
            return d.canvas()->presentCount() > 0 && alcGetCurrentContext() != nullptr;
        }));
        EXPECT_TRUE(d.hasAudio());
    }
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

TEST_F(AppDelegateTest, StartsInOrderAndHandsFramesToTheMainThread) {
    struct Case {
        const char* display;
        bool es2;
        const char* model;
        int displayType;
        int interval;
    };
    for (const Case c :
         {Case{"normal", true, nullptr, 0, 1}, Case{"high", true, nullptr, 1, 1},
          Case{"tablet", true, nullptr, 2, 1}, Case{"normal", false, "iPod touch", 0, 2}}) {
        SCOPED_TRACE(std::string(c.display) + " interval " + std::to_string(c.interval));
        Record record;
        gRecord = &record;
        HostOptions o = options(c.display, c.es2, c.model);
        o.frames = 6;
        AppDelegate d(o);
        ASSERT_TRUE(d.didFinishLaunching());
        EXPECT_EQ(d.startupSteps(), (std::vector<std::string>{
                                        "initThreadPriority", "initViewStack", "initOpenAL",
                                        "initApp", "initTimer", "initThemePlayer",
                                        "authenticateToGameCenter", "start", "handLaunchOptions"}));
        // The theme player heard the library's state after the device was chosen: the
        // library is idle, so the game's own theme plays.
        EXPECT_EQ(d.app()->themePlayer().state(), ThemePlayer::kTheme);
        EXPECT_TRUE(d.app()->gameCenterAvailable_);
        EXPECT_FALSE(d.isIpad());
        // The root view has the first landscape orientation's geometry, below the status bar
        // the canvas starts with.
        ASSERT_TRUE(d.canvas()->statusBarVisible());
        const float w = c.displayType == 2 ? 768 : 320, h = c.displayType == 2 ? 1024 : 480;
        EXPECT_EQ(d.rootController().frame, Rect<float>(0, 20, w, h - 20));
        EXPECT_EQ(d.rootController().layouts, 1);
        // The App is made over the canvas and queue; the display type is set afterwards.
        EXPECT_TRUE(record.factoryHadCanvasAndQueue);
        EXPECT_EQ(record.displayTypeAtCreation, 0);
        EXPECT_EQ(d.displayType(), c.displayType);
        EXPECT_EQ(d.app()->displayType_, c.displayType);
        EXPECT_TRUE(d.isAnimating());
        EXPECT_EQ(d.animationFrameInterval(), c.interval);
        EXPECT_EQ(d.run(), 0);
        // One frame on the App thread, then every frame on the main thread: the first draw
        // and five frames make the six frames shown.
        const std::thread::id main = std::this_thread::get_id();
        EXPECT_EQ(record.updatesOn(main, false), 1);
        EXPECT_EQ(record.updatesOn(main, true), 4);
        EXPECT_TRUE(record.destroyed);
        EXPECT_EQ(record.quits, 1);
    }
}

// What start-up stores for the game's screens, and the login that follows at launch.
TEST_F(AppDelegateTest, GameCentreAvailabilityIsStoredAtStartUpAndTheLoginFollows) {
    struct Case {
        std::vector<const char*> args;
        bool available;
        bool loggedIn;
    };
    for (const Case& c : {
             Case{{}, true, true},
             Case{{"--system-version", "4.10"}, true, true},
             Case{{"--game-center", "fail"}, true, false},
             Case{{"--game-center", "off"}, false, false},
             Case{{"--system-version", "4.0.2"}, false, false},
             // A phone without OpenGL ES 2 runs its frames on the App thread.
             Case{{"--fps", "30"}, false, false},
             Case{{"--fps", "30", "--model", "iPod touch"}, true, true},
         }) {
        std::vector<const char*> args = {"inkblade", "--headless", "--frames", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Record record;
        gRecord = &record;
        HostOptions o;
        std::string error;
        ASSERT_TRUE(o.parse(static_cast<int>(args.size()), args.data(), error)) << error;
        o.frames = 0;
        AppDelegate d(o);
        ASSERT_TRUE(d.didFinishLaunching());
        EXPECT_EQ(d.app()->gameCenterAvailable_, c.available);
        EXPECT_EQ(d.isGameCenterAvailable(), c.available);
        // The login answers on a later pass of the main loop.
        EXPECT_FALSE(d.isLoggedToGameCenter());
        d.runOnce();
        EXPECT_EQ(d.isLoggedToGameCenter(), c.loggedIn);
        EXPECT_EQ(d.gameCenter()->inviteHandlerInstalled(), c.loggedIn);
        d.terminate();
        EXPECT_EQ(d.run(), 0);
    }
}

// The game's hostMatch opens the wait on a later pass; Escape in the window, the time limit or
// the game's own cancel closes it (the game is not told, but sees the wait end). The
// matchmaker's view re-applies the orientation as it opens and closes.
TEST_F(AppDelegateTest, AMatchWaitEndsOnEscapeItsTimeLimitOrTheGamesCancel) {
    enum Way { ESCAPE, TIME_LIMIT, GAME_CANCEL };
    for (const Way way : {ESCAPE, TIME_LIMIT, GAME_CANCEL}) {
        const bool escape = way == ESCAPE;
        SCOPED_TRACE(way == ESCAPE ? "Escape" : way == TIME_LIMIT ? "time limit" : "the game");
        Record record;
        gRecord = &record;
        HostOptions o = options("normal", true);
        // An ephemeral port, so tests may run side by side.
        o.matchAddress = "127.0.0.1:0";
        o.matchTimeout = way == TIME_LIMIT ? 1 : 0;
        AppDelegate d(o);
        ASSERT_TRUE(d.didFinishLaunching());
        d.runOnce();
        const int layouts = d.rootController().layouts;
        test::LogCapture log;
        GameBridge::hostMatch();
        EXPECT_FALSE(d.matchMaker()->waiting());
        // The game sees the wait from its request on.
        EXPECT_EQ(GameBridge::matchmakingState(), GameBridge::MATCHMAKING_WAITING);
        d.runOnce();
        ASSERT_TRUE(d.matchMaker()->waiting());
        EXPECT_EQ(GameBridge::matchmakingState(), GameBridge::MATCHMAKING_WAITING);
        EXPECT_EQ(d.rootController().layouts, layouts + 1);
        if (escape) {
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.keysym.sym = SDLK_ESCAPE;
            d.handleEvent(key);
        } else if (way == GAME_CANCEL) {
            GameBridge::cancelMatch();
        }
        // A second at 60 passes a second, and a little more.
        ASSERT_TRUE(runUntil(d, [&] { return !d.matchMaker()->waiting(); }));
        EXPECT_EQ(GameBridge::matchmakingState(), GameBridge::MATCHMAKING_ENDED);
        EXPECT_EQ(d.rootController().layouts, layouts + 2);
        EXPECT_TRUE(log.has("INFO", "matchmakerViewControllerWasCancelled")) << log.text();
        EXPECT_FALSE(d.matchMaker()->hasMatch());
        EXPECT_TRUE(static_cast<test::TestApp*>(d.app())->starts.empty());
        d.terminate();
        EXPECT_EQ(d.run(), 0);
    }
}

// Two copies on one desktop: the other copy's window takes the focus, yet both devices of a
// match are in front. While a match is waited for the game plays on unfocused, and the focus
// coming back resumes nothing; without a match the focus loss pauses as before.
TEST_F(AppDelegateTest, AMatchWaitKeepsTheGameRunningWithoutTheFocus) {
    HostOptions o = options("normal", true);
    o.matchAddress = "127.0.0.1:0";
    AppDelegate d(o);
    ASSERT_TRUE(d.didFinishLaunching());
    App& app = *d.app();
    ASSERT_TRUE(runUntil(d, [&] { return app.handedOver_.load() && app.frameCount() > 0; }));
    GameBridge::hostMatch();
    ASSERT_TRUE(runUntil(d, [&] { return d.matchMaker()->waiting(); }));

    d.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(app.paused());
    EXPECT_TRUE(d.isAnimating());
    const int frames = app.frameCount();
    ASSERT_TRUE(runUntil(d, [&] { return app.frameCount() > frames; }));
    d.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(app.paused());
    EXPECT_FALSE(d.isAppBeforBecomeActive());

    // The wait over, a focus loss pauses again.
    d.matchMaker()->cancel();
    d.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(app.paused());
    EXPECT_FALSE(d.isAnimating());
    d.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(app.paused());
    d.handleEvent(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_EQ(d.run(), 0);
}

TEST_F(AppDelegateTest, WithoutOpenGLES2APhoneRunsEveryFrameOnTheAppThread) {
    HostOptions o = options("normal", false);
    o.frames = 5;
    AppDelegate d(o);
    ASSERT_TRUE(d.didFinishLaunching());
    EXPECT_FALSE(d.isAnimating());
    EXPECT_EQ(d.app()->fps_, 30);
    d.startAnimation();
    EXPECT_FALSE(d.isAnimating());
    EXPECT_EQ(d.run(), 0);
    EXPECT_GE(record_.updatesOn(std::this_thread::get_id(), false), 4);
    EXPECT_EQ(record_.updatesOn(std::this_thread::get_id(), true), 0);
}

TEST_F(AppDelegateTest, FrameRateTheDeviceIgnoresIsReportedOnce) {
    struct Case {
        const char* display;
        int fps;
        int warnings;
    };
    for (const Case c : {Case{"tablet", 30, 1}, Case{"tablet", 60, 0}, Case{"normal", 30, 0},
                         Case{"normal", 60, 0}}) {
        SCOPED_TRACE(std::string(c.display) + " at " + std::to_string(c.fps));
        Record record;
        gRecord = &record;
        HostOptions o = options(c.display, c.fps == 60);
        o.requestedFps = c.fps;
        o.frames = 2;
        test::LogCapture log;
        {
            AppDelegate d(o);
            ASSERT_TRUE(d.didFinishLaunching());
            EXPECT_EQ(d.run(), 0);
        }
        int warnings = 0;
        for (const std::string& line : log.lines())
            warnings += line.find("--fps " + std::to_string(c.fps)) != std::string::npos;
        EXPECT_EQ(warnings, c.warnings) << log.text();
    }
}

TEST_F(AppDelegateTest, FocusLossPausesAndCancelsTheHeldMouse) {
    AppDelegate d(options("normal", true));
    ASSERT_TRUE(d.didFinishLaunching());
    App& app = *d.app();
    ASSERT_TRUE(runUntil(d, [&] { return app.handedOver_.load() && app.frameCount() > 0; }));

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100, down.button.y = 100;
    d.handleEvent(down);
    ASSERT_TRUE(runUntil(d, [&] { return record_.touchLines().size() == 1; }));

    test::LogCapture log;
    d.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(app.paused());
    EXPECT_FALSE(d.isAnimating());
    EXPECT_FALSE(d.view()->mouseDown());
    const int frames = app.frameCount();
    for (int i = 0; i < 5; ++i)
        d.runOnce();
    EXPECT_EQ(app.frameCount(), frames);

    d.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // The sound interruption is a diagnostic of the log, not of the console.
    EXPECT_TRUE(log.has("DEBUG", "beginSoundInterruption")) << log.text();
    EXPECT_TRUE(log.has("DEBUG", "endInterruption")) << log.text();
    EXPECT_FALSE(app.paused());
    EXPECT_TRUE(d.isAnimating());
    EXPECT_TRUE(d.isAppBeforBecomeActive());
    EXPECT_FALSE(d.isAppBeforBecomeActive());
    // The mouse's id was given back: the next press is touch 0 again.
    d.handleEvent(down);
    ASSERT_TRUE(runUntil(d, [&] { return record_.touchLines().size() == 3; }));
    EXPECT_EQ(record_.touchLines(),
              (std::vector<std::string>{"began 0", "cancelled 0", "began 0"}));
    d.handleEvent(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_EQ(d.run(), 0);
}

// Scripted points are window points: a tap lands on the same spot of the screen on both phones
// (the high display's window has twice the pixels), and a pinch puts down two fingers.
TEST_F(AppDelegateTest, ScriptedTouchesAreWindowPointsOnEveryDisplay) {
    for (const char* display : {"normal", "high", "tablet"}) {
        SCOPED_TRACE(display);
        Record record;
        gRecord = &record;
        AppDelegate d(options(display, true));
        ASSERT_TRUE(d.didFinishLaunching());
        App& app = *d.app();
        ASSERT_TRUE(runUntil(d, [&] { return app.handedOver_.load() && app.frameCount() > 0; }));
        const Vec2<float> points = d.windowPoints();
        EXPECT_EQ(points.x, std::string(display) == "tablet" ? 1024 : 480);
        ScriptedTouch tap, pinch;
        ASSERT_TRUE(ScriptedTouch::parseTap(
            std::to_string(points.x / 4) + "," + std::to_string(points.y / 4) + "@0", tap));
        ASSERT_TRUE(ScriptedTouch::parsePinch("100,100:60,60@0", pinch));
        d.scriptedInput().add(tap);
        d.scriptedInput().add(pinch);
        ASSERT_TRUE(runUntil(d, [&] {
            return !d.scriptedInput().busy() && record.touchLines().size() == 6;
        })) << record.touchLines().size();
        EXPECT_EQ(record.touchLines(), (std::vector<std::string>{"began 0", "ended 0", "began 0",
                                                                 "began 1", "ended 0", "ended 1"}));
        ASSERT_EQ(record.beganAt.size(), 3u);
        // A quarter across from the left, a quarter down from the top (y grows upward).
        EXPECT_NEAR(record.beganAt[0].x, 0.25f, 0.01f);
        EXPECT_NEAR(record.beganAt[0].y, 0.75f, 0.01f);
        // The second finger mirrors the first about the centre.
        EXPECT_NEAR(record.beganAt[1].x + record.beganAt[2].x, 1.0f, 0.01f);
        EXPECT_NEAR(record.beganAt[1].y + record.beganAt[2].y, 1.0f, 0.01f);
        EXPECT_FALSE(d.view()->pinching());
        d.handleEvent(windowEvent(SDL_WINDOWEVENT_CLOSE));
        EXPECT_EQ(d.run(), 0);
    }
}

TEST_F(AppDelegateTest, WindowCloseQuitsJoinsTheAppThreadAndWritesPendingSaves) {
    test::TempDir dir;
    for (bool es2 : {true, false}) {
        SCOPED_TRACE(es2 ? "display refresh" : "App thread");
        Record record;
        gRecord = &record;
        record.savePath = dir.path() + (es2 ? "/refresh.xml" : "/thread.xml");
        HostOptions o = options("high", es2);
        o.picture = dir.path() + "/last.png";
        AppDelegate d(o);
        ASSERT_TRUE(d.didFinishLaunching());
        ASSERT_TRUE(runUntil(d, [&] { return d.canvas()->presentCount() >= 3; }));
        d.handleEvent(windowEvent(SDL_WINDOWEVENT_CLOSE));
        EXPECT_TRUE(d.terminated());
        EXPECT_EQ(d.run(), 0);
        EXPECT_EQ(record.quits, 1);
        EXPECT_TRUE(record.destroyed);
        EXPECT_EQ(d.app(), nullptr);
        std::ifstream in(record.savePath);
        std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(saved, "<save/>");
        // The last frame was kept before the canvas went (a picture was asked for): the
        // landscape screen.
        EXPECT_EQ(d.lastFrame().width, 960);
        EXPECT_EQ(d.lastFrame().height, 640);
    }
}

TEST_F(AppDelegateTest, LifeCycleEdges) {
    AppDelegate d(options("normal", true));
    ASSERT_TRUE(d.didFinishLaunching());
    // Two pauses and one resume leave the App running: calls are not counted.
    d.pause(true);
    d.pause(true);
    d.unpause(true);
    ASSERT_TRUE(runUntil(d, [&] { return !d.app()->paused(); }));
    d.setAnimationFrameInterval(0);
    EXPECT_EQ(d.animationFrameInterval(), 1);
    d.setAnimationFrameInterval(3);
    EXPECT_EQ(d.animationFrameInterval(), 3);
    EXPECT_TRUE(d.isAnimating());
    const RootController before = d.rootController();
    for (int o : {1, 5, 0})
        d.handleDeviceOrientationDidChange(o);
    EXPECT_EQ(d.orientation(), 3);
    EXPECT_EQ(d.rootController().layouts, before.layouts);
    d.handleDeviceOrientationDidChange(4);
    EXPECT_EQ(d.orientation(), 4);
    EXPECT_FLOAT_EQ(d.rootController().rotation, 3.14159265f);
    EXPECT_EQ(d.rootController().frame, Rect<float>(0, 0, 320, 480));
    // A dashboard closing (its CLOSE button) re-applies the orientation now current.
    d.runOnce();
    ASSERT_TRUE(d.isLoggedToGameCenter());
    const int layouts = d.rootController().layouts;
    d.launchGameCenterAchievementsDashboard();
    EXPECT_EQ(d.rootController().layouts, layouts);
    d.closePage();
    EXPECT_EQ(d.rootController().layouts, layouts + 1);
    EXPECT_EQ(d.rootController().interfaceOrientation, 4);
    // Ending an interruption that never began only reactivates the session.
    d.endInterruption();
    d.handleEvent([] {
        SDL_Event e{};
        e.type = SDL_QUIT;
        return e;
    }());
    EXPECT_EQ(d.run(), 0);
}

// The desktop keyboard types into a live text entry: committed text, Backspace and Return;
// a composition in progress changes nothing.
TEST_F(AppDelegateTest, KeyboardEventsEditALiveTextEntry) {
    AppDelegate d(options("normal", true));
    ASSERT_TRUE(d.didFinishLaunching());
    const auto text = [](const char* typed, Uint32 type) {
        SDL_Event e{};
        e.type = type;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", typed);
        return e;
    };
    const auto key = [](SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        return e;
    };
    TextEntryParams params;
    params.limit = 8;
    params.keyboard = 1;  // numbers and punctuation: every character, e acute among them
    std::unique_ptr<TextEntry> entry(TextEntryFactory::createTextEntry(params));
    d.handleEvent(text("h\xC3\xA9!", SDL_TEXTINPUT));
    d.handleEvent(text("x", SDL_TEXTEDITING));
    d.handleEvent(key(SDLK_BACKSPACE));
    EXPECT_EQ(entry->text().bytes(), "h\xC3\xA9");
    EXPECT_FALSE(entry->didFinish());
    d.handleEvent(key(SDLK_RETURN));
    EXPECT_TRUE(entry->didFinish());
    d.handleEvent(text("more", SDL_TEXTINPUT));
    EXPECT_EQ(entry->text().bytes(), "h\xC3\xA9");
    entry.reset();
    d.terminate();
    EXPECT_EQ(d.run(), 0);
}

// The developer FTP server listens only when asked, on loopback, while the game runs.
TEST_F(AppDelegateTest, TheFtpServerListensOnlyWhenAsked) {
    {
        AppDelegate d(options("normal", true));
        ASSERT_TRUE(d.didFinishLaunching());
        EXPECT_EQ(d.ftpServerAddress(), "");
        d.terminate();
        EXPECT_EQ(d.run(), 0);
    }
    test::TempDir root;
    setenv("INKBLADE_FTP_CREDENTIAL", "dev:pw", 1);
    HostOptions o = options("normal", true);
    o.ftpPort = 0;
    o.ftpRoot = root.path();
    AppDelegate d(o);
    ASSERT_TRUE(d.didFinishLaunching());
    unsetenv("INKBLADE_FTP_CREDENTIAL");
    const std::string address = d.ftpServerAddress();
    ASSERT_EQ(address.rfind("127.0.0.1:", 0), 0u) << address;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(std::stoi(address.substr(10))));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    std::string greeting;
    char c = 0;
    test::runPassesUntil(d, [&] {
        while (::recv(fd, &c, 1, MSG_DONTWAIT) == 1)
            greeting += c;
        return greeting.find('\n') != std::string::npos;
    });
    ::close(fd);
    EXPECT_EQ(greeting, "220 DevFTP server ready.\r\n");
    // A desktop FTP client takes the window's focus: the server stays.
    d.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(d.ftpServerAddress(), address);
    d.terminate();
    EXPECT_EQ(d.run(), 0);
    EXPECT_EQ(d.ftpServerAddress(), "");
}

// Ends the process when the scope is not left within the bound: a deadlock detector, since a
// deadlocked main thread could never report a failure itself. The bound outlasts the waits in
// the scope (runUntil gives up after a minute): under the thread sanitizer on a loaded machine
// a start-up and a frame alone have taken longer than five seconds.
class Watchdog {
  public:
    Watchdog(std::chrono::seconds bound, const char* what)
        : thread_([this, bound, what] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_cv_.wait_for(lock, bound, [this] { return done_; })) {
                  std::fprintf(stderr, "Deadlock: %s did not end within the bound\n", what);
                  std::abort();
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_all();
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    std::thread thread_;
};
constexpr std::chrono::seconds kWatchdogBound(150);

// Frames on the App thread run under the App mutex. A frame's waiting bridge call needs the
// main thread, which meanwhile resumes (and pauses) the App: neither may wait for that mutex.
TEST_F(AppDelegateTest, AFramesWaitingBridgeCallEndsWhileTheMainThreadResumes) {
    for (const bool pauseFirst : {false, true}) {
        SCOPED_TRACE(pauseFirst ? "pause, then unpause" : "unpause");
        Record record;
        gRecord = &record;
        AppDelegate d(options("normal", false));
        ASSERT_TRUE(d.didFinishLaunching());
        ASSERT_FALSE(d.app()->useDisplayLink_);
        Watchdog watchdog(kWatchdogBound, "the frame's waiting bridge call");
        record.askNames = true;
        while (!record.inNamesCall)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The App thread now waits for the main thread inside its frame.
        if (pauseFirst)
            d.pause(true);
        d.unpause(true);
        EXPECT_FALSE(record.namesAnswered);
        ASSERT_TRUE(runUntil(d, [&] { return record.namesAnswered.load(); }));
        // The resume reached the App before its next frame; frames go on.
        const int updates = record.updatesOn(std::this_thread::get_id(), false);
        ASSERT_TRUE(runUntil(
            d, [&] { return record.updatesOn(std::this_thread::get_id(), false) > updates + 1; }));
        EXPECT_FALSE(d.app()->paused());
        d.terminate();
        EXPECT_EQ(d.run(), 0);
    }
}

// Without a window an alert is drawn over the game and, once it has been shown for a while,
// answered by the scripted button, by default its cancel button; the answer reaches the App
// on the main thread.
TEST_F(AppDelegateTest, HeadlessAlertsTakeTheScriptedAnswer) {
    struct Case {
        int answer;  // --alert-answer, -1 none
        const char* reported;
    };
    for (const Case& c :
         {Case{-1, "popUp 666 -1"}, Case{1, "popUp 666 0"}, Case{0, "popUp 666 -1"}}) {
        SCOPED_TRACE(c.answer);
        HostOptions o = options("normal", true);
        o.alertAnswer = c.answer;
        AppDelegate d(o);
        ASSERT_TRUE(d.didFinishLaunching());
        auto* app = static_cast<test::TestApp*>(d.app());
        // The box cannot be shown before it is asked for: its frames count from here at the
        // earliest, whatever number of frames the pass that shows it draws.
        const int asked = d.canvas()->presentCount();
        GameBridge::startPopUp(666, "Rate", "Like it?", true, "No, Thanks", true, "Rate it!", false,
                               "");
        EXPECT_TRUE(app->social.empty());
        EXPECT_EQ(d.social()->popUpId(), 666);
        ASSERT_TRUE(runUntil(d, [&] { return d.alertShown(); }));
        ASSERT_TRUE(runUntil(d, [&] { return !app->social.empty(); }));
        EXPECT_GE(d.canvas()->presentCount() - asked, AppDelegate::kScriptedAnswerFrames);
        EXPECT_FALSE(d.alertShown());
        EXPECT_EQ(app->social, std::vector<std::string>{c.reported});
        EXPECT_EQ(d.social()->popUpId(), -1);
        d.terminate();
        EXPECT_EQ(d.run(), 0);
    }
}

// The social service's dashboard is drawn in the window over the held game; the window keeps
// drawing under it. Clicks while it is up go to it and never reach the game, then or after;
// Escape closes it, and so does a click on its CLOSE. Frames are driven one at a time, well
// within the frames after which a run without a window closes it by itself.
TEST_F(AppDelegateTest, TheDashboardTakesTheClicksUntilEscapeOrItsCloseEndsIt) {
    ScratchCaches caches;
    AppDelegate d(options("normal", true));
    ASSERT_TRUE(d.didFinishLaunching());
    App& app = *d.app();
    ASSERT_TRUE(runUntil(d, [&] { return app.handedOver_.load() && app.frameCount() > 0; }));
    d.social()->initSocialSdk({{"name", "Inkblade: The Quest"}, {"short", "Inkblade"}});
    const auto mouse = [&](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        // Canvas units, y up, are the normal phone's window pixels turned over.
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(d.canvas()->height() - y);
        d.handleEvent(e);
    };
    const auto click = [&](float x, float y) {
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        d.runFrame();
        mouse(SDL_MOUSEBUTTONUP, x, y);
        for (int i = 0; i < 3; ++i)
            d.runFrame();
    };
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;

    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "CLOSE");
        GameBridge::launchDashboard();
        ASSERT_TRUE(d.dashboardShown());
        EXPECT_TRUE(app.paused());
        d.runFrame();
        const HostOverlay::Page page = d.overlay()->published().page;
        EXPECT_TRUE(page.open && page.held);
        EXPECT_EQ(page.title, "Inkblade: The Quest");
        EXPECT_EQ(page.empty, "The service has no list to show here.");
        const int gameFrames = app.frameCount();
        const int shown = d.canvas()->presentCount();
        click(100, 100);
        click(d.canvas()->width() / 2, d.canvas()->height() / 2);
        EXPECT_TRUE(d.dashboardShown()) << "a click beside CLOSE closed it";
        EXPECT_EQ(app.frameCount(), gameFrames) << "the game ran under the dashboard";
        EXPECT_GT(d.canvas()->presentCount(), shown) << "the window stopped drawing";
        if (byEscape) {
            d.handleEvent(escape);
        } else {
            const Rect<float> close = d.overlay()->closeButton();
            ASSERT_GT(close.size.x, 0);
            click(close.origin.x + close.size.x / 2, close.origin.y + close.size.y / 2);
        }
        EXPECT_FALSE(d.dashboardShown());
        EXPECT_FALSE(app.paused());
        EXPECT_EQ(d.social()->dashboardEvents().back(), "unpause");
        for (int i = 0; i < 6; ++i)
            d.runFrame();
        EXPECT_FALSE(d.overlay()->published().page.open);
        EXPECT_GT(app.frameCount(), gameFrames);
        EXPECT_TRUE(record_.touchLines().empty()) << "a click held back reached the game";
    }
    // The game has its clicks again.
    click(100, 100);
    EXPECT_EQ(record_.touchLines(), (std::vector<std::string>{"began 0", "ended 0"}));
    d.terminate();
    EXPECT_EQ(d.run(), 0);
}

// A save's reports from a frame on the App thread each wait for the main thread, which
// resumes the App meanwhile: they all end, and land in the service's record.
TEST_F(AppDelegateTest, AFramesReportsEndWhileTheMainThreadResumes) {
    ScratchCaches caches;
    {
        Record record;
        gRecord = &record;
        AppDelegate d(options("normal", false));
        ASSERT_TRUE(d.didFinishLaunching());
        ASSERT_FALSE(d.app()->useDisplayLink_);
        Watchdog watchdog(kWatchdogBound, "the frame's reports");
        record.report = true;
        while (!record.inReports)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        d.unpause(true);
        ASSERT_TRUE(runUntil(d, [&] { return record.reportsDone.load(); }));
        // Closing while a frame's reports wait: the main thread serves them until the App
        // thread has ended.
        record.inReports = false;
        record.reportsDone = false;
        record.report = true;
        while (!record.inReports)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        d.terminate();
        EXPECT_EQ(d.run(), 0);
        EXPECT_TRUE(record.reportsDone);
    }
    std::ifstream in(caches / AppDelegate::kSocialRecordName);
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    EXPECT_GE(lines, 1 + kReportedAchievements);
}

// Sources of the OpenAL context that are playing. OpenAL Soft names sources by small numbers.
int playingSources() {
    int playing = 0;
    for (ALuint name = 1; name < 4096; ++name) {
        ALint state = 0;
        if (alIsSource(name)) {
            alGetSourcei(name, AL_SOURCE_STATE, &state);
            playing += state == AL_PLAYING;
        }
    }
    return playing;
}

// Losing the focus detaches the sound's context; no player may lose its source meanwhile, and
// every source given back must really stop.
TEST_F(AppDelegateTest, WavSoundsSurviveAFocusChangeAndStopWhenDestroyed) {
    test::TempDir dir;
    tools::PackWriter pack;
    pack.addFile("wav", snd::test::makeWave(1, 22050, 22050));  // the theme, 1 s
    pack.addFile("wav", snd::test::makeWave(2, 22050, 44100));  // an effect, 2 s
    const std::vector<uint8_t> packBytes = pack.build();
    dir.write("1.mp", std::string(packBytes.begin(), packBytes.end()));
    // The host points the bundle at the folder; later tests find the roots as they were.
    struct RestoreRoots {
        FileSystemRoots roots = IPhoneFileSystem::instance()->roots();
        ~RestoreRoots() { IPhoneFileSystem::instance()->setRoots(roots); }
    } restore;
    const res::Id kTheme(1, 0), kEffect(1, 1);
    const int kAll = snd::OpenALPlayer::kMaxSources;

    for (bool es2 : {true, false}) {
        SCOPED_TRACE(es2 ? "display refresh" : "App thread");
        Record record;
        gRecord = &record;
        snd::Manager effects(1.0f);
        record.effects = &effects;
        HostOptions o = options("normal", es2);
        o.bundle = dir.path();
        AppDelegate d(o);
        ASSERT_TRUE(d.didFinishLaunching());
        ASSERT_TRUE(d.hasAudio());
        App& app = *d.app();
        ASSERT_TRUE(runUntil(d, [&] { return d.canvas()->presentCount() > 1; }));

        app.themePlayer().setTheme(kTheme);
        snd::Remote effect = effects.play(res::getFile(kEffect), true, true);
        snd::Remote dropped = effects.play(res::getFile(kEffect), true, true);
        ASSERT_TRUE(app.themePlayer().isThemePlaying());
        ASSERT_TRUE(effect.isPlaying() && dropped.isPlaying());
        EXPECT_EQ(snd::OpenALPlayer::freeSources(), kAll - 3);

        d.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
        ASSERT_TRUE(runUntil(d, [&] { return app.paused(); }));
        dropped.stop();
        effects.collect();  // destroyed while no context is current: its source must wait
        EXPECT_FALSE(dropped.alive());
        EXPECT_EQ(snd::OpenALPlayer::freeSources(), kAll - 3);
        EXPECT_EQ(snd::keptNameCount(), 1);

        d.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        ASSERT_TRUE(runUntil(d, [&] { return !app.paused(); }));
        const int frames = d.canvas()->presentCount();
        ASSERT_TRUE(runUntil(d, [&] { return d.canvas()->presentCount() > frames + 2; }));
        EXPECT_TRUE(app.themePlayer().isThemePlaying());
        EXPECT_TRUE(effect.isPlaying());
        EXPECT_EQ(snd::keptNameCount(), 0);
        EXPECT_EQ(snd::OpenALPlayer::freeSources(), kAll - 2);
        EXPECT_EQ(playingSources(), 2);

        app.themePlayer().setTheme(res::Id());
        effects.clear();
        ASSERT_TRUE(runUntil(d, [&] { return snd::OpenALPlayer::freeSources() == kAll; }));
        EXPECT_EQ(playingSources(), 0);
        record.effects = nullptr;
        d.handleEvent(windowEvent(SDL_WINDOWEVENT_CLOSE));
        EXPECT_EQ(d.run(), 0);
    }
}

// The stored news pages survive a launch or a return only without network; the network mode
// comes from the options (a headless run is offline unless told otherwise).
TEST_F(AppDelegateTest, StoredNewsPagesAreForgottenAtLaunchAndOnResigningWhenOnline) {
    struct Case {
        const char* network;
        bool keptAtLaunch;
        bool keptOnResign;
    } cases[] = {
        {nullptr, true, true},
        {"offline", true, true},
        {"online", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.network ? c.network : "default");
        test::TempDir dir;
        UserDefaults defaults(dir / UserDefaults::kFileName);
        auto store = [&] {
            defaults.setString(News::kNewsUrlKey, "https://news.example/a");
            defaults.setString(News::kOneTimeNewsUrlKey, "https://news.example/b");
        };
        auto kept = [&] {
            return !defaults.string(News::kNewsUrlKey).empty() &&
                   !defaults.string(News::kOneTimeNewsUrlKey).empty();
        };
        store();
        NewsDesk::instance().setDefaults(&defaults);
        HostOptions o = options("normal", true);
        if (c.network) {
            std::string error;
            const char* args[] = {"test", "--headless", "--frames", "1", "--network", c.network};
            ASSERT_TRUE(o.parse(6, args, error)) << error;
            o.frames = 0;
        }
        {
            AppDelegate d(o);
            ASSERT_TRUE(d.didFinishLaunching());
            EXPECT_EQ(kept(), c.keptAtLaunch);
            store();
            d.applicationWillResignActive();
            EXPECT_EQ(kept(), c.keptOnResign);
            d.applicationDidBecomeActive();
            d.terminate();
            EXPECT_EQ(d.run(), 0);
        }
        Reachability::setMode(NetworkMode::Detect);
    }
}

// Stands for SDL's game controllers: records what the delegate asks of them.
struct FakeControllers : GameControllers {
    struct Calls {
        std::vector<int> rumbles;
        int reads = 0;
    };
    FakeControllers(std::shared_ptr<Calls> calls, bool canRumble, bool hasAccelerometer)
        : calls_(std::move(calls)), canRumble_(canRumble), hasAccelerometer_(hasAccelerometer) {}
    bool rumble(int milliseconds) override {
        if (canRumble_)
            calls_->rumbles.push_back(milliseconds);
        return canRumble_;
    }
    bool readAcceleration(float xyz[3]) override {
        ++calls_->reads;
        xyz[0] = 0.25f;
        xyz[1] = -1.0f;
        xyz[2] = 0.5f;
        return hasAccelerometer_;
    }
    std::shared_ptr<Calls> calls_;
    bool canRumble_;
    bool hasAccelerometer_;
};

bool waitForHandOver(AppDelegate& d) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!d.app()->handedOver_ && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return d.app()->handedOver_;
}

// vibrate rumbles a connected controller on a phone, says once per call at DEBUG that nothing
// can rumble without one, and does nothing on a tablet.
TEST_F(AppDelegateTest, VibrateRumblesAControllerOnAPhone) {
    struct Case {
        const char* display;
        bool controller;
        std::vector<int> rumbles;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"normal", true, {AppDelegate::kVibrationMilliseconds}, {}},
        {"normal", false, {}, {"Nothing to vibrate: no game controller that rumbles"}},
        {"tablet", true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display) + (c.controller ? " with" : " without"));
        Record record;
        gRecord = &record;
        AppDelegate d(options(c.display, true));
        auto calls = std::make_shared<FakeControllers::Calls>();
        d.setGameControllers(std::make_unique<FakeControllers>(calls, c.controller, false));
        ASSERT_TRUE(d.didFinishLaunching());
        test::LogCapture log;
        d.vibrate();
        EXPECT_EQ(calls->rumbles, c.rumbles);
        EXPECT_EQ(log.messages(), c.lines);
    }
}

// The accelerometer is read only while the game has it on, at the interval it set; the first
// sample after switching on has no time step. Without one it is said once at DEBUG.
TEST_F(AppDelegateTest, AccelerometerSamplesComeAtTheGamesInterval) {
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "present" : "absent");
        Record record;
        gRecord = &record;
        AppDelegate d(options("normal", true));
        auto calls = std::make_shared<FakeControllers::Calls>();
        d.setGameControllers(std::make_unique<FakeControllers>(calls, false, present));
        ASSERT_TRUE(d.didFinishLaunching());
        // Once the App thread has handed the frames over, none runs until the main thread
        // ticks, so the samples wait in the queue.
        ASSERT_TRUE(waitForHandOver(d));
        IPhoneEventQueue& queue = *d.eventQueue();
        test::LogCapture log;
        d.pollAccelerometer(10.0);
        EXPECT_EQ(calls->reads, 0) << "off until the game sets an interval";
        queue.setAccelerometerInterval(0.1f);
        for (double t : {20.0, 20.05, 20.15, 20.3})
            d.pollAccelerometer(t);
        EXPECT_EQ(calls->reads, 3);
        EventQueue::Events events;
        {
            MutexLock lock(queue.mutex());
            events = queue.takeAll();
        }
        if (present) {
            ASSERT_EQ(events.size(), 3u);
            const auto* first = dynamic_cast<const AccelerometerEvent*>(events[0].get());
            const auto* second = dynamic_cast<const AccelerometerEvent*>(events[1].get());
            ASSERT_TRUE(first && second);
            EXPECT_EQ(first->interval, 0.0f);
            EXPECT_NEAR(second->interval, 0.15f, 1e-4);
            EXPECT_EQ(first->y, -1.0f);
            EXPECT_TRUE(log.messages().empty());
        } else {
            EXPECT_TRUE(events.empty());
            EXPECT_EQ(log.messages(),
                      std::vector<std::string>{
                          "No accelerometer: no sensor or game controller measures one"});
        }
        queue.setAccelerometerInterval(std::numeric_limits<float>::infinity());
        d.pollAccelerometer(30.0);
        EXPECT_EQ(calls->reads, 3);
    }
}

// The idle timer is the desktop's screensaver, from launch on (SDL's dummy video driver).
TEST_F(AppDelegateTest, IdleTimerFlagTurnsTheScreensaver) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_DisableScreenSaver();
    {
        AppDelegate d(options("normal", true));
        ASSERT_TRUE(d.didFinishLaunching());
        EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "the idle timer starts enabled";
        d.canvas()->setIdleTimerEnabled(false);
        EXPECT_FALSE(SDL_IsScreenSaverEnabled());
        d.canvas()->setIdleTimerEnabled(true);
        EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
}

// The last start-up step hands the launch options to the social-gaming service, which notes
// their names.
TEST_F(AppDelegateTest, LaunchOptionsReachTheSocialService) {
    ScratchCaches caches;
    {
        AppDelegate d(options("normal", true));
        d.setLaunchOptions({{"remoteNotification", "{\"alert\":\"hi\"}"}});
        ASSERT_TRUE(d.didFinishLaunching());
        EXPECT_EQ(d.startupSteps().back(), "handLaunchOptions");
    }
    std::ifstream in(caches / AppDelegate::kSocialRecordName);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("{\"call\":\"launchOptions\",\"options\":[\"remoteNotification\"]}"),
              std::string::npos)
        << all;
    EXPECT_EQ(all.find("hi"), std::string::npos) << "the options' contents are not recorded";
}

// --movie plays the movie over the game from start: frames show the movie's pictures in place
// of the game's, the game gets no touches under it, and Escape ends it and the game goes on.
TEST_F(AppDelegateTest, MovieOptionPlaysAtStartAndEscapeEndsIt) {
    HostOptions o = options("normal", true);
    o.movie = VOSK_DEMO_MOVIE;
    AppDelegate d(o);
    ASSERT_TRUE(d.didFinishLaunching());
    MovieStage& stage = MovieStage::instance();
    // The movie's own thread asks for it: the main loop runs until it is on the stage.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Until the App thread hands its frames over, it presents at its own pace, so a pass of
    // the main loop may show no frame: the count below is taken after the hand-over.
    while ((!stage.playing() || !d.app()->handedOver_) &&
           std::chrono::steady_clock::now() < limit) {
        d.runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(stage.playing());
    ASSERT_TRUE(d.app()->handedOver_);
    for (int i = 0; i < 40; ++i)
        d.runFrame();
    ASSERT_TRUE(stage.playing());
    const int shown = d.canvas()->presentCount();
    d.runFrame();
    EXPECT_EQ(d.canvas()->presentCount(), shown + 1);
    // The picture on screen is the movie's: its middle is the frame's middle.
    d.canvas()->makeCurrent();
    const ScreenImage screen = captureScreen(*d.canvas());
    d.canvas()->releaseCurrent();
    const MovieFrame* frame = stage.screen()->currentFrame();
    ASSERT_NE(frame, nullptr);
    const Rgba middle = screen.at(screen.width / 2, screen.height / 4);
    const uint8_t* drawn =
        &frame->rgba[(static_cast<size_t>(frame->height / 2 - 40) * frame->width +
                      frame->width / 2) *
                     4];
    EXPECT_NEAR(middle.r, drawn[0], 12);
    EXPECT_NEAR(middle.g, drawn[1], 12);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    d.handleEvent(key);
    for (int i = 0; i < 5; ++i)
        d.runFrame();
    EXPECT_FALSE(stage.playing());
    EXPECT_TRUE(record_.touchLines().empty());
    d.terminate();
    EXPECT_EQ(d.run(), 0);
}

}  // namespace
}  // namespace vosk
