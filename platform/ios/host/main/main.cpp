// The game's program: a window on the desktop (or none, with --headless) driving the engine.
#include <cstdio>
#include <string>

#include "engine/core/app/app.h"
#include "platform/ios/host/app_delegate.h"
#include "platform/ios/host/demo_app.h"
#include "platform/ios/main_thread_queue.h"

int main(int argc, char** argv) {
    vosk::HostOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), vosk::HostOptions::usage());
        return 2;
    }
    // Until the game registers its own application object.
    vosk::App::registerFactory(&vosk::DemoApp::create);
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
