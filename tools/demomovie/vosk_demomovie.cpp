// Writes the demo movie the game's bundle carries: vosk-demomovie OUTPUT [WIDTH HEIGHT SECONDS].
#include <cstdio>
#include <cstdlib>

#include "tools/demomovie/demo_movie.h"

extern "C" {
#include <libavutil/log.h>
}

int main(int argc, char** argv) {
    if (argc != 2 && argc != 5) {
        std::fprintf(stderr, "usage: %s OUTPUT.mp4 [WIDTH HEIGHT SECONDS]\n", argv[0]);
        return 2;
    }
    // Only FFmpeg's errors reach stderr, next to the tool's own failure lines.
    av_log_set_level(AV_LOG_ERROR);
    vosk::tools::DemoMovieSettings settings;
    if (argc == 5) {
        // atoi and atof give 0 for text they cannot read, and the checks below turn 0 away.
        settings.width = std::atoi(argv[2]);
        settings.height = std::atoi(argv[3]);
        settings.seconds = std::atof(argv[4]);
        // Both sides must be even, because the 4:2:0 picture halves them for U and V.
        if (settings.width < 16 || settings.height < 16 || settings.width % 2 ||
            settings.height % 2 || !(settings.seconds > 0 && settings.seconds <= 60)) {
            std::fprintf(stderr, "bad size or length\n");
            return 2;
        }
    }
    return vosk::tools::writeDemoMovie(argv[1], settings) ? 0 : 1;
}
