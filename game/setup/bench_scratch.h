#pragma once

// What the game's whole-program benchmarks run in: GL without a display, sound into the null
// device, and the saves and caches of the run in a scratch folder of their own, never the
// player's.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace vosk::bench {

// Runs body() with that set up and returns its result; the folder, /tmp/<name>.XXXXXX, is
// removed afterwards. 1 when the folder cannot be made.
template <typename Body>
int runInScratchFolder(const char* name, Body body) {
    setenv("EGL_PLATFORM", "surfaceless", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::string pattern = std::string("/tmp/") + name + ".XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = pattern;
    const std::string data = folder + "/data";
    const std::string cache = folder + "/cache";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    std::filesystem::create_directories(data + "/inkblade");
    std::filesystem::create_directories(cache + "/inkblade");
    const int result = body();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}

}  // namespace vosk::bench
