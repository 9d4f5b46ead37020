// What starting the game costs a user: the inkblade program started as a user starts it
// without a display ("inkblade --headless --frames 1": the host up, the first frame shown, the
// program ended), each start a process of its own with fresh data, config and cache folders
// and the environment this program was given, less the settings a benchmark would add (Mesa's
// rasteriser threads are left as Mesa picks them). Measured from the spawn to the exit, as the
// kernel counts the child: CPU time (user + system of every thread) and wall time.
// - warm: Mesa's shader cache kept between starts (filled by one untimed start first);
// - cold: an empty shader cache for each start, so Mesa compiles every shader.
// Beside them, in the same rounds, the floor: startup_floor, a program linked only with EGL and
// GL ES that opens the same headless GL context, clears one frame, reads it back and exits;
// and "inkblade --help" (the program's libraries loaded, nothing started). Prints the medians,
// every start's figures and the ratios over the floor. Target: the warm start's CPU at most 1.5
// times the floor's (exit status 2 when missed, 1 when a start fails). "--short" runs one round.
//
//   build-bench/platform/ios/host/startup_bench [--short] [rounds (5)]
#include <fcntl.h>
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
#include <system_error>
#include <vector>

#include "tests/support/bench_short.h"

extern char** environ;

namespace {

constexpr double kTargetRatio = 1.5;

double ms(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3;
}

double monotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

bool startsWith(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// One start: ms of CPU (user + system, every thread) and of wall time, spawn to exit.
struct Start {
    double cpu = 0;
    double wall = 0;
};

// Runs program with args, fresh XDG folders under folder and the given shader cache; false
// (with its output told) when it cannot start or does not exit with status 0.
bool runChild(const std::string& program, const std::vector<std::string>& args,
              const std::string& folder, const std::string& shaderCache, Start& out) {
    std::filesystem::create_directories(folder + "/data");
    std::filesystem::create_directories(folder + "/config");
    std::filesystem::create_directories(folder + "/cache");
    std::filesystem::create_directories(shaderCache);
    // What a benchmark's own set-up may have put in the environment goes: a user has none of it.
    const char* replaced[] = {"XDG_DATA_HOME=",         "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=",
                              "MESA_SHADER_CACHE_DIR=", "LP_NUM_THREADS=",  "EGL_PLATFORM="};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::none_of(std::begin(replaced), std::end(replaced),
                         [e](const char* name) { return startsWith(*e, name); }))
            env.emplace_back(*e);
    }
    env.push_back("XDG_DATA_HOME=" + folder + "/data");
    env.push_back("XDG_CONFIG_HOME=" + folder + "/config");
    env.push_back("XDG_CACHE_HOME=" + folder + "/cache");
    env.push_back("MESA_SHADER_CACHE_DIR=" + shaderCache);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    const std::string logPath = folder + "/output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const double spawnedAt = monotonicMs();
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    const bool ended = spawned == 0 && wait4(pid, &status, 0, &usage) == pid;
    const double endedAt = monotonicMs();
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not start and end cleanly (%s); its output:\n",
                     program.c_str(),
                     !ended                ? "no process"
                     : WIFSIGNALED(status) ? strsignal(WTERMSIG(status))
                                           : "exit status not 0");
        if (FILE* log = std::fopen(logPath.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, log))
                std::fputs(line, stderr);
            std::fclose(log);
        }
        return false;
    }
    out.cpu = ms(usage.ru_utime) + ms(usage.ru_stime);
    out.wall = endedAt - spawnedAt;
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Kind {
    const char* name;
    std::vector<Start> starts;
    double cpu() const {
        std::vector<double> v;
        for (const Start& s : starts)
            v.push_back(s.cpu);
        return median(v);
    }
    double wall() const {
        std::vector<double> v;
        for (const Start& s : starts)
            v.push_back(s.wall);
        return median(v);
    }
};

int run(const std::string& scratch, int rounds) {
    const std::string game = INKBLADE_PROGRAM;
    const std::vector<std::string> firstFrame = {"--headless", "--frames", "1"};
    const std::string warmCache = scratch + "/warm-shaders";
    Kind floor{"floor (GL context)", {}}, help{"inkblade --help", {}},
        warm{"warm shader cache", {}}, cold{"cold shader cache", {}};
    Start primed;
    if (!runChild(game, firstFrame, scratch + "/prime", warmCache, primed))
        return 1;
    for (int r = 0; r < rounds; ++r) {
        const std::string round = scratch + "/round" + std::to_string(r);
        Start f, h, w, c;
        if (!runChild(STARTUP_FLOOR_PROGRAM, {}, round + "-floor", round + "-floor/shaders", f) ||
            !runChild(game, {"--help"}, round + "-help", round + "-help/shaders", h) ||
            !runChild(game, firstFrame, round + "-warm", warmCache, w) ||
            !runChild(game, firstFrame, round + "-cold", round + "-cold/shaders", c))
            return 1;
        floor.starts.push_back(f);
        help.starts.push_back(h);
        warm.starts.push_back(w);
        cold.starts.push_back(c);
    }
    std::printf("each start, ms of CPU / wall, spawn to exit:\n");
    for (const Kind* k : {&floor, &help, &warm, &cold}) {
        std::printf("  %-20s", k->name);
        for (const Start& s : k->starts)
            std::printf("  %.0f/%.0f", s.cpu, s.wall);
        std::printf("\n");
    }
    std::printf("medians of %d starts each (CPU: user + system of every thread):\n", rounds);
    for (const Kind* k : {&floor, &help, &warm, &cold})
        std::printf("  %-20s %8.1f ms CPU %8.1f ms wall\n", k->name, k->cpu(), k->wall());
    const double fl = floor.cpu();
    std::printf(
        "  over the floor (CPU): --help %.2fx, warm first frame %.2fx, cold first frame %.2fx\n",
        help.cpu() / fl, warm.cpu() / fl, cold.cpu() / fl);
    std::printf("  shader compile (cold less warm, CPU): %.1f ms\n", cold.cpu() - warm.cpu());
    const double ratio = warm.cpu() / fl;
    const bool met = ratio <= kTargetRatio;
    std::printf("target: warm first frame / floor, CPU <= %.1f: %.2f, %s\n", kTargetRatio, ratio,
                met ? "met" : "MISSED");
    return met ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool shortRun = vosk::bench::takeShortFlag(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : shortRun ? 1 : 5;
    std::string folder = "/tmp/startup_bench.XXXXXX";
    if (!mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const int result = run(folder, rounds);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}
