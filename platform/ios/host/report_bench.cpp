// What a save's reports cost the frame that saves: the game's profile with every achievement
// and the kill board changed since the last report (as at the first save of a run: 45 reports),
// saved by the game from a frame of the desktop host, headless, over the built data, in both
// frame modes:
// - main thread: frames come from the display refresh on the main thread;
// - App thread: a phone without OpenGL ES 2 runs frames on the App thread.
// The save hands its reports to the main thread together and goes on without waiting; the main
// loop sends them to the social service's record (and, where the game centre is there, reports
// them to it) at its next pass. Prints the median and the slowest save's reports per mode
// against the target of 5 ms of frame time at the median and no save above 16 ms; exit status 2
// when a mode misses it.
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

#include "game/app/game_app.h"
#include "game/app/profile.h"
#include "game/app/progress_reports.h"
#include "game/setup/bench_scratch.h"
#include "platform/ios/host/app_delegate.h"
#include "platform/ios/host/host_options.h"

namespace vosk {
namespace {

constexpr double kTargetMs = 5.0;
// No save may take a whole frame of its own.
constexpr double kFrameMs = 16.0;

// What the saves' report hook measured.
struct Measured {
    std::atomic<int> saves{0};
    std::atomic<int> reports{0};
    double ms = 0;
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

// The reports' times in one mode (the game's own saves, asked for through the platform's
// control-sum answer, which the next frame saves), or empty when the host did not start.
std::vector<double> measure(bool mainThreadFrames, int saves, Measured& measured) {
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
    auto* app = static_cast<GameApp*>(host.app());
    // Past the opening views and the loading of the game data, to the main menu: with the
    // display refresh, frames have been handed to the main thread by then.
    for (int i = 0; i < 3000 && !(mainThreadFrames ? app->handedOver_.load() : i >= 500); ++i)
        host.runOnce();
    if (mainThreadFrames && !app->handedOver_) {
        std::fprintf(stderr, "the frames never came to the main thread\n");
        return {};
    }
    earnEverything(*app);
    Profile& profile = app->profile();
    profile.reportHook = [&measured, &profile](const std::vector<ProgressReport>& reports) {
        const auto start = std::chrono::steady_clock::now();
        sendProgressReports(reports);
        measured.ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        measured.reports = static_cast<int>(reports.size());
        // The next save finds every achievement changed again.
        profile.reports.kills = 0;
        std::fill(std::begin(profile.reports.percent), std::end(profile.reports.percent), 0.0f);
        ++measured.saves;
    };
    std::vector<double> times;
    for (int i = 0; i < saves; ++i) {
        const int before = measured.saves;
        app->setControlSum(i);
        while (measured.saves == before)
            host.runOnce();
        times.push_back(measured.ms);
    }
    host.terminate();
    host.run();
    return times;
}

int run(int saves) {
    bool missed = false;
    for (const bool mainThread : {true, false}) {
        Measured measured;
        std::vector<double> times = measure(mainThread, saves, measured);
        if (times.empty()) {
            std::fprintf(stderr, "the host did not start\n");
            return 1;
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        const double slowest = times.back();
        const bool ok = median < kTargetMs && slowest <= kFrameMs;
        missed = missed || !ok;
        std::printf(
            "%-12s a save's %d reports: median %.3f ms, slowest %.3f ms (target: median under "
            "%.1f ms, none above %.0f ms)%s\n",
            mainThread ? "main thread" : "App thread", measured.reports.load(), median, slowest,
            kTargetMs, kFrameMs, ok ? "" : "  MISSED");
    }
    return missed ? 2 : 0;
}

}  // namespace
}  // namespace vosk

int main(int argc, char** argv) {
    const int saves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    return vosk::bench::runInScratchFolder("report_bench", [saves] { return vosk::run(saves); });
}
