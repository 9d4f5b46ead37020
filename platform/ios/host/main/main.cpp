// The game's program: a window on the desktop (or none, with --headless) driving the engine.
#include <cstdio>
#include <string>

#include "engine/app/app.h"
#include "platform/ios/host/app_delegate.h"
#include "platform/ios/main_thread_queue.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::printf("usage: %s [options]\n%s", argv[0], vosk::HostOptions::usage());
            return 0;
        }
    }
    vosk::HostOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), vosk::HostOptions::usage());
        return 2;
    }
    int status = 1;
    {
        vosk::AppDelegate delegate(options);
        if (delegate.didFinishLaunching())
            status = delegate.run();
        else
            std::fprintf(stderr, "no GL context to draw on\n");
    }
    // Saves and other main-thread work still queued are written before the process ends.
    vosk::MainThreadQueue::instance().shutdown();
    return status;
}
