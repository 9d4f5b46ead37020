// The game's program: a window on the desktop (or none, with --headless) driving the engine.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "engine/app/app.h"
#include "engine/core/log_message.h"
#include "platform/ios/host/app_delegate.h"
#include "platform/ios/host/host_music_library.h"
#include "platform/ios/iphone_file_system.h"
#include "platform/ios/main_thread_queue.h"

// AddressSanitizer's tracking of dynamic TLS blocks misreads the block list of this C library
// once the GL driver's code generator has put a thread-local of its own in use on the main
// thread, and the leak check's stop-the-world then crashes at exit (the test programs set the
// same). Only read by sanitizer builds; options given at run time still come after these.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

namespace {

// The files start-up reads before anything is drawn.
const char* const kStartupFiles[] = {"conf.xml", "1.mp"};

// Exit status when there is no display and no frame count to run without one.
constexpr int kNoDisplay = 3;

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Without the data folder the game would only draw black; say where it was looked for.
bool bundleHasStartupFiles(const std::string& folder) {
    std::string missing;
    for (const char* name : kStartupFiles) {
        if (!isFile(folder + "/" + name))
            missing += std::string(missing.empty() ? "" : ", ") + name;
    }
    if (missing.empty())
        return true;
    vosk::LogMessage(vosk::LOG_ERROR) << "No game data in '" << folder << "' (missing " << missing
                                      << "); give the data folder with --bundle DIR or VOSK_BUNDLE";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::printf("usage: %s [options]\n%s", argv[0], vosk::HostOptions::usage());
            return 0;
        }
    }
    vosk::HostOptions options;
    std::string error;
    if (!options.parse(argc, argv, error) || !options.checkPicture(error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), vosk::HostOptions::usage());
        return 2;
    }
    vosk::IPhoneFileSystem* files = vosk::IPhoneFileSystem::instance();
    if (!options.bundle.empty())
        files->setBundlePath(options.bundle);
    if (!bundleHasStartupFiles(files->bundlePath()))
        return 1;
    // The picker's scripted answer may name only tracks the music folder has.
    const std::string music =
        options.musicFolder.empty() ? files->bundlePath() + "/music" : options.musicFolder;
    if (!options.checkMusicPick(vosk::listMusicFolder(music).size(), error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), vosk::HostOptions::usage());
        return 2;
    }
    int status = 1;
    {
        vosk::AppDelegate delegate(options);
        if (delegate.didFinishLaunching())
            status = delegate.run();
        else if (delegate.noDisplay())
            status = kNoDisplay;
    }
    // Saves and other main-thread work still queued are written before the process ends.
    vosk::MainThreadQueue::instance().shutdown();
    return status;
}
