#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/splash_view.h"
#include "game/app/game_app_test_fixture.h"
#include "game/app/social_bridge.h"

namespace vosk {
namespace {

// Frames counted by the App loop's timer, which never waits: App::run goes through its frames
// at once, one tick after each frame.
std::atomic<int> gTicks{0};
std::function<void(int)> gOnTick;
// The limit each timer was made with, in order; timers are made on the App loop's thread.
std::vector<float> gTimerLimits;

class CountingTimer : public Timer {
  public:
    explicit CountingTimer(float limit) {
        limit_ = limit;
        gTimerLimits.push_back(limit);
    }
    void tick() override {
        lastLimit_ = limit_;
        const int tick = ++gTicks;
        if (gOnTick)
            gOnTick(tick);
    }
    void sleep(float) override {}
};

Timer* createCountingTimer(float limit) {
    return new CountingTimer(limit);
}

// When the loading thread started and when the App thread began to wait for it, in frames.
struct ThreadLog {
    std::atomic<int> startedAt{-1};
    std::atomic<int> joinedAt{-1};
    std::atomic<int> threads{0};
};
ThreadLog* gThreadLog = nullptr;
Thread* (*gRealThread)() = nullptr;

// The platform's thread, noting its start and join.
class NotingThread : public Thread {
  public:
    NotingThread() : real_(gRealThread()) { ++gThreadLog->threads; }
    void start(int (*fn)(void*), void* arg) override {
        gThreadLog->startedAt = gTicks.load();
        real_->start(fn, arg);
    }
    void join() override {
        if (gThreadLog->joinedAt < 0)
            gThreadLog->joinedAt = gTicks.load();
        real_->join();
    }

  private:
    std::unique_ptr<Thread> real_;
};

Thread* createNotingThread() {
    return new NotingThread();
}

// Set on the thread that asks the App to quit; the App's locks note when that thread waits.
thread_local bool tAsksToQuit = false;
std::atomic<bool> gQuitterWaits{false};
Mutex* (*gRealMutex)() = nullptr;
Condition* (*gRealCondition)() = nullptr;

// The platform's lock, noting when the quitting thread asks for it.
class NotingMutex : public Mutex {
  public:
    NotingMutex() : real_(gRealMutex()) {}
    void lock() override {
        if (tAsksToQuit)
            gQuitterWaits = true;
        real_->lock();
    }
    void unlock() override { real_->unlock(); }
    Mutex& real() { return *real_; }

  private:
    std::unique_ptr<Mutex> real_;
};

// The platform's condition, which waits on the platform's own locks: every lock made along
// with it is a NotingMutex.
class UnwrappingCondition : public Condition {
  public:
    UnwrappingCondition() : real_(gRealCondition()) {}
    void wait(Mutex& m) override { real_->wait(static_cast<NotingMutex&>(m).real()); }
    void signal() override { real_->signal(); }

  private:
    std::unique_ptr<Condition> real_;
};

Mutex* createNotingMutex() {
    return new NotingMutex();
}
Condition* createUnwrappingCondition() {
    return new UnwrappingCondition();
}

struct SocialStart {
    std::atomic<int> calls{0};
    std::string key, secret, name, shortName;
};
SocialStart* gSocial = nullptr;

void recordSocialStart(const char* key, const char* secret, const char* name,
                       const char* shortName) {
    ++gSocial->calls;
    gSocial->key = key;
    gSocial->secret = secret;
    gSocial->name = name;
    gSocial->shortName = shortName;
}

// What one frame showed: which opening view was on top (1 or 2, 0 for anything else) and its
// picture's alpha.
struct Shown {
    int splash;
    int alpha;
};

// Start-up run on the test's thread at 30 frames per second, with the loading thread real.
class StartUpTest : public test::GameAppTest {
  protected:
    StartUpTest() {
        res::Manager::setTextureMaker(&res::makeTexture);
        tools::PackWriter pack;
        pack.addImage(res::Id(1, 2), 0, 0, 8, 8);
        pack.addImage(res::Id(1, 3), 0, 0, 8, 8);
        pack.addTexture(1, 8, 8, std::vector<uint8_t>(8 * 8 * 4, 200));
        pack.addTexture(1, 8, 8, std::vector<uint8_t>(8 * 8 * 4, 100));
        bundle.writePack("1", pack);

        gTicks = 0;
        gTimerLimits.clear();
        gThreadLog = &threads;
        gSocial = &social;
        gRealThread = PlatformFactory::createThread;
        gRealMutex = PlatformFactory::createMutex;
        gRealCondition = PlatformFactory::createCondition;
        savedTimer_ = PlatformFactory::createTimer;
        renewApp();
        PlatformFactory::createThread = &createNotingThread;
        PlatformFactory::createTimer = &createCountingTimer;
        GameBridge::initSocialSdk = &recordSocialStart;
        gOnTick = [this](int tick) {
            auto* splash = dynamic_cast<SplashView*>(views().top());
            // The views follow each other with a frame of empty stack between them.
            if (splash && (shown.empty() || shown.back().splash == 0))
                ++splashCount;
            shown.push_back({splash ? splashCount : 0, splash ? splash->alpha() : -1});
            if (tick == quitAt) {
                // The platform asks from its own thread; the frames hold the App's lock, so the
                // request is served at the top of the loop's next pass. The frame ends only
                // once the request is stored: quit stores it before it waits for the lock.
                gQuitterWaits = false;
                quitReturned = false;
                quitter = std::thread([this] {
                    tAsksToQuit = true;
                    app->quit();
                    quitReturned = true;
                });
                while (!gQuitterWaits && !quitReturned)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
    }
    ~StartUpTest() override {
        if (quitter.joinable())
            quitter.join();
        gOnTick = nullptr;
        GameBridge::initSocialSdk = nullptr;
        PlatformFactory::createThread = gRealThread;
        PlatformFactory::createMutex = gRealMutex;
        PlatformFactory::createCondition = gRealCondition;
        PlatformFactory::createTimer = savedTimer_;
        gThreadLog = nullptr;
        gSocial = nullptr;
    }

    void startUp() { app->createFirstViews(views()); }

    // A new application whose locks (and the conditions made with them) note the quitting
    // thread; its own App thread object is the platform's.
    void renewApp() {
        Thread* (*thread)() = PlatformFactory::createThread;
        app.reset();
        PlatformFactory::createThread = gRealThread;
        PlatformFactory::createMutex = &createNotingMutex;
        PlatformFactory::createCondition = &createUnwrappingCondition;
        app.reset(GameApp::create(&queue, &canvas));
        PlatformFactory::createMutex = gRealMutex;
        PlatformFactory::createCondition = gRealCondition;
        PlatformFactory::createThread = thread;
        App::setInstance(app.get());
        auto recording = std::make_unique<test::RecordingScreens>();
        screens = recording.get();
        app->setScreenFactory(std::move(recording));
    }

    // The frames (1-based ticks) during which opening view n was on top.
    std::vector<int> framesOf(int n) {
        std::vector<int> out;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i].splash == n)
                out.push_back(static_cast<int>(i) + 1);
        }
        return out;
    }

    ThreadLog threads;
    SocialStart social;
    std::vector<Shown> shown;
    int splashCount = 0;
    int quitAt = -1;
    std::thread quitter;
    std::atomic<bool> quitReturned{false};

  private:
    Timer* (*savedTimer_)(float) = nullptr;
};

TEST_F(StartUpTest, FastLoadingStillShowsBothViewsInFullThenTheMainMenu) {
    std::atomic<int> loads{0};
    app->setGameDataLoader([&] { ++loads; });
    app->useDisplayLink_ = false;
    startUp();

    EXPECT_EQ(loads, 1);
    EXPECT_EQ(threads.threads, 1);
    // Half a second into the first view, never at its start.
    EXPECT_GE(threads.startedAt, 15);
    EXPECT_LE(threads.startedAt, 16);
    ASSERT_EQ(splashCount, 2);
    const std::vector<int> second = framesOf(2);
    // 3 s of the second view (90 frames), plus the updates of its end before it is popped.
    EXPECT_GE(second.size(), 90u);
    EXPECT_LE(second.size(), 95u);
    // The wait came 2.5 s into the second view and returned at once.
    EXPECT_GE(threads.joinedAt - second.front() + 1, 75);
    EXPECT_LE(threads.joinedAt - second.front() + 1, 76);
    EXPECT_EQ(stack(), (std::vector<std::string>{"MainMenuView"}));
    EXPECT_FALSE(app->handOverRequested_);

    // The social service was started from the loading thread, with the build's key.
    EXPECT_EQ(social.calls, 1);
    EXPECT_EQ(social.key, socialProductKey());
    EXPECT_EQ(social.secret, socialProductSecret());
    EXPECT_EQ(social.name, "Inkblade: The Quest");
    EXPECT_EQ(social.shortName, "Inkblade");
}

// A main menu that cannot be built (its layout pack is damaged; the screen says which) ends
// start-up: nothing is left on the stack and the App quits, so the program ends instead of
// showing a black window for good.
TEST_F(StartUpTest, AMainMenuThatCannotBeBuiltEndsStartUp) {
    struct NoMainMenu : test::RecordingScreens {
        std::unique_ptr<View> make(ScreenKind kind, const ScreenArgs& args) override {
            if (kind == ScreenKind::MainMenu)
                return nullptr;
            return RecordingScreens::make(kind, args);
        }
    };
    app->setScreenFactory(std::make_unique<NoMainMenu>());
    screens = nullptr;
    app->setGameDataLoader([] {});
    app->useDisplayLink_ = true;
    EXPECT_FALSE(app->quitting());
    startUp();
    EXPECT_TRUE(views().empty());
    EXPECT_TRUE(app->quitting());
    EXPECT_FALSE(app->handOverRequested_);
}

TEST_F(StartUpTest, SlowLoadingHoldsTheSecondPictureThenFadesItOut) {
    // The loading ends only once the App thread waits for it, however long that takes.
    app->setGameDataLoader([&] {
        while (threads.joinedAt < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    app->useDisplayLink_ = true;
    startUp();

    ASSERT_EQ(splashCount, 2);
    const std::vector<int> second = framesOf(2);
    const int joined = threads.joinedAt;
    ASSERT_GT(joined, second.front());
    // Fully shown from 0.5 s into the view until the wait.
    for (int f = second.front() + 16; f <= joined; ++f)
        EXPECT_EQ(shown[f - 1].alpha, 255) << "frame " << f;
    // Then 0.5 s of fading out: 15 frames, each fainter, the last one transparent.
    for (int f = joined + 1; f <= joined + 15; ++f)
        EXPECT_LT(shown[f - 1].alpha, shown[f - 2].alpha) << "frame " << f;
    EXPECT_LE(shown[joined + 15 - 1].alpha, 9);
    EXPECT_LE(second.back() - joined, 20);
    EXPECT_EQ(stack(), (std::vector<std::string>{"MainMenuView"}));
    // With the display link the frames are handed over to it.
    EXPECT_TRUE(app->handOverRequested_);
}

// What the platform hands over while the loading thread still writes the game's data (a match's
// start from another device, say) waits until the loading is done.
TEST_F(StartUpTest, CallsHandedOverDuringTheLoadingWaitForIt) {
    std::atomic<bool> loadingDone{false};
    std::atomic<bool> nameSeenWhileLoading{false};
    app->setGameDataLoader([&] {
        // Hold the loading until the App thread waits for it: every frame before has passed.
        while (threads.joinedAt < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        loadingDone = true;
    });
    gOnTick = [&, previous = gOnTick](int tick) {
        previous(tick);
        if (tick == 3)
            app->setPlayerNames("Ann", "Bob");
        if (!loadingDone && app->playerName() == "Ann")
            nameSeenWhileLoading = true;
    };
    app->useDisplayLink_ = false;
    startUp();

    EXPECT_FALSE(nameSeenWhileLoading);
    EXPECT_EQ(stack(), (std::vector<std::string>{"MainMenuView"}));
    // The first frame after the loading hands it in.
    app->frame(1.0f / 30);
    EXPECT_EQ(app->playerName(), "Ann");
    EXPECT_EQ(app->opponentName(), "Bob");
}

TEST_F(StartUpTest, QuitDuringTheOpeningViewsWaitsForTheLoadingAndShowsNothingMore) {
    struct Case {
        const char* what;
        int quitAt;
        bool loads;
    } cases[] = {
        {"after the loading started", 20, true},
        {"during the second view", 120, true},
        {"before the loading started", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(views().empty());
        std::atomic<bool> done{false};
        // A loading that outlasts the quit by far in frames.
        app->setGameDataLoader([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            done = true;
        });
        gTicks = 0;
        shown.clear();
        quitAt = c.quitAt;
        screens->made.clear();
        threads.startedAt = -1;
        startUp();
        quitter.join();
        EXPECT_EQ(threads.startedAt >= 0, c.loads);
        // The loading thread ended before its thread object went away.
        EXPECT_EQ(done.load(), c.loads);
        EXPECT_TRUE(screens->made.empty());
        EXPECT_FALSE(app->handOverRequested_);
        EXPECT_LE(static_cast<int>(shown.size()), c.quitAt + 1);
        ASSERT_TRUE(app->quitting());
        // The next case starts with a new application.
        renewApp();
    }
}

// The loading thread reads the engine's configuration file while the opening views' loops
// start their frame timers with the configured limit.
TEST_F(StartUpTest, LoadingReadsTheEngineConfigurationWhileTheViewsRun) {
    const std::string conf =
        "<conf><config name=\"fps\"><field name=\"limit\">60</field></config></conf>";
    bundle.writeFile("conf", "xml", std::vector<uint8_t>(conf.begin(), conf.end()));
    app->setGameDataLoader([] {});
    startUp();

    EXPECT_EQ(app->fpsCfg().limit.value(), 60.0f);
    // One loop for each opening view. The first starts before the loading; the second sees
    // the limit from before or after the file was read.
    ASSERT_EQ(gTimerLimits.size(), 2u);
    EXPECT_EQ(gTimerLimits[0], 30.0f);
    EXPECT_TRUE(gTimerLimits[1] == 30.0f || gTimerLimits[1] == 60.0f) << gTimerLimits[1];
    EXPECT_EQ(stack(), (std::vector<std::string>{"MainMenuView"}));
}

}  // namespace
}  // namespace vosk
