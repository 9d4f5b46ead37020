// What a save's reports cost the frame that saves: the profile with every achievement and the
// kill board changed since the last report (the first save of a run: 45 calls, each waiting
// for the main thread), saved from a frame of the desktop host, headless, in both frame modes:
// - main thread: frames come from the display refresh on the main thread, so each call runs at
//   once;
// - App thread: a phone without OpenGL ES 2 runs frames on the App thread, so each call waits
//   for the main loop, which wakes for queued work instead of sleeping to the next refresh.
// Every call is written to the social service's record (and, where the game centre is there,
// reported to it). Prints the median and the slowest save per mode against the target of 5 ms
// of frame time; exit status 2 when a mode misses it.
//
//   build-bench/platform/ios/host/report_bench [saves per mode (20)]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/view.h"
#include "engine/render/gl_canvas.h"
#include "game/app/profile.h"
#include "game/app/progress_reports.h"
#include "game/setup/bench_scratch.h"
#include "platform/ios/host/app_delegate.h"
#include "platform/ios/host/host_options.h"

namespace vosk {
namespace {

constexpr double kTargetMs = 5.0;

struct SaveState {
    Profile* profile = nullptr;
    std::atomic<bool> saveNow{false};
    std::atomic<bool> saved{false};
    double ms = 0;
};

SaveState* gState = nullptr;

// Every achievement at its goal: each is reported complete when the cache is cleared.
void earnEverything(Profile& p) {
    p.achievementZombieKilledNumber_ = 10000;
    p.achievementUsePowerUpNumber_ = 200;
    p.achievementMultiplayerReviveNumber_ = 20;
    p.achievementMultiplayerWinNumber_ = 50;
    p.zombiesKilledWithFirePowerUpGlobal_ = 250;
    p.towerHighscore_ = 15;
    for (int* flag : {&p.achievementZombieKilledInQuestModeNumber_,
                      &p.achievementCompleteQuestBambooForest_,
                      &p.achievementCompleteQuestVillage_,
                      &p.achievementCompleteQuestPort_,
                      &p.achievementCompleteQuestShipCargo_,
                      &p.achievementCompleteQuestStairway_,
                      &p.achievementCompleteQuestEasy_,
                      &p.achievementCompleteQuestMedium_,
                      &p.achievementCompleteQuestHard_,
                      &p.achievementSurvive1MinuteInHardcoreMode_,
                      &p.achievementSurvive3MinuteInHardcoreMode_,
                      &p.achievementSurvive5MinuteInHardcoreMode_,
                      &p.achievementSurvive1MinuteWithoutWoundInHardcoreMode_,
                      &p.achievementSurvive2MinuteWithoutWoundInHardcoreMode_,
                      &p.achievementDieInLevelOneInFirstWave_,
                      &p.achievementWatchCredits_,
                      &p.achievementKillFinalBossInLessThan90Seconds_,
                      &p.achievementUseEarthPowerUpOnGunslinger_,
                      &p.achievementKill5ZombiesWith1Slash_,
                      &p.achievementKill10ZombiesWith1Slash_,
                      &p.achievementKill20ZombiesWith1Slash_,
                      &p.achievementKill15ZombiesWithFirePowerUp_,
                      &p.achievementKillSamuraiInSayonaraChallenge_})
        *flag = 1;
}

class SavingView : public View {
  public:
    explicit SavingView(const Rect<float>& rect) : View(rect, nullptr, true, true) {}
    void update(float dt, bool focused) override {
        if (gState->saveNow.exchange(false)) {
            Profile& p = *gState->profile;
            p.reportedKills_ = 0;
            std::fill(std::begin(p.reportedPercent_), std::end(p.reportedPercent_), 0.0f);
            const auto start = std::chrono::steady_clock::now();
            p.save();
            gState->ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            gState->saved = true;
        }
        View::update(dt, focused);
    }
};

class BenchApp : public App {
  public:
    BenchApp(EventQueue* queue, GLCanvas* canvas) : App(queue, canvas) {}
    std::string appName() override { return "report bench"; }
    void createFirstViews(ViewStack& stack) override {
        stack.push(
            std::make_unique<SavingView>(Rect<float>(0, 0, canvas_->width(), canvas_->height())));
        if (useDisplayLink_)
            handOverRequested_ = true;
    }
    void setPlayerNames(const char*, const char*) override {}
    bool isMultiplayer() override { return false; }
    bool isHost() override { return false; }
    bool isGuest() override { return false; }
    void startMultiplayer(bool) override {}
    void receiveMessage(const uint8_t*, int) override {}
};

App* createBenchApp(EventQueue* queue, GLCanvas* canvas) {
    return new BenchApp(queue, canvas);
}

// The saves' times in one mode, or empty when the host did not start.
std::vector<double> measure(bool mainThreadFrames, int saves) {
    HostOptions options;
    std::string error;
    const char* args[] = {"report_bench", "--headless",     "--frames", "1",
                          "--bundle",     INKBLADE_DATA_DIR};
    if (!options.parse(6, args, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return {};
    }
    options.frames = 0;
    options.device.openGLES2 = mainThreadFrames;
    AppDelegate host(options);
    if (!host.didFinishLaunching())
        return {};
    std::vector<double> times;
    for (int i = 0; i < 30; ++i)
        host.runOnce();
    for (int i = 0; i < saves; ++i) {
        gState->saved = false;
        gState->saveNow = true;
        while (!gState->saved)
            host.runOnce();
        times.push_back(gState->ms);
    }
    host.terminate();
    host.run();
    return times;
}

int run(int saves) {
    App::registerFactory(&createBenchApp);
    Profile profile;
    profile.reportHook_ = sendProgressReports;
    earnEverything(profile);
    SaveState state;
    state.profile = &profile;
    gState = &state;
    bool missed = false;
    for (const bool mainThread : {true, false}) {
        std::vector<double> times = measure(mainThread, saves);
        if (times.empty()) {
            std::fprintf(stderr, "the host did not start\n");
            return 1;
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        const double slowest = times.back();
        const bool ok = median < kTargetMs;
        missed = missed || !ok;
        std::printf(
            "%-12s a save with %d reports: median %.2f ms, slowest %.2f ms (target %.1f ms)%s\n",
            mainThread ? "main thread" : "App thread", 1 + kReportedAchievements, median, slowest,
            kTargetMs, ok ? "" : "  MISSED");
    }
    gState = nullptr;
    return missed ? 2 : 0;
}

}  // namespace
}  // namespace vosk

int main(int argc, char** argv) {
    const int saves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    return vosk::bench::runInScratchFolder("report_bench", [saves] { return vosk::run(saves); });
}
