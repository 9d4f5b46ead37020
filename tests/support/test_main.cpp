#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/platform_factory.h"
#include "tests/support/after_each_test.h"

// AddressSanitizer's tracking of dynamic TLS blocks misreads the block list of this C library
// once a GL driver thread-local is in use, and the leak checker's stop-the-world then crashes at
// exit for some memory layouts. Options given at run time still come after these.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

#if defined(__SANITIZE_THREAD__)
#define VOSK_TEST_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VOSK_TEST_TSAN 1
#endif
#endif

#ifdef VOSK_TEST_TSAN
// The suppressions (with their reasons) and a history long enough for the stacks of both
// sides of a race in long tests. Read by the runtime before main; handed on to the programs
// a test starts through TSAN_OPTIONS.
static const char kTsanOptions[] = "suppressions=" VOSK_TSAN_SUPPRESSIONS " history_size=7";

extern "C" const char* __tsan_default_options() {
    return kTsanOptions;
}
#endif

namespace {

// Runs the helpers' end-of-test work after the test object is gone.
class AfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const auto& work : vosk::test::afterEachTest())
            work();
    }
};

// The ThreadSanitizer run takes the programs labelled "threads". ctest hands a program its
// labels (VOSK_TEST_LABELS); one without that label that makes a thread of the game's own
// through the platform's hook (the App's, the music volume's, the loader's) fails, naming the
// first test that did, so that no program that starts threads stays out of that run unseen.
std::atomic<int> gThreadsMade{0};
vosk::Thread* (*gMakeThread)() = nullptr;

vosk::Thread* countedThread() {
    ++gThreadsMade;
    return gMakeThread();
}

class UnlabelledThreads : public ::testing::EmptyTestEventListener {
  public:
    bool found() const { return found_; }

  private:
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (found_ || gThreadsMade == 0)
            return;
        found_ = true;
        std::fprintf(stderr,
                     "%s.%s made %d thread(s) through the platform's thread hook, but this "
                     "program is not labelled \"threads\": give its vosk_tests(...) THREADS, or "
                     "THREADED with the files that start them, so that the ThreadSanitizer run "
                     "covers it.\n",
                     test.test_suite_name(), test.name(), gThreadsMade.load());
    }
    bool found_ = false;
};

}  // namespace

// Every test binary draws with Mesa's headless platform and plays sound on OpenAL Soft's null
// device unless the caller chose otherwise. Set here rather than in the ctest properties so that
// a binary run by hand behaves the same.
int main(int argc, char** argv) {
    // The build names the tree's files relative to the test program's folder (so that a compiled
    // test holds no clone's path): the tests run there, as ctest starts them.
    std::error_code moved;
    std::filesystem::current_path(
        std::filesystem::read_symlink("/proc/self/exe", moved).parent_path(), moved);
    setenv("EGL_PLATFORM", "surfaceless", 0);
#ifdef VOSK_TEST_TSAN
    setenv("TSAN_OPTIONS", kTsanOptions, 0);
#endif
    // Mesa's software rasteriser draws on the calling thread: no worker threads come and go
    // while LeakSanitizer stops the world at exit, and the pixels are the same. Under
    // ThreadSanitizer its workers showed nothing (the driver is not instrumented, and its races
    // are suppressed) but gave a host test a third more CPU, much of it in the kernel: every
    // mapping the sanitizer makes flushes the address space on each core they run on.
    setenv("LP_NUM_THREADS", "0", 0);
    // The rasteriser's compiled shaders are kept in the build folder, shared by every test
    // process: compiling them anew cost a GL test most of a second. The cache's writer thread
    // is joined when the display closes and by the driver's exit handler, which runs before
    // the leak check's (registered before the driver was loaded).
    setenv("MESA_SHADER_CACHE_DIR", VOSK_MESA_SHADER_CACHE, 0);
    // A test that hands a child its own OpenAL configuration picks the driver there.
    if (!std::getenv("ALSOFT_CONF")) {
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new AfterEachTest);
    UnlabelledThreads* unlabelled = nullptr;
    const char* labels = std::getenv("VOSK_TEST_LABELS");
    if (labels && !std::strstr(labels, "threads") && vosk::PlatformFactory::createThread) {
        gMakeThread = vosk::PlatformFactory::createThread;
        vosk::PlatformFactory::createThread = &countedThread;
        unlabelled = new UnlabelledThreads;
        ::testing::UnitTest::GetInstance()->listeners().Append(unlabelled);
    }
    const int result = RUN_ALL_TESTS();
    return result != 0 || (unlabelled && unlabelled->found()) ? 1 : 0;
}
