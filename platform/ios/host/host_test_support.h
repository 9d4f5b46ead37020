// What the tests that run the program's own delegate share: documents and caches folders of the
// test's own, and the delegate started up to the main menu and ended as the program ends.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ios/host/app_delegate.h"
#include "platform/ios/iphone_file_system.h"
#include "platform/ios/iphone_gl_canvas.h"
#include "platform/ios/iphone_timer.h"
#include "platform/ios/main_thread_queue.h"
#include "platform/ios/save_writer.h"

namespace vosk::test {

// Runs passes of the delegate's main loop until done() holds or `seconds` of wall time have
// gone by. A pass returns early when work is queued, so a count of passes is no clock: on a
// loaded machine under the thread sanitizer six hundred of them have ended before the App's
// own thread had drawn the frames waited for.
template <typename Done>
bool runPassesUntil(AppDelegate& d, Done done, double seconds = 60) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < giveUp)
        d.runOnce();
    return done();
}

// While it lives the program's documents and caches are the two folders given (made when
// missing), named as the program reads them (XDG_DATA_HOME, XDG_CACHE_HOME), and its bundle is
// the data built beside the program; the roots and variables that were there are put back at
// its end.
class TemporaryHome {
  public:
    TemporaryHome(const std::string& documents, const std::string& caches) {
        IPhoneFileSystem* files = IPhoneFileSystem::instance();
        oldRoots_ = files->roots();
        const std::string folders[] = {documents, caches};
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            const char* v = std::getenv(kVariables[i]);
            oldEnvironment_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            std::filesystem::create_directories(folders[i]);
            setenv(kVariables[i], folders[i].c_str(), 1);
        }
        FileSystemRoots roots = FileSystemRoots::fromEnvironment();
        roots.bundle = (std::filesystem::path(VOSK_GAME_PROGRAM).parent_path() / "data").string();
        files->setRoots(roots);
    }
    ~TemporaryHome() {
        IPhoneFileSystem::instance()->setRoots(oldRoots_);
        for (size_t i = 0; i < oldEnvironment_.size(); ++i) {
            if (oldEnvironment_[i])
                setenv(kVariables[i], oldEnvironment_[i]->c_str(), 1);
            else
                unsetenv(kVariables[i]);
        }
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

  private:
    static constexpr const char* kVariables[] = {"XDG_DATA_HOME", "XDG_CACHE_HOME"};
    FileSystemRoots oldRoots_;
    std::vector<std::optional<std::string>> oldEnvironment_;
};

// The App thread's timer with its first frames unpaced: the splash and the loading (about 200
// frames, 6.4 s at an older device's 30 a second) are drawn one after another, each advancing
// the game by the same step as a paced one. Later frames, and every wait, keep the pace.
class UnpacedStartTimer : public IPhoneTimer {
  public:
    explicit UnpacedStartTimer(float limit) : IPhoneTimer(limit) {}
    void tick() override {
        if (unpaced_ == 0) {
            IPhoneTimer::tick();
            return;
        }
        --unpaced_;
        const float limit = limit_;
        limit_ = 0;
        IPhoneTimer::tick();
        limit_ = lastLimit_ = limit;
    }

  private:
    int unpaced_ = 1200;
};

// While it lives, the Apps started make an UnpacedStartTimer.
class UnpacedStart {
  public:
    UnpacedStart() : saved_(PlatformFactory::createTimer) {
        PlatformFactory::createTimer = [](float limit) -> Timer* {
            return new UnpacedStartTimer(limit);
        };
    }
    ~UnpacedStart() { PlatformFactory::createTimer = saved_; }
    UnpacedStart(const UnpacedStart&) = delete;
    UnpacedStart& operator=(const UnpacedStart&) = delete;

  private:
    Timer* (*saved_)(float);
};

// Launches the delegate with the options and runs the main loop until the App thread hands the
// frames over with the main menu: awaited by the frames it shows (at most loadingFrames), an App
// thread stuck in the loading by two minutes. Fails fatally without a main menu. The frames up
// to the hand-over are not paced (UnpacedStartTimer).
inline void startToMainMenu(std::unique_ptr<AppDelegate>& delegate, const HostOptions& options,
                            int loadingFrames = 1200) {
    UnpacedStart unpaced;
    delegate = std::make_unique<AppDelegate>(options);
    ASSERT_TRUE(delegate->didFinishLaunching());
    const IPhoneGLCanvas& canvas = *delegate->canvas();
    const App& app = *delegate->app();
    runPassesUntil(
        *delegate, [&] { return app.handedOver_ || canvas.presentCount() >= loadingFrames; }, 120);
    ASSERT_TRUE(app.handedOver_) << "no main menu after " << canvas.presentCount() << " frames";
}

// The end of the program: termination, the App gone, its last saves written.
inline void finishDelegate(std::unique_ptr<AppDelegate>& delegate) {
    if (!delegate)
        return;
    delegate->applicationWillTerminate();
    delegate->dealloc();
    MainThreadQueue::instance().drain();
    SaveWriter::instance().flush();
    delegate.reset();
}

}  // namespace vosk::test
