#pragma once

// The short mode every benchmark program takes ("--short"): a few iterations of each
// measurement, its floor beside it and its checks as in a full run, so that CI sees each one
// build, run and check without spending the time a figure needs. Figures from a short run are
// printed but mean little.

#include <cstring>

namespace vosk::bench {

// Whether "--short" was given; takes it out of argv, so the program's own arguments read on.
inline bool takeShortFlag(int& argc, char** argv) {
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0)
            found = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return found;
}

}  // namespace vosk::bench
