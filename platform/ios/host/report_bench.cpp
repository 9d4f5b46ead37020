// What a save's reports cost a player: the game's profile with every achievement and the kill
// board changed since the last report (as at the first save of a run: 45 reports), saved by the
// game from a frame of the desktop host, headless, over the built data, in both frame modes:
// - main thread: frames come from the display refresh on the main thread;
// - App thread: a phone without OpenGL ES 2 runs frames on the App thread.
// The save hands its reports to the main thread together and goes on; the main loop sends them
// to the social service's record (and, where the game centre is there, reports them to it) at
// its next pass. Timed: from the save's hand-over to each report taken on the main thread (the
// bridge's calls, wrapped here), and the main thread's passes while they run, in thread CPU
// time, against the floor: the median pass of the same loop with no save (in the main-thread
// mode a pass draws a frame). Targets: the last report of every save taken within 16 ms (a
// frame) of the hand-over, and the reports' passes at most 5 ms of CPU over the floor at the
// median; exit status 2 when a mode misses one, 1 when a save's reports never all arrive.
//
//   build-bench/platform/ios/host/report_bench [--short] [saves per mode (20; 3 short)]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "game/app/game_app.h"
#include "game/app/profile.h"
#include "game/app/progress_reports.h"
#include "game/app/social_bridge.h"
#include "game/setup/bench_scratch.h"
#include "platform/ios/host/app_delegate.h"
#include "platform/ios/host/host_options.h"
#include "tests/support/bench_short.h"

namespace vosk {
namespace {

constexpr double kTargetMs = 5.0;
// Every save's reports taken within a frame.
constexpr double kFrameMs = 16.0;
// Passes of the main loop with no save, before each save: the floor.
constexpr int kFloorPasses = 5;

using Clock = std::chrono::steady_clock;

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// What the wrapped bridge and the save's report hook saw. The hook runs on the saving thread,
// the bridge's calls on the main thread, which is this program's.
struct Measured {
    std::atomic<int> saves{0};
    std::atomic<int> handedReports{0};
    std::atomic<Clock::rep> handedAt{0};
    std::vector<Clock::time_point> taken;  // main thread only
};
Measured* measuring = nullptr;
void (*sendScore)(const char*, int64_t, bool) = nullptr;
void (*sendAchievement)(const char*, double, bool) = nullptr;

void takenScore(const char* id, int64_t score, bool silently) {
    measuring->taken.push_back(Clock::now());
    sendScore(id, score, silently);
}

void takenAchievement(const char* id, double percent, bool notify) {
    measuring->taken.push_back(Clock::now());
    sendAchievement(id, percent, notify);
}

// One mode's figures, a row per save.
struct Save {
    double firstMs = 0;   // hand-over to the first report taken
    double lastMs = 0;    // hand-over to the last
    double passesMs = 0;  // main thread CPU of the passes from the save to its last report
    int passes = 0;
};

struct Mode {
    std::vector<Save> saves;
    std::vector<double> floorPasses;
    int reports = 0;
};

// Every achievement at its goal, so each is reported complete once the cache is cleared.
void earnEverything(GameApp& app) {
    Profile& p = app.profile();
    p.achievements.zombieKilledNumber = 10000;
    p.achievements.usePowerUpNumber = 200;
    p.achievements.multiplayerReviveNumber = 20;
    p.achievements.multiplayerWinNumber = 50;
    p.achievements.zombiesKilledWithFirePowerUpGlobal = 250;
    p.bests.tower = 15;
    p.savedUpgrades.healthLevel = app.tables().lifePrices.count - 1;
    p.savedUpgrades.staminaLevel = app.tables().staminaPrices.count - 1;
    for (int& level : p.savedUpgrades.powerLevel)
        level = app.tables().powerPriceCount - 1;
    for (int i = 0; i < app.tables().challengeCount && i < GameTables::kChallenges; ++i)
        app.tables().challenges[i].bestRank = 2;
    for (int* flag : {&p.achievements.zombieKilledInQuestModeNumber,
                      &p.achievements.completeQuestBambooForest,
                      &p.achievements.completeQuestVillage,
                      &p.achievements.completeQuestPort,
                      &p.achievements.completeQuestShipCargo,
                      &p.achievements.completeQuestStairway,
                      &p.achievements.completeQuestEasy,
                      &p.achievements.completeQuestMedium,
                      &p.achievements.completeQuestHard,
                      &p.achievements.survive1MinuteInHardcoreMode,
                      &p.achievements.survive3MinuteInHardcoreMode,
                      &p.achievements.survive5MinuteInHardcoreMode,
                      &p.achievements.survive1MinuteWithoutWoundInHardcoreMode,
                      &p.achievements.survive2MinuteWithoutWoundInHardcoreMode,
                      &p.achievements.dieInLevelOneInFirstWave,
                      &p.achievements.watchCredits,
                      &p.achievements.killFinalBossInLessThan90Seconds,
                      &p.achievements.useEarthPowerUpOnGunslinger,
                      &p.achievements.kill5ZombiesWith1Slash,
                      &p.achievements.kill10ZombiesWith1Slash,
                      &p.achievements.kill20ZombiesWith1Slash,
                      &p.achievements.kill15ZombiesWithFirePowerUp,
                      &p.achievements.killSamuraiInSayonaraChallenge})
        *flag = 1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// One mode's saves (the game's own, asked for through the platform's control-sum answer, which
// the next frame saves); false when the host did not start or a save's reports never came.
bool measure(bool mainThreadFrames, int saves, Mode& mode) {
    HostOptions options;
    std::string error;
    const char* args[] = {"report_bench", "--headless",     "--frames", "1",
                          "--bundle",     INKBLADE_DATA_DIR};
    if (!options.parse(6, args, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    options.frames = 0;
    options.device.openGLES2 = mainThreadFrames;
    AppDelegate host(options);
    if (!host.didFinishLaunching())
        return false;
    auto* app = static_cast<GameApp*>(host.app());
    // Past the opening views and the loading of the game data, to the main menu: with the
    // display refresh, frames have been handed to the main thread by then.
    for (int i = 0; i < 3000 && !(mainThreadFrames ? app->handedOver_.load() : i >= 500); ++i)
        host.runOnce();
    if (mainThreadFrames && !app->handedOver_) {
        std::fprintf(stderr, "the frames never came to the main thread\n");
        return false;
    }
    Measured measured;
    measuring = &measured;
    sendScore = GameBridge::sendHighscores;
    sendAchievement = GameBridge::updateAchievement;
    if (!sendScore || !sendAchievement) {
        std::fprintf(stderr, "the host set no report bridge\n");
        return false;
    }
    GameBridge::sendHighscores = &takenScore;
    GameBridge::updateAchievement = &takenAchievement;
    earnEverything(*app);
    Profile& profile = app->profile();
    profile.reportHook = [&measured, &profile](const std::vector<ProgressReport>& reports) {
        measured.handedReports = static_cast<int>(reports.size());
        measured.handedAt = Clock::now().time_since_epoch().count();
        sendProgressReports(reports);
        // The next save finds every achievement changed again.
        profile.reports.kills = 0;
        std::fill(std::begin(profile.reports.percent), std::end(profile.reports.percent), 0.0f);
        ++measured.saves;
    };
    bool ok = true;
    for (int i = 0; i < saves && ok; ++i) {
        for (int p = 0; p < kFloorPasses; ++p) {
            const double t0 = threadMs();
            host.runOnce();
            mode.floorPasses.push_back(threadMs() - t0);
        }
        measured.taken.clear();
        const int before = measured.saves;
        app->setControlSum(i);
        Save save;
        // Until the save has handed its reports over and every one was taken; ten seconds of
        // passes at most, as a busy machine may hold the App thread's frame back for seconds.
        for (int pass = 0; pass < 600; ++pass) {
            const double t0 = threadMs();
            host.runOnce();
            save.passesMs += threadMs() - t0;
            ++save.passes;
            if (measured.saves > before &&
                static_cast<int>(measured.taken.size()) >= measured.handedReports)
                break;
        }
        if (measured.saves == before || measured.taken.empty() ||
            static_cast<int>(measured.taken.size()) < measured.handedReports) {
            std::fprintf(stderr, "save %d: %zu of its reports taken on the main thread\n", i,
                         measured.taken.size());
            ok = false;
            break;
        }
        const Clock::time_point handed{Clock::duration(measured.handedAt.load())};
        save.firstMs = msBetween(handed, measured.taken.front());
        save.lastMs = msBetween(handed, measured.taken.back());
        mode.saves.push_back(save);
        mode.reports = measured.handedReports;
    }
    GameBridge::sendHighscores = sendScore;
    GameBridge::updateAchievement = sendAchievement;
    profile.reportHook = sendProgressReports;
    measuring = nullptr;
    host.terminate();
    host.run();
    return ok;
}

int run(int saves) {
    bool missed = false;
    for (const bool mainThread : {true, false}) {
        Mode mode;
        const char* name = mainThread ? "main thread" : "App thread";
        if (!measure(mainThread, saves, mode)) {
            std::fprintf(stderr, "%s: the host did not start or the reports did not arrive\n",
                         name);
            return 1;
        }
        std::vector<double> first, last, passes, count;
        for (const Save& s : mode.saves) {
            first.push_back(s.firstMs);
            last.push_back(s.lastMs);
            passes.push_back(s.passesMs);
            count.push_back(s.passes);
        }
        const double floor = median(mode.floorPasses);
        const double slowest = *std::max_element(last.begin(), last.end());
        const double over = median(passes) - floor;
        std::printf(
            "%-12s %d saves of %d reports: first report taken %.3f ms after the hand-over, "
            "last %.3f ms (median; slowest %.3f ms); the main thread's passes while they run "
            "%.3f ms CPU in %.0f pass(es), the floor's pass %.3f ms\n",
            name, static_cast<int>(mode.saves.size()), mode.reports, median(first), median(last),
            slowest, median(passes), median(count), floor);
        const bool inFrame = slowest <= kFrameMs;
        const bool light = over <= kTargetMs;
        std::printf("target: %s, every save's last report within %.0f ms: %.3f ms, %s\n", name,
                    kFrameMs, slowest, inFrame ? "met" : "MISSED");
        std::printf("target: %s, the reports' passes over the floor <= %.0f ms CPU: %.3f ms, %s\n",
                    name, kTargetMs, over, light ? "met" : "MISSED");
        missed = missed || !inFrame || !light;
    }
    return missed ? 2 : 0;
}

}  // namespace
}  // namespace vosk

int main(int argc, char** argv) {
    const bool shortRun = vosk::bench::takeShortFlag(argc, argv);
    const int saves = argc > 1 ? std::max(1, std::atoi(argv[1])) : shortRun ? 3 : 20;
    return vosk::bench::runInScratchFolder("report_bench", [saves] { return vosk::run(saves); });
}
