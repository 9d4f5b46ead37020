// What starting the game costs: CPU time of the whole process (user + system, every thread,
// from its exec on) and wall time until the desktop host, headless over the built data, has
// shown its first frame and until the main menu is up and drawn. Each start is a process of its
// own with fresh data, config and cache folders, started as the game's program starts the host:
// - warm: Mesa's shader cache kept between starts (filled by one untimed start first);
// - cold: an empty shader cache for each start, so Mesa compiles every shader.
// Beside them, in the same rounds, the floor: a program of its own (startup_floor) that only
// opens the same headless GL context, draws one cleared frame and reads it back, nothing of the
// game's; and this program with the game's libraries loaded and nothing run. Prints the
// medians, every start's figures, the ratios over the floor and the cold start's extra over the
// warm one (what Mesa's shader compile adds). Target: the warm start's first frame in at most
// 150 ms of CPU (exit status 2 when missed, 1 when a start fails).
//
//   build-bench/platform/ios/host/startup_bench [starts of each kind (5)]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/view.h"
#include "game/app/game_app.h"
#include "game/frontend/main_menu_view.h"
#include "game/setup/bench_scratch.h"
#include "platform/ios/host/app_delegate.h"
#include "platform/ios/host/host_options.h"
#include "platform/ios/iphone_gl_canvas.h"

extern char** environ;

namespace vosk {
namespace {

constexpr double kTargetFirstFrameMs = 150.0;
constexpr const char* kChildMode = "INKBLADE_STARTUP_BENCH_MODE";
// Enough display refreshes (50 s) for the opening views to give way to the main menu.
constexpr int kMaxPasses = 3000;

double ms(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3;
}

// User + system time of every thread of this process so far.
double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double monotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// What a child prints as its last line: CPU and the monotonic clock at the first frame and at
// the main menu, in ms.
struct Marks {
    double firstCpu = 0;
    double firstAt = 0;
    double menuCpu = 0;
    double menuAt = 0;
};

void printMarks(const Marks& m) {
    std::printf("\nmarks %.3f %.3f %.3f %.3f\n", m.firstCpu, m.firstAt, m.menuCpu, m.menuAt);
    std::fflush(stdout);
}

// Read on the main thread once frames are handed to it, so the stack is not moving under us.
bool onMainMenu(GameApp& app) {
    for (View& view : app.viewStack_.views()) {
        if (dynamic_cast<MainMenuView*>(&view) != nullptr)
            return true;
    }
    return false;
}

// In the child: the host started as the game's program starts it, run pass by pass (each
// pass sleeps to the next display refresh as the program's loop does). The opening views run
// on the App thread; with the main menu pushed, frames come to the main thread.
int startGame() {
    HostOptions options;
    std::string error;
    const char* args[] = {"inkblade", "--headless", "--frames", "1", "--bundle", INKBLADE_DATA_DIR};
    if (!options.parse(6, args, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    options.frames = 0;
    AppDelegate host(options);
    if (!host.didFinishLaunching())
        return 1;
    auto* app = static_cast<GameApp*>(host.app());
    const IPhoneGLCanvas& canvas = *host.canvas();
    Marks marks;
    int pass = 0;
    for (; pass < kMaxPasses && canvas.presentCount() < 1; ++pass)
        host.runOnce();
    marks.firstCpu = processCpuMs();
    marks.firstAt = monotonicMs();
    for (; pass < kMaxPasses && !app->handedOver_; ++pass)
        host.runOnce();
    // The menu drawn once on the main thread.
    const int shown = canvas.presentCount();
    for (; pass < kMaxPasses && canvas.presentCount() <= shown; ++pass)
        host.runOnce();
    marks.menuCpu = processCpuMs();
    marks.menuAt = monotonicMs();
    const bool reached = app->handedOver_ && onMainMenu(*app);
    host.terminate();
    host.run();
    if (!reached) {
        std::fprintf(stderr, "the main menu never came up\n");
        return 1;
    }
    printMarks(marks);
    return 0;
}

// In the child: the game's libraries loaded and nothing run (what the dynamic loader costs).
int librariesOnly() {
    Marks marks;
    marks.firstCpu = marks.menuCpu = processCpuMs();
    marks.firstAt = marks.menuAt = monotonicMs();
    printMarks(marks);
    return 0;
}

// One start as the parent saw it: ms from the spawn.
struct Start {
    double firstCpu = 0;
    double firstWall = 0;
    double menuCpu = 0;
    double menuWall = 0;
    double exitCpu = 0;  // the child's whole life, from wait4
};

bool startsWith(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// Runs this program again as a child in the given mode, with fresh XDG folders under folder
// and the given shader cache; false when it fails.
bool runChild(const char* mode, const std::string& folder, const std::string& shaderCache,
              Start& out) {
    std::filesystem::create_directories(folder + "/data/inkblade");
    std::filesystem::create_directories(folder + "/config");
    std::filesystem::create_directories(folder + "/cache/inkblade");
    std::filesystem::create_directories(shaderCache);
    const char* replaced[] = {
        "XDG_DATA_HOME=",         "XDG_CONFIG_HOME=",           "XDG_CACHE_HOME=",
        "MESA_SHADER_CACHE_DIR=", "MESA_SHADER_CACHE_DISABLE=", kChildMode};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::none_of(std::begin(replaced), std::end(replaced),
                         [e](const char* name) { return startsWith(*e, name); }))
            env.emplace_back(*e);
    }
    env.push_back(std::string(kChildMode) + "=" + mode);
    env.push_back("XDG_DATA_HOME=" + folder + "/data");
    env.push_back("XDG_CONFIG_HOME=" + folder + "/config");
    env.push_back("XDG_CACHE_HOME=" + folder + "/cache");
    env.push_back("MESA_SHADER_CACHE_DIR=" + shaderCache);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The floor is a program of its own, without the game's libraries.
    char self[] = "/proc/self/exe";
    char floorProgram[] = STARTUP_FLOOR_PROGRAM;
    char* program = std::strcmp(mode, "floor") == 0 ? floorProgram : self;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    const double spawnedAt = monotonicMs();
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while (spawned == 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s start failed:\n%s\n", mode, text.c_str());
        return false;
    }
    // The game may have logged before the marks.
    const size_t at = text.rfind("\nmarks ");
    Marks m;
    if (at == std::string::npos || std::sscanf(text.c_str() + at, "\nmarks %lf %lf %lf %lf",
                                               &m.firstCpu, &m.firstAt, &m.menuCpu, &m.menuAt) != 4)
        return false;
    out.firstCpu = m.firstCpu;
    out.firstWall = m.firstAt - spawnedAt;
    out.menuCpu = m.menuCpu;
    out.menuWall = m.menuAt - spawnedAt;
    out.exitCpu = ms(usage.ru_utime) + ms(usage.ru_stime);
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Kind {
    const char* name;
    std::vector<Start> starts;
    double at(double Start::*field) const {
        std::vector<double> v;
        for (const Start& s : starts)
            v.push_back(s.*field);
        return median(v);
    }
};

void printKind(const Kind& k) {
    std::printf(
        "  %-22s first frame %7.1f ms CPU %7.1f ms wall   main menu %7.1f ms CPU %7.1f ms "
        "wall   (whole run %.1f ms CPU)\n",
        k.name, k.at(&Start::firstCpu), k.at(&Start::firstWall), k.at(&Start::menuCpu),
        k.at(&Start::menuWall), k.at(&Start::exitCpu));
}

double share(double part, double whole) {
    return whole > 0 ? 100.0 * part / whole : 0.0;
}

int run(int rounds) {
    const std::string scratch = std::getenv("XDG_CACHE_HOME");
    const std::string warmCache = scratch + "/warm-shaders";
    Kind floor{"floor (GL context)", {}}, libraries{"game's libraries loaded", {}},
        warm{"warm shader cache", {}}, cold{"cold shader cache", {}};
    Start primed;
    if (!runChild("game", scratch + "/prime", warmCache, primed))
        return 1;
    for (int r = 0; r < rounds; ++r) {
        const std::string round = scratch + "/round" + std::to_string(r);
        Start f, l, w, c;
        if (!runChild("floor", round + "-floor", round + "-floor/shaders", f) ||
            !runChild("libraries", round + "-libraries", round + "-libraries/shaders", l) ||
            !runChild("game", round + "-warm", warmCache, w) ||
            !runChild("game", round + "-cold", round + "-cold/shaders", c))
            return 1;
        floor.starts.push_back(f);
        libraries.starts.push_back(l);
        warm.starts.push_back(w);
        cold.starts.push_back(c);
    }
    std::printf("each start, ms: first frame CPU / wall, main menu CPU / wall\n");
    for (const Kind* k : {&floor, &libraries, &warm, &cold}) {
        std::printf("  %-22s", k->name);
        for (const Start& s : k->starts)
            std::printf("  %.0f/%.0f %.0f/%.0f", s.firstCpu, s.firstWall, s.menuCpu, s.menuWall);
        std::printf("\n");
    }
    std::printf("medians of %d starts each (CPU: user + system of every thread, from exec):\n",
                rounds);
    for (const Kind* k : {&floor, &libraries, &warm, &cold})
        printKind(*k);
    const double fl = floor.at(&Start::firstCpu);
    const double lib = libraries.at(&Start::firstCpu);
    const double wf = warm.at(&Start::firstCpu), wm = warm.at(&Start::menuCpu);
    const double cf = cold.at(&Start::firstCpu), cm = cold.at(&Start::menuCpu);
    std::printf(
        "  over the floor (CPU): warm first frame %.2fx, warm main menu %.2fx, cold first "
        "frame %.2fx, cold main menu %.2fx\n",
        wf / fl, wm / fl, cf / fl, cm / fl);
    std::printf("  loading the game's libraries: %.1f ms (%.0f %% of the warm first frame)\n", lib,
                share(lib, wf));
    std::printf(
        "  shader compile (cold less warm, CPU): first frame %.1f ms (%.0f %% of cold), "
        "main menu %.1f ms (%.0f %% of cold)\n",
        cf - wf, share(cf - wf, cf), cm - wm, share(cm - wm, cm));
    const bool met = wf <= kTargetFirstFrameMs;
    std::printf("target: warm first frame <= %.0f ms CPU: %.1f ms, %s\n", kTargetFirstFrameMs, wf,
                met ? "met" : "MISSED");
    return met ? 0 : 2;
}

}  // namespace
}  // namespace vosk

int main(int argc, char** argv) {
    if (const char* mode = std::getenv(vosk::kChildMode))
        return std::strcmp(mode, "libraries") == 0 ? vosk::librariesOnly() : vosk::startGame();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    return vosk::bench::runInScratchFolder("startup_bench", [rounds] { return vosk::run(rounds); });
}
