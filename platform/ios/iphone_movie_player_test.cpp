#include "platform/ios/iphone_movie_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/ios/iphone_file_system.h"
#include "platform/ios/main_thread_queue.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

using namespace std::chrono_literals;

// The test thread is the main thread of its own queue; the bundle holds one tiny movie.
class MoviePlayerTest : public ::testing::Test {
  protected:
    MoviePlayerTest() {
        bundle_.write("intro.m4v", "not really a movie");
        FileSystemRoots roots;
        roots.bundle = bundle_.path();
        roots.documents = bundle_ / "documents";
        roots.caches = bundle_ / "caches";
        roots.temporary = bundle_.path();
        files_ = std::make_unique<IPhoneFileSystem>(roots);
    }
    ~MoviePlayerTest() override { IPhoneMoviePlayer::setStandInSeconds(0.0); }

    template <typename Condition>
    static bool waitFor(Condition condition) {
        const auto limit = std::chrono::steady_clock::now() + 5s;
        while (!condition() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(1ms);
        return condition();
    }

    // Runs the main thread's queue until done is set; false after five seconds.
    bool drainUntil(const std::atomic<bool>& done) {
        const auto limit = std::chrono::steady_clock::now() + 5s;
        while (!done && std::chrono::steady_clock::now() < limit) {
            queue_.drain();
            std::this_thread::sleep_for(1ms);
        }
        return done;
    }

    test::TempDir bundle_;
    std::unique_ptr<IPhoneFileSystem> files_;
    MainThreadQueue queue_;
};

// play returns only once the main thread has delivered the movie's finish, each of two plays
// after its own.
TEST_F(MoviePlayerTest, PlayBlocksUntilTheMainThreadDeliversTheFinish) {
    IPhoneMoviePlayer::setStandInSeconds(0.05);
    IPhoneMoviePlayer player(files_.get(), queue_);
    std::atomic<int> finished{0};
    std::atomic<bool> done{false};
    std::thread caller([&] {
        for (int i = 0; i < 2; ++i) {
            player.play("intro", "m4v");
            ++finished;
        }
        done = true;
    });
    // The start waits for the main thread; then the finish is queued once the movie's time
    // is up, and play returns only when the main thread has run it.
    ASSERT_TRUE(waitFor([&] { return queue_.pending() == 1; }));
    queue_.drain();
    ASSERT_TRUE(waitFor([&] { return queue_.pending() == 1; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(finished, 0);
    queue_.drain();
    EXPECT_TRUE(waitFor([&] { return finished == 1; }));
    EXPECT_TRUE(drainUntil(done));
    caller.join();
    EXPECT_EQ(finished, 2);
}

// What cannot play returns at once with one WARNING naming the file: a movie the bundle lacks,
// a name reaching out of the bundle, a call on the main thread (which delivers finishes).
TEST_F(MoviePlayerTest, WhatCannotPlayReturnsAtOnceWithOneWarning) {
    struct Case {
        const char* name;
        const char* extension;
        bool onMainThread;
        const char* warning;
    };
    bundle_.write("secret.m4v", "outside");
    const Case cases[] = {
        {"missing", "m4v", false, "Did not find resource 'missing.m4v'"},
        {"../secret", "m4v", false, "Did not find resource '../secret.m4v'"},
        {"intro", "/m4v", false, "Did not find resource 'intro./m4v'"},
        {"intro", "m4v", true,
         "A movie cannot be played on the main thread; 'intro.m4v' not played"},
    };
    IPhoneMoviePlayer::setStandInSeconds(60.0);  // a movie that did start would hang the test
    IPhoneMoviePlayer player(files_.get(), queue_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        if (c.onMainThread) {
            player.play(c.name, c.extension);
        } else {
            std::thread caller([&] { player.play(c.name, c.extension); });
            caller.join();
        }
        EXPECT_EQ(log.messages(), std::vector<std::string>{c.warning});
        EXPECT_TRUE(log.has("WARNING", c.warning)) << log.text();
        EXPECT_EQ(queue_.pending(), 0u);
    }
}

// Destroying the player on the main thread while another thread plays waits for that play,
// delivering its finish meanwhile.
TEST_F(MoviePlayerTest, DestructionWaitsForThePlayInProgress) {
    IPhoneMoviePlayer::setStandInSeconds(0.05);
    auto player = std::make_unique<IPhoneMoviePlayer>(files_.get(), queue_);
    std::atomic<bool> returned{false};
    std::thread caller([&] {
        player->play("intro", "m4v");
        returned = true;
    });
    // The play holds the player once its start is queued.
    ASSERT_TRUE(waitFor([&] { return queue_.pending() == 1; }));
    player.reset();
    EXPECT_TRUE(returned);
    caller.join();
}

}  // namespace
}  // namespace vosk
