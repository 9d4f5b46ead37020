#include <gtest/gtest.h>

#include <cstdlib>

// Every test binary draws with Mesa's headless platform and plays sound on OpenAL Soft's null
// device unless the caller chose otherwise. Set here rather than in the ctest properties so that
// a binary run by hand behaves the same.
int main(int argc, char** argv) {
    setenv("EGL_PLATFORM", "surfaceless", 0);
    // Mesa's software rasteriser draws on the calling thread: no worker threads come and go
    // while LeakSanitizer stops the world at exit, and the pixels are the same.
    setenv("LP_NUM_THREADS", "0", 0);
    // A test that hands a child its own OpenAL configuration picks the driver there.
    if (!std::getenv("ALSOFT_CONF")) {
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
